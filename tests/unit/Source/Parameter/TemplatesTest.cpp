// The preset templates on the parameter array of a command: which parameter a persistent id
// finds, which entries are written, and the reset that gives every other value parameter its
// set-up default.
#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CommandParams.h"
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

// A record holds a value unless it is a layer input or a group start or end marker. Only value
// records are expected to be reset, and only they have their flags set in the all-changed test.
bool IsValueParam(const PF_ParamDef& def) {
    return def.param_type != PF_Param_LAYER && def.param_type != PF_Param_GROUP_START &&
           def.param_type != PF_Param_GROUP_END;
}

// Both arbitrary parameters share PF_Param_ARBITRARY_DATA, so the refcon pointer, read as an
// integer, is what tells the ramp from the gradient when compared with kRampArbRefcon and
// kGradientArbRefcon.
std::uint64_t Refcon(const PF_ParamDef& def) {
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(def.u.arb_d.refconPV));
}

// What the reset makes of a record: its registered default (the arbitrary values' contents are
// checked on their own), marked changed.
void SetToRegisteredDefault(PF_ParamDef& def) {
    // Types not listed here fall to the default branch and keep their bytes; only the flag below
    // changes for them.
    switch (def.param_type) {
        case PF_Param_POPUP:
            def.u.pd.value = def.u.pd.dephault;
            break;
        case PF_Param_SLIDER:
            def.u.sd.value = def.u.sd.dephault;
            break;
        case PF_Param_CHECKBOX:
            def.u.bd.value = def.u.bd.dephault;
            break;
        case PF_Param_ANGLE:
            def.u.ad.value = def.u.ad.dephault;
            break;
        case PF_Param_FLOAT_SLIDER:
            def.u.fs_d.value = def.u.fs_d.dephault;
            break;
        case PF_Param_POINT:
            // A point has two values and two defaults, so both coordinates are restored.
            def.u.td.x_value = def.u.td.x_dephault;
            def.u.td.y_value = def.u.td.y_dephault;
            break;
        default:
            break;
    }
    // The flag is set for every type, the default branch included, so an expected record always
    // carries exactly PF_ChangeFlag_CHANGED_VALUE after the reset.
    def.uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
}

// Text in GradientText's format, position:type(r,g,b,a) per key: two keys, at 0 and at 1, each of
// type 1 with all four channels at 1.
const char* const kDefaultGradient = "0:1(1,1,1,1) 1:1(1,1,1,1)";
// Text in RampText's format: the ramp's type and interpolation, then a position:opacity pair per
// key, here keys at 0 and 1 with opacity 1.
const char* const kDefaultRamp = "type 0 interpolation 0: 0:1 1:1";

class TemplatesTest : public HostTest {
protected:
    // ParamsSetup must succeed before any test builds a CommandParams from the instance; the in
    // data it then makes is what every writer call below receives.
    void SetUp() override {
        instance = std::make_unique<Instance>(module);
        ASSERT_EQ(instance->ParamsSetup(), PF_Err_NONE);
        in = instance->MakeInData();
    }

    // The instance is released before the base teardown runs, so it does not outlive the host
    // fixture's own cleanup.
    void TearDown() override {
        instance.reset();
        HostTest::TearDown();
    }

    // GradientPtr holds the handle locked while the keys are read and releases it on return.
    std::string GradientText(PF_Handle h) {
        AEGP_SuiteHandler suites(host.BasicSuite());
        GradientPtr gradient(suites, h);
        std::ostringstream text;
        for (const auto& [position, key] : gradient->Keys()) {
            // tellp() is 0 only before the first key is written, so every key but the first gets a
            // leading space, as in "0.2:2(1,0,0,1) 0.75:0(0,0,1,0.5)".
            text << (text.tellp() > 0 ? " " : "") << position << ":" << key.type << "(" << key.color.r << ","
                 << key.color.g << "," << key.color.b << "," << key.color.a << ")";
        }
        return text.str();
    }

