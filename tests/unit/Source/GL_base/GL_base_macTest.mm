// The macOS context code (AESDK_OpenGL_Startup, SetPluginContext, SaveRestoreOGLContext and the
// flush on a switch) through the AppKit/CGL stand-in.
#include <AppKit/AppKit.h>
#include <OpenGL/OpenGL.h>

#include <atomic>
#include <functional>
#include <thread>

#include "GLTestSupport.h"
#include "appkit_egl/Record.h"

using namespace gl;
using namespace AESDK_OpenGL;

namespace {

// A context of the host's own, current when the host calls the effect.
class HostContext {
public:
    HostContext() {
        const NSOpenGLPixelFormatAttribute attributes[] = {NSOpenGLPFAOpenGLProfile, NSOpenGLProfileVersion3_2Core, 0};
        NSOpenGLPixelFormat* format = [[NSOpenGLPixelFormat alloc] initWithAttributes:attributes];
        mContext = [[NSOpenGLContext alloc] initWithFormat:format shareContext:nil];
        [format release];
    }
    ~HostContext() { [mContext release]; }
    HostContext(const HostContext&) = delete;
    HostContext& operator=(const HostContext&) = delete;

    NSOpenGLContext* Get() const { return mContext; }

private:
    NSOpenGLContext* mContext;
};

// Is the thread's current context this one, for AppKit and for CGL alike?
bool IsCurrent(NSOpenGLContext* ns, CGLContextObj cgl) {
    return [NSOpenGLContext currentContext] == ns && CGLGetCurrentContext() == cgl;
}

}  // namespace

TEST_F(GLTest, StartupMakesACore32ContextWithNoDefaultFramebuffer) {
    const std::vector<std::uint32_t> attributes = {74, 72, 11, 0, 8, 24, 13, 0, 12, 0, 99, 0x3200, 0};
    EXPECT_EQ(appkit_egl::LastPixelFormatAttributes(), attributes);

    const AESDK_OpenGL_EffectRenderData& rd = *mRenderData;
    ASSERT_NE(rd.mNSContext, nil);
    EXPECT_EQ(rd.mCGLContext, [rd.mNSContext CGLContextObj]);
    EXPECT_TRUE(IsCurrent(rd.mNSContext, rd.mCGLContext));

    EXPECT_NE(GetInteger(GL_CONTEXT_PROFILE_MASK) & static_cast<GLint>(GL_CONTEXT_CORE_PROFILE_BIT), 0);
    EXPECT_GE(GetInteger(GL_MAJOR_VERSION) * 10 + GetInteger(GL_MINOR_VERSION), 32);
    EXPECT_EQ(GetInteger(GL_DRAW_FRAMEBUFFER_BINDING), 0);
    EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GL_FRAMEBUFFER_UNDEFINED);

    EXPECT_FALSE(rd.mExtensions.empty());
    EXPECT_EQ(rd.mMaxTextureSize, GetInteger(GL_MAX_TEXTURE_SIZE));
    EXPECT_EQ(rd.mMaxArrayTextureLayers, GetInteger(GL_MAX_ARRAY_TEXTURE_LAYERS));
    EXPECT_GT(rd.mMaxTextureSize, 0);
    EXPECT_GT(rd.mMaxArrayTextureLayers, 0);
    EXPECT_FALSE(rd.mInitialized);  // the render road sets it, not start-up
}

