// The global data: one 4-byte host handle per load of the plug-in, holding the id the host's AEGP
// layer hands out at global set-up (left unwritten in Premiere Pro).
#pragma once

#include "AE_Effect.h"
#include "AE_GeneralPlug.h"

struct GlobalData {
    AEGP_PluginID pluginId;
};
static_assert(sizeof(GlobalData) == 4, "the global data is 4 bytes");

// Creates the handle, registers with AEGP (not in Premiere Pro) and hands it to the host.
PF_Err SetupGlobalData(PF_InData* in_data, PF_OutData* out_data);

// Disposes the handle the host hands back, if any.
PF_Err SetdownGlobalData(PF_InData* in_data);

// The plug-in id inside the global data (read without locking), null without a global-data handle.
AEGP_PluginID* GetGlobalData(const PF_InData* in_data);
