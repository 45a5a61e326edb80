// The preset templates: persistent ids to positions, writing one entry by its kind, the ten
// writers over their lists, and the reset that completes each of them.
#include "Templates.h"

#include <cstddef>
#include <cstdint>

#include "GradientControlArb.h"
#include "RampControlArb.h"
#include "TemplateLists.h"

namespace {

// Turns a position enumerator into an array index for params and kRegisteredTypes.
constexpr std::size_t At(ParamIndexes index) { return static_cast<std::size_t>(index); }

// The position of the parameter whose persistent id is the low 32 bits of `id`.
ParamIndexes IndexOfDiskID(std::int64_t id) {
    // Only the low 32 bits count, so 0x100000005 finds the same parameter as 5.
    const auto low = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(id)));
    return GetIndexByDiskID(static_cast<DiskIDs>(low));
}

// The type parameter set-up registers at each position. Templates compare an entry's kind with
// it, so that no entry writes another type's bytes into a parameter's record.
constexpr PF_ParamType kRegisteredTypes[] = {
    PF_Param_LAYER,           // input layer
    PF_Param_POPUP,           // "Gradient Type"
    PF_Param_ARBITRARY_DATA,  // "Gradient"
    PF_Param_FLOAT_SLIDER,    // "Gradient Offset"
    PF_Param_FLOAT_SLIDER,    // "Gradient Scale"
    PF_Param_CHECKBOX,        // "Gradient Loop"
    PF_Param_CHECKBOX,        // "Gradient Invert"
    PF_Param_GROUP_START,     // "Scattering"
    PF_Param_FLOAT_SLIDER,    // "Scattering Value"
    PF_Param_SLIDER,          // "Scattering Seed"
    PF_Param_GROUP_END,       //
    PF_Param_GROUP_START,     // "Opacity"
    PF_Param_ARBITRARY_DATA,  // "Opacity Ramp"
    PF_Param_FLOAT_SLIDER,    // "Opacity Offset"
    PF_Param_FLOAT_SLIDER,    // "Opacity Scale"
    PF_Param_CHECKBOX,        // "Opacity Loop"
    PF_Param_GROUP_END,       //
    PF_Param_POPUP,           // "Definition Mode"
    PF_Param_POINT,           // "Start"
    PF_Param_POINT,           // "End"
    PF_Param_POPUP,           // "Orientation"
    PF_Param_FLOAT_SLIDER,    // "Start Part"
    PF_Param_FLOAT_SLIDER,    // "End Part"
    PF_Param_ANGLE,           // "Angle"
    PF_Param_FLOAT_SLIDER,    // "Center X Part"
    PF_Param_FLOAT_SLIDER,    // "Center Y Part"
    PF_Param_FLOAT_SLIDER,    // "Radius Part"
    PF_Param_POPUP,           // "Color Mode"
    PF_Param_POPUP,           // "Opacity Mode"
};
// Adding a parameter position without adding its type here stops the build.
static_assert(sizeof(kRegisteredTypes) / sizeof(kRegisteredTypes[0]) == At(ParamIndexes::ParamCount),
              "one registered type per position");

// Whether an entry of this kind may write the parameter at this position.
bool Fits(TemplateEntryKind kind, ParamIndexes index) {
    // The check goes by the type registered at that position, not by the entry's value.
    const PF_ParamType type = kRegisteredTypes[At(index)];
    switch (kind) {
        case TemplateEntryKind::Integer:
            // Integer entries reach only the integer-valued parameters; points and float sliders
            // never take one.
            return type == PF_Param_POPUP || type == PF_Param_SLIDER || type == PF_Param_CHECKBOX ||
                   type == PF_Param_ANGLE;
        case TemplateEntryKind::Double:
            return type == PF_Param_FLOAT_SLIDER;
        case TemplateEntryKind::Ramp:
            // The two arbitrary-data positions hold different types, so ramp and gradient entries
            // are each tied to exactly one position.
            return index == ParamIndexes::Opacity_ramp;
        case TemplateEntryKind::Gradient:
            return index == ParamIndexes::Gradient;
        case TemplateEntryKind::Color:  // no colour parameter here
            return false;
    }
    // Reached only for a kind value outside the enumerators.
    return false;
}

