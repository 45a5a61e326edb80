// Changing an instance's parameters as a user does: by name, from text, followed by the commands
// the host sends after a change.
#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "lumispan_host/Instance.h"

namespace lumispan::host {

namespace {

// Strips spaces and tabs only, from both ends; text made of nothing but those becomes empty.
std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A whole finite number, in the classic locale.
bool ParseNumber(const std::string& text, double* value) {
    // The classic locale fixes the decimal point as '.'; nothing may remain after the number, so
    // "1.5x" fails, and an infinite or NaN result is refused.
    std::istringstream in(Trim(text));
    in.imbue(std::locale::classic());
    double v = 0.0;
    if (!(in >> v) || in.peek() != std::char_traits<char>::eof() || !std::isfinite(v)) {
        return false;
    }
    *value = v;
    return true;
}

bool ParseInteger(const std::string& text, long long* value) {
    std::istringstream in(Trim(text));
    in.imbue(std::locale::classic());
    long long v = 0;
    // The same whole-text rule as ParseNumber, so "3.0" fails: extraction stops at the point and
    // leaves text behind.
    if (!(in >> v) || in.peek() != std::char_traits<char>::eof()) {
        return false;
    }
    *value = v;
    return true;
}

// Fixed 16.16 holds values of magnitude below 32768.
bool ToFixed(double value, PF_Fixed* fixed) {
    // Written as a negated comparison so that NaN fails too; 32767.5 passes, while 32768 and
    // -32768 fail.
    if (!(std::fabs(value) < 32768.0)) {
        return false;
    }
    *fixed = FLOAT2FIX(value);
    return true;
}

// Splits at every '|', keeping empty pieces: "A||B" gives A, empty, B, and an empty string gives
// one empty item.
std::vector<std::string> Items(const std::string& items) {
    std::vector<std::string> result;
    std::string::size_type start = 0;
    while (true) {
        const auto bar = items.find('|', start);
        result.push_back(items.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) {
            return result;
        }
        start = bar + 1;
    }
}

}  // namespace

bool Instance::SetParam(const std::string& name, const std::string& value, std::string* error) {
    const auto fail = [&](const std::string& why) {
        if (error != nullptr) {
            *error = "\"" + name + "\": " + why;
        }
        return false;
    };
    const PF_ParamIndex index = FindParam(name);
    if (index < 0) {
        return fail("no parameter of that name");
    }
    // A reference into mParams: each case below writes the stored value directly, before the
    // effect is told.
    PF_ParamDef& def = mParams[static_cast<std::size_t>(index)].def;
    double number = 0.0;
    switch (def.param_type) {
        case PF_Param_POPUP: {
            const std::vector<std::string> items = Items(mParams[static_cast<std::size_t>(index)].items);
            long long item = 0;
            // A whole number is taken as a 1-based choice; other text is matched against the item
            // names after trimming, with the last equal name winning, e.g. "Blue" in "Red|Blue"
            // gives 2.
            if (!ParseInteger(value, &item)) {
                item = 0;
                for (std::size_t i = 0; i < items.size(); ++i) {
                    if (items[i] == Trim(value)) {
                        item = static_cast<long long>(i) + 1;
                    }
                }
            }
            // Checked against num_choices, not against the number of items, so a number beyond the
            // named items but within num_choices is accepted.
            if (item < 1 || item > def.u.pd.num_choices) {
                return fail("\"" + value + "\" is not one of 1 to " + std::to_string(def.u.pd.num_choices) + " (" +
                            mParams[static_cast<std::size_t>(index)].items + ")");
            }
            def.u.pd.value = static_cast<PF_ParamValue>(item);
            break;
        }
        case PF_Param_FLOAT_SLIDER:
            if (!ParseNumber(value, &number)) {
                return fail("\"" + value + "\" is not a number");
            }
            // Out-of-range numbers are clamped rather than refused: 150 on a 0 to 100 slider
            // stores 100.
            number = std::fmin(std::fmax(number, static_cast<double>(def.u.fs_d.valid_min)),
                               static_cast<double>(def.u.fs_d.valid_max));
            def.u.fs_d.value = number;
            break;
        case PF_Param_SLIDER: {
            long long v = 0;
            if (!ParseInteger(value, &v)) {
                return fail("\"" + value + "\" is not a whole number");
            }
            v = std::min<long long>(std::max<long long>(v, def.u.sd.valid_min), def.u.sd.valid_max);
            def.u.sd.value = static_cast<PF_ParamValue>(v);
            break;
        }
        case PF_Param_CHECKBOX: {
            const std::string v = Trim(value);
            // Only exactly 0 or 1 after trimming is accepted; "true" or "01" fail.
            if (v != "0" && v != "1") {
                return fail("\"" + value + "\" is neither 0 nor 1");
            }
            def.u.bd.value = v == "1" ? 1 : 0;
            break;
        }
        case PF_Param_ANGLE: {
            PF_Fixed degrees = 0;
            if (!ParseNumber(value, &number) || !ToFixed(number, &degrees)) {
                return fail("\"" + value + "\" is not an angle in degrees");
            }
            def.u.ad.value = degrees;
            break;
        }
        case PF_Param_POINT: {
            const auto comma = value.find(',');
            double y = 0.0;
            PF_Fixed fx = 0;
            PF_Fixed fy = 0;
            // Split at the first comma; each side must be a finite number in the Fixed range, e.g.
            // "10.5, 20" stores 10.5 and 20 pixels.
            if (comma == std::string::npos || !ParseNumber(value.substr(0, comma), &number) ||
                !ParseNumber(value.substr(comma + 1), &y) || !ToFixed(number, &fx) || !ToFixed(y, &fy)) {
                return fail("\"" + value + "\" is not a point x,y in layer pixels");
            }
            def.u.td.x_value = fx;
            def.u.td.y_value = fy;
            break;
        }
        case PF_Param_ARBITRARY_DATA: {
            PF_Handle scanned = nullptr;
            // The effect parses the text into a new handle; on failure whatever it stored has been
            // disposed, and the old value stays.
            const PF_Err err = ArbitraryScan(index, value, &scanned);
            if (err != PF_Err_NONE) {
                return fail("the effect could not read \"" + value + "\" (error " + std::to_string(err) + ")");
            }
            // The new value is stored before the old one is disposed, so a disposal error still
            // leaves the new value set.
            const PF_Err disposeErr = ReplaceArbitraryValue(index, scanned);
            if (disposeErr != PF_Err_NONE) {
                return fail("the effect could not dispose the old value (error " + std::to_string(disposeErr) + ")");
            }
            break;
        }
        default:
            return fail("this parameter holds no value to set");
    }
    // Runs only after a value was stored; an error here is reported, but the new value is kept.
    const PF_Err err = AfterUserChange(index);
    if (err != PF_Err_NONE) {
        return fail("the effect answered the change with error " + std::to_string(err));
    }
    return true;
}

PF_Err Instance::UserChangedParam(PF_ParamIndex index) {
    PF_UserChangedParamExtra extra{};
    extra.param_index = index;
    return Command(PF_Cmd_USER_CHANGED_PARAM, &extra);
}

PF_Err Instance::AfterUserChange(PF_ParamIndex index) {
    PF_Err err = PF_Err_NONE;
    // USER_CHANGED_PARAM goes only to a parameter flagged for supervision, and the UI update only
    // to an effect whose output flags ask for it, in that order, stopping at the first error.
    if ((Param(index).flags & PF_ParamFlag_SUPERVISE) != 0) {
        err = UserChangedParam(index);
    }
    if (err == PF_Err_NONE && (mModule.OutFlags() & PF_OutFlag_SEND_UPDATE_PARAMS_UI) != 0) {
        err = UpdateParamsUI();
    }
    return err;
}

}  // namespace lumispan::host
