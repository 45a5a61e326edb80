// The AEGP object wrappers against the stand-in host's project: each method's call (suite version
// and arguments as the host logs them), its failures, and destructors that drop every failure.
#include <algorithm>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "AEGPObjects.h"
#include "HostFixture.h"
#include "lumispan_host/Instance.h"
#include "lumispan_host/Module.h"

namespace {

using lumispan::host::Instance;
using lumispan::host::Module;
using lumispan::host::ProjectModel;

// The plugin id the fixture writes into the global-data handle; the host logs it as "plugin 77" in
// calls that pass it, so the expected strings below depend on this value.
constexpr AEGP_PluginID kPluginId = 77;
// An error code the host is told to return from a named function, so tests can check that the
// wrappers pass the host's code through unchanged.
constexpr A_Err kHostError = 0x2A;

// Spells a time as value/scale, e.g. {15, 30} becomes "15/30", matching both how the host logs
// times and how the call rows write expected results.
std::string Spell(const A_Time& t) { return std::to_string(t.value) + "/" + std::to_string(t.scale); }

// One comp (item 1) holding the effect's layer (layer 1) and the layer its layer parameter 3
// names (layer 2); the effect is a host Instance placed on layer 1.
class AEGPObjectsTest : public HostTest {
protected:
    void SetUp() override {
        // The comp is item 1 and the two layers become layers 1 and 2, as the host names them in
        // its log; the expected call strings rely on this order.
        comp = &project.AddComp(1920, 1080, A_Time{300, 30});
        layer = &project.AddLayer(*comp);
        source = &project.AddLayer(*comp);
        // Each value is distinct so a result shows which layer and time mode the host answered
        // for: layer 1 offset 15/30, source offset 45/30, duration 300/30 in layer time and 150/30
        // in comp time.
        layer->offset = A_Time{15, 30};
        layer->durationLayerTime = A_Time{300, 30};
        layer->durationCompTime = A_Time{150, 30};
        // Stream 5 of layer 1 holds 0.25, which the stream value row reads back.
        layer->streams[5].one_d = 0.25;
        source->offset = A_Time{45, 30};

        // The Instance has already registered an effect with the project; here it is tied to layer
        // 1 and given four parameters, the one at index 3 naming the source layer by id.
        ProjectModel::Effect* effect = project.FindEffect(instance.EffectRef());
        ASSERT_NE(effect, nullptr);
        effect->layer = layer;
        effect->paramCount = 4;
        effect->params[3].layer_id = source->id;

        // AEGP::Effect reads the plugin id from this host handle; TearDown disposes it.
        global = host.Handles().New(sizeof(AEGP_PluginID));
        *static_cast<AEGP_PluginID*>(*global) = kPluginId;
        in_data = instance.MakeInData();
        in_data.global_data = global;
        // Clearing the AEGP log here keeps setup calls out, so each test's expected list starts
        // with the wrapper's own first call.
        host.AegpCalls().Clear();
    }
    void TearDown() override {
        // The handle must go before HostTest::TearDown runs its balance check, or it is reported
        // as leaked.
        host.Handles().Dispose(global);
        HostTest::TearDown();
    }

    std::vector<std::string> Calls() { return host.AegpCalls().Calls(); }
    // An empty string when nothing was logged, so a comparison fails with a readable message
    // instead of reading from an empty vector.
    std::string LastCall() {
        const auto calls = host.AegpCalls().Calls();
        return calls.empty() ? "" : calls.back();
    }

