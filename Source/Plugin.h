// The effect as the host sees it: the two exported entry points and the handlers of the commands
// that EffectMain serves itself.
#pragma once

#include "AE_Effect.h"
#include "AE_EffectCB.h"
#include "SPBasic.h"
#include "entry.h"

#ifdef __cplusplus
extern "C" {
#endif

// Registration: reports the effect's name, match name, category, entry point, kind, effect API
// version and reserved info to the host's callback, and returns the callback's result.
DllExport PF_Err PluginDataEntryFunction(PF_PluginDataPtr inPtr, PF_PluginDataCB inPluginDataCallBackPtr,
                                         SPBasicSuite* inSPBasicSuitePtr, const char* inHostName,
                                         const char* inHostVersion);

// Every effect command. No exception leaves it: failures come back as the host's error codes.
DllExport PF_Err EffectMain(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                            PF_LayerDef* output, void* extra);

#ifdef __cplusplus
}
#endif

PF_Err About(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);
PF_Err GlobalSetup(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);
PF_Err GlobalSetdown(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output);
PF_Err PreRender(PF_InData* in_data, PF_OutData* out_data, PF_PreRenderExtra* extra);
PF_Err SmartRender(PF_InData* in_data, PF_OutData* out_data, PF_SmartRenderExtra* extra);

// The visibility rule of the parametric controls, run at every parameter-UI update before the
// parameter layer sees the command.
void HandleUpdateParamsUI(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]);
