// The template text made from an instance's values, the script that shows a text in the host's
// script engine, and the escaping that keeps any text inside the script's string literal.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "AEGPObjects.h"
#include "CommandParams.h"
#include "FileBytes.h"
#include "GlobalData.h"
#include "GradientControlArb.h"
#include "HostFixture.h"
#include "Parameters.h"
#include "Plugin.h"
#include "RampControlArb.h"
#include "Templates.h"
#include "lumispan_host/Instance.h"
#include "lumispan_host/Module.h"

namespace {

using lumispan::host::Instance;
using lumispan::host::Module;
using I = ParamIndexes;
using ::testing::HasSubstr;

// The golden text of a default instance, compiled here as the body of a writer: it must be code
// that sets every value parameter. Its last line calls the reset unqualified, as a member of
// Parameters would.
void ResetUnchangedParameters(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]) {
    // Tests Parameters::GenerateTemplate, which writes an instance's values out as C++ source that
    // finds each value parameter by disk ID and sets it, and TemplateDialog, which shows a text in
    // a script dialog through the host. The golden text of a default instance is read as a file
    // and also compiled in as a function body. The tests can therefore compare generated text with
    // it and also run it as a writer to see that it puts the same values back. EscapeJSON is
    // checked against a table and, through ReadLiteral, a reader for the script's single-quoted
    // string, over every one- and two-byte string and many random ones. DialogTest checks the host
    // calls TemplateDialog makes and the errors it throws.
    Parameters::ResetUnchangedParameters(in_data, out_data, params);
}
// The body is the golden file itself, so a golden text that is no longer valid code breaks the
// build. The names in_data, out_data and params are the ones the included text uses.
void DefaultTemplate(PF_InData* in_data, PF_OutData* out_data, PF_ParamDef* params[]){
#include "DefaultTemplate.inc"
}

std::string DefaultTemplateText() {
    // The file is read at run time, byte for byte, from the path the build defines, and compared
    // as text with what GenerateTemplate returns.
    const std::vector<unsigned char> bytes = ReadFileBytes(LUMISPAN_DEFAULT_TEMPLATE);
    return std::string(bytes.begin(), bytes.end());
}

class TemplateTextTest : public HostTest {
protected:
    void SetUp() override {
        instance = std::make_unique<Instance>(module, 640, 360);
        ASSERT_EQ(instance->ParamsSetup(), PF_Err_NONE);
        in = instance->MakeInData();
    }

    void TearDown() override {
        instance.reset();
        HostTest::TearDown();
    }

    Module module{host, PluginDataEntryFunction, EffectMain};
    std::unique_ptr<Instance> instance;
    PF_InData in{};
    PF_OutData out{};
};

TEST_F(TemplateTextTest, ADefaultInstanceGivesTheGoldenText) {
    const std::string golden = DefaultTemplateText();
    // An empty golden text would make the comparison below meaningless.
    ASSERT_FALSE(golden.empty());
    CommandParams params(*instance);
    EXPECT_EQ(Parameters::GenerateTemplate(&in, &out, params.Array()), golden);
}

