// The host's AEGP suites beyond the utility suite's registration: the project suites over the
// project model, the memory suite and the script engine. Each function logs its call in the
// host's AegpCallLog (with the suite version it was reached through) and returns an injected
// error before it touches anything.
#pragma once

#include <string>

#include "AE_GeneralPlug.h"
#include "lumispan_host/SuiteRegistry.h"

namespace lumispan::host {

// "AEGP Proj Suite" 8, "AEGP Item Suite" 10 and 13, "AEGP Comp Suite" 9, "AEGP Layer Suite" 11
// and 14, "AEGP PF Interface Suite" 1, "AEGP Effect Suite" 2, "AEGP Stream Suite" 7, 9 and 10.
void RegisterProjectSuites(SuiteRegistry& suites);

// "AEGP Memory Suite" 1.
void RegisterMemorySuite(SuiteRegistry& suites);

// AEGP_ExecuteScript in the utility suite's tables of version 7 and of version 11.
void AddScriptEngine(AEGP_UtilitySuite5& version7, AEGP_UtilitySuite5& version11);

// Call-log spelling of a time: "value/scale", or "null".
std::string DescribeTime(const A_Time* time);

}  // namespace lumispan::host
