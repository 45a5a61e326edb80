// The opacity ramp's custom control in the Effect Controls panel: the entry of its events.
#pragma once

#include "AE_Effect.h"
#include "AE_EffectUI.h"

// One custom-UI event of the "Opacity Ramp" control. Returns a host error code.
PF_Err HandleRampEvent(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                       PF_EventExtra* extra);
