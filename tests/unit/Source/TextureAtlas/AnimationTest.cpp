// The atlas of a layer's animation, through the stand-in host's project and layer parameter:
// where each frame lands at each depth, what the host is asked, the lock around the copies, and
// every refusal before a texture exists.
#include <future>
#include <mutex>
#include <ostream>

#include "AtlasFixture.h"

using namespace gl;

namespace atlas_test {
namespace {

// 8 frames of 3 x 2 in textures of at most 7: 2 x 3 frames a layer, so 2 layers, the second
// holding frames 6 and 7.
TEST_F(AtlasTest, EachFrameLandsInItsCellAtEachDepth) {
    mRenderData->mMaxTextureSize = 7;
    for (int depth : {8, 16, 32}) {
        SCOPED_TRACE(depth);
        GiveSourceFrames(depth, 8, 3, 2, 8);
        const std::size_t checkoutsBefore = instance.ParamCheckouts().size();
        TextureAtlas atlas;
        atlas.InitFromLayerAnimation(&effectIn, *mRenderData, kSourceParam);

        EXPECT_EQ(atlas.FrameCount(), 8);
        EXPECT_EQ(atlas.Columns(), 2);
        EXPECT_EQ(atlas.Rows(), 3);
        EXPECT_EQ(TextureSize(atlas.Texture()), "6x6x2");
        const ReadBack texels(atlas);
        for (int k = 0; k < 8; ++k) {
            const TextureAtlas::FrameUVI uvi = atlas.GetFrameUVI(k);
            const int left = static_cast<int>(uvi.uMin * 6 + 0.5f);
            const int top = static_cast<int>(uvi.vMin * 6 + 0.5f);
            EXPECT_EQ(left, 3 * (k % 2)) << k;
            EXPECT_EQ(top, 2 * (k % 6 / 2)) << k;
            EXPECT_EQ(uvi.layer, static_cast<float>(k / 6)) << k;
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < 3; ++x) {
                    for (int c = 0; c < 4; ++c) {
                        EXPECT_NEAR(texels.At(left + x, top + y, k / 6, c), Texel(depth, k, x, y, c), 1e-6)
                            << "frame " << k << " at " << x << "," << y << " channel " << c;
                    }
                }
            }
        }
        // One checkout a frame, half a frame into each, all checked back in.
        const auto checkouts = instance.ParamCheckouts();
        ASSERT_EQ(checkouts.size() - checkoutsBefore, 8u);
        for (int k = 0; k < 8; ++k) {
            const auto& call = checkouts[checkoutsBefore + static_cast<std::size_t>(k)];
            EXPECT_EQ(call.index, kSourceParam);
            EXPECT_EQ(call.whatTime, kFirstCheckout + k);
            EXPECT_EQ(call.timeStep, 1);
            EXPECT_EQ(call.timeScale, 30u);
        }
        EXPECT_EQ(instance.OpenParamCheckouts(), 0u);
    }
}

// Few frames shrink the grid to them: 3 frames of 3 x 2 in 7 make a grid of 2 x 2.
TEST_F(AtlasTest, FramesThatFitOnOneLayerShrinkTheGrid) {
    mRenderData->mMaxTextureSize = 7;
    GiveSourceFrames(8, 3, 3, 2, 3);
    TextureAtlas atlas;
    atlas.InitFromLayerAnimation(&effectIn, *mRenderData, kSourceParam);
    EXPECT_EQ(TextureSize(atlas.Texture()), "6x4x1");
    const ReadBack texels(atlas);
    EXPECT_NEAR(texels.At(0, 2, 0, 1), Texel(8, 2, 0, 0, 1), 1e-6);  // frame 2 starts the second row
    EXPECT_FLOAT_EQ(atlas.GetFrameUVI(2).vMin, 0.5f);
}

// A source of 123 whole frames at 30 fps holds 123 (a floating-point count would give 122), the
// last one checked out half a frame into it.
TEST_F(AtlasTest, ASourceOfWholeFramesGivesEveryOne) {
    mRenderData->mMaxTextureSize = 16;
    GiveSourceFrames(32, 123, 1, 1, 123);
    TextureAtlas atlas;
    atlas.InitFromLayerAnimation(&effectIn, *mRenderData, kSourceParam);
    EXPECT_EQ(atlas.FrameCount(), 123);
    EXPECT_EQ(TextureSize(atlas.Texture()), "16x8x1");
    EXPECT_EQ(instance.ParamCheckouts().back().whatTime, kFirstCheckout + 122);
    EXPECT_FLOAT_EQ(ReadBack(atlas).At(122 % 16, 122 / 16, 0, 3), static_cast<float>(Texel(32, 122, 0, 0, 3)));
}

