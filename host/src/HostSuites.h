// Suites that serve effect instances, each in a file of its own; the Host registers them.
#pragma once

#include "AE_Effect.h"
#include "lumispan_host/SuiteRegistry.h"

namespace lumispan::host {

// "PF Param Utils Suite" version 3.
void RegisterParamUtilsSuite(SuiteRegistry& suites);

// "AEGP Dynamic Stream Suite" version 2.
void RegisterDynamicStreamSuite(SuiteRegistry& suites);

// "PF World Suite" 2, "PF Pixel Data Suite" 1 and "PF iterateFloat Suite" 1 (RenderSuites.cpp).
void RegisterRenderSuites(SuiteRegistry& suites);

// The utility callbacks' pixel access: the pixels of a world this host made at 8 (16) bits;
// PF_Err_BAD_CALLBACK_PARAM and a null pointer for any other world.
PF_Err GetPixelData8(PF_EffectWorld* world, PF_PixelPtr pixels, PF_Pixel8** pixPP);
PF_Err GetPixelData16(PF_EffectWorld* world, PF_PixelPtr pixels, PF_Pixel16** pixPP);

// The four Drawbot suites and "PF Effect Custom UI Suite" version 1 (DrawbotSuites.cpp).
void RegisterDrawbotSuites(SuiteRegistry& suites);

// "PF AE App Suite" version 6 (AppSuite.cpp).
void RegisterAppSuite(SuiteRegistry& suites);

}  // namespace lumispan::host
