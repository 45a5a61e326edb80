/*
 * Loads an effect plug-in's shared library, finds its PluginDataEntryFunction and EffectMain, and
 * wraps them so the host can read the plug-in's registration and send it commands. Registration is
 * read by passing a fresh Registration and RecordRegistration to the entry function. GlobalSetup
 * keeps the global data and out flags the effect returns. Each later command's in_data carries
 * that global data, and GlobalSetdown clears it. Command sends no params, output or extra, and
 * keeps the effect's out_data in mLastOut.
 */
#include "lumispan_host/Module.h"

namespace lumispan::host {

namespace {

// inPtr must be the Registration given by ReadRegistration. Each call overwrites the fields, and
// calls counts how many times the plug-in registered.
PF_Err RecordRegistration(PF_PluginDataPtr inPtr, const A_u_char* inNameZ, const A_u_char* inMatchNameZ,
                          const A_u_char* inCategoryZ, const A_u_char* inEntryPointNameZ, A_long inPluginType,
                          A_long inPluginAPIVersionMajor, A_long inPluginAPIVersionMinor, A_long inReservedInfo) {
    auto* r = static_cast<Registration*>(inPtr);
    // A null string is stored as empty.
    auto text = [](const A_u_char* s) { return s == nullptr ? std::string() : reinterpret_cast<const char*>(s); };
    r->name = text(inNameZ);
    r->matchName = text(inMatchNameZ);
    r->category = text(inCategoryZ);
    r->entryPoint = text(inEntryPointNameZ);
    r->kind = inPluginType;
    r->apiVersion = inPluginAPIVersionMajor;
    r->apiSubversion = inPluginAPIVersionMinor;
    r->reservedInfo = inReservedInfo;
    ++r->calls;
    return PF_Err_NONE;
}

}  // namespace

Module::Module(Host& host, PF_PluginDataEntryFunctionPtr pluginDataEntry, PF_EffectMainPtr effectMain)
    : mHost(host), mPluginDataEntry(pluginDataEntry), mEffectMain(effectMain) {}

Module::~Module() = default;

std::unique_ptr<Module> Module::Load(Host& host, const std::string& path, std::string* error) {
    std::unique_ptr<SharedLibrary> library = SharedLibrary::Open(path, error);
    if (library == nullptr) {
        return nullptr;
    }
    // Both exports are required; a library with either missing is not kept.
    auto entry = reinterpret_cast<PF_PluginDataEntryFunctionPtr>(library->Symbol("PluginDataEntryFunction"));
    auto main = reinterpret_cast<PF_EffectMainPtr>(library->Symbol("EffectMain"));
    if (entry == nullptr || main == nullptr) {
        if (error != nullptr) {
            *error = path + ": does not export PluginDataEntryFunction and EffectMain";
        }
        return nullptr;
    }
    auto module = std::make_unique<Module>(host, entry, main);
    // The module owns the library, so the code behind both function pointers stays loaded as long
    // as the module exists.
    module->mLibrary = std::move(library);
    return module;
}

PF_Err Module::ReadRegistration(Registration* registration) const {
    *registration = Registration();
    // The record is reset first, so calls counts only this read. The host passes its basic suite
    // and its own name and version text.
    return mPluginDataEntry(registration, RecordRegistration, mHost.BasicSuite(), "Lumispan Stand-in Host", "1.0");
}

PF_Err Module::EffectMain(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                          PF_LayerDef* output, void* extra) const {
    return mEffectMain(cmd, in_data, out_data, params, output, extra);
}

PF_InData Module::MakeInData() const {
    // The host's common in_data, with the global data from the last GlobalSetup or null.
    PF_InData in = mHost.MakeInData();
    in.global_data = mGlobalData;
    return in;
}

PF_Err Module::Command(PF_Cmd cmd, PF_Handle sequence_data) {
    PF_InData in = MakeInData();
    in.sequence_data = sequence_data;
    // mLastOut is reset for each command and gets the current global and sequence data, so the
    // effect can replace either.
    mLastOut = PF_OutData{};
    mLastOut.global_data = mGlobalData;
    mLastOut.sequence_data = sequence_data;
    return EffectMain(cmd, &in, &mLastOut, nullptr, nullptr, nullptr);
}

PF_Err Module::GlobalSetup() {
    const PF_Err err = Command(PF_Cmd_GLOBAL_SETUP);
    // The returned global data and flags are kept even when setup failed.
    mGlobalData = mLastOut.global_data;
    mOutFlags = mLastOut.out_flags;
    mOutFlags2 = mLastOut.out_flags2;
    return err;
}

PF_Err Module::GlobalSetdown(PF_Handle leftoverSequenceData) {
    const PF_Err err = Command(PF_Cmd_GLOBAL_SETDOWN, leftoverSequenceData);
    // Global data is dropped whatever the setdown returned.
    mGlobalData = nullptr;
    return err;
}

}  // namespace lumispan::host
