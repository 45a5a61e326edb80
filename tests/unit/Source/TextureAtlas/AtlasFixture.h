// The atlas tests' set-up: the OpenGL fixture (root and render data started, the render data's
// context current), worlds whose every pixel is known, and reading the array texture back.
//
// For an animation: a host effect instance on layer 1 of a comp, with a layer parameter (index 1,
// added through the host's add_param as an effect's parameter set-up would) that names layer 2,
// the source, whose frames are worlds of the test. The effect layer starts 10 frames into the
// comp and the source 25, so the source's frame k is checked out at effect layer time 15 + k
// (half a frame in: the atlas asks at 15.5 + k frames, truncated to the time base).
#pragma once

#include <glbinding/gl/gl.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AEGPObjects.h"
#include "GLTestSupport.h"
#include "TextureAtlas.h"
#include "lumispan_host/Instance.h"
#include "lumispan_host/Module.h"
#include "lumispan_host/World.h"

namespace atlas_test {

using lumispan::host::Instance;
using lumispan::host::Module;
using lumispan::host::ProjectModel;
using lumispan::host::World;

constexpr int kSourceParam = 1;
constexpr A_long kFirstCheckout = 15;  // effect layer time of the source's frame 0, in 1/30 s

// Frame k's channel c (alpha, red, green, blue) at (x, y) as the world of `depth` stores it: a
// value of its own for every frame, place and channel, within every depth's range.
inline double Stored(int depth, int k, int x, int y, int c) {
    const double base = 1 + 29 * k + 7 * x + 3 * y + c;
    return depth == 8 ? base : depth == 16 ? base * 100 : base / 16;
}
// The same as the array texture holds it: channels in the host's order, normalised for 8 and
// 16 bits (the 16-bit range 0..32768 uploaded unchanged, so over 65535).
inline double Texel(int depth, int k, int x, int y, int c) {
    const double stored = Stored(depth, k, x, y, c);
    return depth == 8 ? stored / 255 : depth == 16 ? stored / 65535 : stored;
}

inline std::unique_ptr<World> FrameWorld(int depth, int k, A_long width, A_long height, A_long pad = 0) {
    auto world = std::make_unique<World>(depth, width, height, pad);
    for (A_long y = 0; y < height; ++y) {
        for (A_long x = 0; x < width; ++x) {
            world->Set(x, y,
                       {Stored(depth, k, x, y, 0), Stored(depth, k, x, y, 1), Stored(depth, k, x, y, 2),
                        Stored(depth, k, x, y, 3)});
        }
    }
    return world;
}

// The whole array texture as floats, layer after layer, row after row.
class ReadBack {
public:
    explicit ReadBack(const TextureAtlas& atlas)
        : mWidth(atlas.TextureWidth()),
          mHeight(atlas.TextureHeight()),
          mTexels(static_cast<std::size_t>(mWidth) * mHeight * atlas.TextureDepth() * 4) {
        gl::glBindTexture(gl::GL_TEXTURE_2D_ARRAY, atlas.Texture());
        gl::glGetTexImage(gl::GL_TEXTURE_2D_ARRAY, 0, gl::GL_RGBA, gl::GL_FLOAT, mTexels.data());
    }
    float At(int x, int y, int z, int c) const {
        return mTexels[((static_cast<std::size_t>(z) * mHeight + y) * mWidth + x) * 4 + c];
    }

private:
    int mWidth;
    int mHeight;
    std::vector<float> mTexels;
};

// The size OpenGL gives the array texture, width x height x depth.
inline std::string TextureSize(gl::GLuint texture) {
    gl::glBindTexture(gl::GL_TEXTURE_2D_ARRAY, texture);
    gl::GLint w = 0, h = 0, d = 0;
    gl::glGetTexLevelParameteriv(gl::GL_TEXTURE_2D_ARRAY, 0, gl::GL_TEXTURE_WIDTH, &w);
    gl::glGetTexLevelParameteriv(gl::GL_TEXTURE_2D_ARRAY, 0, gl::GL_TEXTURE_HEIGHT, &h);
    gl::glGetTexLevelParameteriv(gl::GL_TEXTURE_2D_ARRAY, 0, gl::GL_TEXTURE_DEPTH, &d);
    return std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(d);
}

// Runs `call`, which must throw Exception; gives its code and message.
inline std::pair<PF_Err, std::string> Thrown(const std::function<void()>& call) {
    try {
        call();
    } catch (const Exception& e) {
        return {e.GetErr(), e.what()};
    } catch (...) {
        ADD_FAILURE() << "threw something other than an Exception";
        return {PF_Err_NONE, ""};
    }
    ADD_FAILURE() << "no throw";
    return {PF_Err_NONE, ""};
}

class AtlasTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        mRenderData->mMaxArrayTextureLayers = 2048;

        ProjectModel& project = host.Project();
        ProjectModel::Comp& comp = project.AddComp(64, 64, A_Time{300, 30});
        ProjectModel::Layer& effectLayer = project.AddLayer(comp);
        source = &project.AddLayer(comp);
        effectLayer.offset = A_Time{10, 30};
        source->offset = A_Time{25, 30};

        PF_InData in = instance.MakeInData();
        PF_ParamDef def{};
        def.param_type = PF_Param_LAYER;
        def.uu.id = 2;
        std::strcpy(def.name, "Source");
        ASSERT_EQ(in.inter.add_param(in.effect_ref, -1, &def), PF_Err_NONE);
        ProjectModel::Effect* effect = project.FindEffect(instance.EffectRef());
        ASSERT_NE(effect, nullptr);
        effect->layer = &effectLayer;
        effect->params[kSourceParam].layer_id = source->id;

        global = host.Handles().New(sizeof(AEGP_PluginID));
        *static_cast<AEGP_PluginID*>(*global) = 77;
        effectIn = instance.MakeInData();
        effectIn.global_data = global;
    }
    void TearDown() override {
        EXPECT_EQ(instance.OpenParamCheckouts(), 0u);
        host.Handles().Dispose(global);
        GLTest::TearDown();
    }

    // The source shows `count` frames of `width` x `height` at `depth` and lasts `duration`
    // frames of the comp.
    void GiveSourceFrames(int depth, int count, A_long width, A_long height, A_long duration) {
        frames.clear();
        source->frames.clear();
        for (int k = 0; k < count; ++k) {
            frames.push_back(FrameWorld(depth, k, width, height, k % 2));
            source->frames.push_back(frames.back().get());
        }
        source->durationCompTime = A_Time{duration, 30};
    }

    Module module{host, nullptr, nullptr};
    Instance instance{module};
    ProjectModel::Layer* source = nullptr;
    std::vector<std::unique_ptr<World>> frames;
    PF_Handle global = nullptr;
    PF_InData effectIn{};
};

}  // namespace atlas_test
