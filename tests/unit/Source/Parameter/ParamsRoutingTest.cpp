// Which commands the parameter layer answers itself, where custom-UI events go, and greying a
// control out through "PF Param Utils Suite".
#include <memory>
#include <vector>

#include "AE_EffectUI.h"
#include "HostFixture.h"
#include "Parameters.h"
#include "Plugin.h"
#include "lumispan_host/Instance.h"
#include "lumispan_host/Module.h"

namespace {

using lumispan::host::Instance;
using lumispan::host::Module;

class RoutingTest : public HostTest {
protected:
    void TearDown() override {
        instance.reset();
        HostTest::TearDown();
    }

    Module module{host, PluginDataEntryFunction, EffectMain};
    std::unique_ptr<Instance> instance = std::make_unique<Instance>(module);
};

// Set-up and user changes are answered here; the parameter-UI update goes on to EffectMain's own
// dispatch; other commands are not the layer's.
TEST_F(RoutingTest, CommandsTheLayerAnswers) {
    struct Case {
        const char* what;
        PF_Cmd cmd;
        bool handled;
    };
    const Case cases[] = {
        {"PARAMS_SETUP", PF_Cmd_PARAMS_SETUP, true},          {"USER_CHANGED_PARAM", PF_Cmd_USER_CHANGED_PARAM, true},
        {"UPDATE_PARAMS_UI", PF_Cmd_UPDATE_PARAMS_UI, false}, {"ABOUT", PF_Cmd_ABOUT, false},
        {"SEQUENCE_SETUP", PF_Cmd_SEQUENCE_SETUP, false},     {"SMART_RENDER", PF_Cmd_SMART_RENDER, false},
    };
    PF_UserChangedParamExtra changed{static_cast<PF_ParamIndex>(ParamIndexes::DefinitionMode)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PF_InData in = instance->MakeInData();
        PF_OutData out{};
        std::vector<PF_ParamDef> params(29);
        std::vector<PF_ParamDef*> pointers;
        for (PF_ParamDef& p : params) {
            pointers.push_back(&p);
        }
        const int addsBefore = instance->AddParamCalls();
        EXPECT_EQ(Parameters::HandleCommand(c.cmd, &in, &out, pointers.data(), nullptr, &changed), c.handled);
        EXPECT_EQ(instance->AddParamCalls() - addsBefore, c.cmd == PF_Cmd_PARAMS_SETUP ? 28 : 0);
        EXPECT_EQ(out.out_flags, 0);
    }
}

// Events of the "Gradient" and "Opacity Ramp" controls reach them (an idle event, which neither
// control acts on, succeeds and stays unhandled); events of any other parameter are not the layer's.
TEST_F(RoutingTest, EventsGoToTheTwoControlsOnly) {
    struct Case {
        PF_ParamIndex index;
        bool handled;
    };
    const Case cases[] = {{2, true}, {12, true}, {0, false}, {1, false}, {5, false}, {13, false}, {29, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        PF_InData in = instance->MakeInData();
        PF_OutData out{};
        PF_EventExtra event{};
        event.e_type = PF_Event_IDLE;
        event.effect_win.index = c.index;
        EXPECT_EQ(Parameters::HandleCommand(PF_Cmd_EVENT, &in, &out, nullptr, nullptr, &event), c.handled);
        EXPECT_EQ(event.evt_out_flags, PF_EO_NONE);
        EXPECT_EQ(event.e_type, PF_Event_IDLE);
    }
}

// EnableParam pushes a definition to the host only when the control's state changes; the copy it
// pushes is twirled shut.
TEST_F(RoutingTest, EnableParamPushesOnlyAChange) {
    ASSERT_EQ(instance->ParamsSetup(), PF_Err_NONE);
    const PF_ParamIndex index = static_cast<PF_ParamIndex>(ParamIndexes::Angle);
    struct Case {
        const char* what;
        bool disabledBefore;
        bool enable;
        bool pushed;
    };
    const Case cases[] = {
        {"enabled, disable", false, false, true},
        {"disabled, enable", true, true, true},
        {"enabled, enable", false, true, false},
        {"disabled, disable", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        instance->EditParam(index).ui_flags = c.disabledBefore ? PF_PUI_DISABLED : 0;
        std::vector<PF_ParamDef> params;
        for (PF_ParamIndex i = 0; i < instance->ParamCount(); ++i) {
            params.push_back(instance->Param(i));
        }
        std::vector<PF_ParamDef*> pointers;
        for (PF_ParamDef& p : params) {
            pointers.push_back(&p);
        }
        PF_InData in = instance->MakeInData();
        const std::size_t before = instance->ParamUIUpdates().size();
        {
            AEGP_SuiteHandler suites(in.pica_basicP);
            EXPECT_EQ(EnableParam(&in, pointers.data(), suites, ParamIndexes::Angle, c.enable), c.pushed);
        }
        ASSERT_EQ(instance->ParamUIUpdates().size() - before, c.pushed ? 1u : 0u);
        EXPECT_EQ(params[index].flags, 0);  // the host's array is left alone
        if (c.pushed) {
            const lumispan::host::ParamUIUpdate& update = instance->ParamUIUpdates().back();
            EXPECT_EQ(update.index, index);
            EXPECT_EQ(update.def.ui_flags, c.enable ? 0 : PF_PUI_DISABLED);
            EXPECT_EQ(update.def.flags, PF_ParamFlag_COLLAPSE_TWIRLY);
            EXPECT_EQ(update.def.uu.id, 16);
        }
    }
}

TEST_F(RoutingTest, EnableParamWithoutTheSuiteThrows516) {
    ASSERT_EQ(instance->ParamsSetup(), PF_Err_NONE);
    host.Suites().Refuse(kPFParamUtilsSuite);
    PF_ParamDef angle = instance->Param(static_cast<PF_ParamIndex>(ParamIndexes::Angle));
    std::vector<PF_ParamDef*> pointers(29, &angle);
    PF_InData in = instance->MakeInData();
    AEGP_SuiteHandler suites(in.pica_basicP);
    try {
        EnableParam(&in, pointers.data(), suites, ParamIndexes::Angle, false);
        ADD_FAILURE() << "no exception";
    } catch (int err) {
        EXPECT_EQ(err, PF_Err_BAD_CALLBACK_PARAM);
    }
    EXPECT_TRUE(instance->ParamUIUpdates().empty());
}

}  // namespace
