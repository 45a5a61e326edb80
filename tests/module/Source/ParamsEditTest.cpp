// The arbitrary-data callbacks through EffectMain, changing parameters by name as a user does, and
// saving and reopening an instance.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "ParamsFixture.h"

namespace {

using lumispan::host::Instance;
using lumispan::host::SavedInstance;

// The refcons the two arbitrary parameters carry. NEW and DISPOSE pick the gradient or the ramp
// handler by comparing refconPV with these.
constexpr std::uint64_t kGradientTag = 0x544E454944415247ULL;
constexpr std::uint64_t kRampTag = 0x0052414D50000000ULL;

// Widens the tag to an integer of pointer size, then casts it to the pointer the host passes as
// refconPV.
void* Tag(std::uint64_t tag) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(tag)); }

// A plain parameter's value, to compare instances by.
std::string ValueOf(const PF_ParamDef& d) {
    // Starts empty, so groups, arbitrary data and any other type give the same empty text.
    char text[64] = "";
    switch (d.param_type) {
        case PF_Param_POPUP:
            std::snprintf(text, sizeof text, "popup %d", static_cast<int>(d.u.pd.value));
            break;
        case PF_Param_SLIDER:
            std::snprintf(text, sizeof text, "slider %d", static_cast<int>(d.u.sd.value));
            break;
        case PF_Param_CHECKBOX:
            std::snprintf(text, sizeof text, "checkbox %d", static_cast<int>(d.u.bd.value));
            break;
        case PF_Param_FLOAT_SLIDER:
            // %.17g gives distinct doubles distinct texts, so two floats compare equal only when
            // their values are equal.
            std::snprintf(text, sizeof text, "float %.17g", d.u.fs_d.value);
            break;
        case PF_Param_ANGLE:
            // Angles and points are fixed-point integers, printed and compared exactly, with no
            // rounding.
            std::snprintf(text, sizeof text, "angle %d", static_cast<int>(d.u.ad.value));
            break;
        case PF_Param_POINT:
            std::snprintf(text, sizeof text, "point %d,%d", static_cast<int>(d.u.td.x_value),
                          static_cast<int>(d.u.td.y_value));
            break;
        default:
            break;
    }
    return text;
}

// NEW goes to the value whose tag it carries (a gradient handle holds 8 bytes, a ramp handle 16);
// a tag of neither, or a selector past the last, is refused with 514.
TEST_F(ParamsTest, ArbitraryCallbacksGoByTheirTag) {
    struct Case {
        const char* what;
        PF_FunctionSelector selector;
        std::uint64_t tag;
        PF_Err expected;
        // A newSize of 0 marks a refused case, whose handle pointer must stay null.
        std::uint64_t newSize;  // of the handle NEW made, 0 for none
    };
    const Case cases[] = {
        {"NEW, gradient tag", PF_Arbitrary_NEW_FUNC, kGradientTag, PF_Err_NONE, 8},
        {"NEW, ramp tag", PF_Arbitrary_NEW_FUNC, kRampTag, PF_Err_NONE, 16},
        {"NEW, foreign tag", PF_Arbitrary_NEW_FUNC, 0x4D41524150000000ULL, PF_Err_UNRECOGNIZED_PARAM_TYPE, 0},
        {"NEW, no tag", PF_Arbitrary_NEW_FUNC, 0, PF_Err_UNRECOGNIZED_PARAM_TYPE, 0},
        {"selector 11, gradient tag", 11, kGradientTag, PF_Err_UNRECOGNIZED_PARAM_TYPE, 0},
    };
    auto instance = NewInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PF_Handle made = nullptr;
        PF_ArbParamsExtra extra{};
        // The tag travels in refconPV and the made handle comes back through arbPH.
        extra.which_function = c.selector;
        extra.u.new_func_params.refconPV = Tag(c.tag);
        extra.u.new_func_params.arbPH = &made;
        EXPECT_EQ(instance->Command(PF_Cmd_ARBITRARY_CALLBACK, &extra), c.expected);
        // A refused NEW must not write a handle.
        if (c.newSize == 0) {
            EXPECT_EQ(made, nullptr);
            continue;
        }
        ASSERT_NE(made, nullptr);
        // The host's record of the handle size tells the two kinds apart: 8 bytes for a gradient,
        // 16 for a ramp.
        EXPECT_EQ(host.Handles().Size(made), c.newSize);
        // The handle is disposed through the same callback with the same tag, so it does not
        // outlive its case.
        PF_ArbParamsExtra dispose{};
        dispose.which_function = PF_Arbitrary_DISPOSE_FUNC;
        dispose.u.dispose_func_params.refconPV = Tag(c.tag);
        dispose.u.dispose_func_params.arbH = made;
        EXPECT_EQ(instance->Command(PF_Cmd_ARBITRARY_CALLBACK, &dispose), PF_Err_NONE);
        EXPECT_FALSE(host.Handles().IsLive(made));
    }
    Close(instance);
}

