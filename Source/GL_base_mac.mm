// The macOS branch of the OpenGL layer: NSOpenGLContext contexts with their CGL objects, never
// attached to a view (everything renders into framebuffer objects). Every context after the
// first shares objects with the plug-in-wide root context.
#include "GL_base.h"

#include <AppKit/AppKit.h>
#include <OpenGL/OpenGL.h>

#include <glbinding/Binding.h>
#include <glbinding/ContextInfo.h>
#include <glbinding/gl/gl.h>

using namespace gl;

namespace AESDK_OpenGL {
namespace {

// One autorelease pool for the scope; draining it never throws out of the destructor.
class ScopedAutoreleasePool {
public:
    ScopedAutoreleasePool() : mPool(nil) { mPool = [[NSAutoreleasePool alloc] init]; }
    ~ScopedAutoreleasePool() {
        try {
            [mPool drain];
        } catch (...) {
        }
        mPool = nil;
    }
    ScopedAutoreleasePool(const ScopedAutoreleasePool&) = delete;
    ScopedAutoreleasePool& operator=(const ScopedAutoreleasePool&) = delete;

private:
    NSAutoreleasePool* mPool;
};

// A new context (one reference, the caller's) sharing objects with share (nil: with none); its
// CGL object goes to out.
NSOpenGLContext* createNSContext(NSOpenGLContext* share, CGLContextObj& out) {
    ScopedAutoreleasePool pool;
    // One attribute per line, with its value.
    // clang-format off
    const NSOpenGLPixelFormatAttribute attributes[] = {
        NSOpenGLPFAClosestPolicy,
        NSOpenGLPFANoRecovery,
        NSOpenGLPFAAlphaSize, 0,
        NSOpenGLPFAColorSize, 24,
        NSOpenGLPFAStencilSize, 0,
        NSOpenGLPFADepthSize, 0,
        NSOpenGLPFAOpenGLProfile, NSOpenGLProfileVersion3_2Core,
        0};
    // clang-format on
    NSOpenGLPixelFormat* format = [[NSOpenGLPixelFormat alloc] initWithAttributes:attributes];
    NSOpenGLContext* context = [[NSOpenGLContext alloc] initWithFormat:format shareContext:share];
    out = [context CGLContextObj];
    [format release];
    return context;
}

// Switches the thread's current CGL context to c (null: none), flushing the outgoing context
// first unless what it draws into is an incomplete framebuffer.
void makeCurrentFlush(CGLContextObj c) {
    const CGLContextObj current = CGLGetCurrentContext();
    if (current == c) {
        return;
    }
    if (current != nullptr) {
        GLint drawFramebuffer = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
        if (drawFramebuffer == 0 || glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            glFlush();
        }
    }
    CGLSetCurrentContext(c);
}

}  // namespace

void AESDK_OpenGL_Startup(AESDK_OpenGL_EffectCommonData& data, const AESDK_OpenGL_EffectCommonData* share) {
    data.mNSContext = createNSContext(share != nullptr ? share->mNSContext : nil, data.mCGLContext);
    // Without a context every OpenGL call below would go nowhere; fail as the Windows build does.
    if (data.mNSContext == nil) {
        throw AESDK_OpenGL_Fault(AESDK_OpenGL_Err_OSCalls);
    }
    [data.mNSContext makeCurrentContext];
    InitializeOpenGLBindings();
    data.mExtensions = glbinding::ContextInfo::extensions();
    glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &data.mMaxArrayTextureLayers);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &data.mMaxTextureSize);
}

void AESDK_OpenGL_EffectCommonData::SetPluginContext() {
    ScopedAutoreleasePool pool;
    if (mNSContext != nil) {
        [mNSContext makeCurrentContext];
    }
    makeCurrentFlush(mCGLContext);
    glbinding::Binding::useCurrentContext();
}

AESDK_OpenGL_EffectCommonData::~AESDK_OpenGL_EffectCommonData() {
    try {
        ScopedAutoreleasePool pool;
        [mNSContext release];
    } catch (...) {
    }
    mNSContext = nil;
    mCGLContext = nullptr;
}

SaveRestoreOGLContext::SaveRestoreOGLContext() {
    ScopedAutoreleasePool pool;
    mPrevNSContext = [NSOpenGLContext currentContext];
    mPrevCGLContext = CGLGetCurrentContext();
}

SaveRestoreOGLContext::~SaveRestoreOGLContext() {
    try {
        ScopedAutoreleasePool pool;
        if (mPrevNSContext != [NSOpenGLContext currentContext] && mPrevNSContext != nil) {
            [mPrevNSContext makeCurrentContext];
        }
        makeCurrentFlush(mPrevCGLContext);
    } catch (...) {
    }
}

}  // namespace AESDK_OpenGL