// Picks the union member that matches the registered type; Fits has already narrowed the type to
// these four.
void WriteInteger(PF_ParamDef& def, PF_ParamType type, std::int32_t value) {
    switch (type) {
        case PF_Param_POPUP:
            def.u.pd.value = value;
            break;
        case PF_Param_SLIDER:
            def.u.sd.value = value;
            break;
        case PF_Param_CHECKBOX:
            def.u.bd.value = value;
            break;
        case PF_Param_ANGLE:
            def.u.ad.value = value;
            break;
        default:
            break;
    }
}

// The ramp stays locked while this local lives. Keys are cleared before the list is inserted, and
// when two keys share a position the later one wins. The ramp's type is left as it was.
void WriteRamp(const AEGP_SuiteHandler& suites, PF_ParamDef& def, const TemplateRamp& value) {
    RampPtr ramp(suites, def.u.arb_d.value);
    ramp->interpolation = value.interpolation;
    Ramp::KeyMap& keys = ramp->Keys();
    keys.clear();
    for (std::size_t i = 0; i < value.count; ++i) {
        keys[value.keys[i].position] = value.keys[i].opacity;
    }
}

// Same pattern as the ramp: clear the keys, then insert the stops in list order, with the later
// stop winning on a repeated position.
void WriteGradient(const AEGP_SuiteHandler& suites, PF_ParamDef& def, const TemplateGradient& value) {
    GradientPtr gradient(suites, def.u.arb_d.value);
    Gradient::KeyMap& keys = gradient->Keys();
    keys.clear();
    for (std::size_t i = 0; i < value.count; ++i) {
        keys[value.stops[i].position] = value.stops[i].key;
    }
}

// Entries are applied in list order; an entry that does not fit is skipped without error. The
// reset after it gives every unflagged parameter its default, so a parameter already flagged on
// entry keeps its value even if the template never names it.
void ApplyTemplate(int number, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    const TemplateList list = GetTemplateList(number);
    for (std::size_t i = 0; i < list.count; ++i) {
        WriteTemplateEntry(suites, params, list.entries[i]);
    }
    Parameters::ResetUnchangedParameters(in_data, out_data, params);
}

// ---- the reset -------------------------------------------------------------------------------

enum class DefaultKind { Popup, Slider, Checkbox, Angle, FloatSlider, Point, Gradient, Ramp };

// One row per value parameter; only the field(s) matching the kind are read.
struct Default {
    ParamIndexes index;
    DefaultKind kind;
    std::int32_t integer;  // popup, slider, checkbox, angle; a point's x
    std::int32_t y;        // a point's y
    double real;           // a float slider
};

// 16.16 fixed point of a whole number.
constexpr PF_Fixed Fixed(std::int32_t value) { return static_cast<PF_Fixed>(value * 65536); }

