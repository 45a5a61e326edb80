// The CGL context objects of the stand-in: one EGL context each, reference counted so that a
// context stays alive while it is current on a thread, also after its NSOpenGLContext is gone
// (as EGL itself defers destroying a current context).
#pragma once

#include <EGL/egl.h>
#include <OpenGL/OpenGL.h>

#include <atomic>
#include <cstdint>
#include <vector>

struct _CGLContextObject {
    explicit _CGLContextObject(EGLContext context) : mContext(context) {}

    EGLContext mContext;
    std::atomic<int> mRefs{1};           // the creator's reference, plus one per thread it is current on
    std::atomic<void*> mOwner{nullptr};  // the NSOpenGLContext made around it, cleared when that goes
};

namespace appkit_egl {

// What a pixel format asks of the contexts made from it.
struct ContextRequest {
    bool mCoreProfile32 = false;  // a core, forward-compatible context of version 3.2 or later
};

// A new context with one reference, sharing objects with share (may be null); null on failure.
CGLContextObj CreateContext(const ContextRequest& request, CGLContextObj share);

// Drops one reference; the last one destroys the EGL context.
void ReleaseContext(CGLContextObj context);

// Remembers the attribute list of a pixel format for the tests.
void RecordPixelFormatAttributes(std::vector<std::uint32_t> attributes);

// Counts one makeCurrentContext message.
void CountMakeCurrentContext();

}  // namespace appkit_egl
