// The opacity ramp as an arbitrary-data parameter: the scoped lock of its handle, the handle
// factory, and the host's eleven arbitrary-data callbacks with the value's text form.
#pragma once

#include <cstdint>
#include <string>

#include "AEGP_SuiteHandler.h"
#include "AE_Effect.h"
#include "AE_EffectCB.h"
#include "Ramp.h"

// The refcon registered with the "Opacity Ramp" parameter.
constexpr std::uint64_t kRampArbRefcon = 0x0052414D50000000ULL;

// Locks a ramp handle for the length of one call and yields the Ramp inside it. A handle that
// locks to nothing is kept; the first access then throws PF_Err_OUT_OF_MEMORY as a PF_ErrEnum
// value. The suite handler must outlive the lock.
class RampPtr {
public:
    RampPtr(const AEGP_SuiteHandler& suites, PF_Handle handle);
    ~RampPtr();
    RampPtr(const RampPtr&) = delete;
    RampPtr& operator=(const RampPtr&) = delete;

    Ramp* operator->() const;
    Ramp& operator*() const;

private:
    const AEGP_SuiteHandler& mSuites;
    PF_Handle mHandle;
    Ramp* mRamp;
};

// Makes a 16-byte handle holding Ramp::Create(type, opacityAt0, opacityAt1) and stores it through
// arbPH. PF_Err_OUT_OF_MEMORY, with arbPH untouched, when the host gives no handle.
PF_Err CreateRampArbitrary(PF_InData* in_data, PF_Handle* arbPH, Ramp::RampType type, float opacityAt0,
                           float opacityAt1);

// True for selectors 0 to 10 whose refcon is kRampArbRefcon. `extra` is a PF_ArbParamsExtra.
bool IsRampArbitrary(const void* extra);

// Serves one arbitrary-data callback of the ramp parameter; selectors above 10 do nothing.
// Lets the exceptions of the handle lock and of the suite cache through.
PF_Err HandleRampArbitrary(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[], PF_LayerDef* output,
                           PF_ArbParamsExtra* extra);

// The text form: "Ramp", the type and interpolation keywords, then " t <pos> v <opacity>" per key.
std::string PrintRamp(const Ramp& ramp);
