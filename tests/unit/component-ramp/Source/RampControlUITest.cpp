// The "Opacity Ramp" control through EffectMain: clicks, drags and draws as the host sends them,
// what they do to the ramp, and what the control draws with the Drawbot suites.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ControlFixture.h"

namespace {

using lumispan::host::DrawbotCanvas;
using lumispan::host::DrawbotHost;
using lumispan::host::DrawbotOperation;
using lumispan::host::Rgba8;

// The default control is 150 x 140: the plot runs from (6, 6) to (144, 134), W = 138, H = 128. A
// key at position p with opacity o sits at x = 6 + p * 138, y = 6 + (1 - o) * 128.
const Rgba8 kBackground{0x23, 0x23, 0x23, 255};
const Rgba8 kCurve{0xC8, 0xC8, 0xC8, 255};  // application colour 2
const Rgba8 kBelow{0x50, 0x50, 0x50, 255};  // application colour 1

class RampControlTest : public ControlTest {
protected:
    PF_Err Click(A_long h, A_long v, A_long clicks = 1, PF_Modifiers modifiers = PF_Mod_NONE) {
        return instance->Click(kRampControl, PF_Point{h, v}, clicks, modifiers);
    }
    PF_Err Drag(A_long h, A_long v, bool lastTime = false) { return instance->Drag(PF_Point{h, v}, lastTime); }
    PF_Err Draw(DrawbotCanvas& canvas, PF_EffectArea area = PF_EA_CONTROL) {
        return instance->Draw(kRampControl, canvas, area);
    }
    std::string Ramp() { return Text(kRampControl); }
    void SetRamp(const std::string& text) { Set(kRampControl, text); }

