// "PF Param Utils Suite" version 3: PF_UpdateParamUI takes a parameter's new UI flags and is
// recorded on the instance. The suite's state calls are not served by this host.
#include "HostSuites.h"
#include "lumispan_host/Instance.h"

namespace lumispan::host {

namespace {

PF_Err UpdateParamUI(PF_ProgPtr effect_ref, PF_ParamIndex param_index, const PF_ParamDef* defP) {
    Instance* instance = Instance::FromEffectRef(effect_ref);
    if (instance == nullptr || defP == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return instance->UpdateParamUI(param_index, *defP);
}

PF_Err GetCurrentState(PF_ProgPtr, PF_ParamIndex, const A_Time*, const A_Time*, PF_State*) {
    return PF_Err_BAD_CALLBACK_PARAM;
}

PF_Err AreStatesIdentical(PF_ProgPtr, const PF_State*, const PF_State*, A_Boolean*) {
    return PF_Err_BAD_CALLBACK_PARAM;
}

const PF_ParamUtilsSuite3 S_paramUtilsSuite = {UpdateParamUI, GetCurrentState, AreStatesIdentical};

}  // namespace

void RegisterParamUtilsSuite(SuiteRegistry& suites) {
    suites.Add(kPFParamUtilsSuite, kPFParamUtilsSuiteVersion3, &S_paramUtilsSuite);
}

PF_Err Instance::UpdateParamUI(PF_ParamIndex index, const PF_ParamDef& def) {
    if (index < 1 || index >= ParamCount()) {
        return PF_Err_INVALID_INDEX;
    }
    mParamUIUpdates.push_back(ParamUIUpdate{index, def});
    mParams[static_cast<std::size_t>(index)].def.ui_flags = def.ui_flags;
    return PF_Err_NONE;
}

}  // namespace lumispan::host
