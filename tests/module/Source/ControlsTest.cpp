// The two custom controls through the built module: a scripted edit of each with clicks, drags and
// draws, and the pictures of a busy gradient and ramp against the golden images kept beside this
// file (made with: lumispan-host controls --out-dir DIR --gradient TEXT --ramp TEXT, the texts below).
#include <memory>
#include <string>

#include "ParamsFixture.h"

namespace {

using lumispan::host::CanvasDifference;
using lumispan::host::DrawbotCanvas;
using lumispan::host::Instance;
using lumispan::host::Rgba8;

constexpr char kBusyGradient[] =
    "Gradient t 0 linear r 1 g 0 b 0 a 1 t 0.25 sin r 1 g 1 b 0 a 1 t 0.5 edge r 0 g 0.8 b 0.2 a 1 "
    "t 0.7 linear r 0 g 0.3 b 1 a 1 t 1 sin r 0.6 g 0 b 0.8 a 1";
constexpr char kBusyRamp[] = "Ramp all bezier t 0 v 0 t 0.2 v 0.9 t 0.5 v 0.3 t 0.8 v 1 t 1 v 0.1";

// Anti-aliased edges may come out a little differently from another cairo: a few pixels may differ
// by more than a few levels, none by much in the flat areas.
constexpr int kLevels = 8;
constexpr double kShareOfPixels = 0.02;

class ControlsTest : public ParamsTest {
protected:
    // The control drawn as the panel shows it: at its registered size, on the panel's colour.
    std::unique_ptr<DrawbotCanvas> DrawControl(Instance& instance, PF_ParamIndex index) {
        const PF_App_Color bg = host.App().background;
        const PF_Rect frame = instance.ControlFrame(index);
        auto canvas = std::make_unique<DrawbotCanvas>(
            frame.right - frame.left, frame.bottom - frame.top,
            Rgba8{static_cast<std::uint8_t>(bg.red >> 8), static_cast<std::uint8_t>(bg.green >> 8),
                  static_cast<std::uint8_t>(bg.blue >> 8), 255});
        EXPECT_EQ(instance.Draw(index, *canvas), PF_Err_NONE);
        return canvas;
    }
};

TEST_F(ControlsTest, BusyValuesDrawAsTheGoldenImages) {
    struct Case {
        PF_ParamIndex index;
        const char* golden;
        int width, height;
    };
    const Case cases[] = {{kGradient, "gradient-busy.png", 150, 50}, {kOpacityRamp, "opacity-ramp-busy.png", 150, 140}};
    auto instance = NewInstance();
    std::string error;
    ASSERT_TRUE(instance->SetParam("Gradient", kBusyGradient, &error)) << error;
    ASSERT_TRUE(instance->SetParam("Opacity Ramp", kBusyRamp, &error)) << error;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const std::unique_ptr<DrawbotCanvas> drawn = DrawControl(*instance, c.index);
        EXPECT_EQ(drawn->Width(), c.width);
        EXPECT_EQ(drawn->Height(), c.height);
        const std::unique_ptr<DrawbotCanvas> golden =
            DrawbotCanvas::ReadPng(std::string(LUMISPAN_GOLDEN_DIR) + "/" + c.golden, &error);
        ASSERT_NE(golden, nullptr) << error;
        const CanvasDifference d = lumispan::host::Compare(*drawn, *golden, kLevels);
        EXPECT_LE(d.pixelsOver, static_cast<int>(kShareOfPixels * c.width * c.height)) << "largest " << d.largest;
    }
    Close(instance);
}

// A stop moved, retyped and recoloured, a key added, moved and removed: each event through the
// module's EffectMain, the host keeping what the control marks changed.
TEST_F(ControlsTest, ScriptedEditsOfBothControls) {
    auto instance = NewInstance();
    // Gradient: drag the stop at 1 to the middle, Ctrl-click it to edge, pick it a colour.
    ASSERT_EQ(instance->Click(kGradient, PF_Point{144, 40}), PF_Err_NONE);
    ASSERT_EQ(instance->Drag(PF_Point{100, 42}), PF_Err_NONE);
    ASSERT_EQ(instance->Drag(PF_Point{75, 44}, true), PF_Err_NONE);
    ASSERT_EQ(instance->Click(kGradient, PF_Point{75, 40}, 1, PF_Mod_CMD_CTRL_KEY), PF_Err_NONE);
    host.App().ScriptPicker(lumispan::host::ColorPickerAnswer::Color(0, 0.5f, 1));
    ASSERT_EQ(instance->Click(kGradient, PF_Point{75, 40}, 2), PF_Err_NONE);
    EXPECT_EQ(Text(*instance, kGradient), "Gradient t 0 sin  r 1 g 1 b 1 a 1 t 0.5 edge  r 0 g 0.5 b 1 a 1");

    // Opacity ramp: add a key in the middle, drag it down and right, remove the key at 1.
    ASSERT_EQ(instance->Click(kOpacityRamp, PF_Point{75, 70}, 2), PF_Err_NONE);
    ASSERT_EQ(instance->Click(kOpacityRamp, PF_Point{75, 70}), PF_Err_NONE);
    ASSERT_EQ(instance->Drag(PF_Point{109, 102}, true), PF_Err_NONE);
    ASSERT_EQ(instance->Click(kOpacityRamp, PF_Point{144, 6}, 2), PF_Err_NONE);
    EXPECT_EQ(Text(*instance, kOpacityRamp), "Ramp all  sin  t 0 v 1 t 0.746377 v 0.25");

    // The edits are what the next draws show.
    const std::unique_ptr<DrawbotCanvas> gradient = DrawControl(*instance, kGradient);
    EXPECT_EQ(gradient->Pixel(120, 17), (Rgba8{0, 127, 255, 255}));
    const std::unique_ptr<DrawbotCanvas> ramp = DrawControl(*instance, kOpacityRamp);
    EXPECT_EQ(ramp->Pixel(109, 102), (Rgba8{0xC8, 0xC8, 0xC8, 255}));
    Close(instance);
}

}  // namespace