// Every value parameter set by name; what does not fit is refused and changes nothing.
TEST_F(ParamsTest, ParametersChangeByNameFromText) {
    using Check = std::function<bool(const Instance&, const PF_ParamDef&)>;
    struct Case {
        const char* name;
        const char* value;
        // A null check marks a refusal. SetParam must then return false, give an error and leave
        // the value's bytes as they were.
        Check check;  // null: refused, the value unchanged
    };
    // Popups take a choice number or a name: "Linear" becomes 1, while "3", "0" and "Spiral" are
    // refused. Numbers must parse whole: "12x", "1e400" and "1.5" for an integer slider fail. "-5"
    // and "-3" are taken and clamped to 0. "Opacity Ramp" refuses gradient text, and unknown names
    // are refused.
    const Case cases[] = {
        {"Gradient Type", "2", [](const Instance&, const PF_ParamDef& d) { return d.u.pd.value == 2; }},
        {"Gradient Type", "Linear", [](const Instance&, const PF_ParamDef& d) { return d.u.pd.value == 1; }},
        {"Color Mode", "Multiply", [](const Instance&, const PF_ParamDef& d) { return d.u.pd.value == 3; }},
        {"Gradient Type", "3", nullptr},
        {"Gradient Type", "0", nullptr},
        {"Gradient Type", "Spiral", nullptr},
        {"Gradient Scale", "80.5", [](const Instance&, const PF_ParamDef& d) { return d.u.fs_d.value == 80.5; }},
        {"Scattering Value", "-5", [](const Instance&, const PF_ParamDef& d) { return d.u.fs_d.value == 0.0; }},
        {"Gradient Scale", "abc", nullptr},
        {"Gradient Scale", "12x", nullptr},
        {"Gradient Scale", "1e400", nullptr},
        {"Scattering Seed", "42", [](const Instance&, const PF_ParamDef& d) { return d.u.sd.value == 42; }},
        {"Scattering Seed", "-3", [](const Instance&, const PF_ParamDef& d) { return d.u.sd.value == 0; }},
        {"Scattering Seed", "1.5", nullptr},
        {"Gradient Loop", "1", [](const Instance&, const PF_ParamDef& d) { return d.u.bd.value == 1; }},
        {"Gradient Loop", "2", nullptr},
        {"Angle", "-90", [](const Instance&, const PF_ParamDef& d) { return d.u.ad.value == -90 * 65536; }},
        {"Angle", "40000", nullptr},
        {"Start", "12.5,300",
         [](const Instance&, const PF_ParamDef& d) {
             // FLOAT2FIX(12.5) is 12.5 × 65536 = 819200, and y is 300 × 65536 = 19660800, so both
             // coordinates are stored as 16.16 fixed point.
             return d.u.td.x_value == FLOAT2FIX(12.5) && d.u.td.y_value == 300 * 65536;
         }},
        {"Start", "12", nullptr},
        {"Start", "1e6,2", nullptr},
        {"Opacity Ramp", "Gradient t 0 sin r 1 g 1 b 1 a 1", nullptr},
        // Read by the module's SCAN: the stops at 0 and 1 stay unless the text replaces them.
        {"Gradient", "Gradient t 0.5 edge r 1 g 0 b 0 a 1",
         [](const Instance& i, const PF_ParamDef&) {
             // The single stop at 0.5 is merged between the default stops at 0 and 1, which are
             // written out unchanged.
             return Text(i, kGradient) ==
                    "Gradient t 0 sin  r 1 g 1 b 1 a 1 t 0.5 edge  r 1 g 0 b 0 a 1 t 1 sin  r 1 g 1 b 1 a 1";
         }},
        {"No Such Parameter", "1", nullptr},
        {"Scattering", "1", nullptr},
    };
    auto instance = NewInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        const PF_ParamIndex index = instance->FindParam(c.name);
        // The value is copied before SetParam so a refusal can be compared against it. An unknown
        // name gives index -1 and an empty definition, and skips the comparison.
        const PF_ParamDef before = index < 0 ? PF_ParamDef{} : instance->Param(index);
        std::string error;
        const bool done = instance->SetParam(c.name, c.value, &error);
        EXPECT_EQ(done, c.check != nullptr) << error;
        if (c.check != nullptr) {
            EXPECT_TRUE(c.check(*instance, instance->Param(index)));
        } else {
            EXPECT_FALSE(error.empty());
            if (index >= 0) {
                // Compares the value union byte for byte, so no field of it may change on a
                // refusal.
                EXPECT_EQ(std::memcmp(&instance->Param(index).u, &before.u, sizeof before.u), 0);
            }
        }
    }
    // The ramp's only case was refused, so its text is still the default.
    EXPECT_EQ(Text(*instance, kOpacityRamp), kDefaultRampText);
    Close(instance);
}

