// The OpenGL layer of the renderer: one context with what was learnt about it
// (AESDK_OpenGL_EffectCommonData), the per-thread render resources on top of it
// (AESDK_OpenGL_EffectRenderData), the layer's error type, the lock around pixel transfers, and
// the operations a render makes on them. Creating, switching and releasing contexts is platform
// code: GL_base_mac.mm (macOS; here over the AppKit/CGL stand-in) and GL_base_win.cpp (Windows).
#pragma once

#include <glbinding/gl/types.h>

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "AE_Effect.h"

#ifdef _WIN32
#include <glbinding/ContextHandle.h>
// The handle types only (HWND, HDC, HGLRC): <windows.h> would bring the whole Win32 API into
// every file of the renderer, with names such as AlphaBlend (GDI) that the renderer uses itself.
#include <windef.h>
#else
#include <OpenGL/OpenGL.h>
#ifdef __OBJC__
@class NSOpenGLContext;
#else
class NSOpenGLContext;
#endif
#endif

namespace AESDK_OpenGL {

#ifdef _WIN32
// The Windows build binds the OpenGL functions once for all its contexts, under this handle
// instead of each context's own. All its contexts have one pixel format, for which WGL gives
// every function the same address; and the binding library keeps a function table per handle
// that it grows, when it meets a new handle, without a lock that callers on other threads take,
// so a render thread starting its context while another renders would race with it.
constexpr glbinding::ContextHandle kWGLBindingHandle = 1;
#endif

// The layer's error codes; ReportError gives their texts.
enum AESDK_OpenGL_Err : std::int32_t {
    AESDK_OpenGL_Err_None = 0,
    AESDK_OpenGL_Err_OSCalls = 1,
    AESDK_OpenGL_Err_OSUnload = 2,
    AESDK_OpenGL_Err_ResourcesLoad = 3,
    AESDK_OpenGL_Err_ResourcesUnload = 4,
    AESDK_OpenGL_Err_Extensions = 5,
    AESDK_OpenGL_Err_Shader = 6,
    AESDK_OpenGL_Err_Unknown = 7
};

// What the layer throws (by value): 1 for a failed platform call, 3 for an incomplete
// framebuffer, 6 for a shader that does not compile or a program that does not link.
class AESDK_OpenGL_Fault {
public:
    explicit AESDK_OpenGL_Fault(AESDK_OpenGL_Err err) : mErr(err) {}

    AESDK_OpenGL_Err GetErr() const { return mErr; }

private:
    AESDK_OpenGL_Err mErr;
};

// One OpenGL context and what start-up learnt about it. The platform members belong to the
// platform code, which also defines the destructor (it releases the context).
struct AESDK_OpenGL_EffectCommonData {
    AESDK_OpenGL_EffectCommonData() = default;
    AESDK_OpenGL_EffectCommonData(const AESDK_OpenGL_EffectCommonData&) = delete;
    AESDK_OpenGL_EffectCommonData& operator=(const AESDK_OpenGL_EffectCommonData&) = delete;
    virtual ~AESDK_OpenGL_EffectCommonData();

    // Makes this object's context current on the calling thread and points the OpenGL binding at it.
    void SetPluginContext();

    bool mInitialized = false;  // set by the render road once it has started this context
    std::set<gl::GLextension> mExtensions;
    std::int32_t mMaxArrayTextureLayers = 0;
    std::int32_t mMaxTextureSize = 0;

#ifdef _WIN32
    HWND mHWnd = nullptr;
    HDC mHDC = nullptr;
    HGLRC mHGLRC = nullptr;
    std::string mWindowClassName;
#else
    CGLContextObj mCGLContext = nullptr;    // the CGL object of mNSContext, not owned separately
    NSOpenGLContext* mNSContext = nullptr;  // owned: one reference, released by the destructor
#endif

