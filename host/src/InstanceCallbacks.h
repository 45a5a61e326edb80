// The interact callbacks an instance's input record carries. Each finds its instance through
// effect_ref and refuses one the host never gave out.
#pragma once

#include "lumispan_host/Instance.h"

namespace lumispan::host {

struct InstanceCallbacks {
    // checkout_param, checkin_param, add_param, register_ui and abort.
    static void Fill(PF_InteractCallbacks* inter);

    static PF_Err CheckoutParam(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long what_time, A_long time_step,
                                A_u_long time_scale, PF_ParamDef* param);
    static PF_Err CheckinParam(PF_ProgPtr effect_ref, PF_ParamDef* param);
    static PF_Err AddParam(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDefPtr def);
    static PF_Err RegisterUI(PF_ProgPtr effect_ref, PF_CustomUIInfo* cust_info);
    static PF_Err Abort(PF_ProgPtr effect_ref);

    // The smart-render callbacks (InstanceRender.cpp): the frame of the render running on the
    // calling thread.
    static PF_Err CheckoutLayerPixels(PF_ProgPtr effect_ref, A_long checkout_idL, PF_EffectWorld** pixels);
    static PF_Err CheckinLayerPixels(PF_ProgPtr effect_ref, A_long checkout_idL);
    static PF_Err CheckoutOutput(PF_ProgPtr effect_ref, PF_EffectWorld** output);
};

}  // namespace lumispan::host