// Run as a writer, the golden text gives every value parameter the value it was made from (the
// points in the layer pixels the instance holds), marked changed, so the reset leaves them be.
TEST_F(TemplateTextTest, TheGoldenTextIsAWriterThatRestoresItsValues) {
    CommandParams params(*instance);
    // This snapshot is taken before any edit, so it holds the values the writer must put back.
    const std::vector<PF_ParamDef> made = params.Snapshot();
    params[I::GradientScale].u.fs_d.value = 3.0;
    params[I::Angle].u.ad.value = 90 << 16;
    params[I::Start].u.td.x_value = 5 << 16;
    params[I::ColorMode].u.pd.value = 3;
    // The edits below move a scalar, an angle, a point, a popup and both handles' contents away
    // from the made values so the writer has work to undo. The inner block ends both pointer
    // objects before the writer opens the same handles.
    AEGP_SuiteHandler suites(host.BasicSuite());
    {
        GradientPtr gradient(suites, params[I::Gradient].u.arb_d.value);
        gradient->Keys().clear();
        gradient->Keys()[0.5f] = Gradient::Key{Gradient::kEdge, {0.0f, 0.0f, 0.0f, 1.0f}};
        RampPtr ramp(suites, params[I::Opacity_ramp].u.arb_d.value);
        ramp->interpolation = Ramp::kStep;
        ramp->Keys()[0.5f] = 0.0f;
    }
    DefaultTemplate(&in, &out, params.Array());
    for (std::size_t i = 0; i < params.Size(); ++i) {
        PF_ParamDef expected = made[i];
        // Layer and group entries carry no value and keep their flags at none. Every other entry
        // should come back marked changed, so the reset that ends the writer skips it.
        const bool grouping = expected.param_type == PF_Param_LAYER || expected.param_type == PF_Param_GROUP_START ||
                              expected.param_type == PF_Param_GROUP_END;
        expected.uu.change_flags = grouping ? PF_ChangeFlag_NONE : PF_ChangeFlag_CHANGED_VALUE;
        // SameBytes compares the whole def, so a value restored into another member or with other
        // flags would show here.
        EXPECT_TRUE(SameBytes(expected, params[i])) << "position " << i;
    }
    // Generating again from the restored array gives the golden text back, closing the round trip.
    EXPECT_EQ(Parameters::GenerateTemplate(&in, &out, params.Array()), DefaultTemplateText());
}

