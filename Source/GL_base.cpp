// The platform-neutral half of the OpenGL layer.
#include "GL_base.h"

#include <glbinding/Binding.h>
#include <glbinding/ContextInfo.h>
#include <glbinding/Meta.h>
#include <glbinding/Version.h>
#include <glbinding/gl/gl.h>

#include <cstdio>
#include <iostream>
#include <mutex>
#include <utility>
#ifndef _WIN32
#include <glbinding/callbacks.h>
#endif

#include "Shaders.h"

using namespace gl;

namespace AESDK_OpenGL {

std::mutex AESDK_OpenGL_EffectCommonData::mGLMutex;

namespace {

constexpr GLsizei kInfoLogSize = 4096;          // shader and program logs are read into this, terminator included
constexpr std::size_t kMaxMessageLength = 255;  // the host's message buffer holds 256 bytes with the terminator

// Four vertices (x, y, z, u, v) at the corners of the buffer, in pixels; the buffer stays bound.
GLuint CreateQuad(unsigned short width, unsigned short height) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float vertices[4][5] = {
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
        {w, 0.0f, 0.0f, 1.0f, 0.0f},
        {0.0f, h, 0.0f, 0.0f, 1.0f},
        {w, h, 0.0f, 1.0f, 1.0f},
    };
    static_assert(sizeof(vertices) == 80, "the quad is 80 bytes");
    GLuint vbo = 0;
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(vertices), vertices, GL_DYNAMIC_DRAW);
    return vbo;
}

// Defines level 0 of the bound texture as width x height RGBA32F with no data.
void DefineColorTexture(GLuint& texture, unsigned short width, unsigned short height) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(GL_CLAMP_TO_EDGE));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(GL_CLAMP_TO_EDGE));
    std::lock_guard<std::mutex> lock(AESDK_OpenGL_EffectCommonData::mGLMutex);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(GL_RGBA32F), width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
}

// One shader or program object, deleted when the scope is left without release(): a failed
// compile or link leaks nothing.
class ScopedShaderObject {
public:
    ScopedShaderObject(GLuint name, bool isProgram) : mName(name), mIsProgram(isProgram) {}
    ~ScopedShaderObject() { reset(); }
    ScopedShaderObject(const ScopedShaderObject&) = delete;
    ScopedShaderObject& operator=(const ScopedShaderObject&) = delete;

    GLuint get() const { return mName; }
    GLuint release() { return std::exchange(mName, 0u); }
    void reset() {
        if (mName != 0) {
            if (mIsProgram) {
                glDeleteProgram(mName);
            } else {
                glDeleteShader(mName);
            }
            mName = 0;
        }
    }

private:
    GLuint mName;
    bool mIsProgram;
};

// Compiles one shader; on failure shows its log to the host and throws 6.
void CompileShader(PF_InData* in_data, PF_OutData* out_data, const ScopedShaderObject& shader, const char* source) {
    glShaderSource(shader.get(), 1, &source, nullptr);
    glCompileShader(shader.get());
    GLint status = 0;
    glGetShaderiv(shader.get(), GL_COMPILE_STATUS, &status);
    if (status == 0) {
        char log[kInfoLogSize] = {};
        glGetShaderInfoLog(shader.get(), kInfoLogSize, nullptr, log);
        ShowMessageBox(in_data, out_data, log);
        throw AESDK_OpenGL_Fault(AESDK_OpenGL_Err_Shader);
    }
}

// Deletes one object with del when its name is set, and clears the name.
void DeleteIfSet(void (*del)(GLsizei, const GLuint*), GLuint& name) {
    if (name != 0) {
        del(1, &name);
        name = 0;
    }
}

void DeleteProgramIfSet(GLuint& program) {
    if (program != 0) {
        glDeleteProgram(program);
        program = 0;
    }
}

}  // namespace

void AESDK_OpenGL_Shutdown(AESDK_OpenGL_EffectCommonData&) {}

