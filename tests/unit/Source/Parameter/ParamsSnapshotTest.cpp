// The render snapshot against the stand-in host: what it checks out, in which order and at which
// time, the values it turns them into, and what it hands back.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "HostFixture.h"
#include "Parameters.h"
#include "Plugin.h"
#include "lumispan_host/Instance.h"
#include "lumispan_host/Module.h"

namespace {

using lumispan::host::Instance;
using lumispan::host::Module;

PF_ParamIndex At(ParamIndexes index) { return static_cast<PF_ParamIndex>(index); }

// The value parameters in the order the snapshot checks them out.
const std::vector<PF_ParamIndex> kCheckoutOrder = {1,  2,  3,  4,  5,  6,  8,  9,  12, 13, 14, 15,
                                                   17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};

class SnapshotTest : public HostTest {
protected:
    void SetUp() override {
        instance = std::make_unique<Instance>(module, 640, 360);
        ASSERT_EQ(instance->ParamsSetup(), PF_Err_NONE);
        // The time is set before MakeInData so the in data it makes carries it. Step and scale are
        // written into that copy afterwards, so each of the three values shows up distinctly in
        // the recorded checkouts.
        instance->SetCurrentTime(7);
        in = instance->MakeInData();
        in.time_step = 2;
        in.time_scale = 24;
    }

    void TearDown() override {
        instance.reset();  // its values go back before the host counts what is left
        HostTest::TearDown();
    }

    // Gives the index of each checkout the instance recorded so far, in call order.
    std::vector<PF_ParamIndex> CheckedOut() const {
        std::vector<PF_ParamIndex> indexes;
        for (const auto& call : instance->ParamCheckouts()) {
            indexes.push_back(call.index);
        }
        return indexes;
    }

