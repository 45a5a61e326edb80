// Suites that serve effect instances, each in a file of its own; the Host registers them.
#pragma once

#include "lumispan_host/SuiteRegistry.h"

namespace lumispan::host {

// "PF Param Utils Suite" version 3.
void RegisterParamUtilsSuite(SuiteRegistry& suites);

// "AEGP Dynamic Stream Suite" version 2.
void RegisterDynamicStreamSuite(SuiteRegistry& suites);

}  // namespace lumispan::host
