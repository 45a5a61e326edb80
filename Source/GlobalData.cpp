/*
 * Allocates, hands over, disposes and reads the plug-in's global-data handle. SetupGlobalData
 * fills the handle inside a scoped lock and passes ownership to the host only when every step
 * succeeds. SetdownGlobalData disposes whatever handle the host returns, and GetGlobalData reaches
 * the id through the handle's master pointer.
 */
#include "GlobalData.h"

#include "AEGP_SuiteHandler.h"
#include "HandleScope.h"
#include "PluginInfo.h"

PF_Err SetupGlobalData(PF_InData* in_data, PF_OutData* out_data) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    const PF_HandleSuite1* handles = suites.HandleSuite1();

    ScopedNewHandle handle(handles, sizeof(GlobalData));
    if (!handle) {
        // A failed allocation is reported to the host as a damaged internal structure, not as an
        // out-of-memory error.
        return PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    PF_Err err = PF_Err_NONE;
    ScopedHandleLock lock(handles, handle.get());
    if (GlobalData* global = lock.As<GlobalData>()) {
        if (in_data->appl_id != PF_APPL_ID_PREMIERE) {
            err = suites.UtilitySuite3()->AEGP_RegisterWithAEGP(nullptr, PluginInfo::kName, &global->pluginId);
        }
        if (!err) {
            out_data->global_data = handle.Release();
        }
    }
    // A handle that was not handed over (no memory behind the lock, registration refused) is
    // disposed here, after its unlock.
    return err;
}

PF_Err SetdownGlobalData(PF_InData* in_data) {
    if (in_data->global_data != nullptr) {
        AEGP_SuiteHandler suites(in_data->pica_basicP);
        suites.HandleSuite1()->host_dispose_handle(in_data->global_data);
    }
    return PF_Err_NONE;
}

AEGP_PluginID* GetGlobalData(const PF_InData* in_data) {
    if (in_data->global_data == nullptr) {
        return nullptr;
    }
    // A null handle or a null master pointer both give a null result.
    auto* global = static_cast<GlobalData*>(*in_data->global_data);
    return global == nullptr ? nullptr : &global->pluginId;
}