// The host is asked in this order, and the stream value, the stream and the effect are let go
// of last, in that order.
TEST_F(AtlasTest, TheProjectIsWalkedFromTheEffectToTheSourceLayer) {
    mRenderData->mMaxTextureSize = 64;
    GiveSourceFrames(8, 2, 3, 2, 2);
    host.AegpCalls().Clear();
    {
        TextureAtlas atlas;
        atlas.InitFromLayerAnimation(&effectIn, *mRenderData, kSourceParam);
    }
    EXPECT_EQ(
        host.AegpCalls().Names(),
        (std::vector<std::string>{"AEGP_GetNewEffectForEffect", "AEGP_GetNewEffectStreamByIndex", "AEGP_GetEffectLayer",
                                  "AEGP_GetLayerOffset", "AEGP_GetNewStreamValue", "AEGP_GetLayerParentComp",
                                  "AEGP_GetLayerFromLayerID", "AEGP_GetLayerOffset", "AEGP_GetLayerDuration",
                                  "AEGP_DisposeStreamValue", "AEGP_DisposeStream", "AEGP_DisposeEffect"}));
}

// Whether mGLMutex is held by anyone, asked from another thread (a thread may not try a plain
// mutex it holds itself).
bool GLMutexHeld() {
    return std::async(std::launch::async,
                      [] {
                          std::mutex& m = AESDK_OpenGL::AESDK_OpenGL_EffectCommonData::mGLMutex;
                          if (m.try_lock()) {
                              m.unlock();
                              return false;
                          }
                          return true;
                      })
        .get();
}

TEST_F(AtlasTest, EveryCopyAndNothingElseRunsUnderTheGLMutex) {
    mRenderData->mMaxTextureSize = 7;
    GiveSourceFrames(16, 8, 3, 2, 8);
    std::vector<std::pair<std::string, bool>> calls;
    const glbinding::FunctionCallback previous = glbinding::afterCallback();
    glbinding::setAfterCallback([&](const glbinding::FunctionCall& call) {
        calls.emplace_back(call.function->name(), GLMutexHeld());
        if (previous) {
            previous(call);
        }
    });
    {
        TextureAtlas atlas;
        atlas.InitFromLayerAnimation(&effectIn, *mRenderData, kSourceParam);
    }
    glbinding::setAfterCallback(previous);
    int copies = 0;
    for (const auto& [name, held] : calls) {
        const bool copy = name == "glTexSubImage3D";
        EXPECT_EQ(held, copy) << name;
        copies += copy ? 1 : 0;
    }
    EXPECT_EQ(copies, 8);
}

// ---- refusals ------------------------------------------------------------------------------

class AtlasRefusal;

struct RefusalRow {
    const char* what;
    std::function<void(AtlasRefusal&, TextureAtlas&)> fill;
    PF_Err err;
    std::string message;  // empty: the host's code, no message
};

void PrintTo(const RefusalRow& row, std::ostream* os) { *os << row.what; }

class AtlasRefusal : public AtlasTest, public ::testing::WithParamInterface<RefusalRow> {
public:
    void FillLayer(TextureAtlas& atlas, A_long width, A_long height, int columns, int rows) {
        const auto layer = FrameWorld(8, 0, width, height);
        atlas.InitFromLayer(&in_data, *mRenderData, layer->Def(), columns, rows, 0);
    }
    void FillAnimation(TextureAtlas& atlas, int count, A_long width, A_long height, A_long duration) {
        GiveSourceFrames(8, count, width, height, duration);
        atlas.InitFromLayerAnimation(&effectIn, *mRenderData, kSourceParam);
    }
    void RefuseCheckouts(PF_Err err) { instance.FailParamCheckout(kSourceParam, err); }
    void NameLayer(AEGP_LayerIDVal id) {
        host.Project().FindEffect(instance.EffectRef())->params[kSourceParam].layer_id = id;
    }
};

