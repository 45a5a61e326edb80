// The AppKit/CGL stand-in: what it makes of an attribute list, and the calling thread's current
// context as AppKit and CGL report it.
#include <gtest/gtest.h>

#include <AppKit/AppKit.h>
#include <OpenGL/OpenGL.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <thread>
#include <vector>

#include "appkit_egl/Record.h"

namespace {

NSOpenGLContext* MakeContext(const std::vector<NSOpenGLPixelFormatAttribute>& attributes) {
    NSOpenGLPixelFormat* format = [[NSOpenGLPixelFormat alloc] initWithAttributes:attributes.data()];
    NSOpenGLContext* context = [[NSOpenGLContext alloc] initWithFormat:format shareContext:nil];
    [format release];
    return context;
}

GLint GetInteger(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

const std::vector<NSOpenGLPixelFormatAttribute> kCore32 = {NSOpenGLPFAOpenGLProfile, NSOpenGLProfileVersion3_2Core, 0};

}  // namespace

TEST(AppKitEGL, PixelFormatHonoursTheAttributeList) {
    const struct {
        const char* name;
        std::vector<NSOpenGLPixelFormatAttribute> attributes;
        std::vector<std::uint32_t> read;  // as far as the stand-in read the list
        bool made;
        bool core;
    } cases[] = {
        {"the plug-in's list",
         {74, 72, 11, 0, 8, 24, 13, 0, 12, 0, 99, 0x3200, 0},
         {74, 72, 11, 0, 8, 24, 13, 0, 12, 0, 99, 0x3200, 0},
         true,
         true},
        {"no profile: a legacy context", {NSOpenGLPFAColorSize, 24, 0}, {8, 24, 0}, true, false},
        {"an attribute it does not know", {NSOpenGLPFAColorSize, 24, 5, 0}, {8, 24, 5}, false, false},
        {"a profile it does not know", {NSOpenGLPFAOpenGLProfile, 0x1000, 0}, {99, 0x1000}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NSOpenGLContext* context = MakeContext(c.attributes);
        EXPECT_EQ(appkit_egl::LastPixelFormatAttributes(), c.read);
        ASSERT_EQ(context != nil, c.made);
        if (!c.made) {
            continue;
        }
        [context makeCurrentContext];
        const bool core = (GetInteger(GL_CONTEXT_PROFILE_MASK) & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
        EXPECT_EQ(core, c.core);
        if (c.core) {
            EXPECT_GE(GetInteger(GL_MAJOR_VERSION) * 10 + GetInteger(GL_MINOR_VERSION), 32);
            EXPECT_NE(GetInteger(GL_CONTEXT_FLAGS) & GL_CONTEXT_FLAG_FORWARD_COMPATIBLE_BIT, 0);
        }
        // No drawable: the default framebuffer does not exist.
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_UNDEFINED));
        CGLSetCurrentContext(nullptr);
        [context release];
    }
}

TEST(AppKitEGL, TheCurrentContextBelongsToTheCallingThread) {
    NSOpenGLContext* context = MakeContext(kCore32);
    ASSERT_NE(context, nil);
    const CGLContextObj cgl = [context CGLContextObj];
    ASSERT_NE(cgl, nullptr);
    const long sent = appkit_egl::MakeCurrentContextCount();
    [context makeCurrentContext];
    EXPECT_EQ(appkit_egl::MakeCurrentContextCount() - sent, 1);
    EXPECT_EQ([NSOpenGLContext currentContext], context);
    EXPECT_EQ(CGLGetCurrentContext(), cgl);

    struct Seen {
        NSOpenGLContext* ns = nil;
        CGLContextObj cgl = nullptr;
        CGLError takeOver = kCGLNoError;
    };
    auto lookFromAnotherThread = [cgl] {
        Seen seen;
        std::thread([&] {
            seen.ns = [NSOpenGLContext currentContext];
            seen.cgl = CGLGetCurrentContext();
            seen.takeOver = CGLSetCurrentContext(cgl);
            CGLSetCurrentContext(nullptr);
        }).join();
        return seen;
    };
    const Seen whileCurrentHere = lookFromAnotherThread();
    EXPECT_EQ(whileCurrentHere.ns, nil);
    EXPECT_EQ(whileCurrentHere.cgl, nullptr);
    EXPECT_EQ(whileCurrentHere.takeOver, kCGLBadContext);  // current on one thread at a time
    EXPECT_EQ(CGLGetCurrentContext(), cgl);

    EXPECT_EQ(CGLSetCurrentContext(nullptr), kCGLNoError);
    EXPECT_EQ([NSOpenGLContext currentContext], nil);
    EXPECT_EQ(CGLGetCurrentContext(), nullptr);
    EXPECT_EQ(lookFromAnotherThread().takeOver, kCGLNoError);
    [context release];
}

// As with EGL contexts, a context released while current stays usable until the thread switches
// away from it.
TEST(AppKitEGL, AContextReleasedWhileCurrentLivesUntilSwitchedAway) {
    NSOpenGLContext* context = MakeContext(kCore32);
    ASSERT_NE(context, nil);
    const CGLContextObj cgl = [context CGLContextObj];
    [context makeCurrentContext];
    [context release];
    EXPECT_EQ([NSOpenGLContext currentContext], nil);
    EXPECT_EQ(CGLGetCurrentContext(), cgl);
    EXPECT_NE(glGetString(GL_VERSION), nullptr);
    EXPECT_EQ(CGLSetCurrentContext(nullptr), kCGLNoError);
    EXPECT_EQ(CGLGetCurrentContext(), nullptr);
}

TEST(AppKitEGL, AFailedCreationGivesNilOnce) {
    appkit_egl::FailNextContextCreation();
    EXPECT_EQ(MakeContext(kCore32), nil);
    NSOpenGLContext* context = MakeContext(kCore32);
    EXPECT_NE(context, nil);
    [context release];
}
