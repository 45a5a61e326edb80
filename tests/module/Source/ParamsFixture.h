// A loaded module after global set-up, with one instance per test made the way the host makes it
// (parameter set-up, then sequence set-up); everything goes back to the host at the end.
#pragma once

#include <memory>
#include <string>

#include "ModuleFixture.h"

// Parameter positions the tests name.
enum ParamIndex : PF_ParamIndex {
    kGradientType = 1,
    kGradient = 2,
    kOpacityRamp = 12,
    kDefinitionMode = 17,
    kStart = 18,
    kEnd = 19,
    kOrientation = 20,
    kStartPart = 21,
    kEndPart = 22,
    kAngle = 23,
    kCenterXPart = 24,
    kCenterYPart = 25,
    kRadiusPart = 26,
};

class ParamsTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        ASSERT_EQ(module->GlobalSetup(), PF_Err_NONE);
    }

    void TearDown() override {
        EXPECT_EQ(module->GlobalSetdown(), PF_Err_NONE);
        ModuleTest::TearDown();
    }

    // A new instance on a layer of the given size, its parameters and sequence data set up.
    std::unique_ptr<lumispan::host::Instance> NewInstance(A_long width = 640, A_long height = 360) {
        auto instance = std::make_unique<lumispan::host::Instance>(*module, width, height);
        EXPECT_EQ(instance->ParamsSetup(), PF_Err_NONE);
        EXPECT_EQ(instance->SequenceSetup(), PF_Err_NONE);
        return instance;
    }

    // Ends an instance as the host does: sequence set-down, then its parameters go.
    static void Close(std::unique_ptr<lumispan::host::Instance>& instance) {
        EXPECT_EQ(instance->SequenceSetdown(), PF_Err_NONE);
        instance.reset();
    }

    static std::string Text(const lumispan::host::Instance& instance, PF_ParamIndex index) {
        std::string text;
        EXPECT_EQ(instance.ArbitraryText(index, &text), PF_Err_NONE);
        return text;
    }
};

constexpr char kDefaultGradientText[] = "Gradient t 0 sin  r 1 g 1 b 1 a 1 t 1 sin  r 1 g 1 b 1 a 1";
constexpr char kDefaultRampText[] = "Ramp all  sin  t 0 v 1 t 1 v 1";