    // Held around every OpenGL call that defines or fills a texture or reads pixels back, one
    // call at a time, never nested.
    static std::mutex mGLMutex;
};

// The render resources of one host render thread. Every name is an OpenGL object, 0 for none.
struct AESDK_OpenGL_EffectRenderData : AESDK_OpenGL_EffectCommonData {
    AESDK_OpenGL_EffectRenderData() = default;
    // Makes its own context current and deletes its objects there; the base then releases the context.
    ~AESDK_OpenGL_EffectRenderData() override;

    gl::GLuint mFramebuffer = 0;
    gl::GLuint mRenderbuffer = 0;         // no storage, never attached
    gl::GLuint mStencilRenderbuffer = 0;  // stencil storage of the buffer size, never attached
    std::uint16_t mBufferWidth = 0;
    std::uint16_t mBufferHeight = 0;
    bool mResourceFlag = false;
    gl::GLuint mGradientProgram = 0;
    gl::GLuint mTextureProgram = 0;
    gl::GLuint mTextureAAProgram = 0;
    gl::GLuint mOutputProgram = 0;
    gl::GLuint mRenderTexture = 0;  // target of the gradient pass
    gl::GLuint mOutputTexture = 0;  // target of the output pass, read back into the host's buffer
    gl::GLuint mQuadVAO = 0;
    gl::GLuint mQuadVBO = 0;  // 80 bytes: (x, y, z, u, v) at the four corners of the buffer
    gl::GLuint mSpareVAO = 0;
    gl::GLuint mSpareVBO = 0;
};

// Puts back the calling thread's current OpenGL context of the time it was made.
class SaveRestoreOGLContext {
public:
    SaveRestoreOGLContext();
    ~SaveRestoreOGLContext();
    SaveRestoreOGLContext(const SaveRestoreOGLContext&) = delete;
    SaveRestoreOGLContext& operator=(const SaveRestoreOGLContext&) = delete;

private:
#ifdef _WIN32
    HDC mPrevHDC = nullptr;
    HGLRC mPrevHGLRC = nullptr;
#else
    CGLContextObj mPrevCGLContext = nullptr;
    NSOpenGLContext* mPrevNSContext = nullptr;  // not retained
#endif
};

// Platform code: creates data's context (sharing objects with share's when given), makes it
// current, binds the OpenGL functions and fills the extension set and both limits.
void AESDK_OpenGL_Startup(AESDK_OpenGL_EffectCommonData& data, const AESDK_OpenGL_EffectCommonData* share);
void AESDK_OpenGL_Shutdown(AESDK_OpenGL_EffectCommonData& data);

// Brings framebuffer, renderbuffers, colour textures, quad and programs up to date for the size.
void AESDK_OpenGL_InitResources(PF_InData* in_data, PF_OutData* out_data, AESDK_OpenGL_EffectRenderData& renderData,
                                unsigned short width, unsigned short height, bool flag);
// Compiles and links one program; attribute list entries 0, 1, 2 bind "Position", "UVs", "Color".
gl::GLuint AESDK_OpenGL_InitShader(PF_InData* in_data, PF_OutData* out_data, const char* vertexSource,
                                   const char* fragmentSource, const std::vector<unsigned int>& attributes);
// Binds the framebuffer (0: the render data's own) with texture as colour attachment 0.
void AESDK_OpenGL_MakeReadyToRender(AESDK_OpenGL_EffectRenderData& renderData, gl::GLuint texture,
                                    gl::GLuint framebuffer);
std::string CheckFramebufferStatus();
void AESDK_OpenGL_BindTextureToTarget(gl::GLuint program, int texture, std::string name, int unit);
// Writes message (at most 255 characters) to the host's return message and asks the host to show it.
void ShowMessageBox(PF_InData* in_data, PF_OutData* out_data, const std::string& message);
std::string ReportError(AESDK_OpenGL_Err err);
// The file's text in a new zero-terminated array (freed with delete[]), or null.
char* ReadShaderFile(std::string path);

// For the platform start-up only: binds the OpenGL functions on the current context and writes
// the diagnostics.
void InitializeOpenGLBindings();

}  // namespace AESDK_OpenGL