    Module module{host, PluginDataEntryFunction, EffectMain};
    std::unique_ptr<Instance> instance;
    PF_InData in{};
};

TEST_F(SnapshotTest, DefaultsAsTheRendererReadsThem) {
    Parameters p(&in);
    ASSERT_EQ(p.CheckoutParams(), PF_Err_NONE);
    // 24 is the length of kCheckoutOrder, and the positions in mParams follow that order rather
    // than the parameter indexes.
    EXPECT_EQ(p.mParams.size(), 24u);
    EXPECT_EQ(CheckedOut(), kCheckoutOrder);
    for (const auto& call : instance->ParamCheckouts()) {
        EXPECT_EQ(call.whatTime, 7);
        EXPECT_EQ(call.timeStep, 2);
        EXPECT_EQ(call.timeScale, 24u);
    }
    EXPECT_EQ(p.mGradientType, 1);
    EXPECT_EQ(p.mGradientOffset, 0.0);
    EXPECT_EQ(p.mGradientScale, 100.0);
    EXPECT_EQ(p.mGradientLoop, 0);
    EXPECT_EQ(p.mGradientInvert, 0);
    EXPECT_EQ(p.mScatteringValue, 0.0);
    EXPECT_EQ(p.mScatteringSeed, 0);
    EXPECT_EQ(p.mOpacityOffset, 0.0);
    EXPECT_EQ(p.mOpacityScale, 100.0);
    EXPECT_EQ(p.mOpacityLoop, 0);
    EXPECT_EQ(p.mDefinitionMode, 1);
    EXPECT_EQ(p.mStartX, 0.0);
    // These defaults match the 640 by 360 layer: a line across the middle, from x 0 at height 180
    // to the full width.
    EXPECT_EQ(p.mStartY, 180.0);
    EXPECT_EQ(p.mEndX, 640.0);
    EXPECT_EQ(p.mEndY, 180.0);
    EXPECT_EQ(p.mOrientation, 1);
    EXPECT_EQ(p.mStartPart, 0.0);
    EXPECT_EQ(p.mEndPart, 100.0);
    EXPECT_EQ(p.mAngle, 0.0);
    EXPECT_EQ(p.mCenterXPart, 50.0);
    EXPECT_EQ(p.mCenterYPart, 50.0);
    EXPECT_EQ(p.mRadiusPart, 100.0);
    EXPECT_EQ(p.mColorMode, 1);
    EXPECT_EQ(p.mOpacityMode, 1);
    // The two values are the handles the host checked out, live until the check-in.
    const PF_Handle gradient = p.mGradient;
    const PF_Handle ramp = p.mOpacityRamp;
    EXPECT_TRUE(host.Handles().IsLive(gradient));
    EXPECT_TRUE(host.Handles().IsLive(ramp));
    // mParams[1] is the second checkout (index 2) and mParams[8] is the ninth (index 12), so the
    // positions come from kCheckoutOrder.
    EXPECT_EQ(gradient, p.mParams[1].u.arb_d.value);
    EXPECT_EQ(ramp, p.mParams[8].u.arb_d.value);

    // Check-in empties mParams, answers all 24 checkouts and lets the host retire both handles, as
    // the checks below show.
    EXPECT_EQ(p.CheckinParams(&in), PF_Err_NONE);
    EXPECT_TRUE(p.mParams.empty());
    EXPECT_EQ(instance->ParamCheckins(), 24);
    EXPECT_EQ(instance->OpenParamCheckouts(), 0u);
    EXPECT_FALSE(host.Handles().IsLive(gradient));
    EXPECT_FALSE(host.Handles().IsLive(ramp));
}

TEST_F(SnapshotTest, ValuesBecomeThePlainFormsOfTheRenderer) {
    struct Case {
        const char* what;
        ParamIndexes index;
        std::function<void(PF_ParamDef&)> set;
        std::function<void(const Parameters&)> check;
    };
    // The point and angle members are 16.16 fixed point: 12 * 65536 + 32768 reads as 12.5, -16384
    // as -0.25, and -90 * 65536 as -90. A checkbox keeps only its low byte, so 0x101 gives 1 and
    // 0x100 gives 0.
    const Case cases[] = {
        {"point x 12.5", ParamIndexes::Start, [](PF_ParamDef& d) { d.u.td.x_value = 12 * 65536 + 32768; },
         [](const Parameters& p) { EXPECT_EQ(p.mStartX, 12.5); }},
        {"point y -0.25", ParamIndexes::End, [](PF_ParamDef& d) { d.u.td.y_value = -16384; },
         [](const Parameters& p) { EXPECT_EQ(p.mEndY, -0.25); }},
        {"angle -90", ParamIndexes::Angle, [](PF_ParamDef& d) { d.u.ad.value = -90 * 65536; },
         [](const Parameters& p) { EXPECT_EQ(p.mAngle, -90.0); }},
        {"checkbox 0x101: low byte", ParamIndexes::GradientLoop, [](PF_ParamDef& d) { d.u.bd.value = 0x101; },
         [](const Parameters& p) { EXPECT_EQ(p.mGradientLoop, 1); }},
        {"checkbox 0x100: low byte", ParamIndexes::Opacity_loop, [](PF_ParamDef& d) { d.u.bd.value = 0x100; },
         [](const Parameters& p) { EXPECT_EQ(p.mOpacityLoop, 0); }},
        {"float slider as shown", ParamIndexes::Scattering_value, [](PF_ParamDef& d) { d.u.fs_d.value = 2.75; },
         [](const Parameters& p) { EXPECT_EQ(p.mScatteringValue, 2.75); }},
        {"largest seed", ParamIndexes::Scattering_seed, [](PF_ParamDef& d) { d.u.sd.value = 2147483647; },
         [](const Parameters& p) { EXPECT_EQ(p.mScatteringSeed, 2147483647); }},
        {"colour mode 3", ParamIndexes::ColorMode, [](PF_ParamDef& d) { d.u.pd.value = 3; },
         [](const Parameters& p) { EXPECT_EQ(p.mColorMode, 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // EditParam changes the def the instance hands out, so the edit is in place before this
        // case's Parameters checks out.
        c.set(instance->EditParam(At(c.index)));
        Parameters p(&in);
        ASSERT_EQ(p.CheckoutParams(), PF_Err_NONE);
        c.check(p);
        // Each case checks in, so no checkout is left open for the next case or for TearDown.
        EXPECT_EQ(p.CheckinParams(&in), PF_Err_NONE);
    }
}

// A failed checkout keeps its error, stops the checkout there, and only what was checked out goes
// back at check-in.
TEST_F(SnapshotTest, AFailedCheckoutStopsAtThatParameter) {
    struct Case {
        ParamIndexes failing;
        std::size_t kept;
    };
    // kept is the failing parameter's position in kCheckoutOrder. GradientType (index 1) comes
    // first and keeps nothing, while OpacityMode (index 28) comes last and keeps the other 23.
    const Case cases[] = {{ParamIndexes::GradientType, 0},
                          {ParamIndexes::GradientLoop, 4},
                          {ParamIndexes::Opacity_ramp, 8},
                          {ParamIndexes::OpacityMode, 23}};
    int checkins = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(At(c.failing));
        instance->FailParamCheckout(At(c.failing), PF_Err_BAD_CALLBACK_PARAM);
        // The recorded list grows across cases, so only the calls made after this count belong to
        // this case.
        const std::size_t calls = instance->ParamCheckouts().size();
        Parameters p(&in);
        EXPECT_EQ(p.CheckoutParams(), PF_Err_BAD_CALLBACK_PARAM);
        EXPECT_EQ(p.mParams.size(), c.kept);
        // The count is one more than kept because the failing call is recorded by the host but not
        // kept in mParams.
        EXPECT_EQ(instance->ParamCheckouts().size() - calls, c.kept + 1);
        EXPECT_EQ(instance->ParamCheckouts().back().index, At(c.failing));
        EXPECT_EQ(p.CheckinParams(&in), PF_Err_NONE);
        // The check-in count is cumulative across cases: 0, then 4, 12 and 35.
        checkins += static_cast<int>(c.kept);
        EXPECT_EQ(instance->ParamCheckins(), checkins);
        EXPECT_EQ(instance->OpenParamCheckouts(), 0u);
        // This clears the failure so later cases check out past this parameter.
        instance->FailParamCheckout(At(c.failing), PF_Err_NONE);
    }
}

TEST_F(SnapshotTest, CheckinWithoutCheckoutAsksNothing) {
    Parameters never(&in);
    EXPECT_EQ(never.CheckinParams(&in), PF_Err_NONE);
    // A Parameters that never checked out has nothing to give back, so the host sees no call.
    EXPECT_EQ(instance->ParamCheckins(), 0);

    Parameters twice(&in);
    ASSERT_EQ(twice.CheckoutParams(), PF_Err_NONE);
    EXPECT_EQ(twice.CheckinParams(&in), PF_Err_NONE);
    // The second check-in finds mParams already empty and makes no call, so the count stays at 24.
    EXPECT_EQ(twice.CheckinParams(&in), PF_Err_NONE);
    EXPECT_EQ(instance->ParamCheckins(), 24);
}

// The host sees a snapshot that is never checked in.
TEST_F(SnapshotTest, TheHostReportsACheckoutNeverCheckedIn) {
    {
        // This snapshot goes out of scope without CheckinParams, and its destruction returns
        // nothing, as the 24 problems below show.
        Parameters forgotten(&in);
        ASSERT_EQ(forgotten.CheckoutParams(), PF_Err_NONE);
    }
    // Destroying the instance makes the host count the checkouts still open.
    instance.reset();
    const std::vector<std::string> problems = host.Problems();
    EXPECT_EQ(problems.size(), 24u);
    EXPECT_EQ(problems.front(), "parameter 1 was checked out and never checked in");
    // Clearing the problems keeps TearDown's balance check from reporting them again. TearDown's
    // second reset of the now null pointer does nothing.
    host.ClearNotedProblems();
}

}  // namespace
