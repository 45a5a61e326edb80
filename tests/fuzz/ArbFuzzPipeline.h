// What every fuzz target does with the value it parsed: every other callback in turn, each value
// made on the way given back through DISPOSE, and the host's books checked at the end of each
// input. Any broken promise aborts, so libFuzzer reports it as a crash.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "AEGP_SuiteHandler.h"
#include "AE_Effect.h"
#include "ArbHarness.h"
#include "lumispan_host/Host.h"

namespace fuzz {

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    std::abort();
}

inline void Check(bool ok, const char* what) {
    if (!ok) {
        Fail(what);
    }
}

inline void Dispose(ArbHarness& arb, PF_Handle h) { Check(arb.Dispose(h) == PF_Err_NONE, "DISPOSE failed"); }

// No value holds a stop or key whose position is not a number: it has no place in their order.
// ValuePtr is the value's handle lock (GradientPtr, RampPtr).
template <typename ValuePtr>
void CheckPositions(ArbHarness& arb, PF_Handle h) {
    AEGP_SuiteHandler suites(arb.in.pica_basicP);
    ValuePtr value(suites, h);
    for (const auto& key : value->Keys()) {
        Check(!std::isnan(key.first), "a position is not a number");
    }
}

// Runs FLAT_SIZE, FLATTEN, UNFLATTEN, PRINT_SIZE, PRINT, SCAN, COMPARE, INTERP and COPY on a value
// the host owns, then disposes it and everything made from it; `checkValue`, when given, looks at
// each of those values first.
inline void Exercise(ArbHarness& arb, PF_Handle value, double tF,
                     const std::function<void(PF_Handle)>& checkValue = nullptr) {
    // Flat form: the size FLATTEN accepts is the one FLAT_SIZE gives, and nothing else.
    A_u_long flatSize = 0;
    Check(arb.FlatSize(value, &flatSize) == PF_Err_NONE, "FLAT_SIZE failed");
    std::vector<unsigned char> flat(flatSize + 1);
    Check(arb.Flatten(value, flatSize + 1, flat.data()) == PF_Err_INTERNAL_STRUCT_DAMAGED, "FLATTEN took a wrong size");
    flat.resize(flatSize);
    Check(arb.Flatten(value, flatSize, flat.data()) == PF_Err_NONE, "FLATTEN failed");

    // The flat form reads back to a value that flattens to the same bytes.
    PF_Handle back = nullptr;
    Check(arb.Unflatten(flat.data(), flatSize, &back) == PF_Err_NONE, "UNFLATTEN of FLATTEN's bytes failed");
    Check(arb.FlatForm(back) == flat, "flat form changed in a round trip");

    PF_ArbCompareResult result = -1;
    Check(arb.Compare(value, back, &result) == PF_Err_NONE, "COMPARE failed");
    Check(result == PF_ArbCompare_EQUAL || result == PF_ArbCompare_NOT_EQUAL, "COMPARE gave an ordering");

    // Text form: PRINT fills exactly PRINT_SIZE bytes, ending in the only NUL.
    A_u_long printSize = 0;
    Check(arb.PrintSize(value, &printSize) == PF_Err_NONE && printSize > 0, "PRINT_SIZE failed");
    std::vector<A_char> text(printSize + 1, 'x');
    Check(arb.Print(value, printSize + 1, text.data()) == PF_Err_UNRECOGNIZED_PARAM_TYPE, "PRINT took a wrong size");
    Check(text[0] == 'x', "PRINT wrote into a wrong size");
    Check(arb.Print(value, printSize, text.data()) == PF_Err_NONE, "PRINT failed");
    Check(std::strlen(text.data()) == printSize - 1, "PRINT's text is not PRINT_SIZE - 1 long");

    PF_Handle scanned = nullptr;
    arb.Scan(text.data(), printSize - 1, &scanned);
    Check(scanned != nullptr, "SCAN made no handle");

    PF_Handle mixed = nullptr;
    Check(arb.Interp(value, scanned, tF, &mixed) == PF_Err_NONE, "INTERP failed");
    PF_Handle fresh = nullptr;
    Check(arb.New(&fresh) == PF_Err_NONE, "NEW failed");
    PF_Handle fromEmpty = nullptr;
    Check(arb.Interp(fresh, back, 1.0 - tF, &fromEmpty) == PF_Err_NONE, "INTERP failed");
    PF_Handle copy = nullptr;
    Check(arb.Copy(mixed, &copy) == PF_Err_NONE, "COPY failed");
    Check(arb.FlatForm(copy) == arb.FlatForm(mixed), "COPY differs from its source");

    for (PF_Handle h : {copy, fromEmpty, fresh, mixed, scanned, back, value}) {
        if (checkValue) {
            checkValue(h);
        }
        Dispose(arb, h);
    }
}

// Every handle given back, every lock released, every suite returned.
inline void CheckBalanced(lumispan::host::Host& host) {
    const std::vector<std::string> problems = host.Problems();
    if (!problems.empty()) {
        Fail("host balance: " + problems.front());
    }
    Check(host.Handles().LiveCount() == 0, "a handle is still live");
    // The suite log would grow with every input (and make every input look like a leak).
    host.Suites().ClearLog();
}

// A fraction for INTERP taken from the input, so the fuzzer can steer it.
inline double FractionOf(const unsigned char* data, std::size_t size) {
    return size == 0 ? 0.5 : static_cast<double>(data[size / 2]) / 255.0;
}

}  // namespace fuzz
