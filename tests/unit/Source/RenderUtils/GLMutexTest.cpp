#include <future>
#include <map>
#include <memory>
#include <set>

#include "GLTestSupport.h"
#include "Plugin.h"
#include "RenderUtils.h"
#include "lumispan_host/Frame.h"
#include "lumispan_host/Instance.h"
#include "lumispan_host/Module.h"

using namespace gl;

namespace {

// Whether mGLMutex is held (by anyone) right now: asked from another thread, since a thread may
// not try a plain mutex it holds itself.
bool GLMutexHeld() {
    return std::async(std::launch::async, [] {
               std::mutex& m = AESDK_OpenGL::AESDK_OpenGL_EffectCommonData::mGLMutex;
               if (m.try_lock()) {
                   m.unlock();
                   return false;
               }
               return true;
           })
        .get();
}

// Every OpenGL call while it lives, with whether mGLMutex was held during it.
class MutexLog {
public:
    MutexLog() : mPrevious(glbinding::afterCallback()) {
        glbinding::setAfterCallback([this](const glbinding::FunctionCall& call) {
            mCalls.emplace_back(call.function->name(), GLMutexHeld());
            if (mPrevious) {
                mPrevious(call);
            }
        });
    }
    ~MutexLog() { glbinding::setAfterCallback(mPrevious); }

    std::vector<std::pair<std::string, bool>> mCalls;

private:
    glbinding::FunctionCallback mPrevious;
};

const std::set<std::string> kTransfers = {"glTexImage2D", "glTexSubImage2D", "glGenerateMipmap", "glReadPixels"};

// The transfer calls seen, by name; fails the test for any call on the wrong side of the lock.
std::map<std::string, int> CheckDiscipline(const MutexLog& log) {
    std::map<std::string, int> transfers;
    for (const auto& [name, held] : log.mCalls) {
        const bool transfer = kTransfers.count(name) != 0;
        EXPECT_EQ(held, transfer) << name << (transfer ? " outside" : " inside") << " mGLMutex";
        if (transfer) {
            ++transfers[name];
        }
    }
    return transfers;
}

// A whole smart render, in-process, at each depth: the three uploads and the read-back run under
// the lock, every other OpenGL call outside it. (The first render at a size also defines the two
// colour textures under it.)
TEST_F(HostTest, EveryPixelTransferOfARenderAndNothingElseRunsUnderTheGLMutex) {
    lumispan::host::Module module(host, PluginDataEntryFunction, EffectMain);
    ASSERT_EQ(module.GlobalSetup(), PF_Err_NONE);
    {
        lumispan::host::Instance instance(module, 20, 10);
        ASSERT_EQ(instance.SequenceSetup(), PF_Err_NONE);
        ASSERT_EQ(instance.ParamsSetup(), PF_Err_NONE);
        // A first render at another size starts this thread's context (whose start-up installs
        // the call-back the log rides on).
        lumispan::host::World small(8, 10, 5);
        ASSERT_EQ(instance.SmartRender({&small, &small}), PF_Err_NONE);
        for (int depth : {8, 16, 32}) {
            SCOPED_TRACE(depth);
            lumispan::host::World input(depth, 20, 10, 1);
            lumispan::host::World output(depth, 20, 10);
            MutexLog log;
            ASSERT_EQ(instance.SmartRender({&input, &output}), PF_Err_NONE);
            const int colourTextures = depth == 8 ? 2 : 0;
            EXPECT_EQ(CheckDiscipline(log), (std::map<std::string, int>{{"glTexImage2D", 3 + colourTextures},
                                                                        {"glTexSubImage2D", 1},
                                                                        {"glReadPixels", 1}}));
        }
        EXPECT_EQ(instance.SequenceSetdown(), PF_Err_NONE);
    }
    EXPECT_EQ(module.GlobalSetdown(), PF_Err_NONE);
}

TEST_F(GLTest, MipmapsOfAnUploadAreMadeUnderTheGLMutexToo) {
    lumispan::host::World world(8, 16, 8);
    world.Fill({255, 1, 2, 3});
    MutexLog log;
    const GLuint texture = UploadLayerTexture(&in_data, world.Def(), Repeat, GenerateMipMaps);
    EXPECT_EQ(CheckDiscipline(log), (std::map<std::string, int>{{"glTexImage2D", 1}, {"glGenerateMipmap", 1}}));
    glDeleteTextures(1, &texture);
}

// A pixel callback's error is thrown as an int after the upload attempt, and the texture, the
// unpack row length and the binding are let go of.
TEST_F(GLTest, AFailedPixelCallbackLeavesNoTextureAndNoRowLength) {
    lumispan::host::World world(16, 16, 8, 3);
    host.FailPixelData(PF_Err_INVALID_INDEX);
    GLCallLog calls;
    EXPECT_THROW(
        try { UploadLayerTexture(&in_data, world.Def(), ClampToEdge, NoMipMaps); } catch (int err) {
            EXPECT_EQ(err, PF_Err_INVALID_INDEX);
            throw;
        },
        int);
    EXPECT_EQ(calls.Count("glGenTextures"), 1);
    EXPECT_EQ(calls.Count("glDeleteTextures"), 1);
    EXPECT_EQ(GetInteger(GL_UNPACK_ROW_LENGTH), 0);
    EXPECT_EQ(GetInteger(GL_TEXTURE_BINDING_2D), 0);
    host.FailPixelData(PF_Err_NONE);
}

}  // namespace
