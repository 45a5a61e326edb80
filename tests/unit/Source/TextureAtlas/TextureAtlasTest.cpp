// The atlas of one layer that holds a grid: frame counts, the pixels at each depth, frame
// rectangles, the animation grid at the largest texture size, and the texture's life.
#include <ostream>

#include "AtlasFixture.h"

using namespace gl;

namespace atlas_test {
namespace {

TEST_F(AtlasTest, AGridLayerHoldsTheCountItIsGivenWithinItsCells) {
    const struct {
        int count;
        int held;
    } rows[] = {{0, 12}, {20, 12}, {-1, 0}, {5, 5}, {12, 12}};
    const auto layer = FrameWorld(8, 0, 8, 6);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.count);
        TextureAtlas atlas;
        atlas.InitFromLayer(&in_data, *mRenderData, layer->Def(), 4, 3, row.count);
        EXPECT_EQ(atlas.FrameCount(), row.held);
        EXPECT_EQ(atlas.Columns(), 4);
        EXPECT_EQ(atlas.Rows(), 3);
        EXPECT_EQ(TextureSize(atlas.Texture()), "8x6x1");
    }
}

// The layer's pixels land unchanged, channel for channel, at every depth, whatever its row padding.
TEST_F(AtlasTest, ALayersPixelsAreCopiedAtEachDepth) {
    for (int depth : {8, 16, 32}) {
        SCOPED_TRACE(depth);
        const auto layer = FrameWorld(depth, 3, 5, 3, 2);
        TextureAtlas atlas;
        atlas.InitFromLayer(&in_data, *mRenderData, layer->Def(), 1, 1, 0);
        const ReadBack texels(atlas);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                for (int c = 0; c < 4; ++c) {
                    EXPECT_NEAR(texels.At(x, y, 0, c), Texel(depth, 3, x, y, c), 1e-6) << x << "," << y << " " << c;
                }
            }
        }
    }
}