    // RampPtr holds the handle locked while the type, interpolation and keys are read. Unlike
    // GradientText, every key gets a leading space, because the header always comes first.
    std::string RampText(PF_Handle h) {
        AEGP_SuiteHandler suites(host.BasicSuite());
        RampPtr ramp(suites, h);
        std::ostringstream text;
        text << "type " << ramp->type << " interpolation " << ramp->interpolation << ":";
        for (const auto& [position, opacity] : ramp->Keys()) {
            text << " " << position << ":" << opacity;
        }
        return text.str();
    }

    // Every value parameter away from its default, the two arbitrary values included.
    void EditAll(CommandParams& p) {
        // Each value differs from its set-up default, so any parameter the reset restores shows up
        // as a byte difference.
        p[I::GradientType].u.pd.value = 2;
        p[I::GradientOffset].u.fs_d.value = 12.5;
        p[I::GradientScale].u.fs_d.value = 33.0;
        p[I::GradientLoop].u.bd.value = 1;
        p[I::GradientInvert].u.bd.value = 1;
        p[I::Scattering_value].u.fs_d.value = 2.5;
        p[I::Scattering_seed].u.sd.value = 77;
        p[I::Opacity_offset].u.fs_d.value = -5.0;
        p[I::Opacity_scale].u.fs_d.value = 250.0;
        p[I::Opacity_loop].u.bd.value = 1;
        p[I::DefinitionMode].u.pd.value = 2;
        // Point coordinates and the angle are 16.16 fixed-point: 7 << 16 is 7.0, and 45 << 16 is
        // 45.0.
        p[I::Start].u.td.x_value = 7 << 16;
        p[I::Start].u.td.y_value = 9 << 16;
        p[I::End].u.td.x_value = 11 << 16;
        p[I::End].u.td.y_value = 13 << 16;
        p[I::Orientation].u.pd.value = 2;
        p[I::StartPart].u.fs_d.value = 10.0;
        p[I::EndPart].u.fs_d.value = 90.0;
        p[I::Angle].u.ad.value = 45 << 16;
        p[I::CenterXPart].u.fs_d.value = 10.0;
        p[I::CenterYPart].u.fs_d.value = 20.0;
        p[I::RadiusPart].u.fs_d.value = 30.0;
        p[I::ColorMode].u.pd.value = 3;
        p[I::OpacityMode].u.pd.value = 2;
        AEGP_SuiteHandler suites(host.BasicSuite());
        {
            GradientPtr gradient(suites, p[I::Gradient].u.arb_d.value);
            // Clearing first leaves exactly three keys, so a reset to the default two-key gradient
            // is unmistakable.
            gradient->Keys().clear();
            gradient->Keys()[0.1f] = Gradient::Key{Gradient::kEdge, {1.0f, 0.0f, 0.0f, 1.0f}};
            gradient->Keys()[0.6f] = Gradient::Key{Gradient::kLinear, {0.0f, 0.0f, 1.0f, 0.5f}};
            gradient->Keys()[0.9f] = Gradient::Key{Gradient::kSin, {0.0f, 1.0f, 0.0f, 1.0f}};
        }
        RampPtr ramp(suites, p[I::Opacity_ramp].u.arb_d.value);
        ramp->type = Ramp::kWithoutSin;
        ramp->interpolation = Ramp::kStep;
        // The ramp ends with two keys and a type and interpolation set away from its defaults.
        ramp->Keys().clear();
        ramp->Keys()[0.2f] = 0.25f;
        ramp->Keys()[0.7f] = 0.75f;
    }

    // Every record as it was, but each value parameter whose flag was clear at its default, marked
    // changed; then `written` (positions an entry wrote) on top.
    void ExpectReset(const std::vector<PF_ParamDef>& before, CommandParams& after,
                     const std::map<std::size_t, double>& written) {
        for (std::size_t i = 0; i < before.size(); ++i) {
            PF_ParamDef expected = before[i];
            // A value record whose flag was already set before the writer ran must keep its value;
            // a record with a clear flag must come back at its default.
            if (IsValueParam(expected) && (expected.uu.change_flags & PF_ChangeFlag_CHANGED_VALUE) == 0) {
                SetToRegisteredDefault(expected);
            }
            // Written positions override the reset. The value goes into fs_d because every caller
            // passes only float-slider positions.
            if (written.count(i) != 0) {
                expected.u.fs_d.value = written.at(i);
                expected.uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
            }
            // SameBytes compares the whole record, so a write to any other field or union member
            // also fails the check.
            EXPECT_TRUE(SameBytes(expected, after[i])) << "position " << i;
        }
    }

