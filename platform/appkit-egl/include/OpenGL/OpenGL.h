/* Stand-in for the CGL calls that the plug-in's macOS context code makes: the context object type
 * and the calling thread's current context. Contexts are made through NSOpenGLContext
 * (AppKit/AppKit.h); here they live on headless EGL. No OpenGL types or functions are declared:
 * the plug-in reaches OpenGL through glbinding only. */
#ifndef APPKIT_EGL_OPENGL_H
#define APPKIT_EGL_OPENGL_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct _CGLContextObject* CGLContextObj;

typedef enum _CGLError {
    kCGLNoError = 0,
    kCGLBadContext = 10006
} CGLError;

/* The calling thread's current context, or null when none is current. */
CGLContextObj CGLGetCurrentContext(void);

/* Makes ctx current on the calling thread; null leaves the thread with no current context. */
CGLError CGLSetCurrentContext(CGLContextObj ctx);

#ifdef __cplusplus
}
#endif

#endif
