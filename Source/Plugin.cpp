/*
 * Holds the module's entry points and the global command handlers. The host calls
 * PluginDataEntryFunction to read the registration values and EffectMain for every command.
 * EffectMain runs Dispatch inside EntryReturnCodeOf, which turns anything that escapes into a
 * return code. Dispatch refreshes control visibility on a params-UI update, offers every command
 * to Parameters::HandleCommand, and routes only the commands it declines through its switch.
 * Sequence commands get their own boundary, and any command left unhandled returns no error.
 */
#include "Plugin.h"

#include <cstddef>
#include <string>

#include "AEGP_SuiteHandler.h"
#include "ErrorBoundary.h"
#include "GlobalData.h"
#include "Parameters.h"
#include "PluginInfo.h"
#include "PluginStrings.h"
#include "Render.h"
#include "Sequence.h"
#include "Smart_Utils.h"

namespace {

// The input layer is parameter 0; the render checks its pixels out under the same id.
constexpr PF_ParamIndex kInputLayerIndex = 0;
constexpr A_long kInputCheckoutId = 0;

// The About text, "<name> v<major>.<minor>\r<notice>", is written with the host's unbounded sprintf:
// it must fit the return-message buffer with its terminator.
constexpr std::size_t DecimalDigits(int value) { return value < 10 ? 1 : 1 + DecimalDigits(value / 10); }
// The pieces in order are the name, " v", the major digits, ".", the minor digits, "\r" and the
// notice. The terminator is not counted, which is why the check below uses a strict less-than.
constexpr std::size_t kAboutLength = std::char_traits<char>::length(PluginInfo::kName) + 2 +
                                     DecimalDigits(PluginInfo::kMajorVersion) + 1 +
                                     DecimalDigits(PluginInfo::kMinorVersion) + 1 +
                                     std::char_traits<char>::length(PluginInfo::kNotice);
static_assert(kAboutLength < sizeof(PF_OutData::return_msg), "the About text does not fit the return message");

// The sequence handlers run inside their own boundary: there an Exception, too, becomes 4.
PF_Err RunSequenceHandler(PF_Err (*handler)(PF_InData*, PF_OutData*), PF_InData* in_data, PF_OutData* out_data) {
    return ReturnCodeOf([&] { return handler(in_data, out_data); });
}

// PF_Cmd_UPDATE_PARAMS_UI is handled here before Parameters sees it, and the command then goes on
// to Parameters and the switch like any other.
PF_Err Dispatch(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                void* extra) {
    if (cmd == PF_Cmd_UPDATE_PARAMS_UI) {
        HandleUpdateParamsUI(in_data, out_data, params);
    }
    // A command that Parameters claims ends here with no error and never reaches the switch, so a
    // case below for such a command would never run.
    if (Parameters::HandleCommand(cmd, in_data, out_data, params, output, extra)) {
        return PF_Err_NONE;
    }
    switch (cmd) {
        case PF_Cmd_ABOUT:
            return About(in_data, out_data, params, output);
        case PF_Cmd_GLOBAL_SETUP:
            return GlobalSetup(in_data, out_data, params, output);
        case PF_Cmd_GLOBAL_SETDOWN:
            return GlobalSetdown(in_data, out_data, params, output);
        case PF_Cmd_SEQUENCE_SETUP:
            return RunSequenceHandler(SequenceSetup, in_data, out_data);
        case PF_Cmd_SEQUENCE_RESETUP:
            return RunSequenceHandler(SequenceResetup, in_data, out_data);
        case PF_Cmd_SEQUENCE_FLATTEN:
            return RunSequenceHandler(SequenceFlatten, in_data, out_data);
        case PF_Cmd_SEQUENCE_SETDOWN:
            return RunSequenceHandler(SequenceSetdown, in_data, out_data);
        case PF_Cmd_SMART_PRE_RENDER:
            return PreRender(in_data, out_data, static_cast<PF_PreRenderExtra*>(extra));
        case PF_Cmd_SMART_RENDER:
            return SmartRender(in_data, out_data, static_cast<PF_SmartRenderExtra*>(extra));
        case PF_Cmd_GET_FLATTENED_SEQUENCE_DATA:
            return RunSequenceHandler(GetFlattenedSequenceData, in_data, out_data);
        default:
            return PF_Err_NONE;
    }
}

}  // namespace

// Reports the name, match name, category, entry point, kind and API version through the host's
// callback, and returns whatever the callback returns.
extern "C" DllExport PF_Err PluginDataEntryFunction(PF_PluginDataPtr inPtr, PF_PluginDataCB inPluginDataCallBackPtr,
                                                    SPBasicSuite*, const char*, const char*) {
    return inPluginDataCallBackPtr(inPtr, reinterpret_cast<const A_u_char*>(PluginInfo::kName),
                                   reinterpret_cast<const A_u_char*>(PluginInfo::kMatchName),
                                   reinterpret_cast<const A_u_char*>(PluginInfo::kCategory),
                                   reinterpret_cast<const A_u_char*>(PluginInfo::kEntryPoint), PluginInfo::kKind,
                                   PluginInfo::kApiVersion, PluginInfo::kApiSubversion, PluginInfo::kReservedInfo);
}