// Blocks of an edited instance, each a change of the array (or of a value inside a handle) and the
// whole block it gives.
TEST_F(TemplateTextTest, EditedValuesGiveTheirBlocks) {
    struct Case {
        const char* what;
        std::function<void(CommandParams&, const AEGP_SuiteHandler&)> edit;
        std::string block;
    };
    // Builds an edit that replaces all gradient keys with the given map.
    auto stops = [](const Gradient::KeyMap& keys) {
        return [keys](CommandParams& p, const AEGP_SuiteHandler& suites) {
            GradientPtr gradient(suites, p[I::Gradient].u.arb_d.value);
            gradient->Keys() = keys;
        };
    };
    auto keys = [](Ramp::InterpolationType interpolation, const Ramp::KeyMap& k) {
        return [interpolation, k](CommandParams& p, const AEGP_SuiteHandler& suites) {
            RampPtr ramp(suites, p[I::Opacity_ramp].u.arb_d.value);
            ramp->type = Ramp::kWithoutSin;  // never written
            ramp->interpolation = interpolation;
            ramp->Keys() = k;
        };
    };
    // In the expected blocks, keys print in position order, not the order given. Key types and
    // interpolations print as unsigned casts, so -1 becomes 4294967295 and -2 becomes 4294967294.
    // Decimals print with six places, points as FLOAT2FIX of the 16.16 value divided by 65536, and
    // angles as the raw integer. A block that ends with the next block's first words shows that
    // nothing comes between them.
    const Case cases[] = {
        {"stops in position order; the type unsigned, also outside 0 to 2",
         stops({{1.0f, {static_cast<Gradient::KeyType>(7), {0.0f, 0.0f, 0.0f, 1.0f}}},
                {0.25f, {Gradient::kEdge, {1.0f, 0.0f, 0.0f, 1.0f}}},
                {0.5f, {static_cast<Gradient::KeyType>(-1), {0.125f, 0.5f, 0.75f, 0.2f}}}}),
         "    auto Gradient = GetParamByDiskID(params, 2);\n"
         "    if (Gradient != nullptr) {\n"
         "        GradientPtr gradientGradient(suites, Gradient->u.arb_d.value);\n"
         "        gradientGradient->Keys().clear();\n"
         "        gradientGradient->Keys()[0.250000f] = { static_cast<Gradient::KeyType>(2),  "
         "{1.000000f, 0.000000f, 0.000000f, 1.000000f}};\n"
         "        gradientGradient->Keys()[0.500000f] = { static_cast<Gradient::KeyType>(4294967295),  "
         "{0.125000f, 0.500000f, 0.750000f, 0.200000f}};\n"
         "        gradientGradient->Keys()[1.000000f] = { static_cast<Gradient::KeyType>(7),  "
         "{0.000000f, 0.000000f, 0.000000f, 1.000000f}};\n"
         "        Gradient->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;\n"
         "    }\n"},
        {"no stops", stops({}),
         "    auto Gradient = GetParamByDiskID(params, 2);\n"
         "    if (Gradient != nullptr) {\n"
         "        GradientPtr gradientGradient(suites, Gradient->u.arb_d.value);\n"
         "        gradientGradient->Keys().clear();\n"
         "        Gradient->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;\n"
         "    }\n"
         "    auto GradientOffset"},
        {"bezier keys, the ramp's type left out", keys(Ramp::kBezier, {{0.5f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.25f}}),
         "    auto Opacity_ramp = GetParamByDiskID(params, 6);\n"
         "    if (Opacity_ramp != nullptr) {\n"
         "        RampPtr rampOpacity_ramp(suites, Opacity_ramp->u.arb_d.value);\n"
         "        rampOpacity_ramp->interpolation = static_cast<Ramp::InterpolationType>(3);\n"
         "        rampOpacity_ramp->Keys().clear();\n"
         "        rampOpacity_ramp->Keys()[0.000000f] = 0.000000f;\n"
         "        rampOpacity_ramp->Keys()[0.500000f] = 1.000000f;\n"
         "        rampOpacity_ramp->Keys()[1.000000f] = 0.250000f;\n"
         "        Opacity_ramp->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;\n"
         "    }\n"},
        {"no keys, an interpolation outside 0 to 3", keys(static_cast<Ramp::InterpolationType>(-2), {}),
         "    auto Opacity_ramp = GetParamByDiskID(params, 6);\n"
         "    if (Opacity_ramp != nullptr) {\n"
         "        RampPtr rampOpacity_ramp(suites, Opacity_ramp->u.arb_d.value);\n"
         "        rampOpacity_ramp->interpolation = static_cast<Ramp::InterpolationType>(4294967294);\n"
         "        rampOpacity_ramp->Keys().clear();\n"
         "        Opacity_ramp->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;\n"
         "    }\n"
         "    auto Opacity_offset"},
        {"the point's 16.16 members; its change line indented by four",
         [](CommandParams& p, const AEGP_SuiteHandler&) {
             // 3276800 is 50 * 65536, so the text shows FLOAT2FIX(50.000000); -16384 shows as
             // -0.250000.
             p[I::Start].u.td.x_value = 3276800;
             p[I::Start].u.td.y_value = -16384;
         },
         "    auto Start = GetParamByDiskID(params, 11);\n"
         "    if (Start != nullptr) {\n"
         "        Start->u.td.x_value = FLOAT2FIX(50.000000);\n"
         "        Start->u.td.y_value = FLOAT2FIX(-0.250000);\n"
         "    Start->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;\n"
         "    }\n"},
        {"the angle as its raw 16.16 number",
         [](CommandParams& p, const AEGP_SuiteHandler&) { p[I::Angle].u.ad.value = 45 * 65536; },
         "    auto Angle = GetParamByDiskID(params, 16);\n"
         "    if (Angle != nullptr) {\n"
         "        Angle->u.ad.value = 2949120;\n"
         "        Angle->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;\n"
         "    }\n"},
        {"a negative angle", [](CommandParams& p, const AEGP_SuiteHandler&) { p[I::Angle].u.ad.value = -90 * 65536; },
         "        Angle->u.ad.value = -5898240;\n"},
        {"a checkbox with its whole 32-bit value",
         [](CommandParams& p, const AEGP_SuiteHandler&) { p[I::GradientInvert].u.bd.value = 0x101; },
         "    auto GradientInvert = GetParamByDiskID(params, 26);\n"
         "    if (GradientInvert != nullptr) {\n"
         "        GradientInvert->u.bd.value = 257;\n"
         "        GradientInvert->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;\n"
         "    }\n"},
        {"a negative decimal",
         [](CommandParams& p, const AEGP_SuiteHandler&) { p[I::Opacity_offset].u.fs_d.value = -12.5; },
         "        Opacity_offset->u.fs_d.value = -12.500000;\n"},
        {"a large decimal",
         [](CommandParams& p, const AEGP_SuiteHandler&) { p[I::Scattering_value].u.fs_d.value = 1e20; },
         "        Scattering_value->u.fs_d.value = 100000000000000000000.000000;\n"},
        {"a rounded decimal",
         [](CommandParams& p, const AEGP_SuiteHandler&) { p[I::CenterXPart].u.fs_d.value = 2.0 / 3.0; },
         "        CenterXPart->u.fs_d.value = 0.666667;\n"},
        {"the largest seed",
         [](CommandParams& p, const AEGP_SuiteHandler&) { p[I::Scattering_seed].u.sd.value = 2147483647; },
         "        Scattering_seed->u.sd.value = 2147483647;\n"},
        {"a negative popup value",
         [](CommandParams& p, const AEGP_SuiteHandler&) { p[I::OpacityMode].u.pd.value = -1; },
         "        OpacityMode->u.pd.value = -1;\n"
         "        OpacityMode->uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;\n"
         "    }\n"
         "    ResetUnchangedParameters(in_data, out_data, params);\n"},
    };
    // Each case starts from its own CommandParams built from the instance.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CommandParams params(*instance);
        AEGP_SuiteHandler suites(host.BasicSuite());
        c.edit(params, suites);
        const std::string text = Parameters::GenerateTemplate(&in, &out, params.Array());
        // A substring match lets a case name only the lines it changes.
        EXPECT_THAT(text, HasSubstr(c.block));
    }
}