    // Members initialize in declaration order: project and module come before instance, which is
    // built from module on the same host.
    ProjectModel& project = host.Project();
    // Null entry functions: the effect's own code never runs here, and the instance only supplies
    // the effect ref and in_data.
    Module module{host, nullptr, nullptr};
    Instance instance{module};
    ProjectModel::Comp* comp = nullptr;
    ProjectModel::Layer* layer = nullptr;
    ProjectModel::Layer* source = nullptr;
    PF_Handle global = nullptr;
    PF_InData in_data{};
};

// Every Effect construction and destruction logs this pair; the effect handle is the first the
// host hands out, hence #1, and the two calls go through different suite versions, 1 and 2.
const std::string kNewEffect = "AEGP_GetNewEffectForEffect@1(plugin 77, effect_ref)";
const std::string kDisposeEffect = "AEGP_DisposeEffect@2(effect#1)";

// ---- AEGP::Effect --------------------------------------------------------------------------

TEST_F(AEGPObjectsTest, EffectTakesTheIdFromTheGlobalDataAndDisposesItsHandle) {
    {
        // Construction asks the host for a new effect handle and leaving the scope disposes it, so
        // the log holds exactly the pair.
        AEGP::Effect effect(&in_data);
        EXPECT_EQ(effect.GetPluginId(), kPluginId);
        EXPECT_EQ(effect.GetEffectRef(), instance.EffectRef());
        EXPECT_EQ(project.LiveEffectHandles(), 1u);
    }
    EXPECT_EQ(Calls(), (std::vector<std::string>{kNewEffect, kDisposeEffect}));
}

TEST_F(AEGPObjectsTest, EffectWithoutGlobalDataThrows512AndCallsNothing) {
    // Without global data no plugin id can be read, so the constructor throws before acquiring any
    // suite and neither log gets an entry.
    in_data.global_data = nullptr;
    try {
        AEGP::Effect effect(&in_data);
        FAIL() << "no throw";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetErr(), PF_Err_INTERNAL_STRUCT_DAMAGED);
        EXPECT_STREQ(e.what(), "Failed to get global data while constructing an AEGP effect");
    }
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(host.Suites().Log().empty());
}

TEST_F(AEGPObjectsTest, EffectTheHostRefusesThrowsItsCodeAndDisposesNothing) {
    // With creation failed there is no handle to dispose: the log holds only the attempt, and the
    // Exception carries the host's code with an empty message.
    host.AegpCalls().Fail("AEGP_GetNewEffectForEffect", kHostError);
    try {
        AEGP::Effect effect(&in_data);
        FAIL() << "no throw";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetErr(), kHostError);
        EXPECT_STREQ(e.what(), "");
    }
    EXPECT_EQ(Calls(), std::vector<std::string>{kNewEffect});  // the suites it took are released (fixture)
}

// ---- the host calls ------------------------------------------------------------------------

struct CallRow {
    const char* what;
    std::function<std::string(AEGP::Effect&)> call;  // the result, spelled
    // The expected spelled result, compared with what call returns.
    std::string result;
    std::vector<std::string> calls;  // between the effect's own two calls
    const char* failing;             // a function whose error the call throws
};

// gtest prints a row by its label in test names and failures instead of dumping its bytes.
void PrintTo(const CallRow& row, std::ostream* os) { *os << row.what; }

