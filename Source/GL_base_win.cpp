// The Windows branch of the OpenGL layer: every context gets a hidden window of a window class of
// its own, that window's device context and a pixel format. The plug-in-wide root context is a
// plain wglCreateContext context; every render context is an OpenGL 3.3 context made through
// wglCreateContextAttribsARB and joined to the root's objects with wglShareLists.
//
// Windows and their classes: a window belongs to the thread that made it (the host's global set-up
// thread for the root, a host render thread for a render context), and only that thread can
// destroy it; the destructors run on the teardown thread. So releasing a context's window
// destroys it when the calling thread owns it, and otherwise asks its thread to close it (posted
// WM_CLOSE, which the window procedure DefWindowProcA answers by destroying the window whenever
// that thread dispatches its messages; a window also ends with its thread). A class can only be
// unregistered once its window is gone; a class that still has its window is kept on a list and
// unregistered by a later release or start-up, once the window has gone.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <glbinding/Binding.h>
#include <glbinding/ContextInfo.h>
#include <glbinding/gl/gl.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "GL_base.h"
#include "PluginInfo.h"

using namespace gl;

namespace AESDK_OpenGL {
namespace {

using PFN_wglGetExtensionsStringARB = const char*(WINAPI*)(HDC);
using PFN_wglCreateContextAttribsARB = HGLRC(WINAPI*)(HDC, HGLRC, const int*);

constexpr int WGL_CONTEXT_MAJOR_VERSION_ARB = 0x2091;
constexpr int WGL_CONTEXT_MINOR_VERSION_ARB = 0x2092;
constexpr char kWindowTitle[] = "OpenGL-using FBOs in AE";

// Suffix of the next window class name: taken and incremented in one step, never reused.
std::atomic<std::int32_t> sWindowClassIndex{0};

// Written while a root context is made (global set-up, before any render), read afterwards.
std::atomic<PFN_wglGetExtensionsStringARB> S_wglGetExtensionsStringARB{nullptr};
std::atomic<PFN_wglCreateContextAttribsARB> S_wglCreateContextAttribsARB{nullptr};

[[noreturn]] void ThrowOSCallsFault() { throw AESDK_OpenGL_Fault(AESDK_OpenGL_Err_OSCalls); }

template <typename Function>
Function LookUpWGLFunction(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(wglGetProcAddress(name)));
}

// Classes that could not be unregistered yet because a window of theirs (another thread's) still
// existed. Never destroyed: a context released while the module unloads may still reach it.
struct PendingClasses {
    std::mutex mMutex;
    std::vector<std::string> mNames;
};
PendingClasses& S_pending_classes = *new PendingClasses;

// Unregisters the class; true when it is gone (also when it was never there).
bool UnregisterWindowClass(const std::string& name) {
    return UnregisterClassA(name.c_str(), nullptr) || GetLastError() != ERROR_CLASS_HAS_WINDOWS;
}

void RetryPendingClasses() {
    std::lock_guard<std::mutex> lock(S_pending_classes.mMutex);
    auto& names = S_pending_classes.mNames;
    names.erase(std::remove_if(names.begin(), names.end(), UnregisterWindowClass), names.end());
}

// Destroys the window when the calling thread owns it; otherwise asks the owning thread to close
// it. The class name check keeps a handle value that a later window has taken over untouched.
void DestroyOrCloseWindow(HWND window, const std::string& className) {
    if (window == nullptr || className.empty()) {
        return;
    }
    char actual[256] = {};
    if (!IsWindow(window) || GetClassNameA(window, actual, sizeof(actual)) == 0 || className != actual) {
        return;
    }
    if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
        DestroyWindow(window);
    } else {
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
}

// The context, device context, window and class of data, released in that order from any thread;
// nothing is reported. The class name is cleared; a class that still has its window (another
// thread's) moves to the pending list.
void ReleasePlatformMembers(AESDK_OpenGL_EffectCommonData& data) {
    if (data.mHGLRC != nullptr) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(data.mHGLRC);
        data.mHGLRC = nullptr;
    }
    if (data.mHDC != nullptr) {
        ReleaseDC(data.mHWnd, data.mHDC);
        data.mHDC = nullptr;
    }
    DestroyOrCloseWindow(data.mHWnd, data.mWindowClassName);
    data.mHWnd = nullptr;
    RetryPendingClasses();
    if (data.mWindowClassName.empty()) {
        return;
    }
    if (UnregisterWindowClass(data.mWindowClassName)) {
        data.mWindowClassName.clear();
    } else {
        std::lock_guard<std::mutex> lock(S_pending_classes.mMutex);
        S_pending_classes.mNames.push_back(std::move(data.mWindowClassName));
        data.mWindowClassName.clear();
    }
}

// A WGL context made during createWGLContext: deleted (detached first when current on this
// thread) unless the call succeeds and takes it.
class ScopedWGLContext {
public:
    explicit ScopedWGLContext(HGLRC context) : mContext(context) {}
    ~ScopedWGLContext() {
        if (mContext != nullptr) {
            if (wglGetCurrentContext() == mContext) {
                wglMakeCurrent(nullptr, nullptr);
            }
            wglDeleteContext(mContext);
        }
    }
    ScopedWGLContext(const ScopedWGLContext&) = delete;
    ScopedWGLContext& operator=(const ScopedWGLContext&) = delete;

    HGLRC get() const { return mContext; }
    HGLRC release() { return std::exchange(mContext, nullptr); }

private:
    HGLRC mContext;
};