    // The drag memory: the pointer's offset to the key, and the key's index.
    std::int32_t Offset(int which) const {
        std::int32_t v[2];
        std::memcpy(v, &instance->LastEvent().u.do_click.continue_refcon[0], sizeof v);
        return v[which];
    }
    std::int32_t KeyIndex() const {
        std::int32_t v;
        std::memcpy(&v, &instance->LastEvent().u.do_click.continue_refcon[1], sizeof v);
        return v;
    }
};

// ---- drawing -----------------------------------------------------------------------------------

// The default ramp: background, the plot as a 138 x 128 image at (6, 6), its frame one pixel
// outside, and squares centred at (6.5, 6.5) and (144.5, 6.5); the curve along the plot's top row.
TEST_F(RampControlTest, DrawOfA150By140Frame) {
    DrawbotCanvas canvas(150, 140);
    ASSERT_EQ(Draw(canvas), PF_Err_NONE);
    EXPECT_TRUE(Handled());
    EXPECT_EQ(CallsStartingWith("NewImageFromBuffer"),
              std::vector<std::string>{"NewImageFromBuffer 138 128 552 3 -> image3"});
    EXPECT_EQ(CallsStartingWith("DrawImage"), std::vector<std::string>{"DrawImage image3 6 6 1"});
    EXPECT_EQ(CallsStartingWith("AddRect"),
              (std::vector<std::string>{"AddRect path1 0.5 0.5 150 140", "AddRect path5 5 5 140 130",
                                        "AddRect path7 1.5 1.5 10 10", "AddRect path8 139.5 1.5 10 10"}));
    EXPECT_EQ(CallsStartingWith("StrokePath"),
              (std::vector<std::string>{"StrokePath pen4 path5", "StrokePath pen6 path7", "StrokePath pen6 path8"}));
    const std::vector<DrawbotOperation> ops = host.Drawbot().Operations();
    ASSERT_EQ(ops.size(), 5u);
    EXPECT_FLOAT_EQ(ops[2].color.red, 0x7A * 257 / 65535.0f);   // the frame: colour 1002
    EXPECT_FLOAT_EQ(ops[3].color.blue, 0xEB * 257 / 65535.0f);  // the keys: colour 55
    EXPECT_EQ(canvas.Pixel(75, 6), kCurve);
    EXPECT_EQ(canvas.Pixel(75, 7), kBelow);
    EXPECT_EQ(canvas.Pixel(75, 133), kBelow);
}

// Per column the curve's row is trunc((1 - o) * H), kept inside the plot: above it the
// background, below it colour 1.
TEST_F(RampControlTest, PlotRowsFollowTheOpacity) {
    struct Case {
        const char* ramp;
        int y;
        Rgba8 expected;
    };
    const Case cases[] = {
        {"Ramp all line t 0 v 0.5 t 1 v 0.5", 69, kBackground}, {"Ramp all line t 0 v 0.5 t 1 v 0.5", 70, kCurve},
        {"Ramp all line t 0 v 0.5 t 1 v 0.5", 71, kBelow},      {"Ramp all line t 0 v 0 t 1 v 0", 132, kBackground},
        {"Ramp all line t 0 v 0 t 1 v 0", 133, kCurve},  // row H is kept at H - 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ramp) + " at y " + std::to_string(c.y));
        SetRamp(c.ramp);
        DrawbotCanvas canvas(150, 140);
        ASSERT_EQ(Draw(canvas), PF_Err_NONE);
        EXPECT_EQ(canvas.Pixel(40, c.y), c.expected);
    }
}

// Outside the control area nothing is drawn, and the event is handled.
TEST_F(RampControlTest, DrawOutsideTheControlAreaDrawsNothing) {
    DrawbotCanvas canvas(150, 140);
    ASSERT_EQ(Draw(canvas, PF_EA_PARAM_TITLE), PF_Err_NONE);
    EXPECT_TRUE(Handled());
    EXPECT_TRUE(host.Drawbot().Operations().empty());
    EXPECT_EQ(host.Drawbot().CreatedObjects(), 0);
}

// No usable pixel layout ends the draw with 4 after the background: no plot, frame or keys. Other
// failures end it with their error; everything made is given back (the fixture checks).
TEST_F(RampControlTest, FailuresEndTheDrawAfterWhatWasDrawn) {
    struct Case {
        const char* what;
        std::function<void(lumispan::host::Host&)> fail;
        PF_Err err;
        std::size_t fills;    // the background
        std::size_t strokes;  // frame and keys
    };
    const Case cases[] = {
        {"prefers neither layout", [](auto& h) { h.Drawbot().SetPixelLayouts(DrawbotHost::PrefersNeither()); }, 4, 1,
         0},
        {"prefers BGRA, doesn't support it",
         [](auto& h) {
             h.Drawbot().SetPixelLayouts(DrawbotHost::PixelLayouts{false, true, true, false});
         },
         4, 1, 0},
        {"prefers ARGB", [](auto& h) { h.Drawbot().SetPixelLayouts(DrawbotHost::PrefersARGB()); }, 0, 1, 3},
        {"the frame's pen can't be made", [](auto& h) { h.Drawbot().Fail("NewPen", 7); }, 4, 1, 0},
        {"the second key's square fails", [](auto& h) { h.Drawbot().Fail("StrokePath", 9, 2); }, 9, 1, 2},
        {"the image can't be made", [](auto& h) { h.Drawbot().Fail("NewImageFromBuffer", 7); }, 7, 1, 0},
        {"no app suite", [](auto& h) { h.Suites().Refuse(kPFAppSuite, 6); }, 4, 0, 0},
        {"no path suite", [](auto& h) { h.Suites().Refuse(kDRAWBOT_PathSuite, 1); }, 4, 0, 0},
        {"the plot's handle can't be locked", [](auto& h) { h.Handles().FailLocksOfNext(1, 1); }, 4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lumispan::host::Host& h = host;
        c.fail(h);
        host.Drawbot().ClearOperations();
        DrawbotCanvas canvas(150, 140);
        EXPECT_EQ(Draw(canvas), c.err);
        EXPECT_EQ(Handled(), c.err == PF_Err_NONE);
        std::size_t fills = 0, strokes = 0;
        for (const DrawbotOperation& op : host.Drawbot().Operations()) {
            fills += op.kind == DrawbotOperation::kFill;
            strokes += op.kind == DrawbotOperation::kStroke;
        }
        EXPECT_EQ(fills, c.fills);
        EXPECT_EQ(strokes, c.strokes);
        host.Drawbot().SetPixelLayouts(DrawbotHost::PixelLayouts{});
        host.Suites().Refuse(kPFAppSuite, 6, false);
        host.Suites().Refuse(kDRAWBOT_PathSuite, 1, false);
    }
}

// ---- clicks ------------------------------------------------------------------------------------

// Cmd/Ctrl-click steps the interpolation by the ramp's type, anywhere in the frame: "all" goes sin,
// bezier, line, step, sin; "withoutSin" alternates line and step and leaves bezier; each click
// marks the value changed and is handled.
TEST_F(RampControlTest, CmdClickStepsTheInterpolation) {
    struct Case {
        const char* start;
        std::vector<const char*> after;  // the interpolation keyword after each click
    };
    const Case cases[] = {
        {"Ramp all sin t 0 v 1", {"bezier", "line", "step", "sin"}},
        {"Ramp withoutSin line t 0 v 1", {"step", "line"}},
        {"Ramp withoutSin bezier t 0 v 1", {"bezier"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        SetRamp(c.start);
        for (const char* keyword : c.after) {
            const PF_Handle before = Value(kRampControl);
            EXPECT_EQ(Click(75, 70, 1, PF_Mod_CMD_CTRL_KEY), PF_Err_NONE);
            EXPECT_TRUE(Handled());
            EXPECT_NE(Value(kRampControl), before);  // marked changed, also when nothing changed
            EXPECT_NE(Ramp().find(std::string(" ") + keyword + "  t "), std::string::npos) << Ramp();
        }
    }
}

// A double click away from every key adds one at the pointer (neither position nor opacity
// clamped, so the margin gives values just outside 0..1); within 10 pixels of a key, it removes it.
TEST_F(RampControlTest, DoubleClickAddsOrRemovesAKey) {
    struct Case {
        const char* what;
        A_long h, v;
        const char* expected;
    };
    const Case cases[] = {
        {"in the middle", 75, 70, "Ramp all  sin  t 0 v 1 t 0.5 v 0.5 t 1 v 1"},
        {"near the key at 0", 10, 10, "Ramp all  sin  t 1 v 1"},
        {"in the left margin", 2, 70, "Ramp all  sin  t -0.0289855 v 0.5 t 0 v 1 t 1 v 1"},
        {"in the bottom margin", 75, 138, "Ramp all  sin  t 0 v 1 t 0.5 v -0.03125 t 1 v 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetRamp("Ramp all sin t 0 v 1 t 1 v 1");
        EXPECT_EQ(Click(c.h, c.v, 2), PF_Err_NONE);
        EXPECT_TRUE(Handled());
        EXPECT_EQ(Ramp(), c.expected);
    }
}

// A control 12 pixels wide has a plot of no width: a double click at its place (6) has no position
// on it, and adds no key.
TEST_F(RampControlTest, DoubleClickOnAPlotOfNoWidthAddsNothing) {
    instance->SetControlFrame(kRampControl, PF_Rect{0, 0, 12, 140});
    const std::string before = Ramp();
    const PF_Handle value = Value(kRampControl);
    EXPECT_EQ(Click(6, 70, 2), PF_Err_NONE);
    EXPECT_TRUE(Handled());  // the double click is the control's, though it changes nothing
    EXPECT_EQ(Value(kRampControl), value);
    EXPECT_EQ(Ramp(), before);
}

// A single click near a key starts a drag (offsets to the key's point, its index) and changes
// nothing; on empty plot, or outside the frame, it is not handled.
TEST_F(RampControlTest, SingleClickNearAKeyStartsADrag) {
    struct Case {
        const char* what;
        A_long h, v;
        bool handled;
        std::int32_t dx, dy, index;
    };
    const Case cases[] = {
        {"near the key at 0", 8, 9, true, -2, -3, 0},  {"near the key at 1", 140, 12, true, 4, -6, 1},
        {"empty plot", 75, 70, false, 0, 0, 0},        {"right of the frame", 151, 6, false, 0, 0, 0},
        {"below the frame", 140, 141, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PF_Handle before = Value(kRampControl);
        EXPECT_EQ(Click(c.h, c.v), PF_Err_NONE);
        EXPECT_EQ(Handled(), c.handled);
        EXPECT_EQ(SendDrag(), c.handled);
        EXPECT_EQ(Value(kRampControl), before);
        if (c.handled) {
            EXPECT_EQ(Offset(0), c.dx);
            EXPECT_EQ(Offset(1), c.dy);
            EXPECT_EQ(KeyIndex(), c.index);
        }
    }
}

// Outside the control area (the parameter's title, or no area) a click does nothing, whatever it
// would do in the control: not handled, no drag, the ramp untouched.
TEST_F(RampControlTest, ClickOutsideTheControlAreaDoesNothing) {
    struct Case {
        const char* what;
        PF_EffectArea area;
        A_long h, v;
        A_long clicks;
        PF_Modifiers modifiers;
    };
    const Case cases[] = {
        {"one click near the key at 0, in the title", PF_EA_PARAM_TITLE, 8, 9, 1, PF_Mod_NONE},
        {"two clicks on empty plot, in the title", PF_EA_PARAM_TITLE, 75, 70, 2, PF_Mod_NONE},
        {"two clicks near the key at 0, in no area", PF_EA_NONE, 8, 9, 2, PF_Mod_NONE},
        {"Cmd/Ctrl-click, in the title", PF_EA_PARAM_TITLE, 75, 70, 1, PF_Mod_CMD_CTRL_KEY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PF_Handle before = Value(kRampControl);
        EXPECT_EQ(instance->Click(kRampControl, PF_Point{c.h, c.v}, c.clicks, c.modifiers, c.area), PF_Err_NONE);
        EXPECT_FALSE(Handled());
        EXPECT_FALSE(SendDrag());
        EXPECT_EQ(Value(kRampControl), before);
        EXPECT_EQ(Ramp(), "Ramp all  sin  t 0 v 1 t 1 v 1");
    }
}

// ---- drags -------------------------------------------------------------------------------------

// A dragged key passing its neighbour moves in the key order and the remembered index follows it.
TEST_F(RampControlTest, DragPastANeighbourMovesTheIndexWithTheKey) {
    SetRamp("Ramp all line t 0.3 v 0.5 t 0.6 v 0.5");  // keys 0, 0.3, 0.6, 1
    ASSERT_EQ(Click(47, 70), PF_Err_NONE);             // the key at 0.3, grabbed at its point
    ASSERT_EQ(KeyIndex(), 1);
    struct Step {
        A_long h, v;
        std::int32_t index;
        const char* ramp;
    };
    const Step steps[] = {
        {117, 70, 2, "Ramp all  line  t 0 v 1 t 0.6 v 0.5 t 0.804348 v 0.5 t 1 v 1"},
        {20, 38, 1, "Ramp all  line  t 0 v 1 t 0.101449 v 0.75 t 0.6 v 0.5 t 1 v 1"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.h);
        EXPECT_EQ(Drag(s.h, s.v), PF_Err_NONE);
        EXPECT_TRUE(Handled());
        EXPECT_EQ(KeyIndex(), s.index);
        EXPECT_EQ(Ramp(), s.ramp);
    }
    EXPECT_EQ(Drag(20, 38, true), PF_Err_NONE);
}

// Beyond the plot a key stays on its edge; where a key already sits it lands 0.001 (or a multiple)
// towards the middle.
TEST_F(RampControlTest, DragsBeyondThePlotStopAtItsEdges) {
    struct Case {
        const char* what;
        const char* ramp;
        A_long h, v;
        const char* expected;
    };
    const Case cases[] = {
        {"far left, a key at 0", "Ramp all line t 0.3 v 0.5", -500, 70,
         "Ramp all  line  t 0 v 1 t 0.001 v 0.5 t 1 v 1"},
        {"far left, keys at 0 and 0.001", "Ramp all line t 0.001 v 1 t 0.3 v 0.5", -500, 70,
         "Ramp all  line  t 0 v 1 t 0.001 v 1 t 0.002 v 0.5 t 1 v 1"},
        {"far right, a key at 1", "Ramp all line t 0.3 v 0.5", 1000, 70,
         "Ramp all  line  t 0 v 1 t 0.999 v 0.5 t 1 v 1"},
        {"far below", "Ramp all line t 0.3 v 0.5", 47, 1000, "Ramp all  line  t 0 v 1 t 0.297101 v 0 t 1 v 1"},
        {"far above", "Ramp all line t 0.3 v 0.5", 47, -1000, "Ramp all  line  t 0 v 1 t 0.297101 v 1 t 1 v 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetRamp(c.ramp);
        ASSERT_EQ(Click(47, 70), PF_Err_NONE);
        ASSERT_TRUE(instance->Dragging());
        EXPECT_EQ(Drag(c.h, c.v, true), PF_Err_NONE);
        EXPECT_EQ(Ramp(), c.expected);
    }
}

// A remembered index that names no key (stale, or garbled), or a drag event from outside the
// control area, makes the drag do nothing.
TEST_F(RampControlTest, DragWithAStaleIndexOrOutsideTheControlDoesNothing) {
    struct Case {
        std::int32_t index;
        PF_EffectArea area;
    };
    const Case cases[] = {
        {2, PF_EA_CONTROL}, {99, PF_EA_CONTROL}, {-5, PF_EA_CONTROL}, {0, PF_EA_PARAM_TITLE}, {0, PF_EA_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " in area " + std::to_string(c.area));
        ASSERT_EQ(Click(8, 9), PF_Err_NONE);
        PF_EventExtra drag = instance->LastEvent();
        drag.e_type = PF_Event_DRAG;
        drag.effect_win.area = c.area;
        drag.evt_out_flags = PF_EO_NONE;
        drag.u.do_click.screen_point = PF_Point{75, 70};
        std::memcpy(&drag.u.do_click.continue_refcon[1], &c.index, sizeof c.index);
        const PF_Handle before = Value(kRampControl);
        EXPECT_EQ(instance->SendEvent(&drag), PF_Err_NONE);
        EXPECT_EQ(drag.evt_out_flags, PF_EO_NONE);
        EXPECT_EQ(Value(kRampControl), before);
        EXPECT_EQ(Ramp(), "Ramp all  sin  t 0 v 1 t 1 v 1");
    }
}

}  // namespace
