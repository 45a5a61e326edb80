// Every command of EffectMain's table reaches its handler, and a command no one handles returns 0
// and changes nothing. The commands go to one instance in the host's order; each row checks what
// only its handler does.
#include <cstring>
#include <functional>
#include <memory>

#include "ModuleFixture.h"

namespace {

using lumispan::host::Host;
using lumispan::host::Instance;
using lumispan::host::Module;

struct Step {
    const char* what;
    std::function<PF_Err(Module&, Instance&)> send;
    std::function<void(Host&, Module&, Instance&)> check;
};

PF_Err Send(Instance& i, PF_Cmd cmd, void* extra = nullptr) { return i.Command(cmd, extra); }

// The output record as the host hands it in, for a command that must leave it alone.
PF_OutData Untouched(Instance& i) {
    PF_OutData out{};
    out.global_data = i.GetModule().GlobalData();
    out.sequence_data = i.SequenceData();
    out.width = i.Layer().Width();
    out.height = i.Layer().Height();
    return out;
}

bool SameOut(const PF_OutData& a, const PF_OutData& b) {
    return a.my_version == b.my_version && std::memcmp(a.name, b.name, sizeof(a.name)) == 0 &&
           a.global_data == b.global_data && a.num_params == b.num_params && a.sequence_data == b.sequence_data &&
           a.flat_sdata_size == b.flat_sdata_size && a.frame_data == b.frame_data && a.width == b.width &&
           a.height == b.height && a.origin.h == b.origin.h && a.origin.v == b.origin.v &&
           a.out_flags == b.out_flags && std::memcmp(a.return_msg, b.return_msg, sizeof(a.return_msg)) == 0 &&
           a.start_sampL == b.start_sampL && a.dur_sampL == b.dur_sampL && a.dest_snd == b.dest_snd &&
           a.out_flags2 == b.out_flags2;
}

// Sends `cmd` and expects 0, the output record as handed in, no handle made and no suite used.
Step Ignored(const char* what, PF_Cmd cmd) {
    return {what,
            [cmd](Module& m, Instance& i) {
                Host& host = m.GetHost();
                host.Suites().ClearLog();
                const std::size_t made = host.Handles().TotalAllocated();
                const PF_Err err = Send(i, cmd);
                EXPECT_EQ(host.Handles().TotalAllocated(), made);
                EXPECT_TRUE(host.Suites().Log().empty());
                return err;
            },
            [](Host&, Module&, Instance& i) {
                EXPECT_TRUE(SameOut(i.LastOut(), Untouched(i)));
            }};
}

TEST_F(ModuleTest, EveryCommandReachesItsHandler) {
    auto instance = std::make_unique<Instance>(*module, 32, 16);
    PF_Handle live = nullptr;
    std::unique_ptr<lumispan::host::World> frameIn;
    std::unique_ptr<lumispan::host::World> frameOut;
    lumispan::host::RenderReport report;
    const Step steps[] = {
        {"GLOBAL_SETUP", [](Module& m, Instance&) { return m.GlobalSetup(); },
         [](Host&, Module& m, Instance&) {
             EXPECT_EQ(m.LastOut().my_version, 0x80600u);
             EXPECT_NE(m.GlobalData(), nullptr);
         }},
        {"ABOUT", [](Module& m, Instance&) { return m.Command(PF_Cmd_ABOUT); },
         [](Host&, Module& m, Instance&) {
             EXPECT_EQ(ReturnMessage(m.LastOut()).rfind("Lumispan v1.0\r", 0), 0u);
         }},
        {"SEQUENCE_SETUP", [](Module&, Instance& i) { return Send(i, PF_Cmd_SEQUENCE_SETUP); },
         [&](Host&, Module&, Instance& i) {
             live = i.SequenceData();
             EXPECT_EQ(i.SequenceBytes(), std::vector<unsigned char>{0});
         }},
        {"PARAMS_SETUP", [](Module&, Instance& i) { return i.ParamsSetup(); },
         [](Host&, Module&, Instance& i) {
             EXPECT_EQ(i.DeclaredParamCount(), 29);
             EXPECT_EQ(i.ParamCount(), 29);
         }},
        // Both visibility rules run ("2 Points": seven parametric controls hidden, the two points
        // shown) and the command still ends with success.
        {"UPDATE_PARAMS_UI", [](Module&, Instance& i) { return i.UpdateParamsUI(); },
         [](Host&, Module&, Instance& i) {
             EXPECT_EQ(i.StreamFlagCalls().size(), 9u);
             EXPECT_NE(i.LastOut().out_flags & PF_OutFlag_FORCE_RERENDER, 0);
         }},
        Ignored("RENDER (11), handled by no one", PF_Cmd_RENDER),
        Ignored("a number past the last command", PF_Cmd_NUM_CMDS + 5),
        {"SMART_PRE_RENDER",
         [](Module&, Instance& i) {
             PF_PreRenderOutput output{};
             PF_RenderRequest request{};
             request.rect = PF_LRect{0, 0, 32, 16};
             return i.PreRender(request, &output);
         },
         [](Host&, Module&, Instance& i) { EXPECT_EQ(i.LayerCheckouts().size(), 1u); }},
        // A real render of one 8-bit frame: the output is written and the input checked back in.
        {"SMART_RENDER",
         [&](Module&, Instance& i) {
             frameIn = std::make_unique<lumispan::host::World>(8, 32, 16);
             frameIn->Fill({255, 10, 20, 30});
             frameOut = std::make_unique<lumispan::host::World>(8, 32, 16);
             return i.SmartRender({frameIn.get(), frameOut.get()}, &report);
         },
         [&](Host&, Module&, Instance&) {
             EXPECT_EQ(report.layerCheckins, 1);
             EXPECT_EQ(frameOut->Get(31, 15)[0], 255.0);  // the layer's alpha
         }},
        {"GET_FLATTENED_SEQUENCE_DATA", [](Module&, Instance& i) { return Send(i, PF_Cmd_GET_FLATTENED_SEQUENCE_DATA); },
         [&](Host& h, Module&, Instance& i) {
             EXPECT_EQ(i.LastFlattened(), FlatSequenceRecord());
             EXPECT_EQ(i.SequenceData(), live);
         }},
        {"SEQUENCE_FLATTEN", [](Module&, Instance& i) { return Send(i, PF_Cmd_SEQUENCE_FLATTEN); },
         [&](Host& h, Module&, Instance& i) {
             EXPECT_EQ(i.SequenceBytes(), FlatSequenceRecord());
             EXPECT_FALSE(h.Handles().IsLive(live));
         }},
        {"SEQUENCE_RESETUP", [](Module&, Instance& i) { return Send(i, PF_Cmd_SEQUENCE_RESETUP); },
         [&](Host&, Module&, Instance& i) {
             EXPECT_EQ(i.SequenceBytes(), std::vector<unsigned char>{0});
             live = i.SequenceData();
         }},
        {"SEQUENCE_SETDOWN", [](Module&, Instance& i) { return Send(i, PF_Cmd_SEQUENCE_SETDOWN); },
         [&](Host& h, Module&, Instance& i) {
             EXPECT_FALSE(h.Handles().IsLive(live));
             EXPECT_EQ(i.SequenceData(), nullptr);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        EXPECT_EQ(step.send(*module, *instance), PF_Err_NONE);
        step.check(host, *module, *instance);
    }
    // The instance goes, with its parameter values, before the module is set down.
    instance.reset();
    live = module->GlobalData();
    EXPECT_EQ(module->GlobalSetdown(), PF_Err_NONE);
    EXPECT_FALSE(host.Handles().IsLive(live));
    EXPECT_EQ(host.Handles().LiveCount(), 0u);
}

}  // namespace
