// The colour gradient as an arbitrary-data parameter: the scoped lock of its handle, the handle
// factory, and the host's eleven arbitrary-data callbacks with the value's text form.
#pragma once

#include <cstdint>
#include <string>

#include "AEGP_SuiteHandler.h"
#include "AE_Effect.h"
#include "AE_EffectCB.h"
#include "Gradient.h"

// The refcon registered with the parameter; its bytes in memory spell "GRADIENT".
constexpr std::uint64_t kGradientArbRefcon = 0x544E454944415247ULL;

// Locks a gradient handle for the length of one call and yields the Gradient inside it. A handle
// that locks to nothing is kept; the first access then throws PF_Err_OUT_OF_MEMORY as a
// PF_ErrEnum value. The suite handler must outlive the lock.
class GradientPtr {
public:
    GradientPtr(const AEGP_SuiteHandler& suites, PF_Handle handle);
    ~GradientPtr();
    GradientPtr(const GradientPtr&) = delete;
    GradientPtr& operator=(const GradientPtr&) = delete;

    Gradient* operator->() const;
    Gradient& operator*() const;

private:
    const AEGP_SuiteHandler& mSuites;
    PF_Handle mHandle;
    Gradient* mGradient;
};

// Makes an 8-byte handle holding the default gradient and stores it through arbPH.
// PF_Err_OUT_OF_MEMORY, with arbPH untouched, when the host gives no handle.
PF_Err CreateGradientArbitrary(PF_InData* in_data, PF_Handle* arbPH);

// True for selectors 0 to 10 whose refcon is kGradientArbRefcon. `extra` is a PF_ArbParamsExtra.
bool IsGradientArbitrary(const void* extra);

// Serves one arbitrary-data callback of the gradient parameter; selectors above 10 do nothing.
// Lets the exceptions of the handle lock and of the suite cache through.
PF_Err HandleGradientArbitrary(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[],
                               PF_LayerDef* output, PF_ArbParamsExtra* extra);

// The text form: "Gradient", then " t <pos>[ <type> ] r <r> g <g> b <b> a <a>" per stop.
std::string PrintGradient(const Gradient& gradient);