TEST_F(AtlasTest, FrameRectanglesOfAFourByThreeGrid) {
    const auto layer = FrameWorld(8, 0, 8, 6);
    TextureAtlas atlas;
    atlas.InitFromLayer(&in_data, *mRenderData, layer->Def(), 4, 3, 0);
    const struct {
        int frame;
        TextureAtlas::FrameUVI uvi;
    } rows[] = {
        {5, {0.25f, 1 / 3.0f, 0.5f, 2 / 3.0f, 0}}, {0, {0, 0, 0.25f, 1 / 3.0f, 0}},
        {-7, {0, 0, 0.25f, 1 / 3.0f, 0}},   // held to frame 0
        {100, {0.75f, 2 / 3.0f, 1, 1, 0}},  // held to the last frame
        {3, {0.75f, 0, 1, 1 / 3.0f, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frame);
        const TextureAtlas::FrameUVI got = atlas.GetFrameUVI(row.frame);
        EXPECT_FLOAT_EQ(got.uMin, row.uvi.uMin);
        EXPECT_FLOAT_EQ(got.vMin, row.uvi.vMin);
        EXPECT_FLOAT_EQ(got.uMax, row.uvi.uMax);
        EXPECT_FLOAT_EQ(got.vMax, row.uvi.vMax);
        EXPECT_FLOAT_EQ(got.layer, row.uvi.layer);
    }
}

// An atlas with no grid (never filled) or no frames has no rectangle to give, and divides by nothing.
TEST_F(AtlasTest, AnAtlasWithNoGridOrNoFramesGivesTheEmptyRectangle) {
    const auto layer = FrameWorld(8, 0, 8, 6);
    TextureAtlas empty;
    TextureAtlas none;
    none.InitFromLayer(&in_data, *mRenderData, layer->Def(), 4, 3, -1);
    for (const TextureAtlas* atlas : {&empty, &none}) {
        for (int frame : {-1, 0, 3}) {
            const TextureAtlas::FrameUVI got = atlas->GetFrameUVI(frame);
            EXPECT_EQ(got.uMin, 0.0f);
            EXPECT_EQ(got.vMin, 0.0f);
            EXPECT_EQ(got.uMax, 0.0f);
            EXPECT_EQ(got.vMax, 0.0f);
            EXPECT_EQ(got.layer, 0.0f);
        }
    }
}

struct GridRow {
    int width;
    int height;
    int frames;
    TextureAtlas::AnimationGrid grid;
};

void PrintTo(const GridRow& row, std::ostream* os) {
    *os << row.frames << " frames of " << row.width << "x" << row.height;
}

class AnimationGridTest : public AtlasTest, public ::testing::WithParamInterface<GridRow> {};

// The largest texture of 16384 fits 8 x 15 frames of full HD on a layer.
TEST_P(AnimationGridTest, FramesFillLayersAndShrinkTheGridOnOne) {
    mRenderData->mMaxTextureSize = 16384;
    const GridRow& row = GetParam();
    const TextureAtlas::AnimationGrid got =
        TextureAtlas::LayOutAnimation(*mRenderData, row.width, row.height, row.frames);
    EXPECT_EQ(got.columns, row.grid.columns);
    EXPECT_EQ(got.rows, row.grid.rows);
    EXPECT_EQ(got.depth, row.grid.depth);
    EXPECT_EQ(got.perLayer, row.grid.perLayer);
}

INSTANTIATE_TEST_SUITE_P(Rows, AnimationGridTest,
                         ::testing::Values(GridRow{1920, 1080, 100, {8, 13, 1, 120}},  // 12 rows and 4 over
                                           GridRow{1920, 1080, 250, {8, 15, 3, 120}},
                                           GridRow{1920, 1080, 120, {8, 15, 1, 120}},
                                           GridRow{1920, 1080, 121, {8, 15, 2, 120}},
                                           GridRow{1920, 1080, 5, {5, 1, 1, 120}},  // fewer than a row
                                           GridRow{1920, 1080, 8, {8, 1, 1, 120}},
                                           GridRow{1920, 1080, 9, {8, 2, 1, 120}},
                                           GridRow{16384, 16384, 3, {1, 1, 3, 1}}));

// A second fill deletes the first texture; the atlas deletes its own when it goes.
TEST_F(AtlasTest, ASecondFillDeletesTheFirstTextureAndTheAtlasDeletesItsOwn) {
    const auto layer = FrameWorld(8, 0, 8, 6);
    GLuint second = 0;
    {
        TextureAtlas atlas;
        atlas.InitFromLayer(&in_data, *mRenderData, layer->Def(), 4, 3, 0);
        const GLuint first = atlas.Texture();
        GLCallLog calls;
        atlas.InitFromLayer(&in_data, *mRenderData, layer->Def(), 2, 2, 0);
        second = atlas.Texture();
        EXPECT_EQ(calls.Count("glDeleteTextures"), 1);
        EXPECT_EQ(glIsTexture(first), GL_FALSE);
        EXPECT_EQ(glIsTexture(second), GL_TRUE);
        EXPECT_EQ(atlas.FrameCount(), 4);
    }
    EXPECT_EQ(glIsTexture(second), GL_FALSE);
}

// A refused fill changes nothing: the atlas keeps its texture and its grid.
TEST_F(AtlasTest, ARefusedFillLeavesTheAtlasAsItWas) {
    mRenderData->mMaxTextureSize = 16;
    const auto layer = FrameWorld(8, 0, 8, 6);
    const auto tooWide = FrameWorld(8, 0, 17, 2);
    TextureAtlas atlas;
    atlas.InitFromLayer(&in_data, *mRenderData, layer->Def(), 4, 3, 0);
    const GLuint texture = atlas.Texture();
    EXPECT_EQ(Thrown([&] { atlas.InitFromLayer(&in_data, *mRenderData, tooWide->Def(), 1, 1, 0); }).first,
              PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(Thrown([&] { atlas.InitFromLayer(&in_data, *mRenderData, layer->Def(), 0, 3, 0); }).first,
              PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(atlas.Texture(), texture);
    EXPECT_EQ(glIsTexture(texture), GL_TRUE);
    EXPECT_EQ(atlas.FrameCount(), 12);
    EXPECT_EQ(atlas.TextureWidth(), 8);
}

}  // namespace
}  // namespace atlas_test