// Each row lists the calls expected between the effect's creation and disposal, and a function
// that, made to fail, must stop the chain with the host's code.
const CallRow kCallRows[] = {
    {"effect layer, offset",
     [](AEGP::Effect& e) { return Spell(e.GetEffectLayer().GetLayerOffset()); },
     "15/30",
     {"AEGP_GetEffectLayer@1(effect_ref)", "AEGP_GetLayerOffset@14(layer 1)"},
     "AEGP_GetLayerOffset"},
    {"duration in layer time",
     [](AEGP::Effect& e) { return Spell(e.GetEffectLayer().GetLayerDuration(AEGP_LTimeMode_LayerTime)); },
     "300/30",
     {"AEGP_GetEffectLayer@1(effect_ref)", "AEGP_GetLayerDuration@14(layer 1, mode 0)"},
     "AEGP_GetLayerDuration"},
    {"duration in comp time",
     [](AEGP::Effect& e) { return Spell(e.GetEffectLayer().GetLayerDuration(AEGP_LTimeMode_CompTime)); },
     "150/30",
     {"AEGP_GetEffectLayer@1(effect_ref)", "AEGP_GetLayerDuration@14(layer 1, mode 1)"},
     "AEGP_GetEffectLayer"},
    {"effect time to comp time",
     [](AEGP::Effect& e) { return Spell(e.ConvertEffectToCompTime(20, 60)); },
     "50/60",
     {"AEGP_ConvertEffectToCompTime@1(effect_ref, 20, 60)"},
     "AEGP_ConvertEffectToCompTime"},
    {"layer by id through the parent comp",
     [](AEGP::Effect& e) {
         // Layer id 2 is the source layer, so an offset of 45/30 shows the lookup reached the
         // second layer rather than the effect's own.
         return Spell(e.GetEffectLayer().GetLayerParentComp().GetLayerFromLayerID(2).GetLayerOffset());
     },
     "45/30",
     {"AEGP_GetEffectLayer@1(effect_ref)", "AEGP_GetLayerParentComp@14(layer 1)",
      "AEGP_GetLayerFromLayerID@14(comp 1, 2)", "AEGP_GetLayerOffset@14(layer 2)"},
     "AEGP_GetLayerFromLayerID"},
    {"comp item dimensions, width then height",
     [](AEGP::Effect& e) {
         // Width then height of comp item 1, which the fixture made 1920 by 1080.
         const AEGP::Item::Diamensions d =
             e.GetEffectLayer().GetLayerParentComp().GetItemFromComp().GetItemDimensions();
         return std::to_string(d.width) + "x" + std::to_string(d.height);
     },
     "1920x1080",
     {"AEGP_GetEffectLayer@1(effect_ref)", "AEGP_GetLayerParentComp@14(layer 1)", "AEGP_GetItemFromComp@9(comp 1)",
      "AEGP_GetItemDimensions@10(item 1)"},
     "AEGP_GetItemDimensions"},
    {"layer stream value",
     [](AEGP::Effect& e) {
         // Reads one_d of stream 5 at comp time 3/30; the expected text also comes from
         // std::to_string(0.25), so the formatting matches exactly.
         return std::to_string(
             e.GetEffectLayer().GetLayerStreamValue(5, AEGP_LTimeMode_CompTime, A_Time{3, 30}, 1).one_d);
     },
     std::to_string(0.25),
     {"AEGP_GetEffectLayer@1(effect_ref)",
      "AEGP_GetLayerStreamValue@10(layer 1, stream 5, mode 1, time 3/30, pre 1, no type)"},
     "AEGP_GetLayerStreamValue"},
    {"layer id of a layer parameter; value, then stream, disposed",
     [](AEGP::Effect& e) {
         // Parameter 3 holds the source layer's id; value and stream leave scope in reverse order,
         // so the value is disposed before its stream, as the expected list requires.
         AEGP::Stream stream = e.GetNewEffectStreamByIndex(3);
         AEGP::StreamValue value = stream.GetNewStreamValue(AEGP_LTimeMode_LayerTime, A_Time{0, 1}, 1);
         return std::to_string(value.GetVal()->layer_id);
     },
     "2",
     {"AEGP_GetNewEffectStreamByIndex@7(plugin 77, effect#1, 3)",
      "AEGP_GetNewStreamValue@10(plugin 77, stream#1, mode 0, time 0/1, pre 1)", "AEGP_DisposeStreamValue@10(stream#1)",
      "AEGP_DisposeStream@9(stream#1)"},
     "AEGP_GetNewStreamValue"},
    {"a stream alone",
     [](AEGP::Effect& e) {
         // Made and never used, the stream must still be disposed by its destructor.
         AEGP::Stream stream = e.GetNewEffectStreamByIndex(1);
         return std::string("made");
     },
     "made",
     {"AEGP_GetNewEffectStreamByIndex@7(plugin 77, effect#1, 1)", "AEGP_DisposeStream@9(stream#1)"},
     "AEGP_GetNewEffectStreamByIndex"},
};

// One row per test, each on a host of its own, so handle names start again at #1.
class AEGPObjectCallTest : public AEGPObjectsTest, public ::testing::WithParamInterface<CallRow> {};

TEST_P(AEGPObjectCallTest, MakesItsCallsAndReturnsWhatTheHostGave) {
    const CallRow& row = GetParam();
    std::string result;
    {
        // The inner scope makes the effect's destructor log its dispose before the log is read
        // below.
        AEGP::Effect effect(&in_data);
        result = row.call(effect);
    }
    std::vector<std::string> expected{kNewEffect};
    expected.insert(expected.end(), row.calls.begin(), row.calls.end());
    expected.push_back(kDisposeEffect);
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(Calls(), expected);
}

// The fixture then finds every stream and value made before the failure disposed.
TEST_P(AEGPObjectCallTest, ThrowsAHostErrorWithItsCodeAndNoMessage) {
    const CallRow& row = GetParam();
    // Making the row's function fail must throw out of the chain; the count check shows that
    // function was reached exactly once and not retried.
    host.AegpCalls().Fail(row.failing, kHostError);
    try {
        // The effect's destructor runs during unwinding, before the catch, so its dispose still
        // happens.
        AEGP::Effect effect(&in_data);
        row.call(effect);
        ADD_FAILURE() << "no throw";
    } catch (const Exception& e) {
        EXPECT_EQ(e.GetErr(), kHostError);
        EXPECT_STREQ(e.what(), "");
    }
    const std::vector<std::string> names = host.AegpCalls().Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), row.failing), 1);
}

// Both parameterized tests run once per row of kCallRows.
INSTANTIATE_TEST_SUITE_P(Methods, AEGPObjectCallTest, ::testing::ValuesIn(kCallRows));