// A value handle that locks to nothing ends the text with PF_Err_OUT_OF_MEMORY as the host's
// error enumeration, the locks taken so far undone (the fixture checks them).
TEST_F(TemplateTextTest, AValueThatLocksToNothingGivesNoText) {
    // Both parameters whose values live in handles are tried in turn.
    for (I index : {I::Gradient, I::Opacity_ramp}) {
        CommandParams params(*instance);
        const PF_Handle h = params[index].u.arb_d.value;
        // From here every lock of this handle fails, until the call below lifts it.
        host.Handles().FailLocksOf(h);
        try {
            Parameters::GenerateTemplate(&in, &out, params.Array());
            // This is reached only if GenerateTemplate returned instead of throwing.
            ADD_FAILURE() << "no exception";
        } catch (PF_ErrEnum err) {
            // The error is caught by value as PF_ErrEnum; a throw of any other type escapes and
            // fails the test.
            EXPECT_EQ(err, PF_ErrEnum_OUT_OF_MEMORY);
        }
        // Lifting the failure lets the next iteration and the fixture's teardown lock the handle
        // again.
        host.Handles().FailLocksOf(h, false);
    }
}

// ---- the script window ---------------------------------------------------------------------------

const char* const kHead =
    "\nvar w = new Window(\"dialog\", \"Template\", undefined, { resizeable : true });\n"
    "w.orientation = \"column\";\n"
    "var h = w.add('edittext {properties: {multiline: true}}');\n"
    "h.minimumSize = [ 600, 400 ];\n"
    "h.alignment = [ \"fill\", \"fill\" ];\n"
    "h.text = '";
// The script TemplateDialog must send is kHead, the escaped text, then kTail. The text therefore
// sits in the literal opened by the last quote of kHead and closed by the first quote of kTail.
const char* const kTail =
    "';\n"
    "w.add(\"button\", undefined, \"OK\");\n"
    "w.layout.layout();\n"
    "\n"
    "// onResize needed on Mac OS X\n"
    "w.onResizing = w.onResize = function() { this.layout.resize(); }\n"
    "w.show()\n";

