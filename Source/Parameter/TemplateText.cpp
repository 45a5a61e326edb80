// The text of a template writer body made from the current values, and the script window that
// shows a text through the host's script engine.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "AEGPObjects.h"
#include "GlobalData.h"
#include "GradientControlArb.h"
#include "Parameters.h"
#include "RampControlArb.h"

namespace {

// ---- number forms --------------------------------------------------------------------------------

std::string Integer(std::int32_t value) { return std::to_string(value); }

// The value is reinterpreted as unsigned 32-bit before printing, so -1 is written as 4294967295
// and small non-negative values print unchanged.
std::string Unsigned(std::int32_t value) { return std::to_string(static_cast<std::uint32_t>(value)); }

// Fixed notation with six digits after the point, whatever the process's locale.
std::string Decimal(double value) {
    // Room for a sign, 309 integer digits, the point and six decimals, with margin to spare.
    char buffer[400];  // the largest double needs 309 digits before the point
    // The result is always exactly six decimals: 0.5 becomes "0.500000", and anything smaller than
    // 0.0000005 in size prints as "0.000000".
    const std::to_chars_result end = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed, 6);
    return std::string(buffer, end.ptr);
}

// ---- the blocks ----------------------------------------------------------------------------------

enum class BlockKind { Popup, Checkbox, Slider, Angle, FloatSlider, Point, Gradient, Ramp };

// The variable is the name of the local in the written text, the id is the persistent id that text
// looks the parameter up by, and the index is the position this function reads the current value
// from.
struct Block {
    const char* variable;
    std::int32_t id;
    ParamIndexes index;
    BlockKind kind;
};

// One block per value parameter, in text order; the value is read by position.
constexpr Block kBlocks[] = {
    {"GradientType", 1, ParamIndexes::GradientType, BlockKind::Popup},
    {"Gradient", 2, ParamIndexes::Gradient, BlockKind::Gradient},
    {"GradientOffset", 3, ParamIndexes::GradientOffset, BlockKind::FloatSlider},
    {"GradientScale", 4, ParamIndexes::GradientScale, BlockKind::FloatSlider},
    {"GradientLoop", 5, ParamIndexes::GradientLoop, BlockKind::Checkbox},
    {"GradientInvert", 26, ParamIndexes::GradientInvert, BlockKind::Checkbox},
    {"Scattering_value", 22, ParamIndexes::Scattering_value, BlockKind::FloatSlider},
    {"Scattering_seed", 23, ParamIndexes::Scattering_seed, BlockKind::Slider},
    {"Opacity_ramp", 6, ParamIndexes::Opacity_ramp, BlockKind::Ramp},
    {"Opacity_offset", 7, ParamIndexes::Opacity_offset, BlockKind::FloatSlider},
    {"Opacity_scale", 8, ParamIndexes::Opacity_scale, BlockKind::FloatSlider},
    {"Opacity_loop", 9, ParamIndexes::Opacity_loop, BlockKind::Checkbox},
    {"DefinitionMode", 10, ParamIndexes::DefinitionMode, BlockKind::Popup},
    {"Start", 11, ParamIndexes::Start, BlockKind::Point},
    {"End", 12, ParamIndexes::End, BlockKind::Point},
    {"Orientation", 13, ParamIndexes::Orientation, BlockKind::Popup},
    {"StartPart", 14, ParamIndexes::StartPart, BlockKind::FloatSlider},
    {"EndPart", 15, ParamIndexes::EndPart, BlockKind::FloatSlider},
    {"Angle", 16, ParamIndexes::Angle, BlockKind::Angle},
    {"CenterXPart", 17, ParamIndexes::CenterXPart, BlockKind::FloatSlider},
    {"CenterYPart", 18, ParamIndexes::CenterYPart, BlockKind::FloatSlider},
    {"RadiusPart", 19, ParamIndexes::RadiusPart, BlockKind::FloatSlider},
    {"ColorMode", 20, ParamIndexes::ColorMode, BlockKind::Popup},
    {"OpacityMode", 21, ParamIndexes::OpacityMode, BlockKind::Popup},
};

// Appended directly after a variable name, so the written code flags that parameter as changed and
// the final reset in the text leaves it alone.
const char* const kChanged = "->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;\n";

