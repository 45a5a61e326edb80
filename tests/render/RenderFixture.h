// Render tests: the built module in the stand-in host, set up as the host sets an effect up
// (global set-up, an instance with its sequence data and parameters), frames rendered through
// EffectMain and compared with the CPU reference.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GradientControlArb.h"
#include "HostFixture.h"
#include "RampControlArb.h"
#include "Reference.h"
#include "lumispan_host/Frame.h"
#include "lumispan_host/Instance.h"
#include "lumispan_host/Module.h"

namespace render_test {

using lumispan::host::Instance;
using lumispan::host::World;

// A colour gradient or opacity ramp value of the test's own, for the reference and (as text,
// through the effect's SCAN) for the instance.
struct GradientValue {
    Gradient value{};
    GradientValue() { value.Create(); }
    ~GradientValue() { value.Destroy(); }
    GradientValue(const GradientValue&) = delete;
    GradientValue& operator=(const GradientValue&) = delete;
};
struct RampValue {
    Ramp value{};
    RampValue() { value.Create(Ramp::kAll, 0.0f, 1.0f); }
    ~RampValue() { value.Destroy(); }
    RampValue(const RampValue&) = delete;
    RampValue& operator=(const RampValue&) = delete;
};

// Three stops with each interpolation: red, then green (half transparent, which the render does
// not use), then blue.
inline void ThreeStops(Gradient& g, Gradient::KeyType middle = Gradient::kSin) {
    g.Keys().clear();
    g.Keys()[0.0f] = Gradient::Key{Gradient::kLinear, {1.0f, 0.0f, 0.0f, 1.0f}};
    g.Keys()[0.4f] = Gradient::Key{middle, {0.1f, 0.9f, 0.2f, 0.5f}};
    g.Keys()[1.0f] = Gradient::Key{Gradient::kLinear, {0.0f, 0.2f, 1.0f, 1.0f}};
}

// Opacity from 0.2 up to 1 at the middle and down to 0.6.
inline void RampUpDown(Ramp& r, Ramp::InterpolationType interpolation) {
    r.interpolation = interpolation;
    r.Keys().clear();
    r.Keys()[0.0f] = 0.2f;
    r.Keys()[0.5f] = 1.0f;
    r.Keys()[1.0f] = 0.6f;
}

// Channel values of the test image at each depth: a colour ramp over the frame with a varying
// alpha, none of it near the output pass's alpha threshold.
inline std::array<double, 4> TestPixel(A_long x, A_long y, A_long w, A_long h, int depth) {
    const double a = 0.3 + 0.7 * std::fmod((x * 7 + y * 13) / 97.0, 1.0);
    const double r = static_cast<double>(x) / std::max<A_long>(w - 1, 1);
    const double g = static_cast<double>(y) / std::max<A_long>(h - 1, 1);
    const double b = std::fmod((x + y) * 0.137, 1.0);
    const double scale = depth == 8 ? 255.0 : depth == 16 ? 32768.0 : 1.0;
    return {a * scale, r * scale, g * scale, b * scale};
}

inline void FillTestImage(World& world) {
    for (A_long y = 0; y < world.Height(); ++y) {
        for (A_long x = 0; x < world.Width(); ++x) {
            world.Set(x, y, TestPixel(x, y, world.Width(), world.Height(), world.Depth()));
        }
    }
}

// Largest difference outside the reference's range, per depth, (host units: 0..255, 0..65535 as read
// back, float).
inline double Tolerance(int depth) { return depth == 8 ? 1.0 : depth == 16 ? 2.0 : 3e-5; }

// How a frame compares with the reference.
struct Comparison {
    double largest = 0.0;
    A_long x = -1, y = -1;
    int channel = -1;
    long outside = 0;  // channel values past the tolerance