    // The module is built from the plugin's entry functions; SetUp creates each test's instance
    // from it.
    Module module{host, PluginDataEntryFunction, EffectMain};
    std::unique_ptr<Instance> instance;
    // Both structures start zeroed; the writers receive pointers to them.
    PF_InData in{};
    PF_OutData out{};
};

// Only the float sliders "Gradient Offset" (id 3), "Gradient Scale" (4) and "Radius Part" (19)
// take a template's entries; every other entry is skipped, and everything but them is reset.
// Comparing whole records also shows that no skipped entry scribbled on one.
TEST_F(TemplatesTest, EachTemplateWritesItsMatchingEntriesAndResetsTheRest) {
    // Each row names a template and the three float values it must leave in Gradient Offset,
    // Gradient Scale and Radius Part.
    struct Row {
        int number;
        void (*apply)(PF_InData*, PF_OutData*, PF_ParamDef*[]);
        double offset;
        double scale;
        double radius;
    };
    // Most templates write 1000 to both gradient sliders. Template 4 also writes 73 to Radius
    // Part, template 6 writes 2500 to both sliders, and template 10 writes 2000 and 500.
    const Row rows[] = {
        {1, ApplyTemplate1, 1000.0, 1000.0, 0.0}, {2, ApplyTemplate2, 1000.0, 1000.0, 0.0},
        {3, ApplyTemplate3, 1000.0, 1000.0, 0.0}, {4, ApplyTemplate4, 1000.0, 1000.0, 73.0},
        {5, ApplyTemplate5, 1000.0, 1000.0, 0.0}, {6, ApplyTemplate6, 2500.0, 2500.0, 0.0},
        {7, ApplyTemplate7, 1000.0, 1000.0, 0.0}, {8, ApplyTemplate8, 1000.0, 1000.0, 0.0},
        {9, ApplyTemplate9, 1000.0, 1000.0, 0.0}, {10, ApplyTemplate10, 2000.0, 500.0, 0.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.number);
        // Every row starts from a fresh parameter array, so one template's writes cannot leak into
        // the next row.
        CommandParams params(*instance);
        EditAll(params);
        // The snapshot is taken after the edits, so it holds the clear flags the reset keys on.
        const std::vector<PF_ParamDef> before = params.Snapshot();
        row.apply(&in, &out, params.Array());
        // Radius Part is listed for every row, even where the value written is 0.0, because each
        // template writes that entry.
        ExpectReset(before, params,
                    {{static_cast<std::size_t>(I::GradientOffset), row.offset},
                     {static_cast<std::size_t>(I::GradientScale), row.scale},
                     {static_cast<std::size_t>(I::RadiusPart), row.radius}});
        // Both arbitrary parameters had clear flags, so their contents must be back at the
        // defaults.
        EXPECT_EQ(GradientText(params[I::Gradient].u.arb_d.value), kDefaultGradient);
        EXPECT_EQ(RampText(params[I::Opacity_ramp].u.arb_d.value), kDefaultRamp);
    }
}

// The reset alone: set-up defaults, the points as the 16.16 percentages set-up registers (not the
// layer pixels the host made of them), group and layer records untouched.
TEST_F(TemplatesTest, TheResetGivesEveryUnchangedValueParameterItsDefault) {
    CommandParams params(*instance);
    EditAll(params);
    const std::vector<PF_ParamDef> before = params.Snapshot();
    // The reset runs here without any template entries, so every unflagged value record must match
    // its default.
    Parameters::ResetUnchangedParameters(&in, &out, params.Array());
    ExpectReset(before, params, {});
    // 3276800 is 50 << 16 and 6553600 is 100 << 16. Start lands at (0, 50) and End at (100, 50),
    // as 16.16 values.
    EXPECT_EQ(params[I::Start].u.td.x_value, 0);
    EXPECT_EQ(params[I::Start].u.td.y_value, 3276800);
    EXPECT_EQ(params[I::End].u.td.x_value, 6553600);
    EXPECT_EQ(params[I::End].u.td.y_value, 3276800);
    EXPECT_EQ(GradientText(params[I::Gradient].u.arb_d.value), kDefaultGradient);
    EXPECT_EQ(RampText(params[I::Opacity_ramp].u.arb_d.value), kDefaultRamp);
}