// Each refusal comes before any texture exists, and leaves nothing checked out (fixture). The
// context here takes textures of at most 16 x 16 and 2 layers.
TEST_P(AtlasRefusal, ComesBeforeAnyTexture) {
    const RefusalRow& row = GetParam();
    mRenderData->mMaxTextureSize = 16;
    mRenderData->mMaxArrayTextureLayers = 2;
    TextureAtlas atlas;
    GLCallLog calls;
    const auto [err, message] = Thrown([&] { row.fill(*this, atlas); });
    EXPECT_EQ(err, row.err);
    EXPECT_EQ(message, row.message);
    EXPECT_EQ(calls.Count("glGenTextures"), 0);
    EXPECT_EQ(atlas.Texture(), 0u);
}

const char kTooBig17x4[] =
    "Failed to create texture of size 17x4 which is bigger than maximum supported by GPU size of 16x16";

INSTANTIATE_TEST_SUITE_P(
    Rows, AtlasRefusal,
    ::testing::Values(
        RefusalRow{"a layer wider than the largest texture", [](auto& t, auto& a) { t.FillLayer(a, 17, 4, 1, 1); },
                   PF_Err_INTERNAL_STRUCT_DAMAGED, kTooBig17x4},
        RefusalRow{"a grid with no columns", [](auto& t, auto& a) { t.FillLayer(a, 8, 6, 0, 3); },
                   PF_Err_INTERNAL_STRUCT_DAMAGED, "Failed to create texture atlas with a grid of 0x3"},
        RefusalRow{"a grid with negative rows", [](auto& t, auto& a) { t.FillLayer(a, 8, 6, 4, -1); },
                   PF_Err_INTERNAL_STRUCT_DAMAGED, "Failed to create texture atlas with a grid of 4x-1"},
        RefusalRow{"a layer of no size", [](auto& t, auto& a) { t.FillLayer(a, 0, 6, 1, 1); },
                   PF_Err_INTERNAL_STRUCT_DAMAGED, "Failed to create texture atlas from a layer of size 0x6"},
        RefusalRow{"a frame wider than the largest texture", [](auto& t, auto& a) { t.FillAnimation(a, 2, 17, 4, 2); },
                   PF_Err_INTERNAL_STRUCT_DAMAGED, kTooBig17x4},
        RefusalRow{"a source that shows nothing", [](auto& t, auto& a) { t.FillAnimation(a, 0, 3, 2, 4); },
                   PF_Err_INTERNAL_STRUCT_DAMAGED, "Failed to create texture atlas from a layer of size 0x0"},
        RefusalRow{"a source shorter than a frame", [](auto& t, auto& a) { t.FillAnimation(a, 1, 3, 2, 0); },
                   PF_Err_INTERNAL_STRUCT_DAMAGED, "Failed to create texture atlas of 0 frames"},
        RefusalRow{"more layers than the context has", [](auto& t, auto& a) { t.FillAnimation(a, 9, 8, 8, 9); },
                   PF_Err_INTERNAL_STRUCT_DAMAGED,
                   "Failed to create texture array of 3 layers which is more than maximum supported by GPU of 2 "
                   "layers"},
        RefusalRow{"a checkout the host refuses",
                   [](auto& t, auto& a) {
                       t.RefuseCheckouts(PF_Err_INVALID_INDEX);
                       t.FillAnimation(a, 2, 3, 2, 2);
                   },
                   PF_Err_INVALID_INDEX, ""},
        RefusalRow{"a layer parameter naming no layer",
                   [](auto& t, auto& a) {
                       t.NameLayer(99);
                       t.FillAnimation(a, 2, 3, 2, 2);
                   },
                   PF_Err_BAD_CALLBACK_PARAM, ""}));

// A pixel call the host refuses after the texture exists: its code, and the frame checked back in.
TEST_F(AtlasTest, APixelFailureAfterTheTextureIsThrownAndTheFrameCheckedIn) {
    mRenderData->mMaxTextureSize = 16;
    GiveSourceFrames(8, 2, 3, 2, 2);
    host.FailPixelData(PF_Err_OUT_OF_MEMORY);
    TextureAtlas atlas;
    EXPECT_EQ(Thrown([&] { atlas.InitFromLayerAnimation(&effectIn, *mRenderData, kSourceParam); }),
              std::make_pair(PF_Err(PF_Err_OUT_OF_MEMORY), std::string()));
    EXPECT_NE(atlas.Texture(), 0u);
    EXPECT_EQ(instance.ParamCheckins(), 1);
    host.FailPixelData(PF_Err_NONE);
}

}  // namespace
}  // namespace atlas_test
