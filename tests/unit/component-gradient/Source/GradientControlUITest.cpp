// The "Gradient" control through EffectMain: clicks, drags and draws as the host sends them, what
// they do to the value, and what the control draws with the Drawbot suites.
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ControlFixture.h"

namespace {

using lumispan::host::ColorPickerAnswer;
using lumispan::host::DrawbotCanvas;
using lumispan::host::DrawbotHost;
using lumispan::host::DrawbotOperation;
using lumispan::host::DrawbotSegment;
using lumispan::host::Rgba8;

// The default control is 150 x 50: the bar runs from x = 6 to 144 (w = 138) and y = 0 to 34.
constexpr A_long kBarLeft = 6;

// The drag memory as the control lays it over the host's four continue_refcon words.
struct DragWords {
    std::int64_t grabOffset;
    std::int32_t rank;
    std::int32_t type;
    float r, g, b, a;
};

class GradientControlTest : public ControlTest {
protected:
    PF_Err Click(A_long h, A_long clicks = 1, PF_Modifiers modifiers = PF_Mod_NONE, A_long v = 40) {
        return instance->Click(kGradientControl, PF_Point{h, v}, clicks, modifiers);
    }
    PF_Err Drag(A_long h, A_long v = 40) { return instance->Drag(PF_Point{h, v}); }
    PF_Err Draw(DrawbotCanvas& canvas, PF_EffectArea area = PF_EA_CONTROL) {
        return instance->Draw(kGradientControl, canvas, area);
    }
    DragWords Memory() const {
        DragWords words;
        std::memcpy(&words, instance->LastEvent().u.do_click.continue_refcon, sizeof words);
        return words;
    }
    std::string Gradient() { return Text(kGradientControl); }
    // Drags the stop whose marker is at x below the control, a little towards the middle, and lets
    // go there: the stop is gone. (Where the pointer's place on the bar is still the stop's own, as
    // straight down, the drag leaves the stop where it is.)
    void TakeOutStopAt(A_long x) {
        ASSERT_EQ(Click(x), PF_Err_NONE);
        ASSERT_EQ(instance->Drag(PF_Point{x < 75 ? x + 3 : x - 3, 60}, true), PF_Err_NONE);
    }
    void SetGradient(const std::string& text) { Set(kGradientControl, text); }

