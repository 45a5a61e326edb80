// Preset templates: ten fixed combinations of parameter values, each set in one step in the
// parameter array of a command. A template addresses parameters by persistent id and skips every
// id the effect does not have; afterwards every value parameter it did not mark changed gets its
// set-up default (Parameters::ResetUnchangedParameters), so it always leaves a complete state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "AEGP_SuiteHandler.h"
#include "AE_Effect.h"
#include "Gradient.h"
#include "Parameters.h"
#include "Ramp.h"

// The definition in `params` of the parameter whose persistent id is the low 32 bits of `id`;
// null when the effect has no such parameter. The array must hold all 29 definitions.
PF_ParamDef* GetParamByDiskID(PF_ParamDef* params[], std::int64_t id);

// The ten template writers. Each takes the arguments of a command handler and acts only on the
// array and on the values inside the two arbitrary parameters' handles; out_data is not used.
// Failures (a missing suite, a handle that locks to nothing, memory) leave as exceptions, with
// the entries written before them still written and the reset not run.
void ApplyTemplate1(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);
void ApplyTemplate2(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);
void ApplyTemplate3(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);
void ApplyTemplate4(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);
void ApplyTemplate5(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);
void ApplyTemplate6(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);
void ApplyTemplate7(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);
void ApplyTemplate8(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);
void ApplyTemplate9(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);
void ApplyTemplate10(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);

// ---- the entries of a template ------------------------------------------------------------------

// What an entry writes, and so which parameters it fits.
enum class TemplateEntryKind : std::uint8_t {
    Integer,   // a 32-bit value: popup, integer slider, checkbox, angle (16.16)
    Double,    // a float slider's value
    Color,     // a colour (alpha, red, green, blue); the effect has no colour parameter
    Ramp,      // interpolation and keys of the opacity ramp (its type stays)
    Gradient,  // the stops of the colour gradient
};

struct TemplateRampKey {
    float position;
    float opacity;
};

struct TemplateRamp {
    Ramp::InterpolationType interpolation;
    const TemplateRampKey* keys;  // in ascending position order
    std::size_t count;
};

struct TemplateGradientStop {
    float position;
    Gradient::Key key;
};

struct TemplateGradient {
    const TemplateGradientStop* stops;  // in ascending position order
    std::size_t count;
};

// One entry: a persistent id, a kind, and the value of that kind (the other value members are
// unused).
struct TemplateEntry {
    std::int64_t id;
    TemplateEntryKind kind;
    std::int32_t integer;
    double real;
    PF_Pixel color;
    const TemplateRamp* ramp;
    const TemplateGradient* gradient;
};

// Writes one entry into the parameter its id names and marks that parameter changed. Nothing is
// written, and the change flag stays as it was, when the effect has no parameter with that id or
// registers it as a type the entry's kind does not fit (another type's bytes would land in the
// parameter's record): an integer fits a popup, an integer slider, a checkbox and the angle; a
// double a float slider; a ramp "Opacity Ramp"; a gradient "Gradient"; a colour nothing here.
// True when it wrote. A ramp or gradient entry replaces the whole key map.
bool WriteTemplateEntry(const AEGP_SuiteHandler& suites, PF_ParamDef* params[], const TemplateEntry& entry);
