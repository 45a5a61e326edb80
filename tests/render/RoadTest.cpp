// The render road's edges through the built module: what each failure returns and what the host
// gets back (checked in or not), the abort check, values that leave the 0..1 range, an output
// larger than the input, a gradient with no extent, and teardown.
#include <functional>

#include "AE_EffectSuites.h"
#include "RenderFixture.h"

namespace render_test {
namespace {

using lumispan::host::RenderReport;

// A frame of the given depth over the test image, rendered with the default parameters.
struct Rendered {
    Rendered(int depth, A_long w, A_long h) : input(depth, w, h), output(depth, w, h) { FillTestImage(input); }
    World input;
    World output;
    RenderReport report;
};

bool Untouched(const World& w) {
    // Fresh pixels hold the host's pattern bytes: no channel of any pixel was written.
    const std::array<double, 4> first = w.Get(0, 0);
    for (A_long y = 0; y < w.Height(); ++y) {
        for (A_long x = 0; x < w.Width(); ++x) {
            if (w.Get(x, y) != first) {
                return false;
            }
        }
    }
    return true;
}

struct FailureCase {
    const char* what;
    std::function<void(lumispan::host::Host&, Instance&)> inject;
    PF_Err expected;
    int layerCheckins;    // checkin_layer_pixels calls the render makes
    int outputCheckouts;  // checkout_output calls
    const char* message;  // in return_msg, "" for none
};

TEST_F(RenderTest, FailuresReturnTheirCodeAndCheckInWhatWasCheckedOut) {
    const FailureCase cases[] = {
        {"a parameter checkout fails", [](auto&, Instance& i) { i.FailParamCheckout(12, PF_Err_INTERNAL_STRUCT_DAMAGED); },
         PF_Err_INTERNAL_STRUCT_DAMAGED, 0, 0, ""},
        // (after the parameters are checked out: the suite cache is refused before any pixels)
        {"no basic suite", [](auto&, Instance& i) { i.WithholdBasicSuite(); }, PF_Err_BAD_CALLBACK_PARAM, 0, 0, ""},
        {"checkout_layer_pixels fails", [](auto&, Instance& i) { i.FailLayerPixels(PF_Err_OUT_OF_MEMORY); },
         PF_Err_OUT_OF_MEMORY, 0, 0, ""},
        {"checkout_output fails", [](auto&, Instance& i) { i.FailOutputCheckout(PF_Err_INVALID_INDEX); },
         PF_Err_INVALID_INDEX, 1, 1, ""},
        {"no \"PF World Suite\"", [](auto& h, Instance&) { h.Suites().Refuse(kPFWorldSuite, kPFWorldSuiteVersion2); },
         PF_Err_BAD_CALLBACK_PARAM, 1, 1, "Couldn't load suite."},
        {"PF_GetPixelFormat fails", [](auto& h, Instance&) { h.FailPixelFormat(PF_Err_INVALID_CALLBACK); },
         PF_Err_OUT_OF_MEMORY, 1, 1, ""},
        {"the pixel callback fails during the upload", [](auto& h, Instance&) { h.FailPixelData(PF_Err_INVALID_INDEX); },
         PF_Err_INVALID_INDEX, 1, 1, ""},
        {"no \"PF Pixel Data Suite\" for a float layer",
         [](auto& h, Instance&) { h.Suites().Refuse(kPFPixelDataSuite, kPFPixelDataSuiteVersion1); },
         PF_Err_OUT_OF_MEMORY, 1, 1, ""},
        // (after the two arbitrary values the parameter checkout copies)
        {"the read-back handle cannot be made", [](auto& h, Instance&) { h.Handles().FailAllocations(1, 2); },
         PF_Err_OUT_OF_MEMORY, 1, 1, ""},
        {"the float iteration fails", [](auto& h, Instance&) { h.FailIterate(PF_Err_INVALID_CALLBACK); },
         PF_Err_OUT_OF_MEMORY, 1, 1, ""},
        {"no \"PF iterateFloat Suite\"",
         [](auto& h, Instance&) { h.Suites().Refuse(kPFIterateFloatSuite, kPFIterateFloatSuiteVersion1); },
         PF_Err_BAD_CALLBACK_PARAM, 1, 1, ""},
    };
    Instance& instance = MakeInstance(16, 8);
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        Rendered frame(32, 16, 8);
        c.inject(host, instance);
        const PF_Err err = instance.SmartRender({&frame.input, &frame.output}, &frame.report);

        EXPECT_EQ(err, c.expected);
        EXPECT_EQ(frame.report.layerCheckins, c.layerCheckins);
        EXPECT_EQ(frame.report.outputCheckouts, c.outputCheckouts);
        EXPECT_EQ(instance.OpenParamCheckouts(), 0u);
        EXPECT_STREQ(frame.report.out.return_msg, c.message);
        EXPECT_EQ((frame.report.out.out_flags & PF_OutFlag_DISPLAY_ERROR_MESSAGE) != 0, c.message[0] != '\0');
        EXPECT_TRUE(Untouched(frame.output));
        EXPECT_EQ(instance.AbortCalls(), 0);

        // Undo the injection; the suites the failed render took are all back.
        instance.FailParamCheckout(12, PF_Err_NONE);
        instance.WithholdBasicSuite(false);
        instance.FailLayerPixels(PF_Err_NONE);
        instance.FailOutputCheckout(PF_Err_NONE);
        host.Suites().Refuse(kPFWorldSuite, kPFWorldSuiteVersion2, false);
        host.Suites().Refuse(kPFPixelDataSuite, kPFPixelDataSuiteVersion1, false);
        host.Suites().Refuse(kPFIterateFloatSuite, kPFIterateFloatSuiteVersion1, false);
        host.FailPixelFormat(PF_Err_NONE);
        host.FailPixelData(PF_Err_NONE);
        host.FailIterate(PF_Err_NONE);
        host.Handles().FailAllocations(0);
        EXPECT_TRUE(host.Suites().Problems().empty());
        EXPECT_TRUE(host.Handles().UnbalancedLocks().empty());
    }
    // The next render on the same thread works.
    Rendered frame(8, 16, 8);
    EXPECT_EQ(instance.SmartRender({&frame.input, &frame.output}), PF_Err_NONE);
    EXPECT_FALSE(Untouched(frame.output));
}

// A check-in the host refuses ends the snapshot's check-in there: the parameters before it are
// back, it and every later one stay out (the host takes them back itself), the input layer is
// still checked in, and the render returns the first error it met.
TEST_F(RenderTest, ARefusedCheckinStopsTheParametersCheckin) {
    // Checkout order: 1, 2, 3, 4, 5, 6, 8, 9, 12, 13, 14, 15, 17, 18, ..., 28.
    const std::vector<PF_ParamIndex> fromOpacityRamp = {12, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28};
    const std::vector<PF_ParamIndex> lastOnly = {28};
    const struct {
        const char* what;
        PF_ParamIndex refused;
        PF_Err abortCode;
        PF_Err expected;
        int checkins;
        const std::vector<PF_ParamIndex>& leftOut;
    } cases[] = {
        {"the check-in error alone", 12, PF_Err_NONE, PF_Err_INVALID_INDEX, 8, fromOpacityRamp},
        {"the last check-in", 28, PF_Err_NONE, PF_Err_INVALID_INDEX, 23, lastOnly},
        {"after an abort", 12, PF_Interrupt_CANCEL, PF_Interrupt_CANCEL, 8, fromOpacityRamp},
    };
    Instance& instance = MakeInstance(16, 8);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int checkinsBefore = instance.ParamCheckins();
        instance.FailParamCheckin(c.refused, PF_Err_INVALID_INDEX);
        instance.SetAbortCode(c.abortCode);
        Rendered frame(8, 16, 8);
        EXPECT_EQ(instance.SmartRender({&frame.input, &frame.output}, &frame.report), c.expected);
        EXPECT_FALSE(Untouched(frame.output));
        EXPECT_EQ(frame.report.layerCheckins, 1);
        EXPECT_EQ(instance.ParamCheckins() - checkinsBefore, c.checkins);
        EXPECT_EQ(instance.TakeBackOpenParamCheckouts(), c.leftOut);
        instance.FailParamCheckin(c.refused, PF_Err_NONE);
        instance.SetAbortCode(PF_Err_NONE);
    }
}