// A parameter marked changed before the writer starts keeps its value, unless an entry writes it.
TEST_F(TemplatesTest, AParameterAlreadyChangedIsNeverReset) {
    CommandParams params(*instance);
    EditAll(params);
    // Gradient Offset is flagged as well, yet template 4 writes it. This shows that an entry wins
    // over the flag, while the other five flagged parameters keep their edits.
    for (I index : {I::GradientType, I::Gradient, I::GradientOffset, I::Opacity_ramp, I::Start, I::Angle}) {
        params[index].uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
    }
    // The texts are captured before the template runs, so the two flagged arbitrary values can be
    // checked for unchanged contents afterwards.
    const std::string gradient = GradientText(params[I::Gradient].u.arb_d.value);
    const std::string ramp = RampText(params[I::Opacity_ramp].u.arb_d.value);
    const std::vector<PF_ParamDef> before = params.Snapshot();
    ApplyTemplate4(&in, &out, params.Array());
    ExpectReset(before, params,
                {{static_cast<std::size_t>(I::GradientOffset), 1000.0},
                 {static_cast<std::size_t>(I::GradientScale), 1000.0},
                 {static_cast<std::size_t>(I::RadiusPart), 73.0}});
    EXPECT_EQ(GradientText(params[I::Gradient].u.arb_d.value), gradient);
    EXPECT_EQ(RampText(params[I::Opacity_ramp].u.arb_d.value), ramp);
}

TEST_F(TemplatesTest, AResetWithEveryParameterChangedWritesNothingAndLocksNoHandle) {
    CommandParams params(*instance);
    EditAll(params);
    // Flags go only on value records; layer and group records keep theirs.
    for (std::size_t i = 0; i < params.Size(); ++i) {
        if (IsValueParam(params[i])) {
            params[i].uu.change_flags = PF_ChangeFlag_CHANGED_VALUE;
        }
    }
    const std::vector<PF_ParamDef> before = params.Snapshot();
    // Counting acquisitions of the handle suite shows whether the reset locked any arbitrary
    // handle. With nothing to reset, the count must not move.
    const int handleSuites = host.Suites().AcquireCount(kPFHandleSuite, kPFHandleSuiteVersion1);
    Parameters::ResetUnchangedParameters(&in, &out, params.Array());
    for (std::size_t i = 0; i < params.Size(); ++i) {
        // Records are compared byte for byte, so the reset must not even rewrite a value with
        // itself.
        EXPECT_TRUE(SameBytes(before[i], params[i])) << "position " << i;
    }
    EXPECT_EQ(host.Suites().AcquireCount(kPFHandleSuite, kPFHandleSuiteVersion1), handleSuites);
}

// Every registered id finds its own parameter, whatever the high 32 bits; every other id (0, 24,
// 25, 31 and above, negative) finds nothing.
TEST_F(TemplatesTest, APersistentIdFindsItsParameterByItsLow32Bits) {
    CommandParams params(*instance);
    std::map<A_long, std::size_t> registered;
    // Position 0 is left out; the map takes each registered record's id to its position.
    for (PF_ParamIndex i = 1; i < instance->ParamCount(); ++i) {
        registered[instance->Param(i).uu.id] = static_cast<std::size_t>(i);
    }
    // 28 distinct ids means no two registered records share an id.
    ASSERT_EQ(registered.size(), 28u);
    // The low range covers negative ids, 0, and ids well past every registered one.
    for (std::int64_t low = -3; low <= 320; ++low) {
        // Three high halves: none, only bit 32, and all 32 high bits set. The lookup must ignore
        // all three.
        for (std::uint64_t high : {0ULL, 1ULL << 32, 0xFFFFFFFF00000000ULL}) {
            // The low value is masked to 32 bits, so -1 fills the low half with 0xFFFFFFFF and
            // leaves the high half as chosen.
            const auto id = static_cast<std::int64_t>(high | (static_cast<std::uint64_t>(low) & 0xFFFFFFFFULL));
            // The expected result depends only on the low value, looked up as an A_long.
            const auto found = registered.find(static_cast<A_long>(low));
            SCOPED_TRACE(id);
            // A match must be a pointer to the record at its registered position, not a copy; a
            // miss must be nullptr.
            EXPECT_EQ(GetParamByDiskID(params.Array(), id),
                      found == registered.end() ? nullptr : &params[found->second]);
            // The index lookup reports a miss as I::ParamCount, one past the last index.
            EXPECT_EQ(GetIndexByDiskID(static_cast<DiskIDs>(low)),
                      found == registered.end() ? I::ParamCount : static_cast<I>(found->second));
        }
    }
}

