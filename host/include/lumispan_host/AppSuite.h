// "PF AE App Suite" version 6 as the stand-in host serves it: the panel's background colour, the
// application's colours by their index, and the colour picker, whose answers a test scripts.
#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "AE_Effect.h"
#include "AE_EffectSuites.h"

namespace lumispan::host {

// What the colour picker answers when it is next opened: a colour (the user pressed OK), cancel
// (517), or any other error.
struct ColorPickerAnswer {
    PF_Err result = PF_Err_NONE;
    PF_PixelFloat color{};

    static ColorPickerAnswer Color(float red, float green, float blue, float alpha = 1.0f) {
        ColorPickerAnswer a;
        a.color = PF_PixelFloat{alpha, red, green, blue};
        return a;
    }
    static ColorPickerAnswer Cancel() { return Error(PF_Interrupt_CANCEL); }
    static ColorPickerAnswer Error(PF_Err err) {
        ColorPickerAnswer a;
        a.result = err;
        return a;
    }
};

// One opening of the colour picker, with what the effect passed.
struct ColorPickerCall {
    std::string title;
    PF_PixelFloat sample{};
    bool useWorkingSpaceToMonitor = false;
};

class AppSuiteHost {
public:
    AppSuiteHost();

    // The panel's background (PF_AppGetBgColor), and the colour of an application colour index
    // (PF_AppGetColor). The palette starts with the indexes 1, 2, 55 and 1002, in a dark panel's
    // greys and a blue; any other index is refused with PF_Err_BAD_CALLBACK_PARAM until set.
    PF_App_Color background;
    void SetColor(PF_App_ColorType type, const PF_App_Color& color);
    // The colour of an index as a pixel of the panel.
    bool ColorOf(PF_App_ColorType type, PF_App_Color* color) const;

    // Answers for the colour picker, used in order. A picker opened with no answer left is a
    // problem of the host and answers cancel.
    void ScriptPicker(const ColorPickerAnswer& answer);
    std::vector<ColorPickerCall> PickerCalls() const;
    // Every index asked of PF_AppGetColor, in order.
    std::vector<PF_App_ColorType> ColorRequests() const;

    // Every later call of the named function ("PF_AppGetBgColor", "PF_AppGetColor") fails with
    // `err`; PF_Err_NONE ends it.
    void Fail(const std::string& function, PF_Err err);

    std::vector<std::string> Problems() const;

    // ---- the suite's side (AppSuite.cpp) -------------------------------------------------------
    PF_Err GetBgColor(PF_App_Color* color);
    PF_Err GetColor(PF_App_ColorType type, PF_App_Color* color);
    PF_Err ColorPicker(const A_char* title, const PF_PixelFloat* sample, PF_Boolean useWsToMonitor,
                       PF_PixelFloat* result);
    PF_Err NotServed(const char* function);

private:
    PF_Err FailureOf(const std::string& function) const;

    mutable std::mutex mMutex;
    std::map<PF_App_ColorType, PF_App_Color> mColors;
    std::deque<ColorPickerAnswer> mAnswers;
    std::vector<ColorPickerCall> mPickerCalls;
    std::vector<PF_App_ColorType> mColorRequests;
    std::map<std::string, PF_Err> mFailures;
    std::vector<std::string> mProblems;
};

}  // namespace lumispan::host