TEST_F(RenderTest, AnAbortReturnsItsCodeAfterTheOutputIsWritten) {
    Instance& instance = MakeInstance(16, 8);
    instance.SetAbortCode(PF_Interrupt_CANCEL);
    Rendered frame(8, 16, 8);
    EXPECT_EQ(instance.SmartRender({&frame.input, &frame.output}, &frame.report), PF_Interrupt_CANCEL);
    EXPECT_EQ(instance.AbortCalls(), 1);
    EXPECT_FALSE(Untouched(frame.output));
    EXPECT_EQ(frame.report.layerCheckins, 1);
    EXPECT_EQ(instance.OpenParamCheckouts(), 0u);
}

// With a ramp of zero opacity, "Affect Gradient" and "Normal" hand the layer back unchanged.
TEST_F(RenderTest, ZeroOpacityRampKeepsA16BitPixel) {
    Instance& instance = MakeInstance(4, 3);
    RampValue ramp;
    ramp.value.Keys() = {{0.0f, 0.0f}, {1.0f, 0.0f}};
    Set(instance, "Opacity Ramp", PrintRamp(ramp.value));
    World input(16, 4, 3, 1);
    input.Fill({32768, 32768, 0, 16384});
    World output(16, 4, 3, 1);
    ASSERT_EQ(instance.SmartRender({&input, &output}), PF_Err_NONE);
    for (A_long y = 0; y < 3; ++y) {
        for (A_long x = 0; x < 4; ++x) {
            EXPECT_EQ(output.Get(x, y), (std::array<double, 4>{32768, 32768, 0, 16384})) << x << "," << y;
        }
    }
}

