// An instance's parameters: parameter set-up (add_param, register_ui), the values the host makes
// for a new instance, the copies handed to commands, and the arbitrary values the host keeps
// through the effect's own callbacks.
#include <cstdint>
#include <string>

#include "InstanceCallbacks.h"

namespace lumispan::host {

// Installs the parameter, UI and abort callbacks into the record that each command's input
// carries.
void InstanceCallbacks::Fill(PF_InteractCallbacks* inter) {
    inter->checkout_param = CheckoutParam;
    inter->checkin_param = CheckinParam;
    inter->add_param = AddParam;
    inter->register_ui = RegisterUI;
    inter->abort = Abort;
}

// Refuses the effect_ref of no live instance and a null definition; the instance copies the
// definition.
PF_Err InstanceCallbacks::AddParam(PF_ProgPtr effect_ref, PF_ParamIndex index, PF_ParamDefPtr def) {
    Instance* instance = Instance::FromEffectRef(effect_ref);
    if (instance == nullptr || def == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return instance->AddParam(index, *def);
}

PF_Err InstanceCallbacks::RegisterUI(PF_ProgPtr effect_ref, PF_CustomUIInfo* cust_info) {
    Instance* instance = Instance::FromEffectRef(effect_ref);
    if (instance == nullptr || cust_info == nullptr) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    return instance->RegisterUI(*cust_info);
}

// ---- set-up ------------------------------------------------------------------------------

void Instance::FailAddParam(int nth, PF_Err err) {
    // Counts from the calls made so far: after 3 calls, nth 2 makes the 5th call fail; nth 0 never
    // triggers, since the count only moves past its current value.
    mAddParamFailAt = mAddParamCalls + nth;
    mAddParamError = err;
}

PF_Err Instance::AddParam(PF_ParamIndex index, const PF_ParamDef& def) {
    ++mAddParamCalls;
    if (mAddParamCalls == mAddParamFailAt) {
        return mAddParamError;  // nothing taken: the definition, and what it holds, stay the effect's
    }
    // The host appends (-1); an effect that names a position names the next one.
    if (index != -1 && index != ParamCount()) {
        return PF_Err_INVALID_INDEX;
    }
    mParams.emplace_back();
    ParamRecord& record = mParams.back();
    record.def = def;
    if (def.param_type == PF_Param_POPUP) {
        // Popup and checkbox texts are copied into the record and the definition is pointed at
        // that copy, so the host stops reading the effect's string; a null text becomes empty.
        record.items = def.u.pd.u.namesptr != nullptr ? def.u.pd.u.namesptr : "";
        record.def.u.pd.u.namesptr = record.items.c_str();
    } else if (def.param_type == PF_Param_CHECKBOX) {
        record.items = def.u.bd.u.nameptr != nullptr ? def.u.bd.u.nameptr : "";
        record.def.u.bd.u.nameptr = record.items.c_str();
    }
    return PF_Err_NONE;
}

PF_Err Instance::RegisterUI(const PF_CustomUIInfo& info) {
    ++mRegisterUICalls;
    // The info is recorded and the call counted even when the armed error is returned.
    mRegisteredUI = info;
    return mRegisterUIError;
}

PF_Err Instance::ParamsSetup() {
    PF_Err err = Command(PF_Cmd_PARAMS_SETUP);
    // num_params counts the input layer, as ParamCount does; the message subtracts it, e.g.
    // declared 3 with only one added reads "declared 3 parameters and added 1".
    mDeclaredParamCount = mLastOut.num_params;
    if (err == PF_Err_NONE && mLastOut.num_params != ParamCount()) {
        mModule.GetHost().AddProblem("parameter set-up declared " + std::to_string(mLastOut.num_params) +
                                     " parameters and added " + std::to_string(ParamCount() - 1));
        err = PF_Err_INTERNAL_STRUCT_DAMAGED;
    }
    // Instance values are made only after a set-up that succeeded and matched its declared count.
    if (err == PF_Err_NONE) {
        err = MakeInstanceValues();
    }
    return err;
}

PF_Err Instance::MakeInstanceValues() {
    // Starts at 1: the input layer holds no value to make.
    for (PF_ParamIndex i = 1; i < ParamCount(); ++i) {
        PF_ParamDef& def = mParams[static_cast<std::size_t>(i)].def;
        // Example for a point: a default of 50 percent on a 640-pixel-wide layer gives x 320.
        if (def.param_type == PF_Param_POINT) {
            // Registered as percentages of the layer; the instance holds layer pixels.
            def.u.td.x_value = FLOAT2FIX(FIX_2_FLOAT(def.u.td.x_dephault) / 100.0 * mLayer.Width());
            def.u.td.y_value = FLOAT2FIX(FIX_2_FLOAT(def.u.td.y_dephault) / 100.0 * mLayer.Height());
        } else if (def.param_type == PF_Param_ARBITRARY_DATA && def.u.arb_d.value == nullptr) {
            // An arbitrary value already set is left alone; otherwise it becomes a copy of the
            // default, or a new value from the effect when there is no default. The first failure
            // stops the loop and leaves later values unmade.
            PF_Handle value = nullptr;
            const PF_Err err = def.u.arb_d.dephault != nullptr ? ArbitraryCopy(i, def.u.arb_d.dephault, &value)
                                                               : ArbitraryNew(i, &value);
            if (err != PF_Err_NONE) {
                return err;
            }
            def.u.arb_d.value = value;
        }
    }
    return PF_Err_NONE;
}

PF_ParamIndex Instance::FindParam(const std::string& name) const {
    for (PF_ParamIndex i = 1; i < ParamCount(); ++i) {
        // The first parameter with the name wins; the layer at index 0 is never searched, and an
        // empty name never matches.
        if (!name.empty() && name == mParams[static_cast<std::size_t>(i)].def.name) {
            return i;
        }
    }
    return -1;
}

// ---- the parameters of a command ---------------------------------------------------------

std::vector<PF_ParamDef> Instance::CommandParams() const {
    std::vector<PF_ParamDef> params;
    params.reserve(mParams.size());
    for (const ParamRecord& record : mParams) {
        params.push_back(record.def);
        // Flags are cleared on the copies, so only what the effect marks during the command counts
        // as changed.
        params.back().uu.change_flags = PF_ChangeFlag_NONE;
    }
    return params;
}

void Instance::TakeChangedValues(const std::vector<PF_ParamDef>& params) {
    // Walks both lists in step and stops at the shorter, so parameters the effect added during the
    // command are not taken from the copies.
    for (std::size_t i = 0; i < params.size() && i < mParams.size(); ++i) {
        if ((params[i].uu.change_flags & PF_ChangeFlag_CHANGED_VALUE) == 0) {
            continue;
        }
        PF_ParamDef& def = mParams[i].def;
        if (def.param_type == PF_Param_ARBITRARY_DATA) {
            // A different handle replaces the stored one, which is then disposed; the same handle
            // means it was changed in place and needs nothing.
            if (params[i].u.arb_d.value != def.u.arb_d.value) {
                ReplaceArbitraryValue(static_cast<PF_ParamIndex>(i), params[i].u.arb_d.value);
            }
            continue;
        }
        // The whole union is copied and the text pointers are then put back, so the stored
        // definition keeps pointing at the host's own text.
        const PF_ParamDefUnion kept = def.u;
        def.u = params[i].u;
        // The texts stay the host's own.
        if (def.param_type == PF_Param_POPUP) {
            def.u.pd.u.namesptr = kept.pd.u.namesptr;
        } else if (def.param_type == PF_Param_CHECKBOX) {
            def.u.bd.u.nameptr = kept.bd.u.nameptr;
        }
    }
}

// ---- arbitrary values --------------------------------------------------------------------

PF_Err Instance::ArbitraryCallback(PF_ParamIndex index, PF_ArbParamsExtra* extra) const {
    const PF_ParamDef& def = Param(index);
    // Any index whose stored type is not arbitrary data is refused before the effect is called.
    if (def.param_type != PF_Param_ARBITRARY_DATA) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    extra->id = def.u.arb_d.id;
    // Every selector's parameters start with the refcon.
    extra->u.new_func_params.refconPV = def.u.arb_d.refconPV;
    PF_InData in = MakeInData();
    PF_OutData out{};
    out.global_data = in.global_data;
    out.sequence_data = in.sequence_data;
    return mModule.EffectMain(PF_Cmd_ARBITRARY_CALLBACK, &in, &out, nullptr, nullptr, extra);
}

namespace {

// A handle the effect stored through an out pointer is the host's even when the call failed.
PF_Err DisposeOnError(const Instance& instance, PF_ParamIndex index, PF_Err err, PF_Handle* hP) {
    // On failure a handle left in *hP is disposed through the effect and cleared, so callers see
    // null together with the error.
    if (err != PF_Err_NONE && *hP != nullptr) {
        PF_ArbParamsExtra extra{};
        extra.which_function = PF_Arbitrary_DISPOSE_FUNC;
        extra.u.dispose_func_params.arbH = *hP;
        instance.ArbitraryCallback(index, &extra);
        *hP = nullptr;
    }
    return err;
}

}  // namespace

// Each creator clears *hP first, so a failed call that stores nothing leaves a null handle rather
// than the caller's old value.
PF_Err Instance::ArbitraryNew(PF_ParamIndex index, PF_Handle* hP) const {
    *hP = nullptr;
    PF_ArbParamsExtra extra{};
    extra.which_function = PF_Arbitrary_NEW_FUNC;
    extra.u.new_func_params.arbPH = hP;
    return DisposeOnError(*this, index, ArbitraryCallback(index, &extra), hP);
}

PF_Err Instance::ArbitraryCopy(PF_ParamIndex index, PF_Handle src, PF_Handle* hP) const {
    *hP = nullptr;
    PF_ArbParamsExtra extra{};
    extra.which_function = PF_Arbitrary_COPY_FUNC;
    extra.u.copy_func_params.src_arbH = src;
    extra.u.copy_func_params.dst_arbPH = hP;
    return DisposeOnError(*this, index, ArbitraryCallback(index, &extra), hP);
}

PF_Err Instance::ArbitraryScan(PF_ParamIndex index, const std::string& text, PF_Handle* hP) const {
    *hP = nullptr;
    PF_ArbParamsExtra extra{};
    extra.which_function = PF_Arbitrary_SCAN_FUNC;
    extra.u.scan_func_params.bufPC = text.c_str();
    // The size is the text's length, without the terminator that c_str adds.
    extra.u.scan_func_params.bytes_to_scanLu = static_cast<A_u_long>(text.size());
    extra.u.scan_func_params.arbPH = hP;
    return DisposeOnError(*this, index, ArbitraryCallback(index, &extra), hP);
}

PF_Err Instance::ArbitraryUnflatten(PF_ParamIndex index, const std::vector<unsigned char>& bytes, PF_Handle* hP) const {
    *hP = nullptr;
    PF_ArbParamsExtra extra{};
    extra.which_function = PF_Arbitrary_UNFLATTEN_FUNC;
    extra.u.unflatten_func_params.buf_sizeLu = static_cast<A_u_long>(bytes.size());
    extra.u.unflatten_func_params.flat_dataPV = bytes.data();
    extra.u.unflatten_func_params.arbPH = hP;
    return DisposeOnError(*this, index, ArbitraryCallback(index, &extra), hP);
}

PF_Err Instance::ArbitraryFlatten(PF_ParamIndex index, std::vector<unsigned char>* bytes) const {
    const PF_Handle value = Param(index).u.arb_d.value;
    A_u_long size = 0;
    PF_ArbParamsExtra extra{};
    extra.which_function = PF_Arbitrary_FLAT_SIZE_FUNC;
    extra.u.flat_size_func_params.arbH = value;
    extra.u.flat_size_func_params.flat_data_sizePLu = &size;
    PF_Err err = ArbitraryCallback(index, &extra);
    if (err != PF_Err_NONE) {
        return err;
    }
    // The effect first reports the flat size, then fills a buffer of exactly that many zeroed
    // bytes; a size error stops before the second call.
    bytes->assign(size, 0);
    extra = PF_ArbParamsExtra{};
    extra.which_function = PF_Arbitrary_FLATTEN_FUNC;
    extra.u.flatten_func_params.arbH = value;
    extra.u.flatten_func_params.buf_sizeLu = size;
    extra.u.flatten_func_params.flat_dataPV = bytes->data();
    return ArbitraryCallback(index, &extra);
}

PF_Err Instance::ArbitraryText(PF_ParamIndex index, std::string* text) const {
    const PF_Handle value = Param(index).u.arb_d.value;
    A_u_long size = 0;
    PF_ArbParamsExtra extra{};
    extra.which_function = PF_Arbitrary_PRINT_SIZE_FUNC;
    extra.u.print_size_func_params.arbH = value;
    extra.u.print_size_func_params.print_sizePLu = &size;
    PF_Err err = ArbitraryCallback(index, &extra);
    if (err != PF_Err_NONE) {
        return err;
    }
    // The text is taken up to its first terminator, so it may be shorter than the reported size;
    // on a print error *text is left unchanged.
    std::vector<A_char> buffer(size + 1, '\0');  // one more than asked for: always terminated
    extra = PF_ArbParamsExtra{};
    extra.which_function = PF_Arbitrary_PRINT_FUNC;
    extra.u.print_func_params.arbH = value;
    extra.u.print_func_params.print_sizeLu = size;
    extra.u.print_func_params.print_bufferPC = buffer.data();
    err = ArbitraryCallback(index, &extra);
    if (err == PF_Err_NONE) {
        *text = buffer.data();
    }
    return err;
}

PF_Err Instance::ArbitraryDispose(PF_ParamIndex index, PF_Handle h) const {
    // Null handles, e.g. the copy of a non-arbitrary checkout, succeed without calling the effect.
    if (h == nullptr) {
        return PF_Err_NONE;
    }
    PF_ArbParamsExtra extra{};
    extra.which_function = PF_Arbitrary_DISPOSE_FUNC;
    extra.u.dispose_func_params.arbH = h;
    return ArbitraryCallback(index, &extra);
}

PF_Err Instance::ReplaceArbitraryValue(PF_ParamIndex index, PF_Handle h) {
    PF_ParamDef& def = mParams.at(static_cast<std::size_t>(index)).def;
    const PF_Handle old = def.u.arb_d.value;
    // The new handle is stored before the old one is disposed, so a disposal error is returned
    // with the replacement already in place.
    def.u.arb_d.value = h;
    return ArbitraryDispose(index, old);
}

void Instance::DisposeParams() {
    // Checkouts still open are taken from the list, reported as problems, and their copies
    // disposed.
    std::vector<OpenCheckout> open;
    {
        std::lock_guard<std::mutex> lock(mCheckoutMutex);
        open.swap(mOpenCheckouts);
    }
    for (const OpenCheckout& checkout : open) {
        mModule.GetHost().AddProblem("parameter " + std::to_string(checkout.index) +
                                     " was checked out and never checked in");
        ArbitraryDispose(checkout.index, checkout.arbitrary);
    }
    // Each arbitrary parameter's value and default are disposed and nulled, so a second call finds
    // nothing left to dispose.
    for (PF_ParamIndex i = 1; i < ParamCount(); ++i) {
        PF_ParamDef& def = mParams[static_cast<std::size_t>(i)].def;
        if (def.param_type == PF_Param_ARBITRARY_DATA) {
            ArbitraryDispose(i, def.u.arb_d.value);
            ArbitraryDispose(i, def.u.arb_d.dephault);
            def.u.arb_d.value = nullptr;
            def.u.arb_d.dephault = nullptr;
        }
    }
}

}  // namespace lumispan::host
