// SCAN of the colour gradient from any text a user may type or paste, then every other callback
// on what it made.
#include <cstddef>
#include <cstdint>

#include "ArbFuzzPipeline.h"
#include "GradientControlArb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static lumispan::host::Host host;
    ArbHarness arb(host, HandleGradientArbitrary, kGradientArbRefcon);
    PF_Handle value = nullptr;
    const PF_Err err = arb.Scan(reinterpret_cast<const A_char*>(data), static_cast<A_u_long>(size), &value);
    fuzz::Check(err == PF_Err_NONE || err == PF_Err_UNRECOGNIZED_PARAM_TYPE, "SCAN gave an unexpected error");
    fuzz::Check(value != nullptr, "SCAN made no handle");
    fuzz::Exercise(arb, value, fuzz::FractionOf(data, size));
    fuzz::CheckBalanced(host);
    return 0;
}