void AESDK_OpenGL_InitResources(PF_InData* in_data, PF_OutData* out_data, AESDK_OpenGL_EffectRenderData& rd,
                                unsigned short width, unsigned short height, bool flag) {
    const bool sizeChanged = width != rd.mBufferWidth || height != rd.mBufferHeight;
    const bool flagChanged = flag != rd.mResourceFlag;
    if (sizeChanged || flagChanged) {
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    if (sizeChanged) {
        DeleteIfSet(glDeleteFramebuffers, rd.mFramebuffer);
        DeleteIfSet(glDeleteRenderbuffers, rd.mRenderbuffer);
        DeleteIfSet(glDeleteRenderbuffers, rd.mStencilRenderbuffer);
        DeleteIfSet(glDeleteTextures, rd.mRenderTexture);
        DeleteIfSet(glDeleteTextures, rd.mOutputTexture);
        DeleteIfSet(glDeleteBuffers, rd.mQuadVBO);
        DeleteIfSet(glDeleteVertexArrays, rd.mQuadVAO);
    }
    rd.mBufferWidth = width;
    rd.mBufferHeight = height;
    rd.mResourceFlag = flag;

    if (rd.mSpareVAO == 0) {
        glGenVertexArrays(1, &rd.mSpareVAO);
        glBindVertexArray(rd.mSpareVAO);
        glGenBuffers(1, &rd.mSpareVBO);
        glBindBuffer(GL_ARRAY_BUFFER, rd.mSpareVBO);
        glBufferData(GL_ARRAY_BUFFER, 80, nullptr, GL_DYNAMIC_DRAW);
        glBindVertexArray(0);
    }
    if (rd.mQuadVAO == 0) {
        glGenVertexArrays(1, &rd.mQuadVAO);
        glBindVertexArray(rd.mQuadVAO);
        rd.mQuadVBO = CreateQuad(width, height);
        glBindVertexArray(0);
    }
    if (rd.mFramebuffer == 0) {
        glGenFramebuffers(1, &rd.mFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, rd.mFramebuffer);
        glGenRenderbuffers(1, &rd.mRenderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, rd.mRenderbuffer);
        glGenRenderbuffers(1, &rd.mStencilRenderbuffer);
        glBindRenderbuffer(GL_RENDERBUFFER, rd.mStencilRenderbuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
    }
    if (rd.mRenderTexture == 0) {
        DefineColorTexture(rd.mRenderTexture, width, height);
    }
    if (rd.mOutputTexture == 0) {
        DefineColorTexture(rd.mOutputTexture, width, height);
    }

    // A build that throws leaves its program and the later ones at 0 for the next call to retry.
    const std::vector<unsigned int> attributes = {0, 1};
    const struct {
        GLuint& program;
        const char* fragmentSource;
    } programs[] = {
        {rd.mGradientProgram, gGradientFragStr},
        {rd.mTextureProgram, gTexFragStr},
        {rd.mTextureAAProgram, gTexAAFragStr},
        {rd.mOutputProgram, gOutputFragStr},
    };
    for (const auto& p : programs) {
        if (p.program == 0) {
            p.program = AESDK_OpenGL_InitShader(in_data, out_data, gPosUVVertStr, p.fragmentSource, attributes);
        }
    }
}

GLuint AESDK_OpenGL_InitShader(PF_InData* in_data, PF_OutData* out_data, const char* vertexSource,
                               const char* fragmentSource, const std::vector<unsigned int>& attributes) {
    ScopedShaderObject vertexShader(glCreateShader(GL_VERTEX_SHADER), false);
    CompileShader(in_data, out_data, vertexShader, vertexSource);
    ScopedShaderObject fragmentShader(glCreateShader(GL_FRAGMENT_SHADER), false);
    CompileShader(in_data, out_data, fragmentShader, fragmentSource);

    ScopedShaderObject program(glCreateProgram(), true);
    glAttachShader(program.get(), vertexShader.get());
    glAttachShader(program.get(), fragmentShader.get());
    for (const unsigned int attribute : attributes) {
        switch (attribute) {
            case 0:
                glBindAttribLocation(program.get(), 0, "Position");
                break;
            case 1:
                glBindAttribLocation(program.get(), 1, "UVs");
                break;
            case 2:
                glBindAttribLocation(program.get(), 2, "Color");
                break;
            default:
                break;
        }
    }
    glLinkProgram(program.get());
    GLint status = 0;
    glGetProgramiv(program.get(), GL_LINK_STATUS, &status);
    if (status == 0) {
        char log[kInfoLogSize] = {};
        glGetProgramInfoLog(program.get(), kInfoLogSize, nullptr, log);
        ShowMessageBox(in_data, out_data, log);
        throw AESDK_OpenGL_Fault(AESDK_OpenGL_Err_Shader);
    }
    glDetachShader(program.get(), vertexShader.get());
    glDetachShader(program.get(), fragmentShader.get());
    vertexShader.reset();
    fragmentShader.reset();
    return program.release();
}

void AESDK_OpenGL_MakeReadyToRender(AESDK_OpenGL_EffectRenderData& rd, GLuint texture, GLuint framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer != 0 ? framebuffer : rd.mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    if (CheckFramebufferStatus() != "OK") {
        throw AESDK_OpenGL_Fault(AESDK_OpenGL_Err_ResourcesLoad);
    }
}

std::string CheckFramebufferStatus() {
    switch (glCheckFramebufferStatus(GL_FRAMEBUFFER)) {
        case GL_FRAMEBUFFER_COMPLETE:
            return "OK";
        case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT:
            return "Framebuffer incomplete, incomplete attachment!";
        case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT:
            return "Framebuffer incomplete, missing attachment!";
        case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER:
            return "Framebuffer incomplete, missing draw buffer!";
        case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER:
            return "Framebuffer incomplete, missing read buffer!";
        case GL_FRAMEBUFFER_UNSUPPORTED:
            return "Unsupported framebuffer format!";
        default:
            return "Unknown error!";
    }
}

void AESDK_OpenGL_BindTextureToTarget(GLuint program, int texture, std::string name, int unit) {
    glActiveTexture(static_cast<GLenum>(static_cast<unsigned int>(GL_TEXTURE0) + static_cast<unsigned int>(unit)));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glUniform1i(glGetUniformLocation(program, name.c_str()), unit);
}

void ShowMessageBox(PF_InData* in_data, PF_OutData* out_data, const std::string& message) {
    const std::string shown = message.substr(0, kMaxMessageLength);
    in_data->utils->ansi.sprintf(out_data->return_msg, "%s", shown.c_str());
    out_data->out_flags |= PF_OutFlag_DISPLAY_ERROR_MESSAGE;
}

std::string ReportError(AESDK_OpenGL_Err err) {
    switch (err) {
        case AESDK_OpenGL_Err_None:
            return "OK";
        case AESDK_OpenGL_Err_OSCalls:
            return "OS specific calls failed!";
        case AESDK_OpenGL_Err_OSUnload:
            return "OS specific unloading error!";
        case AESDK_OpenGL_Err_ResourcesLoad:
            return "OpenGL resources failed to load!";
        case AESDK_OpenGL_Err_ResourcesUnload:
            return "OpenGL resources failed to un-load!";
        case AESDK_OpenGL_Err_Extensions:
            return "Appropriate OpenGL extensions not found!";
        case AESDK_OpenGL_Err_Shader:
            return "Shader Error!";
        case AESDK_OpenGL_Err_Unknown:
            return "Unknown AESDK_OpenGL error!";
    }
    return "Unknown Error Code!";
}

char* ReadShaderFile(std::string path) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (file == nullptr) {
        return nullptr;
    }
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        size = std::ftell(file);
    }
    // Something that opens but has no size (a directory, a pipe) reads as nothing at all.
    if (size < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return nullptr;
    }
    char* text = new char[static_cast<std::size_t>(size) + 1];
    const std::size_t read = std::fread(text, 1, static_cast<std::size_t>(size), file);
    text[read] = '\0';
    std::fclose(file);
    std::cout << text << std::endl;
    return text;
}

