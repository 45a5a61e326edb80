// UNFLATTEN of the opacity ramp from any bytes, as a damaged or hostile project file hands them
// over, then the value's own evaluation and distribution and every other callback on it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ArbFuzzPipeline.h"
#include "RampControlArb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static lumispan::host::Host host;
    ArbHarness arb(host, HandleRampArbitrary, kRampArbRefcon);
    PF_Handle value = nullptr;
    const PF_Err err = arb.Unflatten(data, static_cast<A_u_long>(size), &value);
    fuzz::Check(err == PF_Err_NONE || err == PF_Err_INTERNAL_STRUCT_DAMAGED, "UNFLATTEN gave an unexpected error");
    fuzz::Check(value != nullptr, "UNFLATTEN made no handle");
    {
        AEGP_SuiteHandler suites(arb.in.pica_basicP);
        RampPtr ramp(suites, value);
        for (int i = 0; i <= 16; ++i) {
            const float v = ramp->GetValueAt(static_cast<float>(i) / 16.0f);
            fuzz::Check(v >= 0.0f && v <= 1.0f, "GetValueAt left [0, 1]");
        }
        ramp->Distribute(7);
        ramp->Distribute(1);
        std::vector<float> fractions;
        for (std::size_t i = 0; i < size && i < 16; ++i) {
            fractions.push_back(static_cast<float>(data[i]) / 200.0f - 0.1f);
        }
        ramp->RandomDistribute(fractions);
    }
    fuzz::Exercise(arb, value, fuzz::FractionOf(data, size),
                   [&arb](PF_Handle h) { fuzz::CheckPositions<RampPtr>(arb, h); });
    fuzz::CheckBalanced(host);
    return 0;
}
