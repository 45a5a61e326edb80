// The stand-in host: what the effect reaches through PF_InData and the basic suite.
//
// One Host is current per process at a time (the suites are plain C function pointers, so they
// find their host through Host::Current()). A test makes one Host, drives the effect through
// in-process calls or through the loaded module, and ends by asking Problems(): leaked handles,
// unbalanced locks and unreleased suites.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "AE_Effect.h"
#include "AE_EffectSuites.h"
#include "AE_GeneralPlug.h"
#include "SPBasic.h"
#include "lumispan_host/AegpCallLog.h"
#include "lumispan_host/AppSuite.h"
#include "lumispan_host/Drawbot.h"
#include "lumispan_host/HandleTable.h"
#include "lumispan_host/MemoryHandles.h"
#include "lumispan_host/Project.h"
#include "lumispan_host/SuiteRegistry.h"
#include "lumispan_host/World.h"

namespace lumispan::host {

// What the host's AEGP utility suite was asked for.
struct AegpUtilityState {
    AEGP_PluginID nextPluginId = 0x4C53;  // ids handed out by AEGP_RegisterWithAEGP
    A_Err registerError = A_Err_NONE;     // injected result of AEGP_RegisterWithAEGP
    std::vector<std::string> registeredNames;
    std::vector<AEGP_PluginID> registeredIds;

    // The script engine of AEGP_ExecuteScript: every script handed to it (also when the call
    // fails), and the texts its result and error-string handles hold.
    std::vector<std::string> scripts;
    std::string scriptResult;
    std::string scriptErrorText;
};

class Host {
public:
    Host();
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The host whose suites are being called; aborts when none exists.
    static Host& Current();

    HandleTable& Handles() { return mHandles; }
    SuiteRegistry& Suites() { return mSuites; }
    SPBasicSuite* BasicSuite() { return &mBasicSuite; }
    PF_UtilCallbacks* Utils() { return &mUtils; }
    AegpUtilityState& AegpUtility() { return mAegpUtility; }
    // The project the AEGP suites show, the AEGP memory handles, and the log of AEGP calls (with
    // the errors injected into them).
    ProjectModel& Project() { return mProject; }
    MemoryHandles& Memory() { return mMemory; }
    AegpCallLog& AegpCalls() { return mAegpCalls; }
    // The pixel worlds this host made (World registers itself).
    WorldRegistry& Worlds() { return mWorlds; }

    // Render failures: PF_GetPixelFormat ("PF World Suite") and the float iteration ("PF
    // iterateFloat Suite") fail with `err` until set back to PF_Err_NONE.
    void FailPixelFormat(PF_Err err) { mPixelFormatFailure = err; }
    PF_Err PixelFormatFailure() const { return mPixelFormatFailure; }
    void FailIterate(PF_Err err) { mIterateFailure = err; }
    PF_Err IterateFailure() const { return mIterateFailure; }
    // The pixel callbacks (get_pixel_data8/16 and "PF Pixel Data Suite") fail with `err`.
    void FailPixelData(PF_Err err) { mPixelDataFailure = err; }
    PF_Err PixelDataFailure() const { return mPixelDataFailure; }
    // What the custom controls draw with: the Drawbot suites and the drawing references of event
    // contexts, and "PF AE App Suite" (colours, colour picker).
    DrawbotHost& Drawbot() { return mDrawbot; }
    AppSuiteHost& App() { return mApp; }

    // The host application the effect is told it runs in ('FXTC' by default, 'PrMr' for Premiere).
    A_long applId = PF_APPL_ID_AFTER_EFFECTS;

    // An input record as the host fills it for any command: callbacks, basic suite, application
    // id, 30 fps time base. Commands fill in what they add (global and sequence data, sizes...).
    PF_InData MakeInData();

    // Leaked handles (memory, AEGP memory, effect, stream and stream-value handles), unbalanced
    // locks, unreleased suites, uses of handles that are not live, and what else the host saw go
    // wrong (AddProblem). Empty when everything balances.
    std::vector<std::string> Problems() const;
    // A misuse of the host that no count shows (a parameter checkout never checked in...).
    void AddProblem(std::string problem);
    // Forgets what AddProblem noted (for a test that provoked it on purpose).
    void ClearNotedProblems();

private:
    void RegisterCoreSuites();
    void RegisterAegpSuites();

    HandleTable mHandles;
    SuiteRegistry mSuites;
    SPBasicSuite mBasicSuite{};
    PF_UtilCallbacks mUtils{};
    AegpUtilityState mAegpUtility;
    ProjectModel mProject;
    MemoryHandles mMemory;
    AegpCallLog mAegpCalls;
    WorldRegistry mWorlds;
    std::atomic<PF_Err> mPixelFormatFailure{PF_Err_NONE};
    std::atomic<PF_Err> mIterateFailure{PF_Err_NONE};
    std::atomic<PF_Err> mPixelDataFailure{PF_Err_NONE};
    DrawbotHost mDrawbot;
    AppSuiteHost mApp;
    mutable std::mutex mProblemsMutex;
    std::vector<std::string> mProblems;

    PF_HandleSuite1 mHandleSuite{};
    PF_ANSICallbacksSuite1 mAnsiSuite{};
    AEGP_UtilitySuite5 mUtilitySuite{};    // version 7
    AEGP_UtilitySuite5 mUtilitySuite11{};  // version 11
};

}  // namespace lumispan::host
