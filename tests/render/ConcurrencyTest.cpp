// Host threads rendering at once, each with its own frames: every frame matches the reference,
// and each thread starts one render context of its own on its first render and reuses it after.
// (Also run under ThreadSanitizer: .ci/tsan.sh.)
#include <string>

#include "RenderFixture.h"

namespace render_test {
namespace {

// How many contexts were started while the output was captured: each start writes its
// "OpenGL Version:" diagnostic line.
int ContextStarts(const std::string& captured) {
    int count = 0;
    for (std::size_t at = captured.find("OpenGL Version:"); at != std::string::npos;
         at = captured.find("OpenGL Version:", at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(RenderTest, TwoThreadsRenderAtOnceWithTheirOwnContexts) {
    GradientValue gradient;
    ThreeStops(gradient.value);
    RampValue ramp;
    RampUpDown(ramp.value, Ramp::kSin);
    Settings settings;
    settings.definitionMode = 2;
    settings.gradientType = 2;
    settings.scattering = 10;
    Instance& instance = MakeInstance(48, 30);
    Apply(instance, settings, gradient.value, ramp.value);
    const Scene scene{settings, &gradient.value, &ramp.value, 48, 30};

    // Thread 0 renders 8-bit frames of the whole layer, thread 1 float frames at a smaller size
    // with padded rows: two buffer sizes at once, one per render data.
    const auto make = [](int thread) {
        lumispan::host::OwnedFrame frame;
        const int depth = thread == 0 ? 8 : 32;
        const A_long w = thread == 0 ? 48 : 40, h = thread == 0 ? 30 : 21;
        frame.input = std::make_unique<World>(depth, w, h, thread);
        FillTestImage(*frame.input);
        frame.output = std::make_unique<World>(depth, w, h, thread);
        return frame;
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        testing::internal::CaptureStdout();
        const auto renders = lumispan::host::RenderOnThreads(instance, 2, 3, make);
        const std::string captured = testing::internal::GetCapturedStdout();
        // New host threads each round: each gets an index and a context of its own, once.
        EXPECT_EQ(ContextStarts(captured), 2);
        for (const auto& thread : renders) {
            EXPECT_EQ(thread.results, (std::vector<PF_Err>{PF_Err_NONE, PF_Err_NONE, PF_Err_NONE}));
            const World& out = *thread.frame.output;
            const Comparison cmp =
                Compare(out, ExpectedFrame(scene, *thread.frame.input, out), Tolerance(out.Depth()));
            EXPECT_EQ(cmp.outside, 0) << out.Depth() << " bits: " << cmp.Describe();
            EXPECT_TRUE(out.PaddingIntact());
        }
    }
    EXPECT_EQ(instance.OpenParamCheckouts(), 0u);
}

}  // namespace
}  // namespace render_test
