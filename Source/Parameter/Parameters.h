// The parameter layer: the effect's parameter list, the routing of the parameter commands, the
// rules that show and hide the geometry parameters, and the per-render parameter snapshot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Effect.h"
#include "AE_EffectCB.h"

// Position of each parameter in the effect's list as the host numbers it. 0 is the input layer,
// which the host supplies.
enum class ParamIndexes : A_long {
    InputLayer = 0,
    GradientType,
    Gradient,
    GradientOffset,
    GradientScale,
    GradientLoop,
    GradientInvert,
    ScatteringGroupStart,
    Scattering_value,
    Scattering_seed,
    ScatteringGroupEnd,
    OpacityGroupStart,
    Opacity_ramp,
    Opacity_offset,
    Opacity_scale,
    Opacity_loop,
    OpacityGroupEnd,
    DefinitionMode,
    Start,
    End,
    Orientation,
    StartPart,
    EndPart,
    Angle,
    CenterXPart,
    CenterYPart,
    RadiusPart,
    ColorMode,
    OpacityMode,
    ParamCount
};
static_assert(static_cast<A_long>(ParamIndexes::ParamCount) == 29, "28 parameters and the input layer");

// Persistent identifier of each parameter, stored by the host in projects. Saved projects depend
// on every pairing; 24 and 25 belong to no parameter.
enum class DiskIDs : A_long {
    GradientType = 1,
    Gradient = 2,
    GradientOffset = 3,
    GradientScale = 4,
    GradientLoop = 5,
    Opacity_ramp = 6,
    Opacity_offset = 7,
    Opacity_scale = 8,
    Opacity_loop = 9,
    DefinitionMode = 10,
    Start = 11,
    End = 12,
    Orientation = 13,
    StartPart = 14,
    EndPart = 15,
    Angle = 16,
    CenterXPart = 17,
    CenterYPart = 18,
    RadiusPart = 19,
    ColorMode = 20,
    OpacityMode = 21,
    Scattering_value = 22,
    Scattering_seed = 23,
    GradientInvert = 26,
    ScatteringGroupStart = 27,
    ScatteringGroupEnd = 28,
    OpacityGroupStart = 29,
    OpacityGroupEnd = 30
};

// The position of the parameter with this persistent id; ParamIndexes::ParamCount for an id the
// effect has none of (0, 24, 25, 31 and above, negative ones).
ParamIndexes GetIndexByDiskID(DiskIDs id);

// Shows (or hides) one parameter's stream through the host's AEGP layer. Returns true; every
// failure is thrown (Exception with the host's code, or 516 for a missing suite).
bool ShowParam(PF_InData* in_data, AEGP_SuiteHandler& suites, ParamIndexes index, bool show);

// Greys one parameter's control out (enable false) or back in. True when it pushed a change to
// the host, false when the control was already in that state.
bool EnableParam(PF_InData* in_data, PF_ParamDef* params[], AEGP_SuiteHandler& suites, ParamIndexes index, bool enable);

// Shows `text` in a modal window of the host's script engine ("Template", a multi-line text field
// and an "OK" button); returns when the window is closed. Needs the global data. A host error from
// running the script or freeing its result is thrown as Exception with that code.
void TemplateDialog(PF_InData* in_data, const std::string& text);

// `text` made safe inside a single-quoted script string literal: JSON escapes for the control
// characters, the double quote and the backslash, and \u0027 for the single quote, so no text can
// end the literal early. Every other byte passes unchanged.
std::string EscapeJSON(const std::string& text);

// The lower-case hexadecimal digit of 0 to 15; '?' for any other value.
char Char2hex(signed char value);

// The parameter snapshot of one smart render: the 24 value parameters checked out for the frame's
// time, in the form the renderer uses. Also the home of the parameter layer's command handlers.
class Parameters {
public:
    // ---- command handlers ------------------------------------------------------------------

    // Offered every command before EffectMain's own dispatch; true when the command is handled.
    // Failures are thrown as Exception.
    static bool HandleCommand(int cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                              PF_LayerDef* output, void* extra);
    // Registers the 28 parameters and the custom-UI request.
    static void ParamsSetup(PF_InData* in_data, PF_OutData* out_data);
    // Accepted with no action: visibility follows at the next parameter-UI update.
    static void UserChangedParam(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                                 const PF_UserChangedParamExtra* extra);
    // Shows "Start" and "End" in "2 Points" mode and hides them in "Parametric" mode.
    static void UpdateParametersUI(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);

    // ---- templates ---------------------------------------------------------------------------

    // Gives every value parameter of the array whose change flag is clear its set-up default and
    // marks it changed; a parameter already marked changed is left alone. The array must hold all
    // 29 definitions. Handle locks throw as GradientPtr and RampPtr do.
    static void ResetUnchangedParameters(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);
    // The source text of a template writer body that sets every value parameter to its value in
    // the array (all 29 definitions), ending with the reset of the rest.
    static std::string GenerateTemplate(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);

    // ---- the snapshot ----------------------------------------------------------------------

    // Keeps in_data; the value fields stay unset until CheckoutParams succeeds.
    explicit Parameters(PF_InData* in_data);
    // Releases the list of definitions only; nothing is checked in here.
    ~Parameters() = default;
    Parameters(const Parameters&) = delete;
    Parameters& operator=(const Parameters&) = delete;

    // Checks the value parameters out at the render's time; stops at the first error and returns it.
    PF_Err CheckoutParams();
    // Checks in what was checked out (with this in_data's effect_ref), stopping at the first error;
    // the list is empty afterwards whatever happened.
    PF_Err CheckinParams(PF_InData* in_data);

    A_long mGradientType;
    PF_Handle mGradient;
    double mGradientOffset;
    double mGradientScale;
    std::uint8_t mGradientLoop;
    std::uint8_t mGradientInvert;
    double mScatteringValue;
    A_long mScatteringSeed;
    PF_Handle mOpacityRamp;
    double mOpacityOffset;
    double mOpacityScale;
    std::uint8_t mOpacityLoop;
    A_long mDefinitionMode;
    double mStartX;
    double mStartY;
    double mEndX;
    double mEndY;
    A_long mOrientation;
    double mStartPart;
    double mEndPart;
    double mAngle;
    double mCenterXPart;
    double mCenterYPart;
    double mRadiusPart;
    A_long mColorMode;
    A_long mOpacityMode;

    PF_InData* mInData;
    std::vector<PF_ParamDef> mParams;  // in checkout order
};
