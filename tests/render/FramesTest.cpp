// Real frames at 8, 16 and 32 bits against the CPU reference, over a table of parameter sets: both
// definition modes and gradient types, offset, scale, loop and invert, scattering, the six mode
// combinations, padded rows, an output origin, half resolution and alpha on both sides of the
// output pass's threshold.
#include <functional>
#include <iostream>

#include "RenderFixture.h"

namespace render_test {
namespace {

// One row of the table. Rows are aggregate-initialised in member order, so later rows give the
// size, padding, origin and key settings by position and keep the defaults after them.
struct FrameCase {
    const char* name;
    std::function<void(Settings&)> settings;
    A_long layerWidth = 61;
    A_long layerHeight = 37;
    A_long padPixels = 0;
    A_long originX = 0, originY = 0;
    A_long outWidth = 0, outHeight = 0;  // 0: the input's size
    bool halfResolution = false;
    Gradient::KeyType middleKey = Gradient::kSin;
    Ramp::InterpolationType ramp = Ramp::kLine;
    void (*rampKeys)(Ramp&, Ramp::InterpolationType) = RampUpDown;
    // The frame must keep pixels under the output pass's 0.01 alpha threshold and pixels just
    // above it, so that the case goes on testing where the threshold lies.
    bool straddlesThreshold = false;
};

// Start (5.5, 8) and end (52, 30.25) lie inside the default 61 × 37 layer. These are used as
// pixels directly, even at half resolution.
void TwoPoints(Settings& s) {
    s.definitionMode = 1;
    s.startX = 5.5;
    s.startY = 8;
    s.endX = 52;
    s.endY = 30.25;
}

// Opacity from 0.004 up to 0.048: under "Affect Result" the test image's alpha (0.3 to 1) times
// this lands on both sides of 0.01, every pixel above 0 and coloured by the gradient.
void RampNearZero(Ramp& r, Ramp::InterpolationType interpolation) {
    // Clearing first leaves the keys at 0 and 1 as the only ones.
    r.interpolation = interpolation;
    r.Keys().clear();
    r.Keys()[0.0f] = 0.004f;
    r.Keys()[1.0f] = 0.048f;
}

// Affect Result multiplies the source alpha by the ramp, which is how RampNearZero reaches the
// output alpha. Under Affect Gradient the alpha is the source's (0.3 and up), never near 0.01.
void TwoPointsAffectResult(Settings& s) {
    TwoPoints(s);
    s.opacityMode = 2;
}

// 17 fixed rows, then the six pairs of colour and opacity modes, 23 in all.
std::vector<FrameCase> Cases() {
    std::vector<FrameCase> cases = {
        {"2 Points, Linear", TwoPoints},
        {"2 Points, Radial",
         [](Settings& s) {
             TwoPoints(s);
             s.gradientType = 2;
         }},
        {"Parametric, Linear, Horizontal, angle 30",
         [](Settings& s) {
             s.definitionMode = 2;
             s.angle = 30;
             s.startPart = 10;
             s.endPart = 85;
         }},
        {"Parametric, Linear, Vertical, angle -45",
         [](Settings& s) {
             s.definitionMode = 2;
             s.orientation = 2;
             s.angle = -45;
         }},
        {"Parametric, Radial",
         [](Settings& s) {
             s.definitionMode = 2;
             s.gradientType = 2;
             s.centerXPart = 40;
             s.centerYPart = 60;
             s.radiusPart = 80;
         }},
        {"offset, scale, loop, invert",
         [](Settings& s) {
             TwoPoints(s);
             s.gradientOffset = 25;
             s.gradientScale = 60;
             s.gradientLoop = true;
             s.gradientInvert = true;
         }},
        {"scale past the end, clamped",
         [](Settings& s) {
             TwoPoints(s);
             s.gradientOffset = -20;
             s.gradientScale = 40;
         }},
        {"opacity offset, scale, loop",
         [](Settings& s) {
             TwoPoints(s);
             s.opacityOffset = -30;
             s.opacityScale = 45;
             s.opacityLoop = true;
             s.opacityMode = 2;
         }},
        {"scattering, seed 0",
         [](Settings& s) {
             TwoPoints(s);
             s.scattering = 50;
         }},
        {"scattering, seed 3",
         [](Settings& s) {
             TwoPoints(s);
             s.scattering = 20;
             s.seed = 3;
         }},
        {"edge stop, step ramp", TwoPoints, 61, 37, 0, 0, 0, 0, 0, false, Gradient::kEdge, Ramp::kStep},
        {"bezier ramp", TwoPoints, 61, 37, 0, 0, 0, 0, 0, false, Gradient::kLinear, Ramp::kBezier},
        {"padded rows", TwoPoints, 61, 37, 5},
        {"output origin (10, 20), output smaller", TwoPoints, 61, 37, 2, 10, 20, 40, 12},
        {"half resolution, Parametric",
         [](Settings& s) {
             s.definitionMode = 2;
             s.angle = 15;
         },
         122, 74, 0, 0, 0, 0, 0, true},
        {"half resolution, 2 Points (unscaled)", TwoPoints, 122, 74, 1, 0, 0, 0, 0, true},
        {"alpha on both sides of 0.01", TwoPointsAffectResult, 61, 37, 0, 0, 0, 0, 0, false, Gradient::kSin,
         Ramp::kLine, RampNearZero, true},
    };
    const char* colorNames[] = {"Normal", "Add", "Multiply"};
    const char* opacityNames[] = {"Affect Gradient", "Affect Result"};
    // name is a const char*, so the built names must outlive the returned vector. reserve(6) keeps
    // the strings from moving while the six are pushed within one call, so earlier c_str pointers
    // stay valid.
    static std::vector<std::string> names;
    names.reserve(6);
    for (int opacity = 1; opacity <= 2; ++opacity) {
        for (int color = 1; color <= 3; ++color) {
            names.push_back(std::string(colorNames[color - 1]) + ", " + opacityNames[opacity - 1]);
            // color and opacity are captured by value. The loops count from 1, matching the
            // numbering in Settings.
            FrameCase c{names.back().c_str(), [color, opacity](Settings& s) {
                            TwoPoints(s);
                            s.colorMode = color;
                            s.opacityMode = opacity;
                        }};
            cases.push_back(c);
        }
    }
    return cases;
}

// largest and where are indexed by the depth itself (8, 16, 32). They record the worst difference
// and its case per depth, printed at the end.
TEST_F(RenderTest, FramesMatchTheReferenceAtEveryDepth) {
    double largest[33] = {};
    std::string where[33];
    for (const FrameCase& c : Cases()) {
        Settings settings;
        c.settings(settings);
        GradientValue gradient;
        ThreeStops(gradient.value, c.middleKey);
        RampValue ramp;
        c.rampKeys(ramp.value, c.ramp);
        // Each case gets its own instance; the fixture keeps it and sets it down in TearDown.
        Instance& instance = MakeInstance(c.layerWidth, c.layerHeight);
        Apply(instance, settings, gradient.value, ramp.value);

        Scene scene{settings, &gradient.value, &ramp.value, c.layerWidth, c.layerHeight};
        // At half resolution the input buffer is half the layer (122 × 74 gives 61 × 37). The
        // scene keeps the full layer size with downsampling of 1/2, so the reference scales
        // Parametric positions to match.
        const A_long inWidth = c.halfResolution ? c.layerWidth / 2 : c.layerWidth;
        const A_long inHeight = c.halfResolution ? c.layerHeight / 2 : c.layerHeight;
        if (c.halfResolution) {
            scene.downsampleX = scene.downsampleY = PF_RationalScale{1, 2};
        }
        for (int depth : {8, 16, 32}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(depth) + " bits");
            World input(depth, inWidth, inHeight, c.padPixels);
            FillTestImage(input);
            // Zero output sizes take the input's size. A smaller output only covers part of the
            // input. An output larger than the input expects transparent black past it.
            World output(depth, c.outWidth != 0 ? c.outWidth : inWidth, c.outHeight != 0 ? c.outHeight : inHeight,
                         c.padPixels);
            // The reference reads this origin back from the output and subtracts it from start and
            // end: origin (10, 20) moves the start to (-4.5, -12).
            output.SetOrigin(c.originX, c.originY);
            lumispan::host::RenderReport report;
            ASSERT_EQ(instance.SmartRender({&input, &output, scene.downsampleX, scene.downsampleY}, &report),
                      PF_Err_NONE)
                << report.out.return_msg;

            const std::vector<Expected> expected = ExpectedFrame(scene, input, output);
            // Pixels flagged nearThreshold are skipped because either result is accepted there.
            // Only the clear cases are counted, at the exact positions.
            if (c.straddlesThreshold) {
                long below = 0, justAbove = 0;
                for (const Expected& e : expected) {
                    if (!e.nearThreshold) {
                        // Each comparison adds 1 when true.
                        below += e.passAlpha > 0.0f && e.passAlpha < 0.01f;
                        justAbove += e.passAlpha >= 0.01f && e.passAlpha < 0.02f;
                    }
                }
                EXPECT_GT(below, 0) << "no pixel under the alpha threshold";
                EXPECT_GT(justAbove, 0) << "no pixel just above the alpha threshold";
            }
            const Comparison cmp = Compare(output, expected, Tolerance(depth));
            EXPECT_EQ(cmp.outside, 0) << cmp.Describe();
            EXPECT_TRUE(output.PaddingIntact());
            // Using >= rather than > makes sure where is filled even when every case matches
            // exactly and largest stays 0.
            if (cmp.largest >= largest[depth]) {
                largest[depth] = cmp.largest;
                where[depth] = std::string(c.name) + ": " + cmp.Describe();
            }
        }
    }
    // Printed on every run, so the margin under each tolerance shows even when all cases pass.
    for (int depth : {8, 16, 32}) {
        std::cout << depth << " bits, tolerance " << Tolerance(depth) << ": " << where[depth] << std::endl;
    }
}

}  // namespace
}  // namespace render_test
