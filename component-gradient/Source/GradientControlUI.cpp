#include "GradientControlUI.h"

// The control's drawing and mouse editing are not in yet: every event succeeds and is left
// unhandled (evt_out_flags untouched), so the host draws its own frame.
PF_Err HandleGradientEvent(PF_InData*, PF_OutData*, PF_ParamDef*[], PF_LayerDef*, PF_EventExtra*) {
    return PF_Err_NONE;
}