// Registers a new window class "AESDK_OpenGL_<name>_Win_Class<n>" (its name goes to className)
// and creates a hidden 8 by 8 window of it. A class whose window cannot be made is unregistered
// again; a class that cannot be registered leaves className empty.
HWND createHiddenWindow(const std::string& name, std::string& className) {
    RetryPendingClasses();
    className = "AESDK_OpenGL_" + name + "_Win_Class" + std::to_string(sWindowClassIndex.fetch_add(1));

    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(WNDCLASSEXA);
    windowClass.style = CS_VREDRAW | CS_HREDRAW;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = className.c_str();
    if (RegisterClassExA(&windowClass) == 0) {
        className.clear();  // not ours: another class of this name must stay
        ThrowOSCallsFault();
    }

    HWND window = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_WINDOWEDGE, className.c_str(), kWindowTitle, 0, 0, 0, 8, 8,
                                  nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr) {
        if (UnregisterClassA(className.c_str(), nullptr)) {
            className.clear();
        }
        ThrowOSCallsFault();
    }
    return window;
}

// Sets the pixel format of hdc and creates a context on it: the root (share null) with
// wglCreateContext, storing the two WGL entry points; a render context as version 3.3 through
// the stored wglCreateContextAttribsARB, sharing share's objects. The new context is current on
// return; on failure it is deleted.
HGLRC createWGLContext(HDC hdc, HGLRC share) {
    PIXELFORMATDESCRIPTOR descriptor{};
    descriptor.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 32;
    descriptor.cDepthBits = 8;
    const int format = ChoosePixelFormat(hdc, &descriptor);
    if (format == 0 || !SetPixelFormat(hdc, format, &descriptor)) {
        ThrowOSCallsFault();
    }

    if (share == nullptr) {
        // A null context is not checked here: making it current leaves none, and the look-up
        // below then fails.
        ScopedWGLContext context(wglCreateContext(hdc));
        if (!wglMakeCurrent(hdc, context.get())) {
            ThrowOSCallsFault();
        }
        const auto getExtensionsString = LookUpWGLFunction<PFN_wglGetExtensionsStringARB>("wglGetExtensionsStringARB");
        if (getExtensionsString == nullptr) {
            ThrowOSCallsFault();
        }
        S_wglGetExtensionsStringARB = getExtensionsString;
        const char* extensions = getExtensionsString(hdc);
        if (extensions != nullptr && std::string(extensions).find("WGL_ARB_create_context") != std::string::npos) {
            S_wglCreateContextAttribsARB =
                LookUpWGLFunction<PFN_wglCreateContextAttribsARB>("wglCreateContextAttribsARB");
        }
        if (S_wglCreateContextAttribsARB.load() == nullptr) {
            ThrowOSCallsFault();
        }
        return context.release();
    }

    const PFN_wglCreateContextAttribsARB createContextAttribs = S_wglCreateContextAttribsARB;
    if (createContextAttribs == nullptr) {
        ThrowOSCallsFault();  // no root has been made in this process
    }
    const int attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 3, 0};
    ScopedWGLContext context(createContextAttribs(hdc, nullptr, attributes));
    if (context.get() == nullptr) {
        ThrowOSCallsFault();
    }
    // Shared before it is first made current: a context that owns no objects yet can join the
    // root's objects on every implementation, while some (Wine) refuse once it has been current.
    if (!wglShareLists(share, context.get())) {
        ThrowOSCallsFault();
    }
    if (!wglMakeCurrent(hdc, context.get())) {
        ThrowOSCallsFault();
    }
    return context.release();
}

}  // namespace

void AESDK_OpenGL_Startup(AESDK_OpenGL_EffectCommonData& data, const AESDK_OpenGL_EffectCommonData* share) {
    try {
        data.mHWnd = createHiddenWindow(PluginInfo::kName, data.mWindowClassName);
        data.mHDC = GetDC(data.mHWnd);
        data.mHGLRC = createWGLContext(data.mHDC, share != nullptr ? share->mHGLRC : nullptr);
    } catch (...) {
        // On this thread the window is ours to destroy, so nothing of a failed start-up is kept
        // and the render road's retry on the next frame starts from nothing.
        ReleasePlatformMembers(data);
        throw;
    }
    wglMakeCurrent(data.mHDC, data.mHGLRC);
    InitializeOpenGLBindings();
    data.mExtensions = glbinding::ContextInfo::extensions();
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &data.mMaxArrayTextureLayers);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &data.mMaxTextureSize);
}

void AESDK_OpenGL_EffectCommonData::SetPluginContext() {
    wglMakeCurrent(mHDC, mHGLRC);
    glbinding::Binding::useContext(kWGLBindingHandle);
}

AESDK_OpenGL_EffectCommonData::~AESDK_OpenGL_EffectCommonData() {
    try {
        ReleasePlatformMembers(*this);
    } catch (...) {
    }
}

SaveRestoreOGLContext::SaveRestoreOGLContext() {
    mPrevHGLRC = wglGetCurrentContext();
    mPrevHDC = wglGetCurrentDC();
}

SaveRestoreOGLContext::~SaveRestoreOGLContext() {
    if (wglGetCurrentContext() != mPrevHGLRC || wglGetCurrentDC() != mPrevHDC) {
        wglMakeCurrent(mPrevHDC, mPrevHGLRC);
    }
}

}  // namespace AESDK_OpenGL