// An entry of each kind for each of the effect's parameters: written exactly where its kind fits
// the type parameter set-up registered; elsewhere nothing changes, the change flag included.
TEST_F(TemplatesTest, AnEntryIsWrittenOnlyWhereItsKindFitsTheRegisteredType) {
    static constexpr TemplateRampKey kKeys[] = {{0.1f, 0.2f}, {0.9f, 0.3f}};
    static constexpr TemplateRamp kRamp = {Ramp::kBezier, kKeys, 2};
    static constexpr TemplateGradientStop kStops[] = {{0.4f, {Gradient::kEdge, {0.5f, 0.25f, 1.0f, 1.0f}}}};
    static constexpr TemplateGradient kGradient = {kStops, 1};
    // Every entry starts with id 0; the loop fills in each parameter's own id in turn.
    const TemplateEntry entries[] = {
        {0, TemplateEntryKind::Integer, 7, 0.0, {}, nullptr, nullptr},
        {0, TemplateEntryKind::Double, 0, 12.5, {}, nullptr, nullptr},
        {0, TemplateEntryKind::Color, 0, 0.0, {255, 1, 2, 3}, nullptr, nullptr},
        {0, TemplateEntryKind::Ramp, 0, 0.0, {}, &kRamp, nullptr},
        {0, TemplateEntryKind::Gradient, 0, 0.0, {}, nullptr, &kGradient},
    };
    for (PF_ParamIndex p = 1; p < instance->ParamCount(); ++p) {
        const PF_ParamDef& registered = instance->Param(p);
        const PF_ParamType type = registered.param_type;
        // The entry is copied on each pass, so setting its id leaves the table untouched.
        for (TemplateEntry entry : entries) {
            SCOPED_TRACE(std::string(registered.name) + ", kind " + std::to_string(static_cast<int>(entry.kind)));
            entry.id = registered.uu.id;
            bool fits = false;
            // The expected fit: integers go to popups, sliders, checkboxes and angles; doubles to
            // float sliders; colours to colour records; ramps and gradients only to the arbitrary
            // record with the matching refcon.
            switch (entry.kind) {
                case TemplateEntryKind::Integer:
                    fits = type == PF_Param_POPUP || type == PF_Param_SLIDER || type == PF_Param_CHECKBOX ||
                           type == PF_Param_ANGLE;
                    break;
                case TemplateEntryKind::Double:
                    fits = type == PF_Param_FLOAT_SLIDER;
                    break;
                case TemplateEntryKind::Color:
                    fits = type == PF_Param_COLOR;
                    break;
                case TemplateEntryKind::Ramp:
                    fits = type == PF_Param_ARBITRARY_DATA && Refcon(registered) == kRampArbRefcon;
                    break;
                case TemplateEntryKind::Gradient:
                    fits = type == PF_Param_ARBITRARY_DATA && Refcon(registered) == kGradientArbRefcon;
                    break;
            }
            // A fresh array per entry keeps each write separate from the others.
            CommandParams params(*instance);
            const std::vector<PF_ParamDef> before = params.Snapshot();
            {
                AEGP_SuiteHandler suites(host.BasicSuite());
                // WriteTemplateEntry reports whether it wrote, and that must equal the expected
                // fit.
                EXPECT_EQ(WriteTemplateEntry(suites, params.Array(), entry), fits);
            }
            for (std::size_t q = 0; q < params.Size(); ++q) {
                // Every other position must be untouched, and so must the target position when the
                // kind does not fit.
                if (q != static_cast<std::size_t>(p) || !fits) {
                    EXPECT_TRUE(SameBytes(before[q], params[q])) << "position " << q;
                }
            }
            if (!fits) {
                continue;
            }
            const PF_ParamDef& def = params[static_cast<std::size_t>(p)];
            // A write leaves exactly the changed-value flag set.
            EXPECT_EQ(def.uu.change_flags, PF_ChangeFlag_CHANGED_VALUE);
            switch (entry.kind) {
                case TemplateEntryKind::Integer:
                    // The integer is read from the union member that the registered type uses.
                    EXPECT_EQ(type == PF_Param_POPUP      ? def.u.pd.value
                              : type == PF_Param_SLIDER   ? def.u.sd.value
                              : type == PF_Param_CHECKBOX ? def.u.bd.value
                                                          : def.u.ad.value,
                              7);
                    break;
                case TemplateEntryKind::Double:
                    EXPECT_EQ(def.u.fs_d.value, 12.5);
                    break;
                case TemplateEntryKind::Ramp:
                    // The entry sets the keys and an interpolation that prints as 3, while the
                    // fresh ramp's type stays 0.
                    EXPECT_EQ(RampText(def.u.arb_d.value), "type 0 interpolation 3: 0.1:0.2 0.9:0.3");
                    break;
                case TemplateEntryKind::Gradient:
                    // The single stop shows kEdge printed as type 2, with its four channels.
                    EXPECT_EQ(GradientText(def.u.arb_d.value), "0.4:2(0.5,0.25,1,1)");
                    break;
                default:
                    break;
            }
        }
    }
}

