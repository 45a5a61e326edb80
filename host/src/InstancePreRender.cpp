// Smart pre-render of an instance and the host's side of checkout_layer.
#include "lumispan_host/Instance.h"

namespace lumispan::host {

namespace {

// Serves the effect as checkout_layer. It packs the callback's arguments into a LayerCheckout and
// passes it to the instance that effect_ref resolves to. A null instance, request or result
// returns PF_Err_BAD_CALLBACK_PARAM before anything is recorded.
PF_Err CheckoutLayerCallback(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long checkout_idL,
                             const PF_RenderRequest* req, A_long what_time, A_long time_step, A_u_long time_scale,
                             PF_CheckoutResult* checkout_result) {
    Instance* instance = Instance::FromEffectRef(effect_ref);
    if (instance == nullptr || req == nullptr || checkout_result == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    LayerCheckout checkout;
    checkout.index = index;
    checkout.checkoutId = checkout_idL;
    checkout.request = *req;
    checkout.whatTime = what_time;
    checkout.timeStep = time_step;
    checkout.timeScale = time_scale;
    return instance->CheckoutLayer(checkout, checkout_result);
}

}  // namespace

PF_Err Instance::CheckoutLayer(const LayerCheckout& checkout, PF_CheckoutResult* result) {
    // The checkout is recorded before any error is returned, so a configured failure or a wrong
    // index still appears in mLayerCheckouts.
    mLayerCheckouts.push_back(checkout);
    // A set mLayerCheckoutError is returned in place of a result, and *result is left untouched.
    if (mLayerCheckoutError != PF_Err_NONE) {
        return mLayerCheckoutError;
    }
    // The effect has one layer parameter: the input layer.
    if (checkout.index != 0) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *result = mLayer.Checkout(checkout.request);
    return PF_Err_NONE;
}

PF_Err Instance::PreRender(const PF_RenderRequest& request, PF_PreRenderOutput* output) {
    PF_PreRenderInput input{};
    input.output_request = request;
    // The pre-render always asks at 8 bits, and checkout_layer is the only callback filled in.
    input.bitdepth = 8;
    PF_PreRenderCallbacks callbacks{};
    callbacks.checkout_layer = CheckoutLayerCallback;
    PF_PreRenderExtra extra{&input, output, &callbacks};
    return Command(PF_Cmd_SMART_PRE_RENDER, &extra);
}

}  // namespace lumispan::host
