// "PF AE App Suite" version 6: colours and the colour picker, served by the current host's
// AppSuiteHost.
#include "lumispan_host/AppSuite.h"

#include "HostSuites.h"
#include "lumispan_host/Host.h"

namespace lumispan::host {

namespace {

// Builds a neutral colour with the same 16-bit value in all three channels.
PF_App_Color Grey(A_u_short level) { return PF_App_Color{level, level, level}; }
// Widens each 8-bit channel to the 16-bit range by multiplying by 257, so 0x00 maps to 0 and 0xFF
// to 65535; for example 0x50 (80) becomes 20560.
PF_App_Color Rgb8(unsigned r, unsigned g, unsigned b) {
    return PF_App_Color{static_cast<A_u_short>(r * 257), static_cast<A_u_short>(g * 257),
                        static_cast<A_u_short>(b * 257)};
}

}  // namespace

// The background is the 8-bit grey 0x23 widened the same way (35 × 257 = 8995). Only these four
// colour types are preset. Any other type makes GetColor fail with PF_Err_BAD_CALLBACK_PARAM until
// SetColor adds it.
AppSuiteHost::AppSuiteHost() : background(Grey(0x23 * 257)) {
    mColors[1] = Rgb8(0x50, 0x50, 0x50);     // filled areas
    mColors[2] = Rgb8(0xC8, 0xC8, 0xC8);     // lines and outlines
    mColors[55] = Rgb8(0x2D, 0x8C, 0xEB);    // highlights
    mColors[1002] = Rgb8(0x7A, 0x7A, 0x7A);  // frames
}

// Adds or replaces the colour that both GetColor and ColorOf return for this type.
void AppSuiteHost::SetColor(PF_App_ColorType type, const PF_App_Color& color) {
    std::lock_guard<std::mutex> lock(mMutex);
    mColors[type] = color;
}

// Looks a colour up without recording a request or applying an injected failure, unlike GetColor.
// It returns false and leaves *color untouched when the type has no entry.
bool AppSuiteHost::ColorOf(PF_App_ColorType type, PF_App_Color* color) const {
    std::lock_guard<std::mutex> lock(mMutex);
    auto it = mColors.find(type);
    if (it == mColors.end()) {
        return false;
    }
    *color = it->second;
    return true;
}

// Answers are queued in order, and each ColorPicker call takes the oldest one.
void AppSuiteHost::ScriptPicker(const ColorPickerAnswer& answer) {
    std::lock_guard<std::mutex> lock(mMutex);
    mAnswers.push_back(answer);
}

std::vector<ColorPickerCall> AppSuiteHost::PickerCalls() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mPickerCalls;
}

std::vector<PF_App_ColorType> AppSuiteHost::ColorRequests() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mColorRequests;
}

// The failure stays in force for every later call of that function until it is replaced. Storing
// PF_Err_NONE turns it off, because FailureOf then returns no error.
void AppSuiteHost::Fail(const std::string& function, PF_Err err) {
    std::lock_guard<std::mutex> lock(mMutex);
    mFailures[function] = err;
}

// Reads mFailures without locking, so callers must already hold mMutex, as GetBgColor and GetColor
// do.
PF_Err AppSuiteHost::FailureOf(const std::string& function) const {
    auto it = mFailures.find(function);
    return it == mFailures.end() ? PF_Err_NONE : it->second;
}

std::vector<std::string> AppSuiteHost::Problems() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mProblems;
}

PF_Err AppSuiteHost::GetBgColor(PF_App_Color* color) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (const PF_Err err = FailureOf("PF_AppGetBgColor")) {
        return err;
    }
    *color = background;
    return PF_Err_NONE;
}

