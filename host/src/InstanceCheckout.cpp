// The host's side of checkout_param and checkin_param, with the accounting a test needs.
#include <algorithm>
#include <string>

#include "InstanceCallbacks.h"

namespace lumispan::host {

// Refuses an effect_ref that names no live instance, and a null destination, before touching
// either.
PF_Err InstanceCallbacks::CheckoutParam(PF_ProgPtr effect_ref, PF_ParamIndex index, A_long what_time, A_long time_step,
                                        A_u_long time_scale, PF_ParamDef* param) {
    Instance* instance = Instance::FromEffectRef(effect_ref);
    if (instance == nullptr || param == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return instance->CheckoutParam(index, what_time, time_step, time_scale, param);
}

PF_Err InstanceCallbacks::CheckinParam(PF_ProgPtr effect_ref, PF_ParamDef* param) {
    Instance* instance = Instance::FromEffectRef(effect_ref);
    if (instance == nullptr || param == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return instance->CheckinParam(param);
}

void Instance::FailParamCheckout(PF_ParamIndex index, PF_Err err) {
    std::lock_guard<std::mutex> lock(mCheckoutMutex);
    // Arms a failure for one index; PF_Err_NONE disarms it by moving the index to -1.
    mFailCheckoutIndex = err == PF_Err_NONE ? -1 : index;
    mFailCheckoutError = err;
}

void Instance::FailParamCheckin(PF_ParamIndex index, PF_Err err) {
    std::lock_guard<std::mutex> lock(mCheckoutMutex);
    mFailCheckinIndex = err == PF_Err_NONE ? -1 : index;
    mFailCheckinError = err;
}

PF_Err Instance::CheckoutParam(PF_ParamIndex index, A_long what_time, A_long time_step, A_u_long time_scale,
                               PF_ParamDef* param) {
    {
        std::lock_guard<std::mutex> lock(mCheckoutMutex);
        // Every call is recorded, including ones that then fail through the armed failure or a bad
        // index.
        mParamCheckouts.push_back(ParamCheckoutCall{index, what_time, time_step, time_scale});
        if (index == mFailCheckoutIndex) {
            return mFailCheckoutError;
        }
    }
    if (index < 0 || index >= ParamCount()) {
        return PF_Err_INVALID_INDEX;
    }
    // Values do not vary over time here: the value at any time is the current one. A layer
    // parameter is the image of the layer it names at that time (none: no pixels).
    PF_ParamDef def = Param(index);
    // A layer parameter gets the frame the project holds for that layer at what_time; with no
    // frame it gets an empty layer definition.
    if (def.param_type == PF_Param_LAYER) {
        const World* frame = mModule.GetHost().Project().LayerParamFrame(EffectRef(), index, what_time, time_scale);
        def.u.ld = frame != nullptr ? *frame->Def() : PF_LayerDef{};
    }
    PF_Handle copy = nullptr;
    // An arbitrary value is handed out as the effect's own copy, so the stored value is not given
    // away; the copy is remembered for disposal at check-in.
    if (def.param_type == PF_Param_ARBITRARY_DATA) {
        const PF_Err err = ArbitraryCopy(index, def.u.arb_d.value, &copy);
        if (err != PF_Err_NONE) {
            return err;
        }
        def.u.arb_d.value = copy;
    }
    *param = def;
    std::lock_guard<std::mutex> lock(mCheckoutMutex);
    // The open checkout is keyed by the definition's id, which check-in matches against.
    mOpenCheckouts.push_back(OpenCheckout{index, def.uu.id, copy});
    return PF_Err_NONE;
}

PF_Err Instance::CheckinParam(PF_ParamDef* param) {
    OpenCheckout checkout;
    {
        std::lock_guard<std::mutex> lock(mCheckoutMutex);
        const bool arbitrary = param->param_type == PF_Param_ARBITRARY_DATA;
        // The first open checkout with the same id matches; for arbitrary data the handle must
        // also be the copy given out, which tells two checkouts of one parameter apart.
        auto it = std::find_if(mOpenCheckouts.begin(), mOpenCheckouts.end(), [&](const OpenCheckout& c) {
            return c.id == param->uu.id && (!arbitrary || c.arbitrary == param->u.arb_d.value);
        });
        if (it == mOpenCheckouts.end()) {
            mModule.GetHost().AddProblem("checkin_param of a definition (id " + std::to_string(param->uu.id) +
                                         ") that is not checked out");
            return PF_Err_BAD_CALLBACK_PARAM;
        }
        // An armed check-in failure returns before the entry is removed, so the checkout stays
        // open.
        if (it->index == mFailCheckinIndex) {
            return mFailCheckinError;
        }
        checkout = *it;
        mOpenCheckouts.erase(it);
        ++mParamCheckins;
    }
    // Disposal calls into the effect and runs after the lock is released; for a non-arbitrary
    // checkout the copy is null and nothing happens.
    return ArbitraryDispose(checkout.index, checkout.arbitrary);
}

std::vector<ParamCheckoutCall> Instance::ParamCheckouts() const {
    std::lock_guard<std::mutex> lock(mCheckoutMutex);
    return mParamCheckouts;
}

int Instance::ParamCheckins() const {
    std::lock_guard<std::mutex> lock(mCheckoutMutex);
    return mParamCheckins;
}

std::size_t Instance::OpenParamCheckouts() const {
    std::lock_guard<std::mutex> lock(mCheckoutMutex);
    return mOpenCheckouts.size();
}

std::vector<PF_ParamIndex> Instance::TakeBackOpenParamCheckouts() {
    std::vector<OpenCheckout> open;
    {
        std::lock_guard<std::mutex> lock(mCheckoutMutex);
        // Swapping under the lock empties the open list at once; the copies are then disposed
        // without the lock, and the indexes are returned in checkout order.
        open.swap(mOpenCheckouts);
    }
    std::vector<PF_ParamIndex> indexes;
    for (const OpenCheckout& checkout : open) {
        indexes.push_back(checkout.index);
        ArbitraryDispose(checkout.index, checkout.arbitrary);
    }
    return indexes;
}

}  // namespace lumispan::host