void InitializeOpenGLBindings() {
#ifdef _WIN32
    // One binding for every context (see kWGLBindingHandle); initialize() returns early once it
    // exists, so this thread is pointed at it in any case.
    glbinding::Binding::initialize(kWGLBindingHandle, true, false);
    glbinding::Binding::useContext(kWGLBindingHandle);
#else
    glbinding::Binding::initialize(false);
    // glbinding knows a context by the GLX handle, which is the same (none) for every EGL
    // context: initialize() then returns early on any thread after the first and leaves that
    // thread without a binding, so its first OpenGL call would abort. Point this thread at it.
    glbinding::Binding::useCurrentContext();
#endif
#ifndef _WIN32
    // The call-back mask is part of glbinding's state for the current context: on macOS every
    // context has its own, so every start-up sets it. The after-call callback is one for the whole
    // process, and other threads call through it while this one starts its context: the first
    // start-up installs it.
    glbinding::setCallbackMaskExcept(glbinding::CallbackMask::After, {"glGetError"});
    static std::once_flag S_errorPrinterInstalled;
    std::call_once(S_errorPrinterInstalled, [] {
        glbinding::setAfterCallback([](const glbinding::FunctionCall&) {
            const GLenum error = glGetError();
            if (error != GL_NO_ERROR) {
                std::cout << "error: " << std::hex << error << std::endl;
            }
        });
    });
#endif
    std::cout << std::endl;
    std::cout << "OpenGL Version:  " << glbinding::ContextInfo::version() << std::endl;
    std::cout << "OpenGL Vendor:   " << glbinding::ContextInfo::vendor() << std::endl;
    std::cout << "OpenGL Renderer: " << glbinding::ContextInfo::renderer() << std::endl;
    std::cout << "OpenGL Revision: " << glbinding::Meta::glRevision() << " (gl.xml)" << std::endl;
    std::cout << std::endl;
}

AESDK_OpenGL_EffectRenderData::~AESDK_OpenGL_EffectRenderData() {
    try {
        SetPluginContext();
        DeleteIfSet(glDeleteTextures, mRenderTexture);
        DeleteIfSet(glDeleteTextures, mOutputTexture);
        DeleteProgramIfSet(mGradientProgram);
        DeleteProgramIfSet(mTextureProgram);
        DeleteProgramIfSet(mTextureAAProgram);
        DeleteProgramIfSet(mOutputProgram);
        DeleteIfSet(glDeleteFramebuffers, mFramebuffer);
        DeleteIfSet(glDeleteRenderbuffers, mRenderbuffer);
        DeleteIfSet(glDeleteRenderbuffers, mStencilRenderbuffer);
        if (mQuadVAO != 0) {
            DeleteIfSet(glDeleteBuffers, mQuadVBO);
            DeleteIfSet(glDeleteVertexArrays, mQuadVAO);
        }
        if (mSpareVAO != 0) {
            DeleteIfSet(glDeleteBuffers, mSpareVBO);
            DeleteIfSet(glDeleteVertexArrays, mSpareVAO);
        }
    } catch (...) {
        // Teardown goes on: the base still releases the context.
    }
}

}  // namespace AESDK_OpenGL
