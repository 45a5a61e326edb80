// Showing and hiding the geometry parameters at a parameter-UI update: which stream gets which
// hidden flag, in which order, when the module asks the host to render again, and what stops it.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ParamsFixture.h"

namespace {

using lumispan::host::Instance;
using lumispan::host::StreamFlagCall;

// (parameter, hidden) per AEGP_SetDynamicStreamFlag call.
using Calls = std::vector<std::pair<PF_ParamIndex, bool>>;

Calls CallsOf(const Instance& instance) {
    Calls calls;
    for (const StreamFlagCall& c : instance.StreamFlagCalls()) {
        EXPECT_EQ(c.flag, AEGP_DynStreamFlag_HIDDEN);
        EXPECT_FALSE(c.undoable);
        calls.emplace_back(c.index, c.set);
    }
    return calls;
}

Calls Each(std::initializer_list<PF_ParamIndex> indexes, bool hidden) {
    Calls calls;
    for (PF_ParamIndex i : indexes) {
        calls.emplace_back(i, hidden);
    }
    return calls;
}

Calls operator+(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::initializer_list<PF_ParamIndex> kLinear = {kOrientation, kStartPart, kEndPart, kAngle};
const std::initializer_list<PF_ParamIndex> kRadial = {kCenterXPart, kCenterYPart, kRadiusPart};
const std::initializer_list<PF_ParamIndex> kPoints = {kStart, kEnd};

void SetModeAndType(Instance& instance, A_long mode, A_long type) {
    instance.EditParam(kDefinitionMode).u.pd.value = mode;
    instance.EditParam(kGradientType).u.pd.value = type;
}

bool ForcesRerender(const Instance& instance) {
    return (instance.LastOut().out_flags & PF_OutFlag_FORCE_RERENDER) != 0;
}

TEST_F(ParamsTest, AParameterUIUpdateShowsAndHidesByModeAndType) {
    struct Case {
        const char* what;
        A_long mode, type;
        Calls calls;  // the parametric controls first, then the two points
    };
    const Case cases[] = {
        {"2 Points, Linear", 1, 1, Each(kLinear, true) + Each(kRadial, true) + Each(kPoints, false)},
        {"2 Points, Radial", 1, 2, Each(kLinear, true) + Each(kRadial, true) + Each(kPoints, false)},
        {"2 Points, type 7", 1, 7, Each(kLinear, true) + Each(kRadial, true) + Each(kPoints, false)},
        {"Parametric, Linear", 2, 1, Each(kLinear, false) + Each(kRadial, true) + Each(kPoints, true)},
        {"Parametric, Radial", 2, 2, Each(kLinear, true) + Each(kRadial, false) + Each(kPoints, true)},
        {"Parametric, type 3", 2, 3, Each(kPoints, true)},
        {"Parametric, type 0", 2, 0, Each(kPoints, true)},
        {"mode 3", 3, 1, {}},
        {"mode 0", 0, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto instance = NewInstance();
        SetModeAndType(*instance, c.mode, c.type);
        // The flag goes up whenever a call was made, also when nothing was left to change.
        for (int round = 0; round < 2; ++round) {
            instance->ClearStreamFlagCalls();
            EXPECT_EQ(instance->UpdateParamsUI(), PF_Err_NONE);
            EXPECT_EQ(CallsOf(*instance), c.calls);
            EXPECT_EQ(ForcesRerender(*instance), !c.calls.empty());
        }
        for (const auto& [index, hidden] : c.calls) {
            EXPECT_EQ(instance->IsHidden(index), hidden) << "parameter " << index;
        }
        Close(instance);
    }
}

// Changing the mode by name is accepted (the module is told, as the mode is supervised) and takes
// effect at the next parameter-UI update.
TEST_F(ParamsTest, ModeChangesShowAtTheNextUpdate) {
    auto instance = NewInstance();
    EXPECT_EQ(instance->UpdateParamsUI(), PF_Err_NONE);
    EXPECT_FALSE(instance->IsHidden(kStart));
    std::string error;
    ASSERT_TRUE(instance->SetParam("Definition Mode", "Parametric", &error)) << error;
    EXPECT_FALSE(instance->IsHidden(kStart));
    EXPECT_EQ(instance->UpdateParamsUI(), PF_Err_NONE);
    EXPECT_TRUE(instance->IsHidden(kStart));
    EXPECT_FALSE(instance->IsHidden(kStartPart));
    EXPECT_TRUE(instance->IsHidden(kRadiusPart));
    Close(instance);
}

TEST_F(ParamsTest, NothingIsShownOrHiddenInPremiereOrWithoutGlobalData) {
    struct Case {
        const char* what;
        A_long applId;
        bool globalSetup;
    };
    const Case cases[] = {
        {"Premiere Pro", PF_APPL_ID_PREMIERE, true},
        {"no global data", PF_APPL_ID_AFTER_EFFECTS, false},
    };
    ASSERT_EQ(module->GlobalSetdown(), PF_Err_NONE);  // each case makes its own
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.applId = c.applId;
        if (c.globalSetup) {
            ASSERT_EQ(module->GlobalSetup(), PF_Err_NONE);
        }
        auto instance = NewInstance();
        host.AegpCalls().Clear();
        EXPECT_EQ(instance->UpdateParamsUI(), PF_Err_NONE);
        EXPECT_TRUE(instance->StreamFlagCalls().empty());
        EXPECT_TRUE(host.AegpCalls().Calls().empty());
        EXPECT_FALSE(ForcesRerender(*instance));
        Close(instance);
        if (c.globalSetup) {
            ASSERT_EQ(module->GlobalSetdown(), PF_Err_NONE);
        }
    }
    host.applId = PF_APPL_ID_AFTER_EFFECTS;
    ASSERT_EQ(module->GlobalSetup(), PF_Err_NONE);  // for TearDown
}

// An AEGP call that fails ends the rule at that call with the host's code: what was done stays,
// the rule sets no flag. A failure to dispose a reference is not one: the rule goes on, and the
// reference stays with the host.
TEST_F(ParamsTest, AFailingAegpCallStopsTheRule) {
    constexpr A_Err kErr = 0x3A;
    struct Case {
        const char* what;
        A_long mode;
        std::function<void(lumispan::host::Host&)> inject;
        PF_Err expected;
        Calls calls;
        bool forcesRerender;  // set by a rule that ran to its end
        bool leavesReferences;
    };
    const Case cases[] = {
        {"first effect reference refused", 2,
         [](auto& h) { h.AegpCalls().Fail("AEGP_GetNewEffectForEffect", kErr); }, kErr, {}, false, false},
        {"third hidden flag refused", 2, [](auto& h) { h.AegpCalls().Fail("AEGP_SetDynamicStreamFlag", kErr, 2); },
         kErr, Each({kOrientation, kStartPart}, false), false, false},
        // The parametric rule is done after seven calls; the flag it set stays.
        {"the points' first stream refused", 1,
         [](auto& h) { h.AegpCalls().Fail("AEGP_GetNewEffectStreamByIndex", kErr, 7); }, kErr,
         Each(kLinear, true) + Each(kRadial, true), true, false},
        {"every stream disposal refused", 1, [](auto& h) { h.AegpCalls().Fail("AEGP_DisposeStream", kErr); },
         PF_Err_NONE, Each(kLinear, true) + Each(kRadial, true) + Each(kPoints, false), true, true},
        {"no effect suite to dispose with", 1, [](auto& h) { h.Suites().Refuse(kAEGPEffectSuite); }, PF_Err_NONE,
         Each(kLinear, true) + Each(kRadial, true) + Each(kPoints, false), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto instance = NewInstance();
        SetModeAndType(*instance, c.mode, 1);
        c.inject(host);
        EXPECT_EQ(instance->UpdateParamsUI(), c.expected);
        EXPECT_EQ(CallsOf(*instance), c.calls);
        EXPECT_EQ(ForcesRerender(*instance), c.forcesRerender);
        EXPECT_EQ(host.Project().LiveEffectHandles() + host.Project().LiveStreamHandles() > 0, c.leavesReferences);
        host.Project().ClearHandles();
        host.AegpCalls().Clear();
        host.AegpCalls().Fail("AEGP_GetNewEffectForEffect", A_Err_NONE);
        host.AegpCalls().Fail("AEGP_GetNewEffectStreamByIndex", A_Err_NONE);
        host.AegpCalls().Fail("AEGP_SetDynamicStreamFlag", A_Err_NONE);
        host.AegpCalls().Fail("AEGP_DisposeStream", A_Err_NONE);
        host.Suites().Refuse(kAEGPEffectSuite, -1, false);
        Close(instance);
    }
}

// Each hide or show takes a new effect reference and a new stream reference and gives both back,
// the stream first and then the effect, also when a call between fails. ("Parametric" with a
// gradient type of 3 makes two such calls: "Start", then "End".)
TEST_F(ParamsTest, EachCallGivesBackItsStreamThenItsEffect) {
    constexpr A_Err kErr = 0x3B;
    const std::vector<std::string> kOneCall = {"AEGP_GetNewEffectForEffect", "AEGP_GetNewEffectStreamByIndex",
                                               "AEGP_SetDynamicStreamFlag", "AEGP_DisposeStream", "AEGP_DisposeEffect"};
    const std::vector<std::string> kNoStream = {"AEGP_GetNewEffectForEffect", "AEGP_GetNewEffectStreamByIndex",
                                                "AEGP_DisposeEffect"};
    std::vector<std::string> twoCalls = kOneCall;
    twoCalls.insert(twoCalls.end(), kOneCall.begin(), kOneCall.end());
    struct Case {
        const char* what;
        const char* failing;  // the AEGP function the host fails with kErr, "" for none
        PF_Err expected;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"both calls succeed", "", PF_Err_NONE, twoCalls},
        {"the hidden flag refused", "AEGP_SetDynamicStreamFlag", kErr, kOneCall},
        {"the stream refused", "AEGP_GetNewEffectStreamByIndex", kErr, kNoStream},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto instance = NewInstance();
        SetModeAndType(*instance, 2, 3);
        host.AegpCalls().Clear();
        if (c.failing[0] != '\0') {
            host.AegpCalls().Fail(c.failing, kErr);
        }
        EXPECT_EQ(instance->UpdateParamsUI(), c.expected);
        EXPECT_EQ(host.AegpCalls().Names(), c.calls);
        EXPECT_EQ(host.Project().LiveEffectHandles(), 0);
        EXPECT_EQ(host.Project().LiveStreamHandles(), 0);
        if (c.failing[0] != '\0') {
            host.AegpCalls().Fail(c.failing, A_Err_NONE);
        }
        Close(instance);
    }
}

}  // namespace