// The assignment line of a block of one value; a checkbox with its whole 32-bit value and the
// angle as its raw 16.16 number.
std::string SimpleLine(const std::string& v, BlockKind kind, const PF_ParamDef& def) {
    // Point, gradient and ramp blocks get an empty string here; the caller hands those kinds to
    // their own writers instead.
    switch (kind) {
        case BlockKind::Popup:
            return "        " + v + "->u.pd.value = " + Integer(def.u.pd.value) + ";\n";
        case BlockKind::Checkbox:
            return "        " + v + "->u.bd.value = " + Integer(def.u.bd.value) + ";\n";
        case BlockKind::Slider:
            return "        " + v + "->u.sd.value = " + Integer(def.u.sd.value) + ";\n";
        case BlockKind::Angle:
            return "        " + v + "->u.ad.value = " + Integer(def.u.ad.value) + ";\n";
        case BlockKind::FloatSlider:
            // Float sliders go through Decimal, so the written value keeps only six decimals of
            // the current one.
            return "        " + v + "->u.fs_d.value = " + Decimal(def.u.fs_d.value) + ";\n";
        default:
            return std::string();
    }
}

// The local is named after the variable, so the gradient block declares gradientGradient. It is
// cleared and then refilled, so the written code replaces every stop rather than adding to the
// existing ones.
void AppendGradient(std::string& text, const std::string& v, const Gradient& gradient) {
    const std::string local = "gradient" + v;
    text += "        GradientPtr " + local + "(suites, " + v + "->u.arb_d.value);\n";
    text += "        " + local + "->Keys().clear();\n";
    for (const auto& [position, key] : gradient.Keys()) {
        // Stops come out in the key map's own order, each position with an f suffix. The stop type
        // is printed unsigned and cast back to Gradient::KeyType in the written code.
        text += "        " + local + "->Keys()[" + Decimal(position) + "f] = { static_cast<Gradient::KeyType>(" +
                Unsigned(key.type) + "),  {" + Decimal(key.color.r) + "f, " + Decimal(key.color.g) + "f, " +
                Decimal(key.color.b) + "f, " + Decimal(key.color.a) + "f}};\n";
    }
    text += "        " + v + kChanged;
}

// Written the same way as the gradient: one local per ramp, then its interpolation, then the
// cleared and refilled opacity keys.
void AppendRamp(std::string& text, const std::string& v, const Ramp& ramp) {
    const std::string local = "ramp" + v;
    text += "        RampPtr " + local + "(suites, " + v + "->u.arb_d.value);\n";
    text += "        " + local + "->interpolation = static_cast<Ramp::InterpolationType>(" +
            Unsigned(ramp.interpolation) + ");\n";
    text += "        " + local + "->Keys().clear();\n";
    // Each key maps a position to an opacity, both printed with six decimals and an f suffix.
    for (const auto& [position, opacity] : ramp.Keys()) {
        text += "        " + local + "->Keys()[" + Decimal(position) + "f] = " + Decimal(opacity) + "f;\n";
    }
    text += "        " + v + kChanged;
}

// The members as 16.16 numbers, whatever unit the host keeps them in. The change line of a point
// block is indented by four spaces only.
void AppendPoint(std::string& text, const std::string& v, const PF_ParamDef& def) {
    // Dividing by 65536 turns the raw 16.16 value into a real number for the text: 3276800 prints
    // as 50.000000. FLOAT2FIX in the written code turns it back.
    text += "        " + v + "->u.td.x_value = FLOAT2FIX(" + Decimal(def.u.td.x_value / 65536.0) + ");\n";
    text += "        " + v + "->u.td.y_value = FLOAT2FIX(" + Decimal(def.u.td.y_value / 65536.0) + ");\n";
    text += "    " + v + kChanged;
}

// ---- the script ----------------------------------------------------------------------------------

const char* const kScriptHead =
    "\n"
    "var w = new Window(\"dialog\", \"Template\", undefined, { resizeable : true });\n"
    "w.orientation = \"column\";\n"
    "var h = w.add('edittext {properties: {multiline: true}}');\n"
    "h.minimumSize = [ 600, 400 ];\n"
    "h.alignment = [ \"fill\", \"fill\" ];\n"
    "h.text = '";

// Closes the single-quoted string that kScriptHead opened, so the escaped text must never contain
// a bare single quote.
const char* const kScriptTail =
    "';\n"
    "w.add(\"button\", undefined, \"OK\");\n"
    "w.layout.layout();\n"
    "\n"
    "// onResize needed on Mac OS X\n"
    "w.onResizing = w.onResize = function() { this.layout.resize(); }\n"
    "w.show()\n";

}  // namespace