// The request is recorded before the failure check, so ColorRequests also lists calls that failed.
PF_Err AppSuiteHost::GetColor(PF_App_ColorType type, PF_App_Color* color) {
    std::lock_guard<std::mutex> lock(mMutex);
    mColorRequests.push_back(type);
    if (const PF_Err err = FailureOf("PF_AppGetColor")) {
        return err;
    }
    auto it = mColors.find(type);
    if (it == mColors.end()) {
        return PF_Err_BAD_CALLBACK_PARAM;
    }
    *color = it->second;
    return PF_Err_NONE;
}

PF_Err AppSuiteHost::ColorPicker(const A_char* title, const PF_PixelFloat* sample, PF_Boolean useWsToMonitor,
                                 PF_PixelFloat* result) {
    std::lock_guard<std::mutex> lock(mMutex);
    // The call is recorded before an answer is looked for, so PickerCalls also lists calls that
    // found no answer. A null title is stored as an empty string.
    mPickerCalls.push_back(ColorPickerCall{title != nullptr ? title : "", *sample, useWsToMonitor != 0});
    // A picker opened with no scripted answer counts as a problem and behaves as if the user
    // cancelled.
    if (mAnswers.empty()) {
        mProblems.push_back("app suite: the colour picker was opened with no answer scripted");
        return PF_Interrupt_CANCEL;
    }
    const ColorPickerAnswer answer = mAnswers.front();
    mAnswers.pop_front();
    // On a scripted error, *result is left as the plugin passed it.
    if (answer.result == PF_Err_NONE) {
        *result = answer.color;
    }
    return answer.result;
}

// Every unserved entry of the suite comes here; it records a problem naming the function and fails
// the call.
PF_Err AppSuiteHost::NotServed(const char* function) {
    std::lock_guard<std::mutex> lock(mMutex);
    mProblems.push_back(std::string("app suite: ") + function + " was called; this host does not serve it");
    return PF_Err_BAD_CALLBACK_PARAM;
}

namespace {

// Looks up the current host on every call, so the plain C entries below always act on whichever
// host is current at that moment.
AppSuiteHost& App() { return Host::Current().App(); }

PF_Err AppGetBgColor(PF_App_Color* color) { return App().GetBgColor(color); }
PF_Err AppGetColor(PF_App_ColorType type, PF_App_Color* color) { return App().GetColor(type, color); }
PF_Err GetPersonalInfo(PF_AppPersonalTextInfo*) { return App().NotServed("PF_GetPersonalInfo"); }
PF_Err GetFontStyleSheet(A_long, A_char*, A_short*, A_short*, A_short*) {
    return App().NotServed("PF_GetFontStyleSheet");
}
PF_Err SetCursor(A_long) { return App().NotServed("PF_SetCursor"); }
PF_Err IsRenderEngine(PF_Boolean*) { return App().NotServed("PF_IsRenderEngine"); }
PF_Err AppColorPickerDialog(const A_char* title, const PF_PixelFloat* sample, PF_Boolean useWs, PF_PixelFloat* result) {
    return App().ColorPicker(title, sample, useWs, result);
}
PF_Err GetMouse(PF_Point*) { return App().NotServed("PF_GetMouse"); }
PF_Err InvalidateRect(const PF_ContextH, const PF_Rect*) { return App().NotServed("PF_InvalidateRect"); }
PF_Err ConvertLocalToGlobal(const PF_Point*, PF_Point*) { return App().NotServed("PF_ConvertLocalToGlobal"); }

// Positional initialisation: the order of the entries must match the field order of PF_AppSuite6,
// or a plugin would reach the wrong function.
const PF_AppSuite6 S_appSuite = {AppGetBgColor,  AppGetColor,         GetPersonalInfo,      GetFontStyleSheet,
                                 SetCursor,      IsRenderEngine,      AppColorPickerDialog, GetMouse,
                                 InvalidateRect, ConvertLocalToGlobal};

}  // namespace

// Registers the table under the app suite name at version 6.
void RegisterAppSuite(SuiteRegistry& suites) { suites.Add(kPFAppSuite, kPFAppSuiteVersion6, &S_appSuite); }

}  // namespace lumispan::host
