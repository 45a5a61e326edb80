// A layer parameter checked out from the stand-in host: the frame, at that time, of the layer its
// stream names, with its pixels reachable through the copy the effect holds.
#include <cstring>
#include <memory>
#include <vector>

#include "HostFixture.h"
#include "lumispan_host/Instance.h"
#include "lumispan_host/Module.h"
#include "lumispan_host/World.h"

namespace {

using lumispan::host::Instance;
using lumispan::host::Module;
using lumispan::host::ProjectModel;
using lumispan::host::World;

// The effect's layer starts at 10/30 s of the comp, the source at 5/6 s (25/30 s) and shows three
// frames of 1/30 s: at effect layer time t the source is (t - 15/30 s) into itself.
class LayerParamTest : public HostTest {
protected:
    void SetUp() override {
        ProjectModel& project = host.Project();
        ProjectModel::Comp& comp = project.AddComp(64, 64, A_Time{300, 30});
        ProjectModel::Layer& effectLayer = project.AddLayer(comp);
        ProjectModel::Layer& source = project.AddLayer(comp);
        effectLayer.offset = A_Time{10, 30};
        source.offset = A_Time{5, 6};
        for (int k = 0; k < 3; ++k) {
            frames.push_back(std::make_unique<World>(8, 2 + k, 1));
            source.frames.push_back(frames.back().get());
        }
        in = instance.MakeInData();
        PF_ParamDef def{};
        def.param_type = PF_Param_LAYER;
        def.uu.id = 2;
        ASSERT_EQ(in.inter.add_param(in.effect_ref, -1, &def), PF_Err_NONE);
        ProjectModel::Effect* effect = project.FindEffect(instance.EffectRef());
        effect->layer = &effectLayer;
        effect->params[1].layer_id = source.id;
    }

    std::vector<std::unique_ptr<World>> frames;
    Module module{host, nullptr, nullptr};
    Instance instance{module};
    PF_InData in{};
};

TEST_F(LayerParamTest, ACheckoutIsTheSourcesFrameAtThatTime) {
    const struct {
        A_long time;
        A_u_long scale;
        int frame;  // -1: no pixels
    } rows[] = {{14, 30, -1}, {15, 30, 0},  {16, 30, 1}, {17, 30, 2},
                {18, 30, -1}, {29, 60, -1}, {31, 60, 0}, {35, 60, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.time) + "/" + std::to_string(row.scale));
        PF_ParamDef param{};
        ASSERT_EQ(in.inter.checkout_param(in.effect_ref, 1, row.time, 1, row.scale, &param), PF_Err_NONE);
        if (row.frame < 0) {
            EXPECT_EQ(param.u.ld.data, nullptr);
            EXPECT_EQ(param.u.ld.width, 0);
        } else {
            EXPECT_EQ(param.u.ld.data, frames[static_cast<std::size_t>(row.frame)]->Def()->data);
            EXPECT_EQ(param.u.ld.width, 2 + row.frame);
        }
        EXPECT_EQ(in.inter.checkin_param(in.effect_ref, &param), PF_Err_NONE);
    }
}

// The effect's copy of the record reaches the world's pixels while the world lives, and only then.
TEST_F(LayerParamTest, TheCheckedOutCopyIsTheWorldWhileItLives) {
    PF_ParamDef param{};
    ASSERT_EQ(in.inter.checkout_param(in.effect_ref, 1, 15, 1, 30, &param), PF_Err_NONE);
    PF_Pixel8* pixels = nullptr;
    EXPECT_EQ(in.utils->get_pixel_data8(&param.u.ld, nullptr, &pixels), PF_Err_NONE);
    EXPECT_EQ(pixels, frames[0]->Def()->data);
    EXPECT_EQ(in.utils->get_pixel_data16(&param.u.ld, nullptr, reinterpret_cast<PF_Pixel16**>(&pixels)),
              PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(in.inter.checkin_param(in.effect_ref, &param), PF_Err_NONE);

    host.Project().FindEffect(instance.EffectRef())->layer->comp->layers[1]->frames.clear();
    frames[0].reset();
    EXPECT_EQ(in.utils->get_pixel_data8(&param.u.ld, nullptr, &pixels), PF_Err_BAD_CALLBACK_PARAM);
    EXPECT_EQ(pixels, nullptr);
}

}  // namespace