// Builds C++ source that mirrors ApplyTemplate. For each block it fetches the parameter by its
// persistent id, writes the current value and flags it changed. It then resets whatever stayed
// unflagged. out_data in the text names a variable of the code the text is pasted into, not this
// function's unnamed argument.
std::string Parameters::GenerateTemplate(PF_InData* in_data, PF_OutData*, PF_ParamDef* params[]) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    // Both values stay locked until the text is complete.
    std::optional<GradientPtr> gradient;
    std::optional<RampPtr> ramp;

    std::string text = "    AEGP_SuiteHandler suites(in_data->pica_basicP);\n";
    for (const Block& block : kBlocks) {
        // params is indexed by position. kBlocks skips the layer and the group markers, which
        // carry no value.
        const PF_ParamDef& def = *params[static_cast<std::size_t>(block.index)];
        if (block.kind == BlockKind::Gradient) {
            // Each optional is filled only when its block comes up. The dereference in the switch
            // below relies on that emplace having happened in this same pass.
            gradient.emplace(suites, def.u.arb_d.value);
        } else if (block.kind == BlockKind::Ramp) {
            ramp.emplace(suites, def.u.arb_d.value);
        }
        const std::string v = block.variable;
        // The written code looks parameters up by persistent id rather than position, and skips
        // any id it cannot find.
        text += "    auto " + v + " = GetParamByDiskID(params, " + Integer(block.id) + ");\n";
        text += "    if (" + v + " != nullptr) {\n";
        switch (block.kind) {
            case BlockKind::Gradient:
                AppendGradient(text, v, **gradient);
                break;
            case BlockKind::Ramp:
                AppendRamp(text, v, **ramp);
                break;
            case BlockKind::Point:
                AppendPoint(text, v, def);
                break;
            default:
                text += SimpleLine(v, block.kind, def);
                // Simple kinds get their change line with the same eight-space indent as the
                // assignment.
                text += "        " + v + kChanged;
                break;
        }
        text += "    }\n";
    }
    // In the written code, this call restores the default of any parameter whose lookup returned
    // null and so was never flagged.
    text += "    ResetUnchangedParameters(in_data, out_data, params);\n";
    return text;
}

// Shows the text in a modal, resizable script dialog with an OK button. It throws when the plug-in
// id from the global data is missing, when the script fails, or when freeing its result fails.
void TemplateDialog(PF_InData* in_data, const std::string& text) {
    AEGP_SuiteHandler suites(in_data->pica_basicP);
    const AEGP_PluginID* pluginId = GetGlobalData(in_data);
    if (pluginId == nullptr) {
        throw Exception(PF_Err_INTERNAL_STRUCT_DAMAGED);  // no AEGP registration to run a script with
    }
    // Escaping keeps the text as a single line inside the quoted script string; newlines become \n
    // and are turned back into line breaks by the script engine.
    const std::string script = kScriptHead + EscapeJSON(text) + kScriptTail;

    AEGP_MemHandle result = nullptr;
    A_Err err = suites.UtilitySuite5()->AEGP_ExecuteScript(*pluginId, script.c_str(), false, &result, nullptr);
    if (err != A_Err_NONE) {
        throw Exception(err);
    }
    // The script's result handle is freed right away, because nothing reads what the script
    // returned.
    err = suites.MemorySuite1()->AEGP_FreeMemHandle(result);
    if (err != A_Err_NONE) {
        throw Exception(err);
    }
}

// Backslash, both quote kinds and every byte below 0x20 are escaped; all other bytes, including
// those of multi-byte UTF-8 sequences, pass through unchanged.
std::string EscapeJSON(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '\b':
                escaped += "\\b";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\f':
                escaped += "\\f";
                break;
            case '\r':
                escaped += "\\r";
                break;
            case '"':
                escaped += "\\\"";
                break;
            case '\\':
                escaped += "\\\\";
                break;
            case '\'':
                // The text goes into a single-quoted script string: a bare quote would end it.
                escaped += "\\u0027";
                break;
            default: {
                // The cast to unsigned char keeps bytes of 0x80 and above from turning negative
                // and passing the < 0x20 test.
                const auto byte = static_cast<unsigned char>(c);
                if (byte < 0x20) {
                    escaped += "\\u00";
                    escaped += Char2hex(static_cast<signed char>(byte / 16));
                    escaped += Char2hex(static_cast<signed char>(byte % 16));
                } else {
                    escaped += c;
                }
                break;
            }
        }
    }
    return escaped;
}

// Lowercase hex for 0 to 15; any other value gives '?'.
char Char2hex(signed char value) {
    if (value >= 0 && value <= 9) {
        return static_cast<char>('0' + value);
    }
    if (value >= 10 && value <= 15) {
        return static_cast<char>('a' + (value - 10));
    }
    return '?';
}
