// Stand-in for the AppKit pieces that the plug-in's macOS context code sends messages to: an
// OpenGL pixel format built from an attribute list, and an OpenGL context made from it (optionally
// sharing objects with another), made current on the calling thread. The contexts are headless
// EGL contexts on Mesa with no default framebuffer: everything renders into framebuffer objects.
#ifndef APPKIT_EGL_APPKIT_H
#define APPKIT_EGL_APPKIT_H

#include <stdint.h>

#include <Foundation/Foundation.h>
#include <OpenGL/OpenGL.h>

typedef uint32_t NSOpenGLPixelFormatAttribute;

// Attributes the stand-in understands. Those with a value are followed by it in the list.
enum {
    NSOpenGLPFAColorSize = 8,       // value: colour bits of the drawable
    NSOpenGLPFAAlphaSize = 11,      // value: alpha bits of the drawable
    NSOpenGLPFADepthSize = 12,      // value: depth bits of the drawable
    NSOpenGLPFAStencilSize = 13,    // value: stencil bits of the drawable
    NSOpenGLPFANoRecovery = 72,     // no value
    NSOpenGLPFAClosestPolicy = 74,  // no value
    NSOpenGLPFAOpenGLProfile = 99   // value: one of the profile versions below
};

enum {
    NSOpenGLProfileVersion3_2Core = 0x3200  // a core-profile context of version 3.2 or later
};

struct AppKitEGLPixelFormat;

@interface NSOpenGLPixelFormat : NSObject {
@private
    struct AppKitEGLPixelFormat* mFormat;
}
// Nil when the list holds an attribute or a profile the stand-in does not know.
- (id)initWithAttributes:(const NSOpenGLPixelFormatAttribute*)attribs;
@end

@interface NSOpenGLContext : NSObject {
@private
    CGLContextObj mCGLContext;
}
// Nil when format is nil or no context can be made. A nil share makes a context that shares with
// none.
- (id)initWithFormat:(NSOpenGLPixelFormat*)format shareContext:(NSOpenGLContext*)share;
// This context becomes the calling thread's current context.
- (void)makeCurrentContext;
// The calling thread's current context, or nil. Not retained for the caller.
+ (NSOpenGLContext*)currentContext;
// The CGL object of this context; it stays valid while the context lives.
- (CGLContextObj)CGLContextObj;
@end

#endif