// The set-up default of every value parameter, in position order.
constexpr Default kDefaults[] = {
    {ParamIndexes::GradientType, DefaultKind::Popup, 1, 0, 0.0},
    {ParamIndexes::Gradient, DefaultKind::Gradient, 0, 0, 0.0},
    {ParamIndexes::GradientOffset, DefaultKind::FloatSlider, 0, 0, 0.0},
    {ParamIndexes::GradientScale, DefaultKind::FloatSlider, 0, 0, 100.0},
    {ParamIndexes::GradientLoop, DefaultKind::Checkbox, 0, 0, 0.0},
    {ParamIndexes::GradientInvert, DefaultKind::Checkbox, 0, 0, 0.0},
    {ParamIndexes::Scattering_value, DefaultKind::FloatSlider, 0, 0, 0.0},
    {ParamIndexes::Scattering_seed, DefaultKind::Slider, 0, 0, 0.0},
    {ParamIndexes::Opacity_ramp, DefaultKind::Ramp, 0, 0, 0.0},
    {ParamIndexes::Opacity_offset, DefaultKind::FloatSlider, 0, 0, 0.0},
    {ParamIndexes::Opacity_scale, DefaultKind::FloatSlider, 0, 0, 100.0},
    {ParamIndexes::Opacity_loop, DefaultKind::Checkbox, 0, 0, 0.0},
    {ParamIndexes::DefinitionMode, DefaultKind::Popup, 1, 0, 0.0},
    {ParamIndexes::Start, DefaultKind::Point, Fixed(0), Fixed(50), 0.0},
    {ParamIndexes::End, DefaultKind::Point, Fixed(100), Fixed(50), 0.0},
    {ParamIndexes::Orientation, DefaultKind::Popup, 1, 0, 0.0},
    {ParamIndexes::StartPart, DefaultKind::FloatSlider, 0, 0, 0.0},
    {ParamIndexes::EndPart, DefaultKind::FloatSlider, 0, 0, 100.0},
    {ParamIndexes::Angle, DefaultKind::Angle, 0, 0, 0.0},
    {ParamIndexes::CenterXPart, DefaultKind::FloatSlider, 0, 0, 50.0},
    {ParamIndexes::CenterYPart, DefaultKind::FloatSlider, 0, 0, 50.0},
    {ParamIndexes::RadiusPart, DefaultKind::FloatSlider, 0, 0, 100.0},
    {ParamIndexes::ColorMode, DefaultKind::Popup, 1, 0, 0.0},
    {ParamIndexes::OpacityMode, DefaultKind::Popup, 1, 0, 0.0},
};

// Every default ends by flagging the parameter, so a second reset right after finds nothing left
// to write.
void WriteDefault(const AEGP_SuiteHandler& suites, PF_ParamDef& def, const Default& dephault) {
    switch (dephault.kind) {
        case DefaultKind::Popup:
            def.u.pd.value = dephault.integer;
            break;
        case DefaultKind::Slider:
            def.u.sd.value = dephault.integer;
            break;
        case DefaultKind::Checkbox:
            def.u.bd.value = dephault.integer;
            break;
        case DefaultKind::Angle:
            def.u.ad.value = dephault.integer;
            break;
        case DefaultKind::FloatSlider:
            def.u.fs_d.value = dephault.real;
            break;
        case DefaultKind::Point:
            def.u.td.x_value = dephault.integer;
            def.u.td.y_value = dephault.y;
            break;
        case DefaultKind::Gradient: {
            // Two opaque white stops of the new stop's type ("sin").
            GradientPtr gradient(suites, def.u.arb_d.value);
            Gradient::KeyMap& keys = gradient->Keys();
            keys.clear();
            // Indexing creates each stop, and then only its colour is set.
            keys[0.0f].color = Gradient::Color{1.0f, 1.0f, 1.0f, 1.0f};
            keys[1.0f].color = Gradient::Color{1.0f, 1.0f, 1.0f, 1.0f};
            break;
        }
        case DefaultKind::Ramp: {
            RampPtr ramp(suites, def.u.arb_d.value);
            ramp->Keys().clear();
            // The default ramp is full opacity at both ends, with kAll type and kSin
            // interpolation.
            ramp->type = Ramp::kAll;
            ramp->interpolation = Ramp::kSin;
            ramp->Keys()[0.0f] = 1.0f;
            ramp->Keys()[1.0f] = 1.0f;
            break;
        }
    }
    def.uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
}

}  // namespace

