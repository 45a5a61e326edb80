// One load of the effect: its two entry points, its registration, and what the host keeps for
// the load as a whole (the global data and the words global set-up reported).
//
// The effect is either a built module file (Load) or linked into the program (the constructor),
// so in-process tests and module tests drive it through the same calls.
#pragma once

#include <memory>
#include <string>

#include "AE_Effect.h"
#include "lumispan_host/Host.h"
#include "lumispan_host/SharedLibrary.h"

namespace lumispan::host {

// What the effect told the host's registration callback.
struct Registration {
    std::string name;
    std::string matchName;
    std::string category;
    std::string entryPoint;
    A_long kind = 0;
    A_long apiVersion = 0;
    A_long apiSubversion = 0;
    A_long reservedInfo = 0;
    int calls = 0;  // how often the callback was called
};

class Module {
public:
    Module(Host& host, PF_PluginDataEntryFunctionPtr pluginDataEntry, PF_EffectMainPtr effectMain);
    // Null, with a one-line reason in *error, when the file can't be loaded or lacks an entry point.
    static std::unique_ptr<Module> Load(Host& host, const std::string& path, std::string* error);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    Host& GetHost() const { return mHost; }
    PF_PluginDataEntryFunctionPtr PluginDataEntry() const { return mPluginDataEntry; }

    // The host's scan: PluginDataEntryFunction with a callback that records the values.
    PF_Err ReadRegistration(Registration* registration) const;

    // One call of EffectMain.
    PF_Err EffectMain(PF_Cmd cmd, PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                      PF_LayerDef* output, void* extra) const;

    // The input record every command of this load starts from: the host's, with the global data.
    PF_InData MakeInData() const;

    // A command to the effect as a whole (no instance: About, global set-up and set-down...).
    // The output record starts with the global data and is kept as LastOut().
    PF_Err Command(PF_Cmd cmd, PF_Handle sequence_data = nullptr);

    // Global set-up: keeps the global data and the words the effect reports.
    PF_Err GlobalSetup();
    // Global set-down, handing in sequence data still left (null for none). The host forgets the
    // global data whatever the result: from here on it is the effect's to have disposed.
    PF_Err GlobalSetdown(PF_Handle leftoverSequenceData = nullptr);

    PF_Handle GlobalData() const { return mGlobalData; }
    // The flag words the effect reported at global set-up; the host acts on them later (which
    // commands it sends, how it saves sequence data).
    PF_OutFlags OutFlags() const { return mOutFlags; }
    PF_OutFlags2 OutFlags2() const { return mOutFlags2; }
    // The output record of the last command sent through Command().
    const PF_OutData& LastOut() const { return mLastOut; }

private:
    Host& mHost;
    std::unique_ptr<SharedLibrary> mLibrary;
    PF_PluginDataEntryFunctionPtr mPluginDataEntry;
    PF_EffectMainPtr mEffectMain;
    PF_Handle mGlobalData = nullptr;
    PF_OutFlags mOutFlags = 0;
    PF_OutFlags2 mOutFlags2 = 0;
    PF_OutData mLastOut{};
};

}  // namespace lumispan::host
