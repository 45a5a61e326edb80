// CGL's current-context calls and the context objects behind NSOpenGLContext, over EGL on Mesa's
// surfaceless platform: no window system, no config, no default framebuffer.
#include "CGLContext.h"

#include <EGL/eglext.h>

#include <cstdio>
#include <mutex>
#include <utility>

#include "appkit_egl/Record.h"

namespace appkit_egl {
namespace {

// The display is opened once per process and never terminated: terminating unloads Mesa's driver
// under contexts that other threads may still hold.
EGLDisplay Display() {
    static const EGLDisplay S_display = [] {
        EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) {
            std::fprintf(stderr, "appkit-egl: no surfaceless EGL display (0x%x)\n", eglGetError());
            return EGL_NO_DISPLAY;
        }
        return display;
    }();
    return S_display;
}

void RetainContext(CGLContextObj context) { context->mRefs.fetch_add(1); }

// The context current on this thread; the thread holds a reference to it. A thread that ends
// with a context current lets go of it.
struct CurrentContext {
    CGLContextObj mContext = nullptr;

    ~CurrentContext() {
        if (mContext != nullptr) {
            eglMakeCurrent(Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            ReleaseContext(std::exchange(mContext, nullptr));
        }
    }
};
thread_local CurrentContext t_current;

std::mutex S_recordMutex;
std::vector<std::uint32_t> S_lastAttributes;
std::atomic<long> S_makeCurrentCount{0};
std::atomic<bool> S_failNextCreation{false};

}  // namespace

CGLContextObj CreateContext(const ContextRequest& request, CGLContextObj share) {
    if (S_failNextCreation.exchange(false)) {
        return nullptr;
    }
    const EGLDisplay display = Display();
    if (display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API)) {
        return nullptr;
    }
    std::vector<EGLint> attributes;
    if (request.mCoreProfile32) {
        attributes = {EGL_CONTEXT_MAJOR_VERSION,
                      3,
                      EGL_CONTEXT_MINOR_VERSION,
                      2,
                      EGL_CONTEXT_OPENGL_PROFILE_MASK,
                      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                      EGL_CONTEXT_OPENGL_FORWARD_COMPATIBLE,
                      EGL_TRUE};
    }
    attributes.push_back(EGL_NONE);
    const EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR,
                                                share != nullptr ? share->mContext : EGL_NO_CONTEXT, attributes.data());
    if (context == EGL_NO_CONTEXT) {
        std::fprintf(stderr, "appkit-egl: eglCreateContext failed (0x%x)\n", eglGetError());
        return nullptr;
    }
    return new _CGLContextObject(context);
}

void ReleaseContext(CGLContextObj context) {
    if (context != nullptr && context->mRefs.fetch_sub(1) == 1) {
        eglDestroyContext(Display(), context->mContext);
        delete context;
    }
}

void RecordPixelFormatAttributes(std::vector<std::uint32_t> attributes) {
    std::lock_guard<std::mutex> lock(S_recordMutex);
    S_lastAttributes = std::move(attributes);
}

void CountMakeCurrentContext() { S_makeCurrentCount.fetch_add(1); }

std::vector<std::uint32_t> LastPixelFormatAttributes() {
    std::lock_guard<std::mutex> lock(S_recordMutex);
    return S_lastAttributes;
}

long MakeCurrentContextCount() { return S_makeCurrentCount.load(); }

void FailNextContextCreation() { S_failNextCreation.store(true); }

}  // namespace appkit_egl

using appkit_egl::t_current;

extern "C" CGLContextObj CGLGetCurrentContext(void) { return t_current.mContext; }

extern "C" CGLError CGLSetCurrentContext(CGLContextObj ctx) {
    if (ctx == t_current.mContext) {
        return kCGLNoError;
    }
    const EGLDisplay display = appkit_egl::Display();
    if (display == EGL_NO_DISPLAY || !eglBindAPI(EGL_OPENGL_API) ||
        !eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx != nullptr ? ctx->mContext : EGL_NO_CONTEXT)) {
        // EGL refuses, for one, a context that is current on another thread.
        std::fprintf(stderr, "appkit-egl: eglMakeCurrent failed (0x%x)\n", eglGetError());
        return kCGLBadContext;
    }
    if (ctx != nullptr) {
        appkit_egl::RetainContext(ctx);
    }
    appkit_egl::ReleaseContext(std::exchange(t_current.mContext, ctx));
    return kCGLNoError;
}