// A saved instance, reopened, holds every value it was saved with.
TEST_F(ParamsTest, SaveAndLoadRestoreEveryValue) {
    // Each edit differs from the default, as the comparisons against a fresh instance require.
    // There is one edit for each of the 24 value parameters.
    const char* const edits[][2] = {
        {"Gradient Type", "Radial"},
        {"Gradient", "Gradient t 0 linear r 1 g 0 b 0 a 1 t 0.25 edge r 0 g 1 b 0 a 0.5 t 1 sin r 0 g 0 b 1 a 1"},
        {"Gradient Offset", "12.5"},
        {"Gradient Scale", "80"},
        {"Gradient Loop", "1"},
        {"Gradient Invert", "1"},
        {"Scattering Value", "2.25"},
        {"Scattering Seed", "42"},
        {"Opacity Ramp", "Ramp withoutSin step t 0 v 0.25 t 0.5 v 1 t 1 v 0"},
        {"Opacity Offset", "-10"},
        {"Opacity Scale", "150"},
        {"Opacity Loop", "1"},
        {"Definition Mode", "Parametric"},
        {"Start", "10,20"},
        {"End", "300.5,40"},
        {"Orientation", "Vertical"},
        {"Start Part", "5"},
        {"End Part", "95"},
        {"Angle", "-90"},
        {"Center X Part", "25"},
        {"Center Y Part", "75"},
        {"Radius Part", "60"},
        {"Color Mode", "Add"},
        {"Opacity Mode", "Affect Result"},
    };
    auto edited = NewInstance();
    auto fresh = NewInstance();
    for (const auto& edit : edits) {
        std::string error;
        EXPECT_TRUE(edited->SetParam(edit[0], edit[1], &error)) << error;
    }
    SavedInstance saved;
    ASSERT_EQ(edited->Save(&saved), PF_Err_NONE);
    // One saved entry per value parameter, the same 24 the edits set. The sequence data is stored
    // as the fixed flat record.
    EXPECT_EQ(saved.params.size(), 24u);
    EXPECT_EQ(saved.sequence, FlatSequenceRecord());
    // Saving flattens a copy only, so the instance's own sequence data stays in its unflattened
    // one-byte form.
    EXPECT_EQ(edited->SequenceBytes(), std::vector<unsigned char>{0});  // still live after saving

    auto reopened = std::make_unique<Instance>(*module);
    // ParamsSetup must run first so that Load has parameter definitions to fill.
    ASSERT_EQ(reopened->ParamsSetup(), PF_Err_NONE);
    ASSERT_EQ(reopened->Load(saved), PF_Err_NONE);
    EXPECT_EQ(reopened->SequenceBytes(), std::vector<unsigned char>{0});
    // Starts at 1, past the input layer at index 0.
    for (PF_ParamIndex i = 1; i < edited->ParamCount(); ++i) {
        const PF_ParamDef& want = edited->Param(i);
        const PF_ParamDef& got = reopened->Param(i);
        SCOPED_TRACE(want.name);
        // Arbitrary values live in different handles, so they are compared by their text.
        if (want.param_type == PF_Param_ARBITRARY_DATA) {
            EXPECT_EQ(Text(*reopened, i), Text(*edited, i));
            // Differing from the fresh instance proves the value came from the save and not from
            // the defaults.
            EXPECT_NE(Text(*reopened, i), Text(*fresh, i));
        } else if (want.param_type != PF_Param_GROUP_START && want.param_type != PF_Param_GROUP_END) {
            EXPECT_EQ(ValueOf(got), ValueOf(want));
            // Group markers hold no value and are skipped.
            EXPECT_NE(ValueOf(got), ValueOf(fresh->Param(i)));
        }
    }
    Close(edited);
    Close(fresh);
    Close(reopened);
}

// What a project cannot hold for a parameter is refused.
TEST_F(ParamsTest, LoadRefusesAValueOfAnotherKind) {
    auto instance = NewInstance();
    SavedInstance saved;
    ASSERT_EQ(instance->Save(&saved), PF_Err_NONE);
    struct Case {
        const char* what;
        std::function<void(SavedInstance&)> damage;
    };
    // As the case names say, index 1 holds a popup, 2 the gradient and 3 a float. Each case breaks
    // one of them in type or size.
    const Case cases[] = {
        {"a popup saved as a float", [](SavedInstance& s) { s.params[1].type = PF_Param_FLOAT_SLIDER; }},
        {"a float of 4 bytes", [](SavedInstance& s) { s.params[3].bytes.resize(4); }},
        {"a gradient cut short", [](SavedInstance& s) { s.params[2].bytes.resize(10); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case, so only one fault is present at a time.
        SavedInstance damaged = saved;
        c.damage(damaged);
        auto reopened = std::make_unique<Instance>(*module);
        ASSERT_EQ(reopened->ParamsSetup(), PF_Err_NONE);
        // Any one of these faults makes Load fail with PF_Err_INTERNAL_STRUCT_DAMAGED.
        EXPECT_EQ(reopened->Load(damaged), PF_Err_INTERNAL_STRUCT_DAMAGED);
    }
    Close(instance);
}

}  // namespace