// Reads a single-quoted script string literal whose body starts at `pos`, as a script engine
// does: what it stands for and where its closing quote is. Nothing when the literal breaks before
// it closes (a raw line break, an escape cut short, no closing quote).
struct Literal {
    // The decoded bytes of the literal.
    std::string value;
    // Index in s of the closing quote.
    std::size_t end;
};
std::optional<Literal> ReadLiteral(const std::string& s, std::size_t pos) {
    std::string value;
    // Reads exactly `digits` hex digits starting at `at`, in either case. It gives nothing if they
    // run past the end of s or any character is not a hex digit. For example, "0027" gives 39.
    auto hex = [&s](std::size_t at, std::size_t digits) -> std::optional<unsigned> {
        if (at + digits > s.size()) {
            return std::nullopt;
        }
        unsigned v = 0;
        for (std::size_t i = at; i < at + digits; ++i) {
            const char c = s[i];
            const int d = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
            if (d < 0) {
                return std::nullopt;
            }
            v = v * 16 + static_cast<unsigned>(d);
        }
        return v;
    };
    while (pos < s.size()) {
        const char c = s[pos];
        // The first quote not preceded by a backslash ends the literal.
        if (c == '\'') {
            return Literal{value, pos};
        }
        // A raw line break ends the script line before the string closes.
        if (c == '\n' || c == '\r') {
            return std::nullopt;
        }
        if (c != '\\') {
            value += c;
            ++pos;
            continue;
        }
        // A backslash as the last character is an escape cut short.
        if (pos + 1 >= s.size()) {
            return std::nullopt;
        }
        const char e = s[pos + 1];
        // Skips the backslash and its letter; the x and u cases read their digits from the new
        // position.
        pos += 2;
        switch (e) {
            case 'b':
                value += '\b';
                break;
            case 't':
                value += '\t';
                break;
            case 'n':
                value += '\n';
                break;
            case 'v':
                value += '\v';
                break;
            case 'f':
                value += '\f';
                break;
            case 'r':
                value += '\r';
                break;
            case '0':
                value += '\0';
                break;
            case '\n':
            case '\r':
                break;  // a line continuation
            case 'x':
            case 'u': {
                const std::size_t digits = e == 'x' ? 2 : 4;
                const std::optional<unsigned> v = hex(pos, digits);
                if (!v || *v > 0xFF) {
                    return std::nullopt;  // not a byte this reader can give back
                }
                value += static_cast<char>(*v);
                pos += digits;
                break;
            }
            default:
                value += e;
                break;  // any other escaped character stands for itself
        }
    }
    // The input ran out without a closing quote.
    return std::nullopt;
}

// Writes each byte as two lowercase hex digits and a space, so "\n'" gives "0a 27 ". This keeps
// control bytes readable in failure traces.
std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[static_cast<unsigned char>(c) & 15];
        out += ' ';
    }
    return out;
}

TEST(EscapeJSONTest, EscapesByTheTable) {
    struct Row {
        std::string in;
        std::string out;
    };
    const Row rows[] = {
        {"", ""},
        {std::string(1, '\0'), "\\u0000"},
        {"\x01", "\\u0001"},
        {"\x07", "\\u0007"},
        {"\x08", "\\b"},
        {"\x09", "\\t"},
        {"\x0A", "\\n"},
        {"\x0B", "\\u000b"},
        {"\x0C", "\\f"},
        {"\x0D", "\\r"},
        {"\x0E", "\\u000e"},
        {"\x1A", "\\u001a"},
        {"\x1F", "\\u001f"},
        {" ", " "},
        {"\"", "\\\""},
        {"'", "\\u0027"},  // the script's string is single-quoted
        {"\\", "\\\\"},
        {"/", "/"},
        {"\x7F", "\x7F"},
        {"\x80", "\x80"},
        {"\xC3\xA9", "\xC3\xA9"},
        {"\xFF", "\xFF"},
        {"a\"b\\c'd\ne", "a\\\"b\\\\c\\u0027d\\ne"},
    };
    for (const Row& row : rows) {
        // The input is traced as hex because most rows are control bytes.
        SCOPED_TRACE(Hex(row.in));
        EXPECT_EQ(EscapeJSON(row.in), row.out);
    }
}

TEST(EscapeJSONTest, Char2hexGivesLowerCaseDigitsAndAQuestionMarkOtherwise) {
    struct Row {
        int value;
        char digit;
    };
    // The row with '0' (value 48) gives '?', which shows the argument is a number from 0 to 15
    // rather than a digit character.
    const Row rows[] = {{0, '0'},  {9, '9'},   {10, 'a'},   {15, 'f'}, {16, '?'},
                        {-1, '?'}, {127, '?'}, {-128, '?'}, {'0', '?'}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        // The cast to signed char makes 127 and -128 the ends of the range tried.
        EXPECT_EQ(Char2hex(static_cast<signed char>(row.value)), row.digit);
    }
}