    std::string Describe() const {
        std::ostringstream s;
        s << "largest difference " << largest << " at (" << x << ", " << y << ") channel " << channel << ", "
          << outside << " value(s) past the tolerance";
        return s.str();
    }
};

inline Comparison Compare(const World& actual, const std::vector<Expected>& expected, double tolerance) {
    Comparison c;
    for (A_long y = 0; y < actual.Height(); ++y) {
        for (A_long x = 0; x < actual.Width(); ++x) {
            const Expected& e = expected[static_cast<std::size_t>(y * actual.Width() + x)];
            const std::array<double, 4> got = actual.Get(x, y);
            if (e.nearThreshold && got == std::array<double, 4>{0, 0, 0, 0}) {
                continue;  // the other side of the output pass's threshold
            }
            for (int ch = 0; ch < 4; ++ch) {
                const std::size_t k = static_cast<std::size_t>(ch);
                const double d = got[k] < e.low[k] ? e.low[k] - got[k] : got[k] > e.high[k] ? got[k] - e.high[k] : 0.0;
                if (!(d <= tolerance)) {
                    ++c.outside;
                }
                if (!(d <= c.largest)) {
                    c.largest = std::isnan(d) ? INFINITY : d;
                    c.x = x;
                    c.y = y;
                    c.channel = ch;
                }
            }
        }
    }
    return c;
}

inline std::string Number(double v) {
    std::ostringstream s;
    s.precision(10);
    s << v;
    return s.str();
}

class RenderTest : public HostTest {
protected:
    void SetUp() override {
        std::string error;
        module = lumispan::host::Module::Load(host, LUMISPAN_MODULE_PATH, &error);
        ASSERT_NE(module, nullptr) << error;
        ASSERT_EQ(module->GlobalSetup(), PF_Err_NONE);
    }
    void TearDown() override {
        for (auto& instance : instances) {
            EXPECT_EQ(instance->SequenceSetdown(), PF_Err_NONE);
        }
        instances.clear();
        if (module != nullptr && module->GlobalData() != nullptr) {
            EXPECT_EQ(module->GlobalSetdown(), PF_Err_NONE);
        }
        HostTest::TearDown();
    }

    // An instance on a layer of that size, with its sequence data and parameters.
    Instance& MakeInstance(A_long width, A_long height) {
        instances.push_back(std::make_unique<Instance>(*module, width, height));
        Instance& instance = *instances.back();
        EXPECT_EQ(instance.SequenceSetup(), PF_Err_NONE);
        EXPECT_EQ(instance.ParamsSetup(), PF_Err_NONE);
        return instance;
    }

    void Set(Instance& instance, const std::string& name, const std::string& value) {
        std::string error;
        EXPECT_TRUE(instance.SetParam(name, value, &error)) << name << "=" << value << ": " << error;
    }

    // Every parameter of the settings, the gradient and the ramp, by name as a user sets them.
    void Apply(Instance& i, const Settings& s, const Gradient& gradient, const Ramp& ramp) {
        Set(i, "Gradient Type", std::to_string(s.gradientType));
        Set(i, "Gradient", PrintGradient(gradient));
        Set(i, "Gradient Offset", Number(s.gradientOffset));
        Set(i, "Gradient Scale", Number(s.gradientScale));
        Set(i, "Gradient Loop", s.gradientLoop ? "1" : "0");
        Set(i, "Gradient Invert", s.gradientInvert ? "1" : "0");
        Set(i, "Scattering Value", Number(s.scattering));
        Set(i, "Scattering Seed", std::to_string(s.seed));
        Set(i, "Opacity Ramp", PrintRamp(ramp));
        Set(i, "Opacity Offset", Number(s.opacityOffset));
        Set(i, "Opacity Scale", Number(s.opacityScale));
        Set(i, "Opacity Loop", s.opacityLoop ? "1" : "0");
        Set(i, "Definition Mode", std::to_string(s.definitionMode));
        Set(i, "Start", Number(s.startX) + "," + Number(s.startY));
        Set(i, "End", Number(s.endX) + "," + Number(s.endY));
        Set(i, "Orientation", std::to_string(s.orientation));
        Set(i, "Start Part", Number(s.startPart));
        Set(i, "End Part", Number(s.endPart));
        Set(i, "Angle", Number(s.angle));
        Set(i, "Center X Part", Number(s.centerXPart));
        Set(i, "Center Y Part", Number(s.centerYPart));
        Set(i, "Radius Part", Number(s.radiusPart));
        Set(i, "Color Mode", std::to_string(s.colorMode));
        Set(i, "Opacity Mode", std::to_string(s.opacityMode));
    }

    std::unique_ptr<lumispan::host::Module> module;
    std::vector<std::unique_ptr<Instance>> instances;
};

}  // namespace render_test
