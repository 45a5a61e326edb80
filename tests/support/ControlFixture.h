// The effect linked into the test, one instance set up as the host makes it (parameter set-up,
// sequence set-up), and its two custom controls driven through EffectMain by the host's events.
// Every Drawbot object, handle, lock and suite must balance by the end (HostTest).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "Plugin.h"
#include "lumispan_host/Instance.h"
#include "lumispan_host/Module.h"

constexpr PF_ParamIndex kGradientControl = 2;
constexpr PF_ParamIndex kRampControl = 12;

class ControlTest : public HostTest {
protected:
    void SetUp() override {
        instance = std::make_unique<lumispan::host::Instance>(module);
        ASSERT_EQ(instance->ParamsSetup(), PF_Err_NONE);
        ASSERT_EQ(instance->SequenceSetup(), PF_Err_NONE);
    }
    void TearDown() override {
        EXPECT_EQ(instance->SequenceSetdown(), PF_Err_NONE);
        instance.reset();
        HostTest::TearDown();
    }

    // Sets a control's value from its text form, as a user types it.
    void Set(PF_ParamIndex index, const std::string& text) {
        std::string error;
        ASSERT_TRUE(instance->SetParam(instance->Param(index).name, text, &error)) << error;
    }
    std::string Text(PF_ParamIndex index) {
        std::string text;
        EXPECT_EQ(instance->ArbitraryText(index, &text), PF_Err_NONE);
        return text;
    }
    PF_Handle Value(PF_ParamIndex index) { return instance->Param(index).u.arb_d.value; }

    bool Handled() const { return (instance->LastEvent().evt_out_flags & PF_EO_HANDLED_EVENT) != 0; }
    bool SendDrag() const { return instance->LastEvent().u.do_click.send_drag != 0; }

    // The Drawbot calls logged since the last ClearCalls that start with `prefix`.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) {
        std::vector<std::string> found;
        for (const std::string& call : host.Drawbot().Calls()) {
            if (call.compare(0, prefix.size(), prefix) == 0) {
                found.push_back(call);
            }
        }
        return found;
    }

    lumispan::host::Module module{host, PluginDataEntryFunction, EffectMain};
    std::unique_ptr<lumispan::host::Instance> instance;
};
