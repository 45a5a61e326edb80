// The parameter commands: which of them the parameter layer serves, where custom-UI events and
// arbitrary-data callbacks go, and the rule that shows or hides "Start" and "End".
#include "AEGPObjects.h"
#include "AE_EffectUI.h"
#include "GlobalData.h"
#include "GradientControlArb.h"
#include "GradientControlUI.h"
#include "Parameters.h"
#include "RampControlArb.h"
#include "RampControlUI.h"

namespace {

void ThrowIfError(PF_Err err) {
    if (err != PF_Err_NONE) {
        throw Exception(err);
    }
}

// Custom-UI events, by the parameter whose control they happened in. Other parameters' events are
// left to EffectMain.
bool HandleEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                 PF_EventExtra* event) {
    switch (static_cast<ParamIndexes>(event->effect_win.index)) {
        case ParamIndexes::Gradient:
            ThrowIfError(HandleGradientEvent(in_data, out_data, params, output, event));
            return true;
        case ParamIndexes::Opacity_ramp:
            ThrowIfError(HandleRampEvent(in_data, out_data, params, output, event));
            return true;
        default:
            return false;
    }
}

// Arbitrary-data callbacks, by the tag registered with the parameter.
bool HandleArbitrary(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                     PF_ArbParamsExtra* arb) {
    if (IsGradientArbitrary(arb)) {
        ThrowIfError(HandleGradientArbitrary(in_data, out_data, params, output, arb));
    } else if (IsRampArbitrary(arb)) {
        ThrowIfError(HandleRampArbitrary(in_data, out_data, params, output, arb));
    } else {
        throw Exception(PF_Err_UNRECOGNIZED_PARAM_TYPE);
    }
    return true;
}

}  // namespace

bool Parameters::HandleCommand(int cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                               PF_LayerDef* output, void* extra) {
    switch (cmd) {
        case PF_Cmd_PARAMS_SETUP:
            ParamsSetup(in_data, out_data);
            return true;
        case PF_Cmd_USER_CHANGED_PARAM:
            UserChangedParam(in_data, out_data, params, static_cast<const PF_UserChangedParamExtra*>(extra));
            return true;
        case PF_Cmd_UPDATE_PARAMS_UI:
            UpdateParametersUI(in_data, out_data, params);
            return false;  // EffectMain ends it
        case PF_Cmd_EVENT:
            return HandleEvent(in_data, out_data, params, output, static_cast<PF_EventExtra*>(extra));
        case PF_Cmd_ARBITRARY_CALLBACK:
            return HandleArbitrary(in_data, out_data, params, output, static_cast<PF_ArbParamsExtra*>(extra));
        default:
            return false;
    }
}

// "Definition Mode" is supervised so that the host tells the effect of its changes; what the
// change shows or hides is settled at the parameter-UI update that follows.
void Parameters::UserChangedParam(PF_InData*, PF_OutData*, PF_ParamDef*[], const PF_UserChangedParamExtra*) {}

void Parameters::UpdateParametersUI(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]) {
    if (in_data->appl_id == PF_APPL_ID_PREMIERE || GetGlobalData(in_data) == nullptr) {
        return;
    }
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    bool changed = false;
    bool showPoints = false;
    switch (params[static_cast<A_long>(ParamIndexes::DefinitionMode)]->u.pd.value) {
        case 1:  // "2 Points"
            showPoints = true;
            break;
        case 2:  // "Parametric"
            showPoints = false;
            break;
        default:
            return;
    }
    changed = ShowParam(in_data, suites, ParamIndexes::Start, showPoints) || changed;
    changed = ShowParam(in_data, suites, ParamIndexes::End, showPoints) || changed;
    if (changed) {
        out_data->out_flags |= PF_OutFlag_FORCE_RERENDER;
    }
}

bool ShowParam(PF_InData* in_data, AEGP_SuiteHandler& suites, ParamIndexes index, bool show) {
    // The effect and the stream reference, each disposed on every way out; a failure to dispose
    // is not reported (the host keeps the reference) and never leaves the destructor.
    class Effect {
    public:
        explicit Effect(AEGP_SuiteHandler& s) : mSuites(s) {}
        ~Effect() {
            if (mRef != nullptr) {
                try {
                    mSuites.EffectSuite2()->AEGP_DisposeEffect(mRef);
                } catch (...) {
                }
            }
        }
        Effect(const Effect&) = delete;
        Effect& operator=(const Effect&) = delete;

        AEGP_EffectRefH mRef = nullptr;

    private:
        AEGP_SuiteHandler& mSuites;
    };
    class Stream {
    public:
        explicit Stream(AEGP_SuiteHandler& s) : mSuites(s) {}
        ~Stream() {
            if (mRef != nullptr) {
                try {
                    mSuites.StreamSuite2()->AEGP_DisposeStream(mRef);
                } catch (...) {
                }
            }
        }
        Stream(const Stream&) = delete;
        Stream& operator=(const Stream&) = delete;

        AEGP_StreamRefH mRef = nullptr;

    private:
        AEGP_SuiteHandler& mSuites;
    };

    const AEGP_PluginID* pluginId = GetGlobalData(in_data);
    if (pluginId == nullptr) {
        throw Exception(PF_Err_INTERNAL_STRUCT_DAMAGED);  // no plug-in id to ask the AEGP layer with
    }
    Effect effect(suites);
    Stream stream(suites);
    ThrowIfError(suites.PFInterfaceSuite1()->AEGP_GetNewEffectForEffect(*pluginId, in_data->effect_ref, &effect.mRef));
    ThrowIfError(suites.StreamSuite2()->AEGP_GetNewEffectStreamByIndex(
        *pluginId, effect.mRef, static_cast<PF_ParamIndex>(index), &stream.mRef));
    ThrowIfError(
        suites.DynamicStreamSuite2()->AEGP_SetDynamicStreamFlag(stream.mRef, AEGP_DynStreamFlag_HIDDEN, false, !show));
    return true;
}

bool EnableParam(PF_InData* in_data, PF_ParamDef* params[], AEGP_SuiteHandler& suites, ParamIndexes index,
                 bool enable) {
    PF_ParamDef def = *params[static_cast<A_long>(index)];
    const bool enabled = (def.ui_flags & PF_PUI_DISABLED) == 0;
    def.flags |= PF_ParamFlag_COLLAPSE_TWIRLY;
    if (enable) {
        def.ui_flags &= ~PF_PUI_DISABLED;
    } else {
        def.ui_flags |= PF_PUI_DISABLED;
    }
    if (enabled == enable) {
        return false;
    }
    ThrowIfError(
        suites.ParamUtilsSuite3()->PF_UpdateParamUI(in_data->effect_ref, static_cast<PF_ParamIndex>(index), &def));
    return true;
}