TEST_F(AEGPObjectsTest, ASuiteTheHostRefusesLeavesTheMethodAs516) {
    // With version 5 of the layer suite refused, GetLayerToWorldXform throws a plain int rather
    // than an Exception, while the effect and GetEffectLayer before it still succeed.
    host.Suites().Refuse(kAEGPLayerSuite, kAEGPLayerSuiteVersion5);
    AEGP::Effect effect(&in_data);
    AEGP::Layer effectLayer = effect.GetEffectLayer();
    EXPECT_THROW(effectLayer.GetLayerToWorldXform(A_Time{0, 1}), int);
}

// The host's rows act on row vectors; row i becomes column i, so a translation in the last row
// lands in column 3 and moves a point.
TEST_F(AEGPObjectsTest, LayerToWorldRowsBecomeColumns) {
    // The matrix is not symmetric, so each host row i must come back as column i; the local name
    // shadows the fixture's host member for the rest of this test.
    const double host[4][4] = {
        {1.1, 0.2, 0.3, 0.0}, {0.4, 1.5, 0.6, 0.0}, {0.7, 0.8, 1.9, 0.0}, {10.1, -20.2, 30.3, 1.0}};
    std::memcpy(layer->toWorld.mat, host, sizeof(host));

    AEGP::Effect effect(&in_data);
    const Vectormath::Aos::Matrix4 m = effect.GetEffectLayer().GetLayerToWorldXform(A_Time{12, 30});
    EXPECT_EQ(LastCall(), "AEGP_GetLayerToWorldXform@11(layer 1, time 12/30)");

    // Multiplying by each unit axis picks out one column of m, so columns[i] holds column i.
    const Vectormath::Aos::Vector4 columns[4] = {
        m * Vectormath::Aos::Vector4::xAxis(), m * Vectormath::Aos::Vector4::yAxis(),
        m * Vectormath::Aos::Vector4::zAxis(), m * Vectormath::Aos::Vector4::wAxis()};
    for (int i = 0; i < 4; ++i) {
        // Both sides are the same double cast to float, so exact equality is expected.
        EXPECT_EQ(columns[i].getX(), static_cast<float>(host[i][0])) << "column " << i;
        EXPECT_EQ(columns[i].getY(), static_cast<float>(host[i][1])) << "column " << i;
        EXPECT_EQ(columns[i].getZ(), static_cast<float>(host[i][2])) << "column " << i;
        EXPECT_EQ(columns[i].getW(), static_cast<float>(host[i][3])) << "column " << i;
    }
    // The origin with w = 1 picks up column 3, the host's translation row, so the point lands at
    // (10.1, -20.2, 30.3).
    const Vectormath::Aos::Vector4 origin = m * Vectormath::Aos::Vector4(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(origin.getX(), 10.1f);
    EXPECT_EQ(origin.getY(), -20.2f);
    EXPECT_EQ(origin.getZ(), 30.3f);
}

// ---- GetEffectCamera ------------------------------------------------------------------------

TEST_F(AEGPObjectsTest, EffectCameraByActionAndHostAnswer) {
    // Added after the two fixture layers, so the host calls it layer 3.
    ProjectModel::Layer& camera = project.AddCamera(*comp);  // layer 3
    struct Row {
        bool hasCamera;
        AEGP::NotFoundAction action;
        A_Err hostErr;
        A_Err thrown;  // 0: a wrapper comes back
        const char* message;
        const char* layer;  // the layer the wrapper holds, as the host names it
    };
    // With a camera either action returns it; with none, ReturnNull and the unnamed action 5 both
    // return a wrapper on a null layer and Throw throws with a message; a host error is thrown
    // with its code and no message whatever the camera or action.
    const Row rows[] = {
        {true, AEGP::NotFoundAction_ReturnNull, 0, 0, "", "layer 3"},
        {true, AEGP::NotFoundAction_Throw, 0, 0, "", "layer 3"},
        {false, AEGP::NotFoundAction_ReturnNull, 0, 0, "", "null"},
        {false, static_cast<AEGP::NotFoundAction>(5), 0, 0, "", "null"},
        {false, AEGP::NotFoundAction_Throw, 0, PF_Err_INTERNAL_STRUCT_DAMAGED, "Failed to find the camera layer.", ""},
        {false, AEGP::NotFoundAction_Throw, kHostError, kHostError, "", ""},
        {true, AEGP::NotFoundAction_ReturnNull, kHostError, kHostError, "", ""},
    };
    for (const Row& row : rows) {
        const std::string what = std::string(row.hasCamera ? "camera" : "no camera") + ", action " +
                                 std::to_string(row.action) + ", host error " + std::to_string(row.hostErr);
        // Each row sets the comp's camera and the injected error afresh and builds its own effect,
        // so rows carry no state into each other.
        comp->camera = row.hasCamera ? &camera : nullptr;
        host.AegpCalls().Fail("AEGP_GetEffectCamera", row.hostErr);
        AEGP::Effect effect(&in_data);
        try {
            AEGP::CameraLayer cam = effect.GetEffectCamera(A_Time{12, 30}, row.action);
            EXPECT_EQ(row.thrown, 0) << what;
            try {
                // Calling a method on the returned wrapper logs the layer it holds, showing
                // whether it is the camera or null.
                cam.GetLayerOffset();
            } catch (const Exception&) {  // the null layer: the host refuses it
            }
            EXPECT_EQ(LastCall(), "AEGP_GetLayerOffset@14(" + std::string(row.layer) + ")") << what;
        } catch (const Exception& e) {
            EXPECT_EQ(e.GetErr(), row.thrown) << what;
            EXPECT_STREQ(e.what(), row.message) << what;
        }
        host.AegpCalls().Fail("AEGP_GetEffectCamera", A_Err_NONE);
    }
    // Entry 0 is the first row's effect creation, so entry 1 is its camera query, showing the time
    // passes through as 12/30.
    EXPECT_EQ(host.AegpCalls().Calls().at(1), "AEGP_GetEffectCamera@1(effect_ref, time 12/30)");
}

// ---- destructors ---------------------------------------------------------------------------

// A wrapper that doesn't own its handle, or owns none, makes no call and takes no suite.
TEST_F(AEGPObjectsTest, WrappersThatOwnNoHandleMakeNoCallWhenDestroyed) {
    const auto stale = reinterpret_cast<AEGP_StreamRefH>(0x51);  // the host would report any use of it
    struct Row {
        const char* what;
        AEGP_StreamRefH handle;
        AEGP::DisposeMode mode;
    };
    // A borrowed handle, a null owned handle and a mode outside the two named ones must each leave
    // destruction silent.
    const Row rows[] = {
        {"borrowed", stale, AEGP::DisposeMode_Borrow},
        {"owned, null", nullptr, AEGP::DisposeMode_Dispose},
        {"another mode", stale, static_cast<AEGP::DisposeMode>(2)},
    };
    AEGP::Effect effect(&in_data);
    // Both logs are cleared after the effect is built, so only the wrappers' destructors could add
    // entries.
    host.Suites().ClearLog();
    host.AegpCalls().Clear();
    for (const Row& row : rows) {
        { AEGP::Stream stream(effect, row.handle, row.mode); }
        AEGP_StreamValue2 value{};
        // The value wrapper gets the row's handle too, so each row checks both wrappers with the
        // same handle and mode.
        value.streamH = row.handle;
        { AEGP::StreamValue streamValue(effect, value, row.mode); }
        EXPECT_TRUE(host.AegpCalls().Calls().empty()) << row.what;
        EXPECT_TRUE(host.Suites().Log().empty()) << row.what;
    }
}

// A dispose the host fails, or a suite it refuses, inside a destructor leaves nothing behind.
TEST_F(AEGPObjectsTest, DestructorsDropEveryFailure) {
    using lumispan::host::Host;
    struct Row {
        const char* what;
        std::function<void(Host&, PF_InData*)> run;  // builds and destroys the wrapper
        const char* disposeCall;
        bool called;                                // false: the suite was refused
        std::size_t (ProjectModel::*live)() const;  // what the host still holds
    };
    const Row rows[] = {
        {"effect, dispose fails",
         [](Host& h, PF_InData* in) {
             AEGP::Effect effect(in);
             // The failure is set after construction, so only the destructor's dispose fails.
             h.AegpCalls().Fail("AEGP_DisposeEffect", kHostError);
         },
         "AEGP_DisposeEffect", true, &ProjectModel::LiveEffectHandles},
        {"effect, suite refused",
         [](Host& h, PF_InData* in) {
             AEGP::Effect effect(in);
             // Refused after construction, the effect suite is missing only when the destructor
             // needs it, so the dispose call is never logged.
             h.Suites().Refuse(kAEGPEffectSuite);
         },
         "AEGP_DisposeEffect", false, &ProjectModel::LiveEffectHandles},
        {"stream, dispose fails",
         [](Host& h, PF_InData* in) {
             AEGP::Effect effect(in);
             AEGP::Stream stream = effect.GetNewEffectStreamByIndex(3);
             h.AegpCalls().Fail("AEGP_DisposeStream", kHostError);
         },
         "AEGP_DisposeStream", true, &ProjectModel::LiveStreamHandles},
        {"stream, suite refused",
         [](Host& h, PF_InData* in) {
             AEGP::Effect effect(in);
             // Refused before the stream is made: creation still succeeds and only the
             // destructor's dispose finds the suite missing.
             h.Suites().Refuse(kAEGPStreamSuite, kAEGPStreamSuiteVersion4);
             AEGP::Stream stream = effect.GetNewEffectStreamByIndex(3);
         },
         "AEGP_DisposeStream", false, &ProjectModel::LiveStreamHandles},
        {"stream value, dispose fails",
         [](Host& h, PF_InData* in) {
             AEGP::Effect effect(in);
             AEGP::Stream stream = effect.GetNewEffectStreamByIndex(3);
             AEGP::StreamValue value = stream.GetNewStreamValue(AEGP_LTimeMode_LayerTime, A_Time{0, 1}, 1);
             h.AegpCalls().Fail("AEGP_DisposeStreamValue", kHostError);
         },
         "AEGP_DisposeStreamValue", true, &ProjectModel::LiveStreamValues},
        {"stream value, suite refused",
         [](Host& h, PF_InData* in) {
             AEGP::Effect effect(in);
             AEGP::Stream stream = effect.GetNewEffectStreamByIndex(3);
             AEGP_StreamValue2 made{};  // a value whose stream is real, made without the value suite
             made.streamH = reinterpret_cast<AEGP_StreamRefH>(0x51);
             // No value was made through the host, so this row has no live counter to check.
             h.Suites().Refuse(kAEGPStreamSuite, kAEGPStreamSuiteVersion5);
             AEGP::StreamValue value(effect, made, AEGP::DisposeMode_Dispose);
         },
         "AEGP_DisposeStreamValue", false, nullptr},
    };
    for (const Row& row : rows) {
        host.AegpCalls().Clear();
        // A destructor that let its failure escape would throw here.
        EXPECT_NO_THROW(row.run(host, &in_data)) << row.what;
        const std::vector<std::string> names = host.AegpCalls().Names();
        EXPECT_EQ(std::count(names.begin(), names.end(), row.disposeCall), row.called ? 1 : 0) << row.what;
        if (row.live != nullptr) {
            EXPECT_EQ((project.*row.live)(), 1u) << row.what << ": the host keeps what it was not given back";
        }
        // Each injected failure and refusal is lifted, the false argument undoing a refusal, and
        // leftover handles are dropped, so the next row and the base fixture's balance check start
        // with none of them.
        for (const char* f : {"AEGP_DisposeEffect", "AEGP_DisposeStream", "AEGP_DisposeStreamValue"}) {
            host.AegpCalls().Fail(f, A_Err_NONE);
        }
        host.Suites().Refuse(kAEGPEffectSuite, -1, false);
        host.Suites().Refuse(kAEGPStreamSuite, kAEGPStreamSuiteVersion4, false);
        host.Suites().Refuse(kAEGPStreamSuite, kAEGPStreamSuiteVersion5, false);
        project.ClearHandles();
    }
}

// An owning wrapper moved out of disposes nothing; its handle is disposed once, by the new owner.
TEST_F(AEGPObjectsTest, AMovedStreamIsDisposedOnce) {
    {
        AEGP::Effect effect(&in_data);
        AEGP::Stream first = effect.GetNewEffectStreamByIndex(3);
        AEGP::StreamValue firstValue = first.GetNewStreamValue(AEGP_LTimeMode_LayerTime, A_Time{0, 1}, 0);
        // Both wrappers are moved from, so first and firstValue then own nothing and their
        // destructors add no dispose call.
        AEGP::Stream second(std::move(first));
        AEGP::StreamValue secondValue(std::move(firstValue));
        // The moved-to value still reads the source layer's id from parameter 3.
        EXPECT_EQ(secondValue.GetVal()->layer_id, source->id);
    }
    const std::vector<std::string> names = host.AegpCalls().Names();
    // Exactly one dispose each; a second would mean a moved-from wrapper disposed its handle too.
    EXPECT_EQ(std::count(names.begin(), names.end(), "AEGP_DisposeStream"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "AEGP_DisposeStreamValue"), 1);
}

}  // namespace
