// "AEGP Dynamic Stream Suite" version 2: the flags of an effect's parameter streams, kept on the
// instance behind the stream (hidden, disabled...). Calls are logged in the host's AEGP call log
// and can be made to fail there. The suite's layer-stream functions are not served by this host.
#include <string>

#include "HostSuites.h"
#include "lumispan_host/Host.h"
#include "lumispan_host/Instance.h"

namespace lumispan::host {

namespace {

constexpr int kVersion = kAEGPDynamicStreamSuiteVersion2;

// The instance and parameter a stream handle stands for; null for a handle the host never gave
// out (which the project model notes).
Instance* InstanceOf(AEGP_StreamRefH streamH, PF_ParamIndex* index) {
    const ProjectModel::StreamRecord* stream = Host::Current().Project().FindStream(streamH);
    if (stream == nullptr) {
        return nullptr;
    }
    *index = stream->index;
    return Instance::FromEffectRef(stream->effectRef);
}

bool IsOneFlag(AEGP_DynStreamFlags flag) { return flag > 0 && (flag & (flag - 1)) == 0; }

A_Err GetDynamicStreamFlags(AEGP_StreamRefH streamH, AEGP_DynStreamFlags* flagsP) {
    Host& host = Host::Current();
    if (A_Err err = host.AegpCalls().Enter("AEGP_GetDynamicStreamFlags", kVersion, host.Project().Describe(streamH))) {
        return err;
    }
    PF_ParamIndex index = 0;
    const Instance* instance = InstanceOf(streamH, &index);
    if (instance == nullptr || flagsP == nullptr) {
        return host.Project().badArgumentError;
    }
    *flagsP = instance->StreamFlags(index);
    return A_Err_NONE;
}

A_Err SetDynamicStreamFlag(AEGP_StreamRefH streamH, AEGP_DynStreamFlags one_flag, A_Boolean undoableB, A_Boolean setB) {
    Host& host = Host::Current();
    const std::string arguments = host.Project().Describe(streamH) + ", flag " + std::to_string(one_flag) +
                                  ", undoable " + std::to_string(undoableB) + ", set " + std::to_string(setB);
    if (A_Err err = host.AegpCalls().Enter("AEGP_SetDynamicStreamFlag", kVersion, arguments)) {
        return err;
    }
    PF_ParamIndex index = 0;
    Instance* instance = InstanceOf(streamH, &index);
    if (instance == nullptr || !IsOneFlag(one_flag)) {
        return host.Project().badArgumentError;
    }
    instance->SetStreamFlag(StreamFlagCall{index, one_flag, undoableB != 0, setB != 0});
    return A_Err_NONE;
}

AEGP_DynamicStreamSuite2 MakeSuite() {
    AEGP_DynamicStreamSuite2 s{};
    s.AEGP_GetDynamicStreamFlags = GetDynamicStreamFlags;
    s.AEGP_SetDynamicStreamFlag = SetDynamicStreamFlag;
    return s;
}

const AEGP_DynamicStreamSuite2 S_dynamicStreamSuite = MakeSuite();

}  // namespace

void RegisterDynamicStreamSuite(SuiteRegistry& suites) {
    suites.Add(kAEGPDynamicStreamSuite, kVersion, &S_dynamicStreamSuite);
}

AEGP_DynStreamFlags Instance::StreamFlags(PF_ParamIndex index) const {
    std::lock_guard<std::mutex> lock(mStreamFlagsMutex);
    const auto it = mStreamFlags.find(index);
    return it == mStreamFlags.end() ? 0 : it->second;
}

void Instance::SetStreamFlag(const StreamFlagCall& call) {
    std::lock_guard<std::mutex> lock(mStreamFlagsMutex);
    mStreamFlagCalls.push_back(call);
    AEGP_DynStreamFlags& flags = mStreamFlags[call.index];
    flags = call.set ? (flags | call.flag) : (flags & ~call.flag);
}

std::vector<StreamFlagCall> Instance::StreamFlagCalls() const {
    std::lock_guard<std::mutex> lock(mStreamFlagsMutex);
    return mStreamFlagCalls;
}

void Instance::ClearStreamFlagCalls() {
    std::lock_guard<std::mutex> lock(mStreamFlagsMutex);
    mStreamFlagCalls.clear();
}

}  // namespace lumispan::host
