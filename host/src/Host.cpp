/*
 * Builds the single host that effects under test call into. Suite and callback tables hold plain
 * function pointers with no context, so each one forwards through sCurrent to Host::Current().
 * Only one Host may exist at a time, and a suite call with none aborts. The constructor installs
 * itself, fills the basic suite and utility callbacks, and registers the suites. MakeInData hands
 * an effect pointers to these tables, and Problems gathers reports from every part of the host.
 */
#include "lumispan_host/Host.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "AegpSuites.h"
#include "HostSuites.h"

namespace lumispan::host {

namespace {

// Set by the constructor and cleared by the destructor; read by every forwarding function below.
Host* sCurrent = nullptr;

// ---- SPBasicSuite ------------------------------------------------------------------------

SPErr AcquireSuite(const char* name, int32_t version, const void** suite) {
    return Host::Current().Suites().Acquire(name, version, suite);
}
SPErr ReleaseSuite(const char* name, int32_t version) { return Host::Current().Suites().Release(name, version); }
int32_t IsEqual(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
// These three use the C heap directly, not the HandleTable, so their blocks are not counted as
// leaks.
SPErr AllocateBlock(size_t size, void** block) {
    *block = std::malloc(size);
    return *block != nullptr ? kSPNoError : kSPSuiteNotFoundError;
}
SPErr FreeBlock(void* block) {
    std::free(block);
    return kSPNoError;
}
SPErr ReallocateBlock(void* block, size_t newSize, void** newblock) {
    *newblock = std::realloc(block, newSize);
    return *newblock != nullptr ? kSPNoError : kSPSuiteNotFoundError;
}
// Succeeds without doing anything.
SPErr Undefined() { return kSPNoError; }

// ---- handles -----------------------------------------------------------------------------

PF_Handle NewHandle(A_u_longlong size) { return Host::Current().Handles().New(size); }
// The same forwarding functions back both the utility callbacks and the PF Handle Suite, so both
// routes share one table, its counts and its injected failures.
void* LockHandle(PF_Handle h) { return Host::Current().Handles().Lock(h); }
void UnlockHandle(PF_Handle h) { Host::Current().Handles().Unlock(h); }
void DisposeHandle(PF_Handle h) { Host::Current().Handles().Dispose(h); }
A_u_longlong HandleSize(PF_Handle h) { return Host::Current().Handles().Size(h); }
PF_Err ResizeHandle(A_u_longlong size, PF_Handle* hP) { return Host::Current().Handles().Resize(size, hP); }

// ---- ANSI callbacks ----------------------------------------------------------------------

// Like the host's own: unbounded, the effect keeps its texts within return_msg.
int AnsiSprintf(A_char* buffer, const A_char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = std::vsprintf(buffer, format, args);
    va_end(args);
    return n;
}
A_char* AnsiStrcpy(A_char* dst, const A_char* src) { return std::strcpy(dst, src); }
A_FpLong Atan(A_FpLong x) { return std::atan(x); }
A_FpLong Atan2(A_FpLong y, A_FpLong x) { return std::atan2(y, x); }
A_FpLong Ceil(A_FpLong x) { return std::ceil(x); }
A_FpLong Cos(A_FpLong x) { return std::cos(x); }
A_FpLong Exp(A_FpLong x) { return std::exp(x); }
A_FpLong Fabs(A_FpLong x) { return std::fabs(x); }
A_FpLong Floor(A_FpLong x) { return std::floor(x); }
A_FpLong Fmod(A_FpLong x, A_FpLong y) { return std::fmod(x, y); }
A_FpLong Hypot(A_FpLong x, A_FpLong y) { return std::hypot(x, y); }
A_FpLong Log(A_FpLong x) { return std::log(x); }
A_FpLong Log10(A_FpLong x) { return std::log10(x); }
A_FpLong Pow(A_FpLong x, A_FpLong y) { return std::pow(x, y); }
A_FpLong Sin(A_FpLong x) { return std::sin(x); }
A_FpLong Sqrt(A_FpLong x) { return std::sqrt(x); }
A_FpLong Tan(A_FpLong x) { return std::tan(x); }
A_FpLong Asin(A_FpLong x) { return std::asin(x); }
A_FpLong Acos(A_FpLong x) { return std::acos(x); }

// The ANSI table inside the utility callbacks and the PF ANSI Suite use the same member names, so
// this one template fills both.
template <typename Table>
void FillAnsi(Table& t) {
    t.atan = Atan;
    t.atan2 = Atan2;
    t.ceil = Ceil;
    t.cos = Cos;
    t.exp = Exp;
    t.fabs = Fabs;
    t.floor = Floor;
    t.fmod = Fmod;
    t.hypot = Hypot;
    t.log = Log;
    t.log10 = Log10;
    t.pow = Pow;
    t.sin = Sin;
    t.sqrt = Sqrt;
    t.tan = Tan;
    t.sprintf = AnsiSprintf;
    t.strcpy = AnsiStrcpy;
    t.asin = Asin;
    t.acos = Acos;
}

// ---- AEGP Utility Suite --------------------------------------------------------------------

A_Err RegisterWithAEGP(AEGP_GlobalRefcon, const A_char* nameZ, AEGP_PluginID* idP) {
    // When a test sets registerError, every registration fails with it, and no id is used up.
    AegpUtilityState& state = Host::Current().AegpUtility();
    if (state.registerError != A_Err_NONE) {
        return state.registerError;
    }
    // Ids come in order from nextPluginId. Names and ids go into parallel vectors, and a null name
    // is recorded as empty.
    const AEGP_PluginID id = state.nextPluginId++;
    state.registeredNames.push_back(nameZ == nullptr ? "" : nameZ);
    state.registeredIds.push_back(id);
    *idP = id;
    return A_Err_NONE;
}

}  // namespace

// sCurrent is set before anything is registered. A second Host aborts at once instead of silently
// redirecting the first one's callbacks.
Host::Host() {
    if (sCurrent != nullptr) {
        std::fprintf(stderr, "lumispan-host: a second Host while one is current\n");
        std::abort();
    }
    sCurrent = this;

    mBasicSuite.AcquireSuite = AcquireSuite;
    mBasicSuite.ReleaseSuite = ReleaseSuite;
    mBasicSuite.IsEqual = IsEqual;
    mBasicSuite.AllocateBlock = AllocateBlock;
    mBasicSuite.FreeBlock = FreeBlock;
    mBasicSuite.ReallocateBlock = ReallocateBlock;
    mBasicSuite.Undefined = Undefined;

    mUtils.host_new_handle = NewHandle;
    mUtils.host_lock_handle = LockHandle;
    mUtils.host_unlock_handle = UnlockHandle;
    mUtils.host_dispose_handle = DisposeHandle;
    mUtils.host_get_handle_size = HandleSize;
    mUtils.host_resize_handle = ResizeHandle;
    mUtils.get_pixel_data8 = GetPixelData8;
    mUtils.get_pixel_data16 = GetPixelData16;
    FillAnsi(mUtils.ansi);

    RegisterCoreSuites();
    RegisterAegpSuites();
}

// Clearing sCurrent lets a new Host be made afterwards.
Host::~Host() { sCurrent = nullptr; }

Host& Host::Current() {
    if (sCurrent == nullptr) {
        std::fprintf(stderr, "lumispan-host: a suite was called with no Host\n");
        std::abort();
    }
    return *sCurrent;
}

// mUtilitySuite11 is copied only after RegisterWithAEGP is set, so both utility-suite tables share
// it before AddScriptEngine receives them.
void Host::RegisterCoreSuites() {
    mHandleSuite.host_new_handle = NewHandle;
    mHandleSuite.host_lock_handle = LockHandle;
    mHandleSuite.host_unlock_handle = UnlockHandle;
    mHandleSuite.host_dispose_handle = DisposeHandle;
    mHandleSuite.host_get_handle_size = HandleSize;
    mHandleSuite.host_resize_handle = ResizeHandle;
    mSuites.Add(kPFHandleSuite, kPFHandleSuiteVersion1, &mHandleSuite);

    FillAnsi(mAnsiSuite);
    mSuites.Add(kPFANSISuite, kPFANSISuiteVersion1, &mAnsiSuite);

    mUtilitySuite.AEGP_RegisterWithAEGP = RegisterWithAEGP;
    mUtilitySuite11 = mUtilitySuite;
    AddScriptEngine(mUtilitySuite, mUtilitySuite11);
    mSuites.Add(kAEGPUtilitySuite, kAEGPUtilitySuiteVersion3, &mUtilitySuite);
    mSuites.Add(kAEGPUtilitySuite, kAEGPUtilitySuiteVersion5, &mUtilitySuite11);

    RegisterParamUtilsSuite(mSuites);
    RegisterRenderSuites(mSuites);
    RegisterDrawbotSuites(mSuites);
    RegisterAppSuite(mSuites);
}

void Host::RegisterAegpSuites() {
    RegisterProjectSuites(mSuites);
    RegisterMemorySuite(mSuites);
    RegisterDynamicStreamSuite(mSuites);
}

// Defaults describe a 10-second clip at 30 frames per second (total_time 300 over time_scale 30,
// step 1), a 180-degree shutter in fixed point, no downsampling and square pixels.
PF_InData Host::MakeInData() {
    PF_InData in{};
    in.utils = &mUtils;
    in.pica_basicP = &mBasicSuite;
    in.appl_id = applId;
    in.version.major = PF_AE_PLUG_IN_VERSION;
    in.version.minor = PF_AE_PLUG_IN_SUBVERS;
    in.quality = 1;
    in.time_step = 1;
    in.local_time_step = 1;
    in.time_scale = 30;
    in.total_time = 300;
    in.shutter_angle = INT2FIX(180);
    in.downsample_x = {1, 1};
    in.downsample_y = {1, 1};
    in.pixel_aspect_ratio = {1, 1};
    return in;
}

// Order is handles, suites, project, memory, Drawbot, app, then problems noted through AddProblem;
// only that last list is under mProblemsMutex.
std::vector<std::string> Host::Problems() const {
    std::vector<std::string> problems = mHandles.Problems();
    for (auto& p : mSuites.Problems()) {
        problems.push_back(std::move(p));
    }
    for (auto& p : mProject.Problems()) {
        problems.push_back(std::move(p));
    }
    for (auto& p : mMemory.Problems()) {
        problems.push_back(std::move(p));
    }
    for (auto& p : mDrawbot.Problems()) {
        problems.push_back(std::move(p));
    }
    for (auto& p : mApp.Problems()) {
        problems.push_back(std::move(p));
    }
    std::lock_guard<std::mutex> lock(mProblemsMutex);
    problems.insert(problems.end(), mProblems.begin(), mProblems.end());
    return problems;
}

void Host::AddProblem(std::string problem) {
    std::lock_guard<std::mutex> lock(mProblemsMutex);
    mProblems.push_back(std::move(problem));
}

// Clears only problems noted through AddProblem; each part's own reports are left as they are.
void Host::ClearNotedProblems() {
    std::lock_guard<std::mutex> lock(mProblemsMutex);
    mProblems.clear();
}

}  // namespace lumispan::host