// Persistent ids and positions differ because the group markers take up positions. Ids 1 to 5 map
// to positions 1 to 5, ids 6 to 9 shift by 6 (6 gives 12, Opacity_ramp), and ids 10 to 21 shift by
// 7 (10 gives 17, DefinitionMode). The remaining ids are matched one by one; ParamCount means "no
// such parameter".
ParamIndexes GetIndexByDiskID(DiskIDs id) {
    const A_long value = static_cast<A_long>(id);
    if (value >= 1 && value <= 5) {
        return static_cast<ParamIndexes>(value);
    }
    if (value >= 6 && value <= 9) {
        return static_cast<ParamIndexes>(value + 6);
    }
    if (value >= 10 && value <= 21) {
        return static_cast<ParamIndexes>(value + 7);
    }
    switch (id) {
        case DiskIDs::Scattering_value:
            return ParamIndexes::Scattering_value;
        case DiskIDs::Scattering_seed:
            return ParamIndexes::Scattering_seed;
        case DiskIDs::GradientInvert:
            return ParamIndexes::GradientInvert;
        case DiskIDs::ScatteringGroupStart:
            return ParamIndexes::ScatteringGroupStart;
        case DiskIDs::ScatteringGroupEnd:
            return ParamIndexes::ScatteringGroupEnd;
        case DiskIDs::OpacityGroupStart:
            return ParamIndexes::OpacityGroupStart;
        case DiskIDs::OpacityGroupEnd:
            return ParamIndexes::OpacityGroupEnd;
        default:
            return ParamIndexes::ParamCount;
    }
}

// Returns null for an unknown id, which is what the generated text tests for.
PF_ParamDef* GetParamByDiskID(PF_ParamDef* params[], std::int64_t id) {
    const ParamIndexes index = IndexOfDiskID(id);
    return index == ParamIndexes::ParamCount ? nullptr : params[At(index)];
}

// Returns false, leaving the parameter untouched and unflagged, for an unknown id, a kind that
// does not fit, or a colour. A later reset then gives that parameter its default.
bool WriteTemplateEntry(const AEGP_SuiteHandler& suites, PF_ParamDef* params[], const TemplateEntry& entry) {
    const ParamIndexes index = IndexOfDiskID(entry.id);
    if (index == ParamIndexes::ParamCount || !Fits(entry.kind, index)) {
        return false;
    }
    PF_ParamDef& def = *params[At(index)];
    switch (entry.kind) {
        case TemplateEntryKind::Integer:
            // The registered type, not the entry, decides which union member receives the integer.
            WriteInteger(def, kRegisteredTypes[At(index)], entry.integer);
            break;
        case TemplateEntryKind::Double:
            def.u.fs_d.value = entry.real;
            break;
        case TemplateEntryKind::Ramp:
            WriteRamp(suites, def, *entry.ramp);
            break;
        case TemplateEntryKind::Gradient:
            WriteGradient(suites, def, *entry.gradient);
            break;
        case TemplateEntryKind::Color:
            return false;
    }
    def.uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
    return true;
}

// Only positions listed in kDefaults are touched; the layer and group markers are never written.
void Parameters::ResetUnchangedParameters(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[]) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    for (const Default& dephault : kDefaults) {
        PF_ParamDef& def = *params[At(dephault.index)];
        // A parameter already flagged, by a template entry or a generated line, keeps its value.
        if ((def.uu.change_flags & PF_ChangeFlag_CHANGED_VALUE) == 0) {
            WriteDefault(suites, def, dephault);
        }
    }
}

// Each numbered entry point forwards its fixed number to ApplyTemplate, which reads list 1 to 10.
void ApplyTemplate1(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]) {
    ApplyTemplate(1, in_data, out_data, params);
}
void ApplyTemplate2(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]) {
    ApplyTemplate(2, in_data, out_data, params);
}
void ApplyTemplate3(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]) {
    ApplyTemplate(3, in_data, out_data, params);
}
void ApplyTemplate4(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]) {
    ApplyTemplate(4, in_data, out_data, params);
}
void ApplyTemplate5(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]) {
    ApplyTemplate(5, in_data, out_data, params);
}
void ApplyTemplate6(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]) {
    ApplyTemplate(6, in_data, out_data, params);
}
void ApplyTemplate7(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]) {
    ApplyTemplate(7, in_data, out_data, params);
}
void ApplyTemplate8(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]) {
    ApplyTemplate(8, in_data, out_data, params);
}
void ApplyTemplate9(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]) {
    ApplyTemplate(9, in_data, out_data, params);
}
// The highest template number that GetTemplateList accepts.
void ApplyTemplate10(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]) {
    ApplyTemplate(10, in_data, out_data, params);
}