    // The markers: the even-odd fills, in drawing order.
    std::vector<DrawbotOperation> MarkerFills() const {
        std::vector<DrawbotOperation> fills;
        for (const DrawbotOperation& op : const_cast<GradientControlTest*>(this)->host.Drawbot().Operations()) {
            if (op.kind == DrawbotOperation::kFill && op.fillType == kDRAWBOT_FillType_EvenOdd) {
                fills.push_back(op);
            }
        }
        return fills;
    }
};

std::string SegmentsText(const std::vector<DrawbotSegment>& path) {
    std::string text;
    for (const DrawbotSegment& s : path) {
        static const char* const kNames[] = {"M", "L", "C", "R", "Z"};
        text += text.empty() ? "" : " ";
        text += kNames[s.kind];
        for (float v : s.values) {
            char number[32];
            std::snprintf(number, sizeof number, " %g", static_cast<double>(v));
            text += number;
        }
    }
    return text;
}

// ---- clicks ------------------------------------------------------------------------------------

// The default stops sit at x = 6 and 144. A click is taken from the frame's left to its right edge,
// whatever its height; it hits a stop less than 10 pixels away.
TEST_F(GradientControlTest, ClickHitsAStopWithinTenPixelsInsideTheFrame) {
    struct Case {
        const char* what;
        A_long h, v;
        bool handled;
    };
    const Case cases[] = {
        {"on the first stop", 6, 40, true},        {"9 pixels right of it", 15, 40, true},
        {"10 pixels right of it", 16, 40, false},  {"9 pixels left of the last", 135, 40, true},
        {"11 pixels left of it", 133, 40, false},  {"the frame's left edge", 0, 40, true},
        {"the frame's right edge", 150, 40, true}, {"one pixel left of the frame", -1, 40, false},
        {"one pixel right of it", 151, 40, false}, {"far below the frame", 6, 500, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Click(c.h, 1, PF_Mod_NONE, c.v), PF_Err_NONE);
        EXPECT_EQ(Handled(), c.handled);
        EXPECT_EQ(SendDrag(), c.handled);
        EXPECT_EQ(instance->Dragging(), c.handled);
    }
}

// Two stops within reach of the pointer: the lower one is taken, and the drag memory holds its
// grab offset, rank (after the white stop at 0), type and colour; the click changes nothing.
TEST_F(GradientControlTest, ClickTakesTheLowerOfTwoCloseStopsIntoTheDragMemory) {
    SetGradient("Gradient t 0.5 linear r 1 g 0.25 b 0 a 0.5 t 0.52 edge r 0 g 0 b 1 a 1");
    const PF_Handle before = Value(kGradientControl);
    ASSERT_EQ(Click(76), PF_Err_NONE);  // p = 70 / 138, 0.007 from the first stop and 0.013 from the second
    EXPECT_TRUE(SendDrag());
    const DragWords m = Memory();
    EXPECT_EQ(m.grabOffset, kBarLeft + 69 - 76);  // bar left + trunc(0.5 * 138) - pointer
    EXPECT_EQ(m.rank, 1);
    EXPECT_EQ(m.type, 0);
    EXPECT_EQ(m.r, 1.0f);
    EXPECT_EQ(m.g, 0.25f);
    EXPECT_EQ(m.b, 0.0f);
    EXPECT_EQ(m.a, 0.5f);
    EXPECT_EQ(Value(kGradientControl), before);
}

// Cmd/Ctrl-click on a stop cycles linear, sin, edge, whatever the click count; on empty bar it is
// not handled and changes nothing.
TEST_F(GradientControlTest, CmdClickCyclesTheStopsType) {
    struct Case {
        const char* type;
        A_long h;
        A_long clicks;
        const char* expected;  // the first stop's keyword afterwards
        bool handled;
    };
    const Case cases[] = {
        {"linear", 6, 1, "sin", true},  {"sin", 6, 1, "edge", true},        {"edge", 6, 1, "linear", true},
        {"edge", 6, 2, "linear", true}, {"linear", 75, 1, "linear", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " at " + std::to_string(c.h));
        SetGradient(std::string("Gradient t 0 ") + c.type + " r 1 g 1 b 1 a 1 t 1 sin r 1 g 1 b 1 a 1");
        const PF_Handle before = Value(kGradientControl);
        EXPECT_EQ(Click(c.h, c.clicks, PF_Mod_CMD_CTRL_KEY), PF_Err_NONE);
        EXPECT_EQ(Handled(), c.handled);
        EXPECT_FALSE(instance->Dragging());
        EXPECT_EQ(Gradient().rfind(std::string("Gradient t 0 ") + c.expected + " ", 0), 0u) << Gradient();
        EXPECT_EQ(Value(kGradientControl) != before, c.handled);  // the host keeps a value marked changed
    }
}

// A double click on empty bar adds a stop with the colour the gradient has there; its type is sin
// unless the point is in an edge segment or outside the stops. The margin left of the bar gives a
// stop at a small negative position.
TEST_F(GradientControlTest, DoubleClickOnTheBarAddsTheColourThere) {
    struct Case {
        const char* what;
        const char* gradient;
        A_long h;
        const char* expected;
    };
    const Case cases[] = {
        {"linear red to blue, in the middle", "Gradient t 0 linear r 1 g 0 b 0 a 1 t 1 sin r 0 g 0 b 1 a 1", 75,
         "Gradient t 0 linear  r 1 g 0 b 0 a 1 t 0.5 sin  r 0.5 g 0 b 0.5 a 1 t 1 sin  r 0 g 0 b 1 a 1"},
        {"in an edge segment", "Gradient t 0 edge r 1 g 0 b 0 a 1 t 1 sin r 0 g 0 b 1 a 1", 75,
         "Gradient t 0 edge  r 1 g 0 b 0 a 1 t 0.5 edge  r 1 g 0 b 0 a 1 t 1 sin  r 0 g 0 b 1 a 1"},
        {"in the margin, before the first stop (the stop at 0 taken out)",
         "Gradient t 0.5 linear r 1 g 0 b 0 a 1 t 1 sin r 0 g 0 b 1 a 1", 0,
         "Gradient t -0.0434783 linear  r 1 g 0 b 0 a 1 t 0.5 linear  r 1 g 0 b 0 a 1 t 1 sin  r 0 g 0 b 1 a 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetGradient(c.gradient);
        if (c.h == 0) {
            TakeOutStopAt(6);
        }
        EXPECT_EQ(Click(c.h, 2), PF_Err_NONE);
        EXPECT_TRUE(Handled());
        EXPECT_EQ(Gradient(), c.expected);
    }
}

// A control 12 pixels wide has a bar of no width: a double click at its place (6) has no position
// on it, and adds no stop, also to a gradient without stops.
TEST_F(GradientControlTest, DoubleClickOnABarOfNoWidthAddsNothing) {
    TakeOutStopAt(6);
    TakeOutStopAt(144);
    ASSERT_EQ(Gradient(), "Gradient");
    instance->SetControlFrame(kGradientControl, PF_Rect{0, 0, 12, 50});
    const std::string before = Gradient();
    const PF_Handle value = Value(kGradientControl);
    EXPECT_EQ(Click(6, 2), PF_Err_NONE);
    EXPECT_TRUE(Handled());  // the double click is the control's, though it changes nothing
    EXPECT_EQ(Value(kGradientControl), value);
    EXPECT_EQ(Gradient(), before);
}

// A double click on a stop opens the host's colour picker on the stop's colour: OK takes red,
// green and blue (alpha stays), cancel changes nothing and is no error, any other answer is the
// event's error.
TEST_F(GradientControlTest, DoubleClickOnAStopOpensTheColorPicker) {
    struct Case {
        const char* what;
        ColorPickerAnswer answer;
        PF_Err err;
        bool handled;
        const char* expected;
    };
    const char* const kBefore = "Gradient t 0 edge  r 0.25 g 0.5 b 0.75 a 0.5 t 1 sin  r 1 g 1 b 1 a 1";
    const Case cases[] = {
        {"OK", ColorPickerAnswer::Color(0.125f, 0.375f, 1.0f, 0.0f), PF_Err_NONE, true,
         "Gradient t 0 edge  r 0.125 g 0.375 b 1 a 0.5 t 1 sin  r 1 g 1 b 1 a 1"},
        {"cancel", ColorPickerAnswer::Cancel(), PF_Err_NONE, true, kBefore},
        {"error", ColorPickerAnswer::Error(PF_Err_OUT_OF_MEMORY), PF_Err_OUT_OF_MEMORY, false, kBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetGradient(kBefore);
        host.App().ScriptPicker(c.answer);
        EXPECT_EQ(Click(6, 2), c.err);
        EXPECT_EQ(Handled(), c.handled);
        EXPECT_EQ(Gradient(), c.expected);
    }
    ASSERT_EQ(host.App().PickerCalls().size(), 3u);
    const auto call = host.App().PickerCalls()[0];
    EXPECT_EQ(call.title, "Gradient Color");
    EXPECT_EQ(call.sample.alpha, 0.5f);
    EXPECT_EQ(call.sample.red, 0.25f);
    EXPECT_EQ(call.sample.green, 0.5f);
    EXPECT_EQ(call.sample.blue, 0.75f);
    EXPECT_FALSE(call.useWorkingSpaceToMonitor);
}

// Outside the control area (the parameter's title, or no area) a click on a stop or on the bar
// does nothing: not handled, no drag, no picker, the value untouched.
TEST_F(GradientControlTest, ClickOutsideTheControlAreaDoesNothing) {
    struct Case {
        const char* what;
        PF_EffectArea area;
        A_long h;
        A_long clicks;
        PF_Modifiers modifiers;
    };
    const Case cases[] = {
        {"one click on a stop, in the title", PF_EA_PARAM_TITLE, 6, 1, PF_Mod_NONE},
        {"two clicks on the bar, in the title", PF_EA_PARAM_TITLE, 75, 2, PF_Mod_NONE},
        {"two clicks on a stop, in no area", PF_EA_NONE, 6, 2, PF_Mod_NONE},
        {"Cmd/Ctrl-click on a stop, in the title", PF_EA_PARAM_TITLE, 6, 1, PF_Mod_CMD_CTRL_KEY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PF_Handle before = Value(kGradientControl);
        EXPECT_EQ(instance->Click(kGradientControl, PF_Point{c.h, 40}, c.clicks, c.modifiers, c.area), PF_Err_NONE);
        EXPECT_FALSE(Handled());
        EXPECT_FALSE(SendDrag());
        EXPECT_EQ(Value(kGradientControl), before);
        EXPECT_EQ(Gradient(), "Gradient t 0 sin  r 1 g 1 b 1 a 1 t 1 sin  r 1 g 1 b 1 a 1");
    }
    EXPECT_TRUE(host.App().PickerCalls().empty());
}

// ---- drags -------------------------------------------------------------------------------------

// A stop dragged onto another stop's place lands 0.001 (or a multiple) away from it, towards the
// middle; beyond the bar it clamps to 0 or 1. The stop at 0.3 is grabbed at its own x (47).
TEST_F(GradientControlTest, DraggedStopLandsBesideTheStopsItMeets) {
    struct Case {
        const char* what;
        const char* others;  // stops besides the dragged one and the white ones at 0 and 1
        A_long takeOut;      // the x of a stop taken out first, 0 for none
        A_long to;
        const char* landed;
    };
    const Case cases[] = {
        {"onto the stop at 0", "", 0, 6, "0.001"},
        {"onto the stops at 0 and 0.001", "t 0.001 sin r 1 g 1 b 1 a 1", 0, 6, "0.002"},
        {"far left, onto the stop at 0", "", 0, -500, "0.001"},
        {"onto the stop at 0.5", "t 0.5 sin r 1 g 1 b 1 a 1", 0, 75, "0.499"},
        {"far right, onto the stop at 1", "", 0, 1000, "0.999"},
        {"far right, nothing at 1", "", 144, 1000, "1"},
        {"to a free place", "", 0, 75, "0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetGradient(std::string("Gradient t 0.3 edge r 1 g 0 b 0 a 1") + (c.others[0] ? " " : "") + c.others);
        if (c.takeOut != 0) {
            TakeOutStopAt(c.takeOut);
        }
        ASSERT_EQ(Click(47), PF_Err_NONE);
        ASSERT_TRUE(instance->Dragging());
        EXPECT_EQ(Drag(c.to), PF_Err_NONE);
        EXPECT_FALSE(Handled());  // a drag event is never marked handled
        const std::string moved = std::string(" t ") + c.landed + " edge  r 1 g 0 b 0 a 1";
        EXPECT_NE(Gradient().find(moved), std::string::npos) << Gradient();
        EXPECT_EQ(Gradient().find(" t 0.3 "), std::string::npos) << Gradient();
        EXPECT_EQ(instance->Drag(PF_Point{c.to, 40}, true), PF_Err_NONE);
    }
}

// Below the control the stop is taken out; back inside, during the same drag, it returns at the
// pointer with its type and colour. A click event that carries send_drag is taken as a drag.
TEST_F(GradientControlTest, DragBelowTheControlRemovesTheStopUntilThePointerReturns) {
    SetGradient("Gradient t 0 sin r 1 g 1 b 1 a 1 t 0.3 edge r 1 g 0 b 0 a 0.5 t 1 sin r 1 g 1 b 1 a 1");
    ASSERT_EQ(Click(47), PF_Err_NONE);
    const std::string without = "Gradient t 0 sin  r 1 g 1 b 1 a 1 t 1 sin  r 1 g 1 b 1 a 1";

    EXPECT_EQ(Drag(60, 51), PF_Err_NONE);  // one pixel below the frame
    EXPECT_EQ(Gradient(), without);
    EXPECT_EQ(Memory().rank, -1);
    const PF_Handle out = Value(kGradientControl);
    EXPECT_EQ(Drag(90, 80), PF_Err_NONE);  // still below: nothing to change
    EXPECT_EQ(Value(kGradientControl), out);

    EXPECT_EQ(Drag(75, 50), PF_Err_NONE);  // on the frame's bottom edge: inside again
    EXPECT_EQ(Gradient(), "Gradient t 0 sin  r 1 g 1 b 1 a 1 t 0.5 edge  r 1 g 0 b 0 a 0.5 t 1 sin  r 1 g 1 b 1 a 1");
    EXPECT_EQ(Memory().rank, 1);

    PF_EventExtra click = instance->LastEvent();
    click.e_type = PF_Event_DO_CLICK;
    click.u.do_click.screen_point = PF_Point{77, 40};  // p = 71 / 138
    click.u.do_click.send_drag = true;
    EXPECT_EQ(instance->SendEvent(&click), PF_Err_NONE);
    EXPECT_EQ(click.e_type, PF_Event_DRAG);
    EXPECT_NE(Gradient().find(" t 0.514493 edge "), std::string::npos) << Gradient();
    EXPECT_EQ(instance->Drag(PF_Point{77, 40}, true), PF_Err_NONE);
}

// A drag event whose rank names no stop (stale or garbled drag memory), or that comes from outside
// the control area, changes nothing: the value and the drag memory stay as they were. The stop at
// 0 is grabbed at its own x, so x = 6 points at it again and x = 75 at empty bar.
TEST_F(GradientControlTest, DragWithAStaleRankOrOutsideTheControlDoesNothing) {
    struct Case {
        const char* what;
        std::int32_t rank;
        PF_EffectArea area;
        A_long h;
    };
    const Case cases[] = {
        {"rank one past the last stop", 2, PF_EA_CONTROL, 75},
        {"rank one past the last stop, onto a stop", 2, PF_EA_CONTROL, 6},
        {"rank two past the last stop", 3, PF_EA_CONTROL, 75},
        {"rank 99", 99, PF_EA_CONTROL, 75},
        {"rank -5", -5, PF_EA_CONTROL, 75},
        {"the stop's own rank, in the title", 0, PF_EA_PARAM_TITLE, 75},
        {"the stop's own rank, in no area", 0, PF_EA_NONE, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(Click(6), PF_Err_NONE);
        ASSERT_TRUE(SendDrag());
        PF_EventExtra drag = instance->LastEvent();
        drag.e_type = PF_Event_DRAG;
        drag.effect_win.area = c.area;
        drag.evt_out_flags = PF_EO_NONE;
        drag.u.do_click.screen_point = PF_Point{c.h, 40};
        DragWords memory;
        std::memcpy(&memory, drag.u.do_click.continue_refcon, sizeof memory);
        memory.rank = c.rank;
        std::memcpy(drag.u.do_click.continue_refcon, &memory, sizeof memory);
        const PF_Handle before = Value(kGradientControl);
        EXPECT_EQ(instance->SendEvent(&drag), PF_Err_NONE);
        EXPECT_EQ(drag.evt_out_flags, PF_EO_NONE);
        EXPECT_EQ(std::memcmp(drag.u.do_click.continue_refcon, &memory, sizeof memory), 0);
        EXPECT_EQ(Value(kGradientControl), before);
        EXPECT_EQ(Gradient(), "Gradient t 0 sin  r 1 g 1 b 1 a 1 t 1 sin  r 1 g 1 b 1 a 1");
    }
}

// ---- drawing -----------------------------------------------------------------------------------

// Background over the whole frame, the bar as a 138 x 34 image at (6, 0) in the surface's
// preferred layout, and a marker under each stop at x = 6 + round(pos * 138) + 0.5.
TEST_F(GradientControlTest, DrawOfA150PixelControl) {
    DrawbotCanvas canvas(150, 50);
    ASSERT_EQ(Draw(canvas), PF_Err_NONE);
    EXPECT_TRUE(Handled());
    EXPECT_EQ(CallsStartingWith("AddRect"), std::vector<std::string>{"AddRect path1 0.5 0.5 150 50"});
    EXPECT_EQ(CallsStartingWith("NewImageFromBuffer"),
              std::vector<std::string>{"NewImageFromBuffer 138 34 552 3 -> image3"});
    EXPECT_EQ(CallsStartingWith("DrawImage"), std::vector<std::string>{"DrawImage image3 6 0 1"});
    EXPECT_EQ(CallsStartingWith("MoveTo"),
              (std::vector<std::string>{"MoveTo path5 6.5 34.5", "MoveTo path7 144.5 34.5"}));
    EXPECT_EQ(canvas.Pixel(75, 17), (Rgba8{255, 255, 255, 255}));     // the default gradient is white
    EXPECT_EQ(canvas.Pixel(75, 40), (Rgba8{0x23, 0x23, 0x23, 255}));  // the host's background
    EXPECT_EQ(host.Drawbot().CreatedObjects(), host.Drawbot().DestroyedObjects());
}

// Each marker: its right half by its own type, its left half by the type of the stop before (the
// first as edge), filled with the stop's colour at alpha 1 and outlined with application colour 2.
TEST_F(GradientControlTest, MarkersAreShapedByTheTypesAroundThem) {
    SetGradient("Gradient t 0 linear r 1 g 0 b 0 a 0.5 t 0.5 sin r 0 g 1 b 0 a 1 t 1 edge r 0 g 0 b 1 a 1");
    DrawbotCanvas canvas(150, 50);
    ASSERT_EQ(Draw(canvas), PF_Err_NONE);
    const std::string expected[] = {
        "M 6.5 34.5 L 11.5 42 L 6.5 49.5 L 1.5 49.5 L 1.5 34.5 Z",
        "M 75.5 34.5 C 78 34.5 80.5 38.25 80.5 42 C 80.5 45.75 78 49.5 75.5 49.5 L 70.5 42 Z",
        "M 144.5 34.5 L 149.5 34.5 L 149.5 49.5 L 144.5 49.5 C 142 49.5 139.5 45.75 139.5 42 C 139.5 38.25 142 34.5 "
        "144.5 34.5 Z",
    };
    const DRAWBOT_ColorRGBA colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const std::vector<DrawbotOperation> fills = MarkerFills();
    ASSERT_EQ(fills.size(), 3u);
    for (std::size_t i = 0; i < fills.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(SegmentsText(fills[i].path), expected[i]);
        EXPECT_EQ(fills[i].color.red, colors[i].red);
        EXPECT_EQ(fills[i].color.green, colors[i].green);
        EXPECT_EQ(fills[i].color.blue, colors[i].blue);
        EXPECT_EQ(fills[i].color.alpha, 1.0f);
    }
    int strokes = 0;
    for (const DrawbotOperation& op : host.Drawbot().Operations()) {
        if (op.kind == DrawbotOperation::kStroke) {
            ++strokes;
            EXPECT_EQ(op.penSize, 1.0f);
            EXPECT_FLOAT_EQ(op.color.red, 0xC8 * 257 / 65535.0f);  // the host's colour 2
        }
    }
    EXPECT_EQ(strokes, 3);
    EXPECT_EQ(canvas.Pixel(3, 45), (Rgba8{255, 0, 0, 255}));  // inside the first marker's left half
}

// A control 16 pixels high or less has no bar: no image, no pixel handle, but the background and
// the markers are drawn.
TEST_F(GradientControlTest, ControlSixteenPixelsHighHasNoBar) {
    instance->SetControlFrame(kGradientControl, PF_Rect{0, 0, 150, 16});
    const std::size_t handlesBefore = host.Handles().TotalAllocated();
    DrawbotCanvas canvas(150, 16);
    ASSERT_EQ(Draw(canvas), PF_Err_NONE);
    EXPECT_TRUE(Handled());
    EXPECT_TRUE(CallsStartingWith("NewImageFromBuffer").empty());
    EXPECT_EQ(host.Handles().TotalAllocated() - handlesBefore, 1u);  // the event's copy of the value, nothing else
    EXPECT_EQ(MarkerFills().size(), 2u);
    EXPECT_EQ(CallsStartingWith("FillPath").size(), 3u);
}

// Bar bytes are the low 8 bits of trunc(c * 255): 1.2 shows as 50, -0.2 as 205.
TEST_F(GradientControlTest, ColorComponentsOutsideZeroToOneWrapAround) {
    SetGradient("Gradient t 0 linear r 1.2 g 0.5 b -0.2 a 1 t 1 linear r 1.2 g 0.5 b -0.2 a 1");
    DrawbotCanvas canvas(150, 50);
    ASSERT_EQ(Draw(canvas), PF_Err_NONE);
    EXPECT_EQ(canvas.Pixel(75, 17), (Rgba8{50, 127, 205, 255}));
}

// The bar goes to the surface in the layout it prefers and supports; with none, the draw ends
// with 4 after the background, and no marker is drawn.
TEST_F(GradientControlTest, BarTakesTheSurfacesPixelLayout) {
    struct Case {
        const char* what;
        DrawbotHost::PixelLayouts layouts;
        PF_Err err;
        const char* image;  // the NewImageFromBuffer call, "" for none
    };
    const Case cases[] = {
        {"prefers ARGB", DrawbotHost::PrefersARGB(), PF_Err_NONE, "NewImageFromBuffer 138 34 552 2"},
        {"prefers BGRA", DrawbotHost::PrefersBGRA(), PF_Err_NONE, "NewImageFromBuffer 138 34 552 3"},
        {"prefers neither", DrawbotHost::PrefersNeither(), PF_Err_OUT_OF_MEMORY, ""},
        {"prefers ARGB, doesn't support it", DrawbotHost::PixelLayouts{true, false, true, true}, PF_Err_OUT_OF_MEMORY,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetGradient("Gradient t 0 linear r 1 g 0.5 b 0 a 1 t 1 linear r 1 g 0.5 b 0 a 1");
        host.Drawbot().SetPixelLayouts(c.layouts);
        host.Drawbot().ClearCalls();
        host.Drawbot().ClearOperations();
        DrawbotCanvas canvas(150, 50);
        EXPECT_EQ(Draw(canvas), c.err);
        EXPECT_EQ(Handled(), c.err == PF_Err_NONE);
        const std::vector<std::string> images = CallsStartingWith("NewImageFromBuffer");
        if (c.image[0] == '\0') {
            EXPECT_TRUE(images.empty());
            EXPECT_EQ(CallsStartingWith("FillPath").size(), 1u);  // the background only
            EXPECT_TRUE(MarkerFills().empty());
        } else {
            ASSERT_EQ(images.size(), 1u);
            EXPECT_EQ(images[0].rfind(c.image, 0), 0u) << images[0];
            EXPECT_EQ(canvas.Pixel(75, 17), (Rgba8{255, 127, 0, 255}));
        }
    }
}

// A failing Drawbot call, a holder that can't be made or a suite the host refuses ends the draw with
// an error; everything already made is still given back (the fixture checks the host's balance).
TEST_F(GradientControlTest, FailuresEndTheDrawAndReleaseEverything) {
    struct Case {
        const char* what;
        std::function<void(lumispan::host::Host&)> fail;
        PF_Err err;
    };
    const Case cases[] = {
        {"the image can't be drawn", [](auto& h) { h.Drawbot().Fail("DrawImage", 7); }, 7},
        {"a marker's brush can't be made", [](auto& h) { h.Drawbot().Fail("NewBrush", 7, 1); }, 4},
        {"the pen can't be made", [](auto& h) { h.Drawbot().Fail("NewPen", 7); }, 4},
        {"the background path can't be made", [](auto& h) { h.Drawbot().Fail("NewPath", 7); }, 4},
        {"a marker's stroke fails", [](auto& h) { h.Drawbot().Fail("StrokePath", 9); }, 9},
        {"no surface suite", [](auto& h) { h.Suites().Refuse(kDRAWBOT_SurfaceSuite, 2); }, 4},
        {"no app suite", [](auto& h) { h.Suites().Refuse(kPFAppSuite, 6); }, 4},
        {"no custom UI suite", [](auto& h) { h.Suites().Refuse(kPFEffectCustomUISuite, 1); }, 4},
        {"no pixel handle", [](auto& h) { h.Handles().FailAllocations(1, 1); }, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lumispan::host::Host& h = host;
        c.fail(h);
        DrawbotCanvas canvas(150, 50);
        EXPECT_EQ(Draw(canvas), c.err);
        EXPECT_FALSE(Handled());
        EXPECT_EQ(host.Drawbot().LiveObjects(), 0);
        host.Suites().Refuse(kDRAWBOT_SurfaceSuite, 2, false);
        host.Suites().Refuse(kPFAppSuite, 6, false);
        host.Suites().Refuse(kPFEffectCustomUISuite, 1, false);
    }
}

// A release that fails after the drawing becomes the event's error; the host still holds the
// object, and says so at the end of the event.
TEST_F(GradientControlTest, FailedReleaseOfTheImageIsTheError) {
    host.Drawbot().Fail("ReleaseObject", 9, 4);  // after the two markers' paths and brushes: the image
    DrawbotCanvas canvas(150, 50);
    EXPECT_EQ(Draw(canvas), 9);
    EXPECT_FALSE(Handled());
    EXPECT_EQ(host.Drawbot().Problems(),
              std::vector<std::string>{"drawbot: image3 is still alive at the end of the event (1 reference(s))"});
    host.Drawbot().ClearProblems();
}

// Outside the control area nothing is drawn, and the event is handled.
TEST_F(GradientControlTest, DrawOutsideTheControlAreaDrawsNothing) {
    DrawbotCanvas canvas(150, 50);
    ASSERT_EQ(Draw(canvas, PF_EA_PARAM_TITLE), PF_Err_NONE);
    EXPECT_TRUE(Handled());
    EXPECT_TRUE(host.Drawbot().Operations().empty());
    EXPECT_EQ(host.Drawbot().CreatedObjects(), 0);
}

}  // namespace
