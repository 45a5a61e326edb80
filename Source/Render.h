// The renderer's face to the effect core: global set-up and set-down of the OpenGL contexts,
// and the whole body of one smart render.
#pragma once

#include "AE_Effect.h"
#include "AE_EffectCB.h"

PF_Err SetupRender(PF_InData* in_data);
PF_Err Render(PF_InData* in_data, PF_OutData* out_data, PF_SmartRenderExtra* extra);
PF_Err SetdownRender(PF_InData* in_data);
