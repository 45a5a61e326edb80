// UNFLATTEN of the colour gradient from any bytes, as a damaged or hostile project file hands
// them over, then every other callback on what it made.
#include <cstddef>
#include <cstdint>

#include "ArbFuzzPipeline.h"
#include "GradientControlArb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static lumispan::host::Host host;
    ArbHarness arb(host, HandleGradientArbitrary, kGradientArbRefcon);
    PF_Handle value = nullptr;
    const PF_Err err = arb.Unflatten(data, static_cast<A_u_long>(size), &value);
    fuzz::Check(err == PF_Err_NONE || err == PF_Err_INTERNAL_STRUCT_DAMAGED, "UNFLATTEN gave an unexpected error");
    fuzz::Check(value != nullptr, "UNFLATTEN made no handle");
    {
        AEGP_SuiteHandler suites(arb.in.pica_basicP);
        GradientPtr gradient(suites, value);
        for (int i = 0; i <= 16; ++i) {
            Gradient::KeyType type = Gradient::kLinear;
            gradient->GetValueAt(static_cast<float>(i) / 16.0f, &type);
        }
    }
    fuzz::Exercise(arb, value, fuzz::FractionOf(data, size),
                   [&arb](PF_Handle h) { fuzz::CheckPositions<GradientPtr>(arb, h); });
    fuzz::CheckBalanced(host);
    return 0;
}