TEST_F(GLTest, ContextsStartedWithAShareSeeEachOthersTextures) {
    const struct {
        const char* name;
        bool shareWithRoot;
    } cases[] = {{"shares with the root", true}, {"shares with none", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AESDK_OpenGL_EffectRenderData other;
        AESDK_OpenGL_Startup(other, c.shareWithRoot ? mRoot.get() : nullptr);
        GLuint made = 0;  // in the new context
        glGenTextures(1, &made);
        glBindTexture(GL_TEXTURE_2D, made);

        mRoot->SetPluginContext();
        EXPECT_EQ(glIsTexture(made) == GL_TRUE, c.shareWithRoot);
        mRenderData->SetPluginContext();  // shares with the root: sees it the same way
        EXPECT_EQ(glIsTexture(made) == GL_TRUE, c.shareWithRoot);
        GLuint seen = 0;  // in a context of the root's object space
        glGenTextures(1, &seen);
        glBindTexture(GL_TEXTURE_2D, seen);

        other.SetPluginContext();
        EXPECT_EQ(glIsTexture(seen) == GL_TRUE, c.shareWithRoot);
        glDeleteTextures(1, &made);
        mRenderData->SetPluginContext();
        glDeleteTextures(1, &seen);
    }
}

TEST_F(GLTest, StartupThrowsWhenNoContextCanBeMade) {
    AESDK_OpenGL_EffectRenderData failed;
    appkit_egl::FailNextContextCreation();
    try {
        AESDK_OpenGL_Startup(failed, mRoot.get());
        ADD_FAILURE() << "no fault thrown";
    } catch (const AESDK_OpenGL_Fault& fault) {
        EXPECT_EQ(fault.GetErr(), AESDK_OpenGL_Err_OSCalls);
    }
    EXPECT_EQ(failed.mNSContext, nil);
    EXPECT_EQ(failed.mCGLContext, nullptr);
    EXPECT_TRUE(IsCurrent(mRenderData->mNSContext, mRenderData->mCGLContext));  // nothing switched
}

TEST_F(GLTest, SetPluginContextMakesCurrentWithoutFlushing) {
    const struct {
        const char* name;
        std::function<void()> before;
    } cases[] = {
        {"from another of the plug-in's contexts", [&] { mRoot->SetPluginContext(); }},
        {"when already current", [&] { mRenderData->SetPluginContext(); }},
        {"when no context is current", [] { CGLSetCurrentContext(nullptr); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.before();
        GLCallLog log;
        const long sent = appkit_egl::MakeCurrentContextCount();
        mRenderData->SetPluginContext();
        EXPECT_TRUE(IsCurrent(mRenderData->mNSContext, mRenderData->mCGLContext));
        EXPECT_EQ(appkit_egl::MakeCurrentContextCount() - sent, 1);
        EXPECT_EQ(log.Count("glFlush"), 0);
    }
}

// The binding is re-pointed: a thread that has never made an OpenGL call can make one right after
// SetPluginContext (without it, glbinding aborts on that thread's first call).
TEST_F(GLTest, SetPluginContextPointsTheBindingAtTheContextOnAnyThread) {
    AESDK_OpenGL_InitResources(&in_data, &out_data, *mRenderData, 8, 8, true);
    CGLSetCurrentContext(nullptr);  // a context is current on one thread at a time
    bool sawTexture = false;
    bool current = false;
    std::thread teardownLike([&] {
        SaveRestoreOGLContext guard;
        mRenderData->SetPluginContext();
        current = IsCurrent(mRenderData->mNSContext, mRenderData->mCGLContext);
        sawTexture = glIsTexture(mRenderData->mRenderTexture) == GL_TRUE;
    });
    teardownLike.join();
    EXPECT_TRUE(current);
    EXPECT_TRUE(sawTexture);
    mRenderData->SetPluginContext();
}

TEST_F(GLTest, SaveRestoreOGLContextPutsBackWhatWasCurrent) {
    HostContext hostContext;
    ASSERT_NE(hostContext.Get(), nil);
    const struct {
        const char* name;
        bool hostHasContext;
        bool pluginContextInBetween;
        long restoreSends;  // makeCurrentContext messages of the restore
    } cases[] = {
        {"host context, plug-in context in between", true, true, 1},
        {"no context, plug-in context in between", false, true, 0},
        {"host context still current", true, false, 0},
        {"no context and none in between", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hostHasContext) {
            [hostContext.Get() makeCurrentContext];
        } else {
            CGLSetCurrentContext(nullptr);
        }
        NSOpenGLContext* const hostNS = c.hostHasContext ? hostContext.Get() : nil;
        const CGLContextObj hostCGL = c.hostHasContext ? [hostContext.Get() CGLContextObj] : nullptr;
        std::optional<SaveRestoreOGLContext> guard(std::in_place);
        if (c.pluginContextInBetween) {
            mRenderData->SetPluginContext();
        }
        GLCallLog log;
        const long sent = appkit_egl::MakeCurrentContextCount();
        guard.reset();
        EXPECT_TRUE(IsCurrent(hostNS, hostCGL));
        EXPECT_EQ(appkit_egl::MakeCurrentContextCount() - sent, c.restoreSends);
        if (!c.pluginContextInBetween) {
            EXPECT_TRUE(log.Names().empty());  // nothing to switch, nothing flushed
        }
    }
    CGLSetCurrentContext(nullptr);
    mRenderData->SetPluginContext();
}

TEST_F(GLTest, SwitchingAwayFlushesUnlessTheDrawFramebufferIsIncomplete) {
    AESDK_OpenGL_InitResources(&in_data, &out_data, *mRenderData, 8, 8, true);
    GLuint imageless = 0;
    glGenTextures(1, &imageless);
    glBindTexture(GL_TEXTURE_2D, imageless);
    GLuint incomplete = 0;
    glGenFramebuffers(1, &incomplete);
    glBindFramebuffer(GL_FRAMEBUFFER, incomplete);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, imageless, 0);
    const struct {
        const char* name;
        std::function<void()> bind;
        long flushes;
    } cases[] = {
        {"default framebuffer", [] { glBindFramebuffer(GL_FRAMEBUFFER, 0); }, 1},
        {"complete framebuffer", [&] { AESDK_OpenGL_MakeReadyToRender(*mRenderData, mRenderData->mRenderTexture, 0); },
         1},
        {"incomplete framebuffer", [&] { glBindFramebuffer(GL_FRAMEBUFFER, incomplete); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGLSetCurrentContext(nullptr);
        std::optional<SaveRestoreOGLContext> guard(std::in_place);
        mRenderData->SetPluginContext();
        c.bind();
        GLCallLog log;
        guard.reset();  // switches back to no context
        EXPECT_EQ(log.Count("glFlush"), c.flushes);
        EXPECT_TRUE(IsCurrent(nil, nullptr));
    }
    mRenderData->SetPluginContext();
    glDeleteFramebuffers(1, &incomplete);
    glDeleteTextures(1, &imageless);
}

TEST_F(GLTest, TwoThreadsRenderEachWithItsOwnRenderData) {
    struct Job {
        Job(unsigned short w, unsigned short h, std::array<float, 4> c) : width(w), height(h), colour(c) {}
        unsigned short width, height;
        std::array<float, 4> colour;
        AESDK_OpenGL_EffectRenderData rd;
        PF_OutData out{};
        std::array<float, 4> read{};
        CGLContextObj context = nullptr;
        bool afterwardsNone = false;
    };
    Job jobs[2] = {{16, 8, {1.0f, 0.0f, 0.25f, 1.0f}}, {9, 21, {0.0f, 0.5f, 1.0f, 0.75f}}};
    std::atomic<int> started{0};
    auto run = [&](Job& job) {
        {
            SaveRestoreOGLContext guard;
            started.fetch_add(1);
            while (started.load() < 2) {
                std::this_thread::yield();  // both threads start their contexts at once
            }
            AESDK_OpenGL_Startup(job.rd, mRoot.get());
            job.rd.SetPluginContext();
            AESDK_OpenGL_InitResources(&in_data, &job.out, job.rd, job.width, job.height, true);
            AESDK_OpenGL_MakeReadyToRender(job.rd, job.rd.mRenderTexture, 0);
            glViewport(0, 0, job.width, job.height);
            glClearColor(job.colour[0], job.colour[1], job.colour[2], job.colour[3]);
            glClear(GL_COLOR_BUFFER_BIT);
            {
                std::lock_guard<std::mutex> lock(AESDK_OpenGL_EffectCommonData::mGLMutex);
                glReadPixels(job.width - 1, job.height - 1, 1, 1, GL_RGBA, GL_FLOAT, job.read.data());
            }
            job.context = CGLGetCurrentContext();
        }
        job.afterwardsNone = IsCurrent(nil, nullptr);
    };
    std::thread first(run, std::ref(jobs[0]));
    std::thread second(run, std::ref(jobs[1]));
    first.join();
    second.join();

    for (const Job& job : jobs) {
        EXPECT_EQ(job.read, job.colour);
        EXPECT_EQ(job.context, job.rd.mCGLContext);
        EXPECT_TRUE(job.afterwardsNone);
        EXPECT_EQ(job.out.out_flags, 0);
    }
    EXPECT_NE(jobs[0].rd.mCGLContext, jobs[1].rd.mCGLContext);
    // Their textures live in the root's object space.
    mRoot->SetPluginContext();
    EXPECT_TRUE(glIsTexture(jobs[0].rd.mRenderTexture) == GL_TRUE);
    EXPECT_TRUE(glIsTexture(jobs[1].rd.mRenderTexture) == GL_TRUE);
}

TEST_F(GLTest, ARenderDataThatNeverStartedIsDestroyedLikeAnyOther) {
    { AESDK_OpenGL_EffectRenderData neverStarted; }
    EXPECT_TRUE(IsCurrent(nil, nullptr));  // its SetPluginContext switched to its (absent) context
}