// "Add" of a red gradient onto red 0.5 gives red 1.5: float keeps it, 8 bits clamp to 255 and 16
// bits clamp only at 65535, so 1.5 comes back as 49152.
TEST_F(RenderTest, AddAboveOneAtEachDepth) {
    Instance& instance = MakeInstance(4, 2);
    GradientValue gradient;
    gradient.value.Keys() = {{0.0f, Gradient::Key{Gradient::kLinear, {1, 0, 0, 1}}},
                             {1.0f, Gradient::Key{Gradient::kLinear, {1, 0, 0, 1}}}};
    RampValue ramp;
    ramp.value.Keys() = {{0.0f, 1.0f}, {1.0f, 1.0f}};
    Set(instance, "Gradient", PrintGradient(gradient.value));
    Set(instance, "Opacity Ramp", PrintRamp(ramp.value));
    Set(instance, "Color Mode", "Add");
    const struct {
        int depth;
        std::array<double, 4> in;
        std::array<double, 4> out;
    } rows[] = {
        {32, {1.0, 0.5, 0.25, 0.0}, {1.0, 1.5, 0.25, 0.0}},
        {8, {255, 128, 64, 0}, {255, 255, 64, 0}},
        {16, {32768, 16384, 8192, 0}, {32768, 49152, 8192, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.depth);
        World input(row.depth, 4, 2);
        input.Fill(row.in);
        World output(row.depth, 4, 2);
        ASSERT_EQ(instance.SmartRender({&input, &output}), PF_Err_NONE);
        for (std::size_t c = 0; c < 4; ++c) {
            EXPECT_NEAR(output.Get(3, 1)[c], row.out[c], row.depth == 32 ? 1e-6 : 0.0) << "channel " << c;
        }
    }
}

// An output world larger than the input gets the input-sized block and transparent black
// elsewhere; nothing is read past the read-back buffer (the host's handles are exactly the size
// asked for, so the address sanitizer sees any byte past it).
TEST_F(RenderTest, OutputLargerThanTheInputIsBlackBeyondIt) {
    Instance& instance = MakeInstance(12, 6);
    GradientValue gradient;
    ThreeStops(gradient.value);
    RampValue ramp;
    RampUpDown(ramp.value, Ramp::kLine);
    Settings settings;
    settings.definitionMode = 2;
    Apply(instance, settings, gradient.value, ramp.value);
    const Scene scene{settings, &gradient.value, &ramp.value, 12, 6};
    for (int depth : {8, 16, 32}) {
        SCOPED_TRACE(depth);
        World input(depth, 12, 6);
        FillTestImage(input);
        World output(depth, 17, 9, 2);
        ASSERT_EQ(instance.SmartRender({&input, &output}), PF_Err_NONE);
        const Comparison cmp = Compare(output, ExpectedFrame(scene, input, output), Tolerance(depth));
        EXPECT_EQ(cmp.outside, 0) << cmp.Describe();
        EXPECT_EQ(output.Get(16, 8), (std::array<double, 4>{0, 0, 0, 0}));
        EXPECT_EQ(output.Get(12, 0), (std::array<double, 4>{0, 0, 0, 0}));
        EXPECT_EQ(output.Get(0, 6), (std::array<double, 4>{0, 0, 0, 0}));
        EXPECT_TRUE(output.PaddingIntact());
    }
}

// Start on end, or a scale of 0: the part counts as 0, so every pixel takes the colour and
// opacity at -offset; the result is finite at every depth.
TEST_F(RenderTest, AGradientWithNoExtentTakesThePositionAtTheOffset) {
    const struct {
        const char* what;
        std::function<void(Settings&)> set;
    } rows[] = {
        {"start on end, Linear", [](Settings& s) { s.startX = s.endX = 7, s.startY = s.endY = 3; }},
        {"start on end, Radial",
         [](Settings& s) { s.gradientType = 2, s.startX = s.endX = 7, s.startY = s.endY = 3; }},
        {"Gradient Scale 0 and Opacity Scale 0",
         [](Settings& s) { s.endX = 10, s.gradientScale = 0, s.gradientOffset = -30, s.opacityScale = 0; }},
        {"Opacity Scale 0, looped", [](Settings& s) { s.endX = 10, s.opacityScale = 0, s.opacityLoop = true; }},
    };
    GradientValue gradient;
    ThreeStops(gradient.value);
    RampValue ramp;
    RampUpDown(ramp.value, Ramp::kLine);
    for (const auto& row : rows) {
        Settings settings;
        row.set(settings);
        Instance& instance = MakeInstance(9, 5);
        Apply(instance, settings, gradient.value, ramp.value);
        const Scene scene{settings, &gradient.value, &ramp.value, 9, 5};
        for (int depth : {8, 16, 32}) {
            SCOPED_TRACE(std::string(row.what) + ", " + std::to_string(depth) + " bits");
            World input(depth, 9, 5);
            input.Fill(depth == 8 ? std::array<double, 4>{255, 51, 102, 153}
                                  : depth == 16 ? std::array<double, 4>{32768, 6554, 13107, 19661}
                                                : std::array<double, 4>{1.0, 0.2, 0.4, 0.6});
            World output(depth, 9, 5);
            ASSERT_EQ(instance.SmartRender({&input, &output}), PF_Err_NONE);
            const Comparison cmp = Compare(output, ExpectedFrame(scene, input, output), Tolerance(depth));
            EXPECT_EQ(cmp.outside, 0) << cmp.Describe();
            for (A_long y = 0; y < 5; ++y) {
                for (A_long x = 0; x < 9; ++x) {
                    for (double v : output.Get(x, y)) {
                        EXPECT_TRUE(std::isfinite(v));
                    }
                }
            }
            if (settings.opacityScale == settings.gradientScale || settings.startX == settings.endX) {
                EXPECT_EQ(output.Get(0, 0), output.Get(8, 4)) << "one colour over the whole layer";
            }
        }
    }
}

// Set-down after renders, and with none, destroys what the renderer made and leaves nothing.
TEST_F(RenderTest, TeardownAfterRendersAndWithNone) {
    {
        Instance& instance = MakeInstance(8, 4);
        Rendered frame(16, 8, 4);
        EXPECT_EQ(instance.SmartRender({&frame.input, &frame.output}), PF_Err_NONE);
    }
    for (auto& instance : instances) {
        EXPECT_EQ(instance->SequenceSetdown(), PF_Err_NONE);
    }
    instances.clear();
    EXPECT_EQ(module->GlobalSetdown(), PF_Err_NONE);
    // A second load's life with no render at all.
    ASSERT_EQ(module->GlobalSetup(), PF_Err_NONE);
    EXPECT_EQ(module->GlobalSetdown(), PF_Err_NONE);
    // And a render after a new set-up starts again on this thread.
    ASSERT_EQ(module->GlobalSetup(), PF_Err_NONE);
    Instance& instance = MakeInstance(8, 4);
    Rendered frame(8, 8, 4);
    EXPECT_EQ(instance.SmartRender({&frame.input, &frame.output}), PF_Err_NONE);
    EXPECT_FALSE(Untouched(frame.output));
}

}  // namespace
}  // namespace render_test
