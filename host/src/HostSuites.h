// Suites that serve effect instances, each in a file of its own; the Host registers them.
#pragma once

#include "lumispan_host/SuiteRegistry.h"

namespace lumispan::host {

// "PF Param Utils Suite" version 3.
void RegisterParamUtilsSuite(SuiteRegistry& suites);

// "AEGP Dynamic Stream Suite" version 2.
void RegisterDynamicStreamSuite(SuiteRegistry& suites);

// The four Drawbot suites and "PF Effect Custom UI Suite" version 1 (DrawbotSuites.cpp).
void RegisterDrawbotSuites(SuiteRegistry& suites);

// "PF AE App Suite" version 6 (AppSuite.cpp).
void RegisterAppSuite(SuiteRegistry& suites);

}  // namespace lumispan::host