// The ten entries of the lists that meet this effect's ids, with template 1's values: seven of
// them carry a kind the effect does not register for the id and are skipped.
TEST_F(TemplatesTest, TheListsEntriesOfAnotherTypeAreSkipped) {
    struct Row {
        TemplateEntry entry;
        bool written;
    };
    // Of these ten entries, only the doubles for ids 3, 4 and 19 are expected to be written.
    const Row rows[] = {
        {{2, TemplateEntryKind::Integer, 1, 0.0, {}, nullptr, nullptr}, false},
        {{3, TemplateEntryKind::Double, 0, 1000.0, {}, nullptr, nullptr}, true},
        {{4, TemplateEntryKind::Double, 0, 1000.0, {}, nullptr, nullptr}, true},
        {{5, TemplateEntryKind::Double, 0, 1000.0, {}, nullptr, nullptr}, false},
        {{16, TemplateEntryKind::Double, 0, 100.0, {}, nullptr, nullptr}, false},
        {{19, TemplateEntryKind::Double, 0, 0.0, {}, nullptr, nullptr}, true},
        {{26, TemplateEntryKind::Color, 0, 0.0, {0, 230, 179, 128}, nullptr, nullptr}, false},
        {{27, TemplateEntryKind::Integer, 2, 0.0, {}, nullptr, nullptr}, false},
        {{28, TemplateEntryKind::Double, 0, 1.0, {}, nullptr, nullptr}, false},
        {{30, TemplateEntryKind::Color, 0, 0.0, {0, 230, 38, 0}, nullptr, nullptr}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.entry.id);
        CommandParams params(*instance);
        const std::vector<PF_ParamDef> before = params.Snapshot();
        AEGP_SuiteHandler suites(host.BasicSuite());
        EXPECT_EQ(WriteTemplateEntry(suites, params.Array(), row.entry), row.written);
        // Every id in the rows is registered, so the lookup must find a record; the assertion
        // stops the row otherwise.
        const PF_ParamDef* def = GetParamByDiskID(params.Array(), row.entry.id);
        ASSERT_NE(def, nullptr);
        // The pointer difference from the first record gives the position used to index the
        // snapshot.
        const std::size_t at = static_cast<std::size_t>(def - &params[0]);
        if (row.written) {
            // A written entry leaves its real value in the float slider, with only the
            // changed-value flag set.
            EXPECT_EQ(def->u.fs_d.value, row.entry.real);
            EXPECT_EQ(def->uu.change_flags, PF_ChangeFlag_CHANGED_VALUE);
        } else {
            EXPECT_TRUE(SameBytes(before[at], *def));
        }
    }
}

