// The parameter list as the module registers it with the host: one row per parameter, with every
// field the host stores; then the failures of the registration.
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>

#include "ParamsFixture.h"

namespace {

using lumispan::host::Instance;

// Copies the float's bytes into an integer with memcpy, so a float limit can be compared exactly,
// to the bit, against a 32-bit pattern instead of by float equality.
std::uint32_t Bits(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// Checks every byte of the whole union. A parameter that registers only a name, such as a group
// start or end, must leave all of `u` zero.
bool AllZero(const PF_ParamDefUnion& u) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&u);
    for (std::size_t i = 0; i < sizeof u; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

using Settings = std::function<void(Instance&, const PF_ParamDef&)>;

// `items` is the '|'-joined list the host stores, e.g. "Linear|Radial" with count 2. The value and
// default are both 1, the first item. If the names pointer is null, the ASSERT returns from this
// lambda only, so the string compare is skipped.
Settings Popup(const std::string& items, A_short count) {
    return [=](Instance&, const PF_ParamDef& d) {
        EXPECT_EQ(d.u.pd.value, 1);
        EXPECT_EQ(d.u.pd.dephault, 1);
        EXPECT_EQ(d.u.pd.num_choices, count);
        ASSERT_NE(d.u.pd.u.namesptr, nullptr);
        EXPECT_EQ(std::string(d.u.pd.u.namesptr), items);
    };
}

// Expected limits of a float slider. The valid bounds are held as raw bit patterns and compared
// through Bits. The slider bounds are plain floats, and precision is the number of decimal places
// shown.
struct Range {
    std::uint32_t validMinBits, validMaxBits;
    float sliderMin, sliderMax;
    A_short precision;
};
// Slider 0 to 100 with one decimal, used by every percent slider unless a row passes another
// range.
const Range kPercent{0xFF7FFFFF, 0x7F7FFFFF, 0.0f, 100.0f, 1};
// The scattering slider: 0 to 10 with two decimals.
const Range kScattering{0x00000000, 0x7F7FFFFF, 0.0f, 10.0f, 2};

// `value` is compared at double width and `dephault` after narrowing to float, because the default
// is stored as a float. Every float slider here must display as a percent with a curve tolerance
// of 0.05.
Settings Float(double dephault, const Range& r = kPercent) {
    return [=](Instance&, const PF_ParamDef& d) {
        EXPECT_EQ(d.u.fs_d.value, dephault);
        EXPECT_EQ(d.u.fs_d.dephault, static_cast<float>(dephault));
        EXPECT_EQ(Bits(d.u.fs_d.valid_min), r.validMinBits);
        EXPECT_EQ(Bits(d.u.fs_d.valid_max), r.validMaxBits);
        EXPECT_EQ(d.u.fs_d.slider_min, r.sliderMin);
        EXPECT_EQ(d.u.fs_d.slider_max, r.sliderMax);
        EXPECT_EQ(d.u.fs_d.precision, r.precision);
        EXPECT_EQ(d.u.fs_d.display_flags, PF_ValueDisplayFlag_PERCENT);
        EXPECT_EQ(d.u.fs_d.curve_tolerance, 0.05f);
    };
}

// An integer slider that starts at 0, accepts 0 up to the largest 32-bit signed value but offers
// only 0 to 100 on the slider, and whose value and description strings are empty.
Settings Seed() {
    return [](Instance&, const PF_ParamDef& d) {
        EXPECT_EQ(d.u.sd.value, 0);
        EXPECT_EQ(d.u.sd.dephault, 0);
        EXPECT_EQ(d.u.sd.valid_min, 0);
        EXPECT_EQ(d.u.sd.valid_max, 2147483647);
        EXPECT_EQ(d.u.sd.slider_min, 0);
        EXPECT_EQ(d.u.sd.slider_max, 100);
        EXPECT_EQ(d.u.sd.value_str[0], '\0');
        EXPECT_EQ(d.u.sd.value_desc[0], '\0');
    };
}

// Unchecked by default, with a non-null but empty name string next to the box.
Settings Checkbox() {
    return [](Instance&, const PF_ParamDef& d) {
        EXPECT_EQ(d.u.bd.value, 0);
        EXPECT_EQ(d.u.bd.dephault, 0);
        ASSERT_NE(d.u.bd.u.nameptr, nullptr);
        EXPECT_STREQ(d.u.bd.u.nameptr, "");
    };
}

// Registered as percentages of the layer; the instance (640 x 360) holds layer pixels.
Settings Point(A_long xPercent, A_long yPercent, A_long xPixels, A_long yPixels) {
    // Defaults and values are 16.16 fixed point, hence the shift by 16. For Start, (0 %, 50 %) on
    // 640 x 360 gives (0, 180) pixels; 180 << 16 is 11796480. Bounds are not restricted.
    return [=](Instance&, const PF_ParamDef& d) {
        EXPECT_EQ(d.u.td.x_dephault, xPercent << 16);
        EXPECT_EQ(d.u.td.y_dephault, yPercent << 16);
        EXPECT_EQ(d.u.td.x_value, xPixels << 16);
        EXPECT_EQ(d.u.td.y_value, yPixels << 16);
        EXPECT_EQ(d.u.td.restrict_bounds, 0);
    };
}

// Both the value and the default are 0.
Settings Angle() {
    return [](Instance&, const PF_ParamDef& d) {
        EXPECT_EQ(d.u.ad.value, 0);
        EXPECT_EQ(d.u.ad.dephault, 0);
    };
}

// `tag` is compared as an integer against the refcon pointer's bits. The ASSERTs on liveness stop
// this lambda before Size or the text is read from a dead handle. Value and default must be
// distinct handles, and the value must print as `text`.
Settings Arbitrary(PF_ParamIndex index, A_short width, A_short height, std::uint64_t tag, const std::string& text) {
    return [=](Instance& i, const PF_ParamDef& d) {
        EXPECT_EQ(d.ui_width, width);
        EXPECT_EQ(d.ui_height, height);
        EXPECT_EQ(d.u.arb_d.id, 0);
        EXPECT_EQ(d.u.arb_d.pad, 0);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(d.u.arb_d.refconPV), tag);
        // The registered default, in its 16-byte handle, and the instance's own copy of it.
        lumispan::host::Host& host = i.GetModule().GetHost();
        ASSERT_TRUE(host.Handles().IsLive(d.u.arb_d.dephault));
        EXPECT_EQ(host.Handles().Size(d.u.arb_d.dephault), 16u);
        ASSERT_TRUE(host.Handles().IsLive(d.u.arb_d.value));
        EXPECT_NE(d.u.arb_d.value, d.u.arb_d.dephault);
        std::string printed;
        EXPECT_EQ(i.ArbitraryText(index, &printed), PF_Err_NONE);
        EXPECT_EQ(printed, text);
    };
}

// No type-specific settings: used for group starts and ends.
Settings NameOnly() {
    return [](Instance&, const PF_ParamDef& d) { EXPECT_TRUE(AllZero(d.u)); };
}

// One expected parameter: its position, the id the host keeps in `uu.id`, and the name, type,
// flags, UI flags and type-specific checks.
struct Row {
    PF_ParamIndex index;
    A_long id;
    const char* name;
    PF_ParamType type;
    PF_ParamFlags flags;
    PF_ParamUIFlags uiFlags;
    Settings settings;
};

TEST_F(ParamsTest, SetupRegistersEveryParameterAsTheHostStoresIt) {
    const Row rows[] = {
        {1, 1, "Gradient Type", PF_Param_POPUP, 0, 0, Popup("Linear|Radial", 2)},
        {2, 2, "Gradient", PF_Param_ARBITRARY_DATA, 0, 0x82,
         Arbitrary(kGradient, 150, 50, 0x544E454944415247ULL, kDefaultGradientText)},
        {3, 3, "Gradient Offset", PF_Param_FLOAT_SLIDER, 0, 0, Float(0)},
        {4, 4, "Gradient Scale", PF_Param_FLOAT_SLIDER, 0, 0, Float(100)},
        {5, 5, "Gradient Loop", PF_Param_CHECKBOX, 0, 0, Checkbox()},
        {6, 26, "Gradient Invert", PF_Param_CHECKBOX, 0, 0, Checkbox()},
        {7, 27, "Scattering", PF_Param_GROUP_START, 0, 0, NameOnly()},
        {8, 22, "Scattering Value", PF_Param_FLOAT_SLIDER, 0, 0, Float(0, kScattering)},
        {9, 23, "Scattering Seed", PF_Param_SLIDER, 0, 0, Seed()},
        {10, 28, "", PF_Param_GROUP_END, 0, 0, NameOnly()},
        {11, 29, "Opacity", PF_Param_GROUP_START, 0, 0, NameOnly()},
        {12, 6, "Opacity Ramp", PF_Param_ARBITRARY_DATA, PF_ParamFlag_START_COLLAPSED, 0x82,
         Arbitrary(kOpacityRamp, 150, 140, 0x0052414D50000000ULL, kDefaultRampText)},
        {13, 7, "Opacity Offset", PF_Param_FLOAT_SLIDER, 0, 0, Float(0)},
        {14, 8, "Opacity Scale", PF_Param_FLOAT_SLIDER, 0, 0, Float(100)},
        {15, 9, "Opacity Loop", PF_Param_CHECKBOX, 0, 0, Checkbox()},
        {16, 30, "", PF_Param_GROUP_END, 0, 0, NameOnly()},
        {17, 10, "Definition Mode", PF_Param_POPUP, 0x42, 0, Popup("2 Points|Parametric", 2)},
        {18, 11, "Start", PF_Param_POINT, 0, 0, Point(0, 50, 0, 180)},
        {19, 12, "End", PF_Param_POINT, 0, 0, Point(100, 50, 640, 180)},
        {20, 13, "Orientation", PF_Param_POPUP, 0, 0, Popup("Horizontal|Vertical", 2)},
        {21, 14, "Start Part", PF_Param_FLOAT_SLIDER, 0, 0, Float(0)},
        {22, 15, "End Part", PF_Param_FLOAT_SLIDER, 0, 0, Float(100)},
        {23, 16, "Angle", PF_Param_ANGLE, 0, 0, Angle()},
        {24, 17, "Center X Part", PF_Param_FLOAT_SLIDER, 0, 0, Float(50)},
        {25, 18, "Center Y Part", PF_Param_FLOAT_SLIDER, 0, 0, Float(50)},
        {26, 19, "Radius Part", PF_Param_FLOAT_SLIDER, 0, 0, Float(100)},
        {27, 20, "Color Mode", PF_Param_POPUP, 0, 0, Popup("Normal|Add|Multiply", 3)},
        {28, 21, "Opacity Mode", PF_Param_POPUP, 0, 0, Popup("Affect Gradient|Affect Result", 2)},
    };
    // Made at 640 x 360 so that the Point rows' pixel values (180, 640) hold.
    auto instance = NewInstance(640, 360);
    // 29 is the 28 rows plus the input layer.
    EXPECT_EQ(instance->DeclaredParamCount(), 29);
    // ASSERT, because the loop below reads Param(row.index) up to index 28 and must not run on a
    // shorter list.
    ASSERT_EQ(instance->ParamCount(), 29);
    // Position 0 holds the input layer and is not one of the rows.
    EXPECT_EQ(instance->Param(0).param_type, PF_Param_LAYER);

    // Collected across rows and compared as a set at the end to prove the ids are distinct and
    // exactly the expected ones.
    std::set<A_long> ids;
    for (const Row& row : rows) {
        // Group ends have an empty name, so the trace gets a readable label instead.
        SCOPED_TRACE(row.name[0] != '\0' ? row.name : "group end");
        const PF_ParamDef& d = instance->Param(row.index);
        ids.insert(d.uu.id);
        EXPECT_EQ(d.uu.id, row.id);
        EXPECT_STREQ(d.name, row.name);
        EXPECT_EQ(d.param_type, row.type);
        EXPECT_EQ(d.flags, row.flags);
        EXPECT_EQ(d.ui_flags, row.uiFlags);
        // Only arbitrary-data parameters carry a UI size. Their sizes are checked inside
        // Arbitrary.
        if (row.type != PF_Param_ARBITRARY_DATA) {
            EXPECT_EQ(d.ui_width, 0);
            EXPECT_EQ(d.ui_height, 0);
        }
        // Runs the row's type-specific checks against the stored definition.
        row.settings(*instance, d);
        // Nothing is hidden or disabled at registration.
        EXPECT_FALSE(instance->IsHidden(row.index));
    }
    // Ids 1 to 30 without 24 and 25 is 28 ids, one per row. Since the 28 inserts must produce this
    // 28-element set, no id repeats.
    std::set<A_long> expectedIds;
    for (A_long id = 1; id <= 30; ++id) {
        if (id != 24 && id != 25) {
            expectedIds.insert(id);
        }
    }
    EXPECT_EQ(ids, expectedIds);

    // The custom-UI request is made exactly once per set-up.
    EXPECT_EQ(instance->RegisterUICalls(), 1);
    const PF_CustomUIInfo& ui = instance->RegisteredUI();
    EXPECT_EQ(ui.events, PF_CustomEFlag_EFFECT);
    // Value-initialised, so memcmp requires every field other than `events` to be zero.
    PF_CustomUIInfo expectedUI{};
    expectedUI.events = PF_CustomEFlag_EFFECT;
    EXPECT_EQ(std::memcmp(&ui, &expectedUI, sizeof ui), 0);
    // Sequence set-down before the instance goes, as the host does it.
    Close(instance);
}

// Point defaults follow the layer the instance is made on.
TEST_F(ParamsTest, PointDefaultsBecomePixelsOfTheLayer) {
    // Odd sizes test rounding: 50 % of 33 is 16.5. FLOAT2FIX keeps the half pixel in 16.16, and
    // 100 % of 101 is 101 << 16.
    auto instance = NewInstance(101, 33);
    EXPECT_EQ(instance->Param(kStart).u.td.x_value, 0);
    EXPECT_EQ(instance->Param(kStart).u.td.y_value, FLOAT2FIX(16.5));
    EXPECT_EQ(instance->Param(kEnd).u.td.x_value, 101 << 16);
    EXPECT_EQ(instance->Param(kEnd).u.td.y_value, FLOAT2FIX(16.5));
    Close(instance);
}

// A failing registration returns the host's code; what was added stays, nothing after it is
// added, and a default value the host never took goes back. A refused custom-UI request, made
// after the last parameter, is the command's error too.
TEST_F(ParamsTest, AFailureStopsTheRegistration) {
    // `inject` arms one failure on the host or the instance before ParamsSetup runs.
    struct Case {
        const char* what;
        std::function<void(lumispan::host::Host&, Instance&)> inject;
        PF_Err expected;
        PF_ParamIndex added;  // parameters in the instance afterwards, the input layer included
    };
    // `added` counts positions 0 to index - 1. A refusal at index 12 leaves the layer plus
    // parameters 1 to 11, that is 12. Both handle failures hit the gradient, the first arbitrary
    // default, so only the layer and Gradient Type remain (2). A refused register_ui happens after
    // all 29 are in.
    const Case cases[] = {
        {"add_param refuses the first", [](auto&, Instance& i) { i.FailAddParam(1, PF_Err_INVALID_INDEX); },
         PF_Err_INVALID_INDEX, 1},
        {"add_param refuses the gradient", [](auto&, Instance& i) { i.FailAddParam(2, PF_Err_OUT_OF_MEMORY); },
         PF_Err_OUT_OF_MEMORY, 2},
        {"add_param refuses the ramp", [](auto&, Instance& i) { i.FailAddParam(12, PF_Err_BAD_CALLBACK_PARAM); },
         PF_Err_BAD_CALLBACK_PARAM, 12},
        {"add_param refuses the last", [](auto&, Instance& i) { i.FailAddParam(28, PF_Err_INVALID_INDEX); },
         PF_Err_INVALID_INDEX, 28},
        {"no handle for the gradient's default", [](auto& h, Instance&) { h.Handles().FailAllocations(1); },
         PF_Err_OUT_OF_MEMORY, 2},
        {"the gradient's default locks to nothing", [](auto& h, Instance&) { h.Handles().FailLocksOfNext(1); },
         PF_Err_OUT_OF_MEMORY, 2},
        {"register_ui refuses the custom-UI request",
         [](auto&, Instance& i) { i.FailRegisterUI(PF_Err_INVALID_CALLBACK); }, PF_Err_INVALID_CALLBACK, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Baseline taken before the instance exists, so the later compare covers all handles made
        // for it.
        const std::size_t live = host.Handles().LiveCount();
        {
            // Scoped so the instance is destroyed, returning its own handles, before the live
            // count is compared.
            Instance instance(*module);
            c.inject(host, instance);
            EXPECT_EQ(instance.ParamsSetup(), c.expected);
            EXPECT_EQ(instance.ParamCount(), c.added);
            // The UI request is made only after the last parameter, so a stop at any earlier
            // parameter means zero calls.
            EXPECT_EQ(instance.RegisterUICalls(), c.added == 29 ? 1 : 0);  // asked once every parameter is in
        }
        // No handle outlives the case, whichever step failed.
        EXPECT_EQ(host.Handles().LiveCount(), live);
    }
}

}  // namespace
