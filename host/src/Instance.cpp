/*
 * Runs one effect instance. Each live instance is registered by its address, so that address can
 * serve as the effect_ref the effect hands back to callbacks. A command gets a fresh input record
 * built from the instance's state, a cleared output record and copies of the parameters.
 * Afterwards the sequence handle the effect returned is kept or disposed according to the command,
 * and the values the effect marked changed are taken back. Sequence data can also be read as
 * bytes, replaced from bytes, or released to the caller.
 */
#include "lumispan_host/Instance.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

#include "InstanceCallbacks.h"

namespace lumispan::host {

namespace {

// The instances alive now: an effect_ref is an instance's address, checked against this set
// before a callback trusts it.
std::mutex S_instancesMutex;
std::set<const Instance*> S_instances;

}  // namespace

// Parameter 0 is the input layer, pushed before set-up appends any others, so the effect's own
// parameters start at index 1.
Instance::Instance(Module& module, A_long width, A_long height) : mModule(module), mLayer(width, height) {
    ParamRecord layer;
    layer.def.param_type = PF_Param_LAYER;
    mParams.push_back(layer);
    {
        std::lock_guard<std::mutex> lock(S_instancesMutex);
        S_instances.insert(this);
    }
    // The AEGP suites know the instance as an effect of the project from now on (on no layer
    // until a test places it), with as many parameters as the instance has.
    mModule.GetHost().Project().AddEffect(EffectRef(), nullptr, ProjectModel::kParamCountOfInstance);
}

Instance::~Instance() {
    DisposeParams();
    mModule.GetHost().Project().RemoveEffect(EffectRef());
    std::lock_guard<std::mutex> lock(S_instancesMutex);
    S_instances.erase(this);
}

PF_ProgPtr Instance::EffectRef() const {
    return reinterpret_cast<PF_ProgPtr>(const_cast<Instance*>(this));
}

// Only the address is compared against the set, so the effect_ref of an unknown or destroyed
// instance yields null without being dereferenced.
Instance* Instance::FromEffectRef(PF_ProgPtr effect_ref) {
    auto* candidate = reinterpret_cast<const Instance*>(effect_ref);
    std::lock_guard<std::mutex> lock(S_instancesMutex);
    return S_instances.count(candidate) != 0 ? const_cast<Instance*>(candidate) : nullptr;
}

PF_InData Instance::MakeInData() const {
    PF_InData in = mModule.MakeInData();
    in.effect_ref = EffectRef();
    in.current_time = mCurrentTime;
    in.sequence_data = mSequenceData;
    in.num_params = static_cast<A_long>(mParams.size());
    in.width = mLayer.Width();
    in.height = mLayer.Height();
    in.extent_hint = mLayer.Bounds();
    InstanceCallbacks::Fill(&in.inter);
    return in;
}

PF_Err Instance::Command(PF_Cmd cmd, void* extra) {
    PF_InData in = MakeInData();
    // mLastOut is reset for each command and stays readable afterwards, which is how ParamsSetup
    // gets num_params.
    mLastOut = PF_OutData{};
    mLastOut.global_data = in.global_data;
    mLastOut.sequence_data = in.sequence_data;
    mLastOut.width = mLayer.Width();
    mLastOut.height = mLayer.Height();
    std::vector<PF_ParamDef> params = CommandParams();
    std::vector<PF_ParamDef*> pointers;
    for (PF_ParamDef& p : params) {
        pointers.push_back(&p);
    }
    const PF_Err err = mModule.EffectMain(cmd, &in, &mLastOut, pointers.data(), &mOutput, extra);
    // Both steps run even when the effect returned an error.
    KeepSequenceResult(cmd, in.sequence_data, mLastOut.sequence_data);
    TakeChangedValues(params);
    return err;
}

void Instance::KeepSequenceResult(PF_Cmd cmd, PF_Handle handedIn, PF_Handle handedBack) {
    HandleTable& handles = mModule.GetHost().Handles();
    switch (cmd) {
        case PF_Cmd_SEQUENCE_SETUP:
        case PF_Cmd_SEQUENCE_FLATTEN:  // the effect disposed the live record itself
            mSequenceData = handedBack;
            break;
        case PF_Cmd_SEQUENCE_RESETUP:
            // The same handle back means the record was kept in place; a different one replaces
            // it, and the host disposes the one it handed in.
            if (handedBack != handedIn) {
                if (handedIn != nullptr) {
                    handles.Dispose(handedIn);
                }
                mSequenceData = handedBack;
            }
            break;
        case PF_Cmd_SEQUENCE_SETDOWN:
            mSequenceData = nullptr;
            break;
        // The flattened copy is read into mLastFlattened and disposed at once; the live sequence
        // handle is left as it was.
        case PF_Cmd_GET_FLATTENED_SEQUENCE_DATA:
            if (handedBack != nullptr && handedBack != handedIn) {
                mLastFlattened = handles.Bytes(handedBack);
                handles.Dispose(handedBack);
            }
            break;
        default:
            break;
    }
}

std::vector<unsigned char> Instance::SequenceBytes() const {
    return mSequenceData == nullptr ? std::vector<unsigned char>() : mModule.GetHost().Handles().Bytes(mSequenceData);
}

void Instance::OpenSequenceData(const std::vector<unsigned char>& bytes) {
    HandleTable& handles = mModule.GetHost().Handles();
    if (mSequenceData != nullptr) {
        handles.Dispose(mSequenceData);
    }
    mSequenceData = handles.New(bytes.size());
    if (mSequenceData != nullptr && !bytes.empty()) {
        std::memcpy(*mSequenceData, bytes.data(), bytes.size());
    }
}

PF_Handle Instance::ReleaseSequenceData() {
    PF_Handle h = mSequenceData;
    mSequenceData = nullptr;
    return h;
}

}  // namespace lumispan::host