// A ramp or gradient entry leaves exactly its own keys, whatever the value held; the ramp's type
// stays.
TEST_F(TemplatesTest, RampAndGradientEntriesReplaceTheWholeKeyMap) {
    static constexpr TemplateRampKey kKeys[] = {{0.1f, 0.2f}, {0.5f, 0.9f}, {0.9f, 0.3f}};
    static constexpr TemplateRamp kRamp = {Ramp::kBezier, kKeys, 3};
    static constexpr TemplateGradientStop kStops[] = {{0.2f, {Gradient::kEdge, {1.0f, 0.0f, 0.0f, 1.0f}}},
                                                      {0.75f, {Gradient::kLinear, {0.0f, 0.0f, 1.0f, 0.5f}}}};
    static constexpr TemplateGradient kGradient = {kStops, 2};
    CommandParams params(*instance);
    EditAll(params);
    AEGP_SuiteHandler suites(host.BasicSuite());
    {
        RampPtr ramp(suites, params[I::Opacity_ramp].u.arb_d.value);
        ramp->Keys()[0.0f] = 1.0f;  // keys the entry doesn't have, one of them at a position it has
        ramp->Keys()[0.5f] = 0.1f;
        ramp->Keys()[1.0f] = 1.0f;
    }
    // Id 6 reaches the ramp record and id 2 reaches the gradient record.
    EXPECT_TRUE(WriteTemplateEntry(suites, params.Array(), {6, TemplateEntryKind::Ramp, 0, 0.0, {}, &kRamp, nullptr}));
    // The type stays 1, as EditAll set it. The keys at 0 and 1 are gone, and the key at 0.5 now
    // holds the entry's 0.9 instead of 0.1.
    EXPECT_EQ(RampText(params[I::Opacity_ramp].u.arb_d.value), "type 1 interpolation 3: 0.1:0.2 0.5:0.9 0.9:0.3");
    EXPECT_TRUE(
        WriteTemplateEntry(suites, params.Array(), {2, TemplateEntryKind::Gradient, 0, 0.0, {}, nullptr, &kGradient}));
    // The three keys EditAll put in are all replaced by the entry's two stops; kLinear prints as
    // type 0.
    EXPECT_EQ(GradientText(params[I::Gradient].u.arb_d.value), "0.2:2(1,0,0,1) 0.75:0(0,0,1,0.5)");
}

// A value handle that locks to nothing ends the writer with PF_Err_OUT_OF_MEMORY as the host's
// error enumeration; what was written before stays, the rest of the reset does not run.
TEST_F(TemplatesTest, AValueThatLocksToNothingEndsTheWriter) {
    CommandParams params(*instance);
    EditAll(params);
    const PF_Handle gradient = params[I::Gradient].u.arb_d.value;
    // From here on, every lock of the gradient's handle fails, which makes the writer stop when it
    // reaches that handle.
    host.Handles().FailLocksOf(gradient);
    // The writer signals the failure by throwing a PF_ErrEnum, not by returning it.
    try {
        ApplyTemplate10(&in, &out, params.Array());
        ADD_FAILURE() << "no exception";
    } catch (PF_ErrEnum err) {
        EXPECT_EQ(err, PF_ErrEnum_OUT_OF_MEMORY);
    }
    // Locks are restored so the handle can be used again once the test ends.
    host.Handles().FailLocksOf(gradient, false);
    EXPECT_EQ(params[I::GradientOffset].u.fs_d.value, 2000.0);  // its entry
    EXPECT_EQ(params[I::GradientType].u.pd.value, 1);           // reset before "Gradient"
    EXPECT_EQ(params[I::GradientLoop].uu.change_flags, 0);      // reset after it: not reached
    EXPECT_EQ(params[I::GradientLoop].u.bd.value, 1);
}

}  // namespace