extern "C" DllExport PF_Err EffectMain(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                                       PF_LayerDef* output, void* extra) {
    return EntryReturnCodeOf(in_data, out_data,
                             [&] { return Dispatch(cmd, in_data, out_data, params, output, extra); });
}

PF_Err About(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    suites.ANSICallbacksSuite1()->sprintf(out_data->return_msg, "%s v%d.%d\r%s", PluginInfo::kName,
                                          PluginInfo::kMajorVersion, PluginInfo::kMinorVersion,
                                          GetStringPtr(StrID_Description));
    return PF_Err_NONE;
}

PF_Err GlobalSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    // The words go out before anything that can fail.
    out_data->my_version = PluginInfo::kVersion;
    out_data->out_flags = PluginInfo::kOutFlags;
    out_data->out_flags2 = PluginInfo::kOutFlags2;

    // SetupGlobalData runs only when SetupRender succeeded, and the first error is the one
    // returned. The flags above are set even on failure.
    PF_Err err = SetupRender(in_data);
    if (!err) {
        err = SetupGlobalData(in_data, out_data);
    }
    return err;
}

PF_Err GlobalSetdown(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef*[], PF_LayerDef*) {
    // SetdownGlobalData runs only when SetdownRender succeeded.
    PF_Err err = SetdownRender(in_data);
    if (!err) {
        err = SetdownGlobalData(in_data);
    }
    // Sequence data the host still hands in goes back to it whatever the renderer said.
    if (in_data->sequence_data != nullptr) {
        const PF_Err disposeErr = ReturnCodeOf([&] {
            in_data->utils->host_dispose_handle(in_data->sequence_data);
            // Cleared so the output record no longer names the disposed handle.
            out_data->sequence_data = nullptr;
            return PF_Err_NONE;
        });
        // An error from disposing the handle takes precedence over an error from the setdowns.
        if (disposeErr) {
            return disposeErr;
        }
    }
    return err;
}

PF_Err PreRender(PF_InData* in_data, PF_OutData*, PF_PreRenderExtra* extra) {
    // The input is checked out with the exact request made of the output.
    const PF_RenderRequest request = extra->input->output_request;
    PF_CheckoutResult input{};
    const PF_Err err = extra->cb->checkout_layer(in_data->effect_ref, kInputLayerIndex, kInputCheckoutId, &request,
                                                 in_data->current_time, in_data->time_step, in_data->time_scale,
                                                 &input);
    if (!err) {
        // On success the output's result and maximum result rectangles grow to cover the input's.
        // On a failed checkout they stay as the host set them, and the error is returned.
        UnionLRect(&input.result_rect, &extra->output->result_rect);
        UnionLRect(&input.max_result_rect, &extra->output->max_result_rect);
    }
    return err;
}

PF_Err SmartRender(PF_InData* in_data, PF_OutData* out_data, PF_SmartRenderExtra* extra) {
    return Render(in_data, out_data, extra);
}

// "2 Points" hides every parametric control; "Parametric" shows those of the gradient type (the
// start and end parts with the angle and orientation for "Linear", the centre and radius for
// "Radial") and hides the others. Any other mode or type leaves them as they are.
void HandleUpdateParamsUI(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]) {
    // Nothing changes under Premiere Pro, or before global data exists.
    if (in_data->appl_id == PF_APPL_ID_PREMIERE || GetGlobalData(in_data) == nullptr) {
        return;
    }
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    const A_long mode = params[static_cast<A_long>(ParamIndexes::DefinitionMode)]->u.pd.value;
    const A_long type = params[static_cast<A_long>(ParamIndexes::GradientType)]->u.pd.value;
    bool showLinear = false;
    bool showRadial = false;
    // For example, mode 2 with type 2 shows the centre and radius parts and hides the orientation,
    // start, end and angle controls.
    if (mode == 1) {  // "2 Points"
        showLinear = false;
        showRadial = false;
    } else if (mode == 2 && type == 1) {  // "Parametric", "Linear"
        showLinear = true;
        showRadial = false;
    } else if (mode == 2 && type == 2) {  // "Parametric", "Radial"
        showLinear = false;
        showRadial = true;
    } else {
        return;
    }
    bool changed = false;
    for (ParamIndexes index :
         {ParamIndexes::Orientation, ParamIndexes::StartPart, ParamIndexes::EndPart, ParamIndexes::Angle}) {
        // ShowParam is called first so every control is updated. With changed on the left, the ||
        // would skip the remaining calls once one control had changed.
        changed = ShowParam(in_data, suites, index, showLinear) || changed;
    }
    for (ParamIndexes index : {ParamIndexes::CenterXPart, ParamIndexes::CenterYPart, ParamIndexes::RadiusPart}) {
        changed = ShowParam(in_data, suites, index, showRadial) || changed;
    }
    if (changed) {
        // A re-render is forced only when ShowParam reports that at least one control's visibility
        // actually changed.
        out_data->out_flags |= PF_OutFlag_FORCE_RERENDER;
    }
}