// Whatever the bytes, the escaped text read back as the script's string literal ends exactly
// where the text ends and stands for the text itself: every single byte, every pair, and many
// longer strings heavy in quotes, backslashes and line breaks.
TEST(EscapeJSONTest, NoTextCanLeaveTheScriptString) {
    std::vector<std::string> texts;
    // 256 single bytes plus 65536 ordered pairs cover every byte next to every other byte.
    for (int a = 0; a < 256; ++a) {
        texts.emplace_back(1, static_cast<char>(a));
        for (int b = 0; b < 256; ++b) {
            texts.push_back({static_cast<char>(a), static_cast<char>(b)});
        }
    }
    // sizeof minus one keeps the embedded \0, where a const char* constructor would stop. Quotes,
    // backslashes, escape letters and control bytes together let random strings form near-escapes.
    static const char kSpecial[] = "'\\\"\n\r\t\b\f\v\0\x01\x1f\x7f\x80\xff u0x';";
    const std::string special(kSpecial, sizeof(kSpecial) - 1);
    // A fixed seed makes a failing string come back on every run.
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> length(0, 48);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> pick(0, special.size() - 1);
    for (int n = 0; n < 20000; ++n) {
        std::string text;
        for (int i = length(rng); i > 0; --i) {
            // The low bit of a random byte picks the source, so about half the characters come
            // from the special set and half are any byte.
            text += (byte(rng) & 1) != 0 ? special[pick(rng)] : static_cast<char>(byte(rng));
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const std::string escaped = EscapeJSON(text);
        // The appended quote stands in for the first quote of kTail.
        const std::optional<Literal> literal = ReadLiteral(escaped + "'", 0);
        ASSERT_TRUE(literal.has_value()) << Hex(text);
        // An end equal to the escaped length means the appended quote was the first unescaped one,
        // so nothing in the escaped text closed the literal early.
        ASSERT_EQ(literal->end, escaped.size()) << Hex(text);
        ASSERT_EQ(literal->value, text) << Hex(text);
        // A raw CR or LF would also fail ReadLiteral, but this check names the cause directly.
        ASSERT_EQ(escaped.find_first_of("\n\r"), std::string::npos) << Hex(text);
    }
}

// The script runs with the plug-in id of the global data; a failure of the host's calls becomes an
// Exception with the host's code.
class DialogTest : public HostTest {
protected:
    void SetUp() override {
        ASSERT_EQ(SetupGlobalData(&in, &out), PF_Err_NONE);
        // The global data SetupGlobalData made is stored where TemplateDialog reads it.
        in.global_data = out.global_data;
        // The plug-in id expected in the ExecuteScript call.
        pluginId = *GetGlobalData(&in);
        // Clearing drops the setup's calls, so tests compare only the dialog's calls.
        host.AegpCalls().Clear();
    }

    // As the fixture's own check, less the problems a test provoked on purpose.
    void TearDown() override {
        SetdownGlobalData(&in);
        std::vector<std::string> problems = host.Problems();
        // Each expected problem must be present, and only one copy is removed, so a second
        // occurrence still fails.
        for (const std::string& expected : expectedProblems) {
            const auto found = std::find(problems.begin(), problems.end(), expected);
            if (found == problems.end()) {
                ADD_FAILURE() << "expected host problem missing: " << expected;
            } else {
                problems.erase(found);
            }
        }
        for (const std::string& p : problems) {
            ADD_FAILURE() << "host balance: " << p;
        }
    }

    PF_InData in = host.MakeInData();
    PF_OutData out{};
    AEGP_PluginID pluginId = 0;
    std::vector<std::string> expectedProblems;
};

TEST_F(DialogTest, RunsTheScriptWithTheEscapedTextAndFreesItsResult) {
    host.AegpUtility().scriptResult = "ok";
    // The text mixes a newline, a tab, single and double quotes and a backslash, each escaped as
    // in the table.
    TemplateDialog(&in, "line 1\n\t'quoted' \"too\" \\ end");
    ASSERT_EQ(host.AegpUtility().scripts.size(), 1u);
    EXPECT_EQ(host.AegpUtility().scripts[0],
              std::string(kHead) + "line 1\\n\\t\\u0027quoted\\u0027 \\\"too\\\" \\\\ end" + kTail);
    // The script runs once, then its result handle is freed, and no other AEGP call is made.
    EXPECT_EQ(host.AegpCalls().Calls(),
              (std::vector<std::string>{
                  "AEGP_ExecuteScript@11(plugin " + std::to_string(pluginId) + ", platform 0, result, no error string)",
                  "AEGP_FreeMemHandle@1(mem#1)"}));
}

// A text made to close the string and run script of its own stays inside the string.
TEST_F(DialogTest, AQuoteInTheTextCannotEndTheString) {
    // This text tries to close the string, call app.quit(), and then open a new string with a
    // backslash-quote and a line comment.
    const std::string text = "x';\napp.quit();\nvar y = '\\';//";
    TemplateDialog(&in, text);
    ASSERT_EQ(host.AegpUtility().scripts.size(), 1u);
    const std::string& script = host.AegpUtility().scripts[0];
    const std::string head(kHead);
    const std::string tail(kTail);
    ASSERT_EQ(script.compare(0, head.size(), head), 0);
    const std::optional<Literal> literal = ReadLiteral(script, head.size());
    ASSERT_TRUE(literal.has_value());
    EXPECT_EQ(literal->value, text);
    // The literal closes exactly where kTail begins, so the whole text stayed inside it.
    EXPECT_EQ(literal->end, script.size() - tail.size());
    EXPECT_EQ(script.substr(literal->end), tail);
}

TEST_F(DialogTest, HostFailuresBecomeExceptionsWithTheirCode) {
    struct Case {
        const char* what;
        std::function<void(lumispan::host::Host&, PF_InData&)> inject;
        int code;
        std::vector<std::string> calls;
        bool resultLeft;  // the result handle the failed free leaves with the host
    };
    // Each case injects one failure and names the error code and the exact AEGP calls made before
    // it.
    const Case cases[] = {
        {"the script fails: its result is not freed",
         [](lumispan::host::Host& h, PF_InData&) { h.AegpCalls().Fail("AEGP_ExecuteScript", 0x2A); },
         0x2A,
         {"AEGP_ExecuteScript"},
         false},
        {"freeing the result fails",
         [](lumispan::host::Host& h, PF_InData&) { h.AegpCalls().Fail("AEGP_FreeMemHandle", 0x2B); },
         0x2B,
         {"AEGP_ExecuteScript", "AEGP_FreeMemHandle"},
         true},
        {"no global data: no script",
         [](lumispan::host::Host&, PF_InData& i) { i.global_data = nullptr; },
         PF_Err_INTERNAL_STRUCT_DAMAGED,
         {},
         false},
        {"no utility suite",
         [](lumispan::host::Host& h, PF_InData&) { h.Suites().Refuse(kAEGPUtilitySuite, 11); },
         516,
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The failure is injected into a copy, so clearing global_data leaves the fixture's in
        // intact for SetdownGlobalData in TearDown.
        PF_InData call = in;
        c.inject(host, call);
        // Clearing here leaves only the calls the dialog makes in the list.
        host.AegpCalls().Clear();
        int code = 0;
        // "none" stays if nothing is thrown, so the message check fails along with the code check.
        std::string message = "none";
        try {
            TemplateDialog(&call, "text");
        } catch (const Exception& e) {
            code = e.GetErr();
            message = e.what();
        } catch (int err) {
            code = err;
            message.clear();
        }
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(message, "");
        EXPECT_EQ(host.AegpCalls().Names(), c.calls);
        // Undoing every injection lets the next case and TearDown run against a working host.
        host.AegpCalls().Fail("AEGP_ExecuteScript", A_Err_NONE);
        host.AegpCalls().Fail("AEGP_FreeMemHandle", A_Err_NONE);
        host.Suites().Refuse(kAEGPUtilitySuite, 11, false);
        // A failed free leaves the result memory with the host. Recording that one problem lets
        // TearDown accept it exactly once.
        if (c.resultLeft) {
            const std::vector<std::string> left = host.Memory().Problems();
            ASSERT_EQ(left.size(), 1u);
            EXPECT_THAT(left[0], HasSubstr("\"script result\""));
            expectedProblems.push_back(left[0]);
        }
    }
}

}  // namespace
