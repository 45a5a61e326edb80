/*
 * Tests the ramp arbitrary-parameter handler through ArbHarness, which routes each selector to
 * HandleRampArbitrary with the ramp refcon against a simulated host. Most tests build handles with
 * Make, call one selector, then read the result back with ValueOf or as printed text with
 * arb.Text. Handles the harness still holds are disposed in TearDown, so tests may leave theirs
 * behind. Beyond the value operations, the tests cover selector claiming, and failures of
 * allocation, locking and suite lookup. For each failure the tests check the error or thrown type,
 * out-parameters and live handle counts.
 */
#include "RampControlArb.h"

#include <cstring>
#include <ios>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ArbHarness.h"
#include "HostFixture.h"

namespace {

// Printed form of a new handle: 31 characters, the length PrintSize reports, with two spaces after
// each keyword.
const char kDefaultText[] = "Ramp all  sin  t 0 v 1 t 1 v 1";
// A non-null handle value that a failing call must leave untouched in its out-parameter.
const PF_Handle kSentinel = reinterpret_cast<PF_Handle>(static_cast<std::uintptr_t>(0x5E47));

// A plain copy of a ramp's fields, so expected values can be written as literals and checked after
// the handle's RampPtr is gone.
struct Value {
    Ramp::RampType type;
    Ramp::InterpolationType interpolation;
    Ramp::KeyMap keys;
};

class RampArbTest : public HostTest {
protected:
    // Handles go back before the host fixture tears down, while the host that allocated them still
    // exists.
    void TearDown() override {
        arb.DisposeUnreleased();
        HostTest::TearDown();
    }

    // Starts from the default value New writes, then overwrites all three fields through a RampPtr
    // scoped to this call.
    PF_Handle Make(const Value& v) {
        PF_Handle h = nullptr;
        EXPECT_EQ(arb.New(&h), PF_Err_NONE);
        AEGP_SuiteHandler suites(arb.in.pica_basicP);
        RampPtr r(suites, h);
        r->type = v.type;
        r->interpolation = v.interpolation;
        r->Keys() = v.keys;
        return h;
    }

    // Keys are copied out while the RampPtr still holds the handle.
    Value ValueOf(PF_Handle h) {
        AEGP_SuiteHandler suites(arb.in.pica_basicP);
        RampPtr r(suites, h);
        return {r->type, r->interpolation, r->Keys()};
    }

    PF_ArbCompareResult Compare(PF_Handle a, PF_Handle b) {
        // Starts as -1, which is neither result the tests expect, so a call that writes nothing
        // cannot pass for EQUAL or NOT_EQUAL.
        PF_ArbCompareResult result = -1;
        EXPECT_EQ(arb.Compare(a, b, &result), PF_Err_NONE);
        return result;
    }

    PF_Handle Scan(const std::string& text, PF_Err expected) {
        // Exactly the text's bytes, no terminating NUL: a read past them is caught by ASan.
        std::vector<A_char> bytes(text.begin(), text.end());
        PF_Handle h = nullptr;
        // A handle is returned whatever the error; the Scan test expects one even for rejected
        // text.
        EXPECT_EQ(arb.Scan(bytes.data(), static_cast<A_u_long>(bytes.size()), &h), expected) << '"' << text << '"';
        return h;
    }

    // Built after the HostTest base, so `host` exists when the harness takes it.
    ArbHarness arb{host, HandleRampArbitrary, kRampArbRefcon};
};

// Reads the float's representation without aliasing, so exact checks tell apart values that
// EXPECT_FLOAT_EQ would call equal.
std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// Positions and opacities near, or with `exact` to the bit.
void ExpectValue(const Value& actual, const Value& expected, const std::string& what, bool exact = false) {
    EXPECT_EQ(actual.type, expected.type) << what;
    EXPECT_EQ(actual.interpolation, expected.interpolation) << what;
    // Stops the test before the loop below could run one iterator past its map's end.
    ASSERT_EQ(actual.keys.size(), expected.keys.size()) << what;
    // Both maps are walked in key order; equal sizes make testing only `a` for the end enough.
    for (auto a = actual.keys.begin(), e = expected.keys.begin(); a != actual.keys.end(); ++a, ++e) {
        if (exact) {
            EXPECT_EQ(Bits(a->first), Bits(e->first))
                << what << ", position " << std::hexfloat << a->first << " against " << e->first;
            EXPECT_EQ(Bits(a->second), Bits(e->second))
                << what << ", opacity " << std::hexfloat << a->second << " against " << e->second;
            continue;
        }
        // Positions within a few float steps, opacities within an absolute 1e-6.
        EXPECT_FLOAT_EQ(a->first, e->first) << what;
        EXPECT_NEAR(a->second, e->second, 1e-6) << what << " at " << a->first;
    }
}

TEST_F(RampArbTest, NewHandleHoldsTheDefaultValue) {
    PF_Handle h = nullptr;
    ASSERT_EQ(arb.New(&h), PF_Err_NONE);
    // A fresh handle is 16 bytes and comes back from New with no lock held.
    EXPECT_EQ(host.Handles().Size(h), 16u);
    EXPECT_EQ(host.Handles().LockCount(h), 0);
    ExpectValue(ValueOf(h), {Ramp::kAll, Ramp::kSin, {{0.0f, 1.0f}, {1.0f, 1.0f}}}, "new");
}

TEST_F(RampArbTest, CreateRampArbitraryTakesTypeAndOpacities) {
    PF_Handle h = nullptr;
    // The two opacities become keys at 0 and 1, and the interpolation is line, not the sin a plain
    // New gives; Adopt hands the handle to the harness for TearDown.
    ASSERT_EQ(CreateRampArbitrary(&arb.in, &h, Ramp::kWithoutSin, 0.25f, 0.5f), PF_Err_NONE);
    arb.Adopt(h);
    ExpectValue(ValueOf(h), {Ramp::kWithoutSin, Ramp::kLine, {{0.0f, 0.25f}, {1.0f, 0.5f}}}, "created");
}

TEST_F(RampArbTest, DisposeFreesTheHandle) {
    PF_Handle h = Make({Ramp::kAll, Ramp::kStep, {{0.5f, 0.5f}}});
    ASSERT_EQ(arb.Dispose(h), PF_Err_NONE);
    // Dispose returned the only handle the test allocated.
    EXPECT_EQ(host.Handles().LiveCount(), 0u);
}

TEST_F(RampArbTest, PrintSizeAndPrintOfTheDefault) {
    PF_Handle h = nullptr;
    ASSERT_EQ(arb.New(&h), PF_Err_NONE);
    A_u_long size = 0;
    ASSERT_EQ(arb.PrintSize(h, &size), PF_Err_NONE);
    EXPECT_EQ(size, 31u);
    // Both flag sets give the same full text.
    for (PF_ArbPrintFlags flags : {PF_ArbPrint_NONE, PF_ArbPrint_ABBREVIATED}) {
        std::vector<A_char> buf(31, 'x');
        ASSERT_EQ(arb.Print(h, 31, buf.data(), flags), PF_Err_NONE);
        EXPECT_EQ(std::string(buf.data(), 31), std::string(kDefaultText, 31));
    }
}

TEST_F(RampArbTest, PrintIntoAWrongSizeWritesNothing) {
    PF_Handle h = nullptr;
    ASSERT_EQ(arb.New(&h), PF_Err_NONE);
    // Only the exact print size is accepted: shorter (0, 30) and longer (32, 100) buffers are both
    // refused, and every byte stays 'x'.
    for (A_u_long size : {0u, 30u, 32u, 100u}) {
        std::vector<A_char> buf(100, 'x');
        EXPECT_EQ(arb.Print(h, size, buf.data()), PF_Err_UNRECOGNIZED_PARAM_TYPE) << size;
        EXPECT_EQ(std::string(buf.begin(), buf.end()), std::string(100, 'x')) << size;
    }
}

TEST_F(RampArbTest, TextForms) {
    struct Row {
        Value value;
        const char* text;
    };
    // An empty key map prints the keywords with a trailing space. Out-of-range type and
    // interpolation values (4, 9) drop both keywords and leave only the keys. Numbers take a
    // six-significant-digit form, as 0.333333 and 1e-05 show.
    const Row rows[] = {
        {{Ramp::kAll, Ramp::kSin, {}}, "Ramp all  sin "},
        {{Ramp::kWithoutSin, Ramp::kStep, {{0.5f, 0.25f}}}, "Ramp withoutSin  step  t 0.5 v 0.25"},
        {{Ramp::kAll, Ramp::kLine, {{0.333333f, 1e-05f}}}, "Ramp all  line  t 0.333333 v 1e-05"},
        {{Ramp::kAll, Ramp::kBezier, {{0.0f, 0.0f}}}, "Ramp all  bezier  t 0 v 0"},
        {{static_cast<Ramp::RampType>(4), static_cast<Ramp::InterpolationType>(9), {{0.1f, 2.0f}}}, "Ramp t 0.1 v 2"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(arb.Text(Make(row.value)), row.text);
    }
}

TEST_F(RampArbTest, FlatSizeFlattenUnflatten) {
    PF_Handle h = nullptr;
    ASSERT_EQ(arb.New(&h), PF_Err_NONE);
    A_u_long size = 0;
    ASSERT_EQ(arb.FlatSize(h, &size), PF_Err_NONE);
    // 28 bytes for the two default keys; the truncation test below reads the 8-byte cut as ending
    // where the key count begins.
    EXPECT_EQ(size, 28u);

    std::vector<unsigned char> wrong(32, 0xAB);
    // A buffer of the wrong size is refused and left unwritten.
    EXPECT_EQ(arb.Flatten(h, 32, wrong.data()), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(wrong, std::vector<unsigned char>(32, 0xAB));

    std::vector<unsigned char> flat(28);
    ASSERT_EQ(arb.Flatten(h, 28, flat.data()), PF_Err_NONE);
    PF_Handle back = nullptr;
    ASSERT_EQ(arb.Unflatten(flat.data(), 28, &back), PF_Err_NONE);
    EXPECT_EQ(Compare(h, back), PF_ArbCompare_EQUAL);
    // Flattening the unflattened copy gives the same bytes.
    EXPECT_EQ(arb.FlatForm(back), flat);
}

TEST_F(RampArbTest, UnflattenOfATruncatedRecordKeepsWhatWasRead) {
    PF_Handle h = Make({Ramp::kWithoutSin, Ramp::kBezier, {{0.25f, 0.5f}, {0.75f, 0.0f}}});
    std::vector<unsigned char> flat = arb.FlatForm(h);
    ASSERT_EQ(flat.size(), 28u);
    PF_Handle back = nullptr;
    // A truncated record still yields a handle: fields read before the cut are kept, the rest stay
    // as New set them.
    EXPECT_EQ(arb.Unflatten(flat.data(), 8, &back), PF_Err_INTERNAL_STRUCT_DAMAGED);
    // Type and interpolation were read, the count was not, so the default keys remain.
    ExpectValue(ValueOf(back), {Ramp::kWithoutSin, Ramp::kBezier, {{0.0f, 1.0f}, {1.0f, 1.0f}}}, "cut at the count");
    PF_Handle mid = nullptr;
    EXPECT_EQ(arb.Unflatten(flat.data(), 24, &mid), PF_Err_INTERNAL_STRUCT_DAMAGED);
    // The cut falls inside the second key, so only the first is added.
    ExpectValue(ValueOf(mid), {Ramp::kWithoutSin, Ramp::kBezier, {{0.25f, 0.5f}}}, "cut inside the keys");
}

TEST_F(RampArbTest, CopyCarriesTypeInterpolationAndKeys) {
    const Value v{Ramp::kWithoutSin, Ramp::kStep, {{0.3f, 0.5f}}};
    PF_Handle src = Make(v);
    PF_Handle dst = nullptr;
    ASSERT_EQ(arb.Copy(src, &dst), PF_Err_NONE);
    ExpectValue(ValueOf(dst), v, "copy");
    PF_Handle none = nullptr;
    // Copying from a null source gives a handle holding the default value.
    ASSERT_EQ(arb.Copy(nullptr, &none), PF_Err_NONE);
    EXPECT_EQ(arb.Text(none), kDefaultText);
}

TEST_F(RampArbTest, Compare) {
    const Value base{Ramp::kAll, Ramp::kSin, {{0.0f, 0.5f}, {0.5f, 0.5f}}};
    struct Row {
        const char* what;
        Value other;
        PF_ArbCompareResult expected;
    };
    // Opacities match within a tolerance that 5e-5 passes and 2e-4 does not, positions must match
    // exactly (one float step is enough to differ), and a NaN opacity does not make the ramps
    // unequal.
    const Row rows[] = {
        {"same", base, PF_ArbCompare_EQUAL},
        {"within tolerance", {Ramp::kAll, Ramp::kSin, {{0.0f, 0.5f}, {0.5f, 0.50005f}}}, PF_ArbCompare_EQUAL},
        {"beyond tolerance", {Ramp::kAll, Ramp::kSin, {{0.0f, 0.5f}, {0.5f, 0.5002f}}}, PF_ArbCompare_NOT_EQUAL},
        {"position off by one step", {Ramp::kAll, Ramp::kSin, {{0.0f, 0.5f}, {0.5000001f, 0.5f}}}, PF_ArbCompare_NOT_EQUAL},
        {"another interpolation", {Ramp::kAll, Ramp::kLine, base.keys}, PF_ArbCompare_NOT_EQUAL},
        {"another type", {Ramp::kWithoutSin, Ramp::kSin, base.keys}, PF_ArbCompare_NOT_EQUAL},
        {"three keys against two", {Ramp::kAll, Ramp::kSin, {{0.0f, 0.5f}, {0.5f, 0.5f}, {1.0f, 0.5f}}},
         PF_ArbCompare_NOT_EQUAL},
        {"NaN difference does not count", {Ramp::kAll, Ramp::kSin, {{0.0f, 0.5f}, {0.5f, std::numeric_limits<float>::quiet_NaN()}}},
         PF_ArbCompare_EQUAL},
    };
    PF_Handle a = Make(base);
    for (const Row& row : rows) {
        PF_Handle b = Make(row.other);
        EXPECT_EQ(Compare(a, b), row.expected) << row.what;
        // Both argument orders, so the result does not depend on which ramp comes first.
        EXPECT_EQ(Compare(b, a), row.expected) << row.what;
    }
}

TEST_F(RampArbTest, Interpolate) {
    const float kInf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* what;
        Value left;
        Value right;
        double tF;
        Value expected;
        bool exact = false;  // positions and opacities to the bit
    };
    // Keys pair by index; type and interpolation come from the left. A side that runs out repeats
    // its last key's position with opacity 1. In the first row the third key is w * (1, 1) + t *
    // (1, 1) = (1, 1); in "more keys on the left" the middle key is (0.5 + 0.2) / 2 = 0.35 with
    // opacity (1 + 1) / 2 = 1. An empty side takes the other side's position: 0.75 * 0.5 + 0.25 *
    // 0.5 = 0.5, opacity 0.75 * 1 + 0.25 * 0 = 0.75.
    const Row rows[] = {
        {"left keyframe's type and interpolation, keys paired in order",
         {Ramp::kAll, Ramp::kBezier, {{0.0f, 0.0f}, {1.0f, 1.0f}}},
         {Ramp::kWithoutSin, Ramp::kStep, {{0.0f, 1.0f}, {0.5f, 0.0f}, {1.0f, 1.0f}}}, 0.5,
         {Ramp::kAll, Ramp::kBezier, {{0.0f, 0.5f}, {0.75f, 0.5f}, {1.0f, 1.0f}}}},
        {"empty left side counts as full opacity", {Ramp::kWithoutSin, Ramp::kLine, {}},
         {Ramp::kAll, Ramp::kSin, {{0.5f, 0.0f}}}, 0.25, {Ramp::kWithoutSin, Ramp::kLine, {{0.5f, 0.75f}}}},
        {"empty right side counts as full opacity", {Ramp::kAll, Ramp::kStep, {{0.5f, 0.0f}}},
         {Ramp::kAll, Ramp::kSin, {}}, 0.25, {Ramp::kAll, Ramp::kStep, {{0.5f, 0.25f}}}},
        {"both empty", {Ramp::kAll, Ramp::kSin, {}}, {Ramp::kAll, Ramp::kLine, {}}, 0.5, {Ramp::kAll, Ramp::kSin, {}}},
        {"more keys on the left", {Ramp::kAll, Ramp::kSin, {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.5f}}},
         {Ramp::kAll, Ramp::kSin, {{0.2f, 1.0f}}}, 0.5,
         {Ramp::kAll, Ramp::kSin, {{0.1f, 0.5f}, {0.35f, 1.0f}, {0.6f, 0.75f}}}},
        // A blended position that is not a number has no place among the keys: that pair adds none.
        {"an infinite position weighted by nothing adds no key",
         {Ramp::kAll, Ramp::kLine, {{0.0f, 0.5f}, {kInf, 0.25f}}},
         {Ramp::kAll, Ramp::kLine, {{0.0f, 1.0f}, {1.0f, 0.0f}}}, 1.0, {Ramp::kAll, Ramp::kLine, {{0.0f, 1.0f}}}},
        {"opposite infinite positions add no key", {Ramp::kAll, Ramp::kSin, {{-kInf, 0.5f}}},
         {Ramp::kAll, Ramp::kSin, {{kInf, 0.5f}}}, 0.5, {Ramp::kAll, Ramp::kSin, {}}},
        {"a fraction that is not a number adds no key", {Ramp::kAll, Ramp::kSin, {{0.5f, 0.5f}}},
         {Ramp::kAll, Ramp::kSin, {{0.5f, 0.25f}}}, std::numeric_limits<double>::quiet_NaN(),
         {Ramp::kAll, Ramp::kSin, {}}},
        // To the bit: t = 0.7f = 0x1.666666p-1, w = 1 - t = 0x1.333334p-2, and each value is
        // w * a + t * b with both products rounded to float32 before the sum:
        //   position 0.2f, 0.7f: 0x1.eb852p-5 + 0x1.f5c28ep-2 = 0x1.199998p-1
        //   opacity 0.9f, 0.6f: 0x1.147ae2p-2 + 0x1.ae147cp-2 = 0x1.6147bp-1
        //   position 0.9f, 0.8f: 0x1.147ae2p-2 + 0x1.1eb852p-1 = 0x1.a8f5c4p-1
        //   opacity 0.7f, 0.9f: 0x1.ae147cp-3 + 0x1.428f5cp-1 = 0x1.ae147cp-1
        // A fused multiply-add, or a + t * (b - a), is one unit off in each.
        {"to the bit", {Ramp::kAll, Ramp::kLine, {{0.2f, 0.9f}, {0.9f, 0.7f}}},
         {Ramp::kAll, Ramp::kLine, {{0.7f, 0.6f}, {0.8f, 0.9f}}}, 0.7,
         {Ramp::kAll, Ramp::kLine, {{0x1.199998p-1f, 0x1.6147bp-1f}, {0x1.a8f5c4p-1f, 0x1.ae147cp-1f}}}, true},
    };
    // Each blended position that is NaN is dropped: 0 * inf in the infinite rows, and every value
    // when the fraction is NaN.
    for (const Row& row : rows) {
        PF_Handle d = nullptr;
        ASSERT_EQ(arb.Interp(Make(row.left), Make(row.right), row.tF, &d), PF_Err_NONE) << row.what;
        ExpectValue(ValueOf(d), row.expected, row.what, row.exact);
    }
}

TEST_F(RampArbTest, Scan) {
    struct Row {
        std::string text;
        PF_Err err;
        std::string result;
    };
    // The bytes after the NUL stay in the text; scanning stops at the NUL, so the malformed " t
    // 0.7 q 1" after it raises no error.
    static const char kNulInside[] = "Ramp withoutSin step t 0.5 v 0.25\0 t 0.7 q 1";
    // Scanned keys are added to the default keys at 0 and 1, and a scanned key at 0 or 1 replaces
    // the default there. On an error the handle keeps what was parsed before it: "withoutSin
    // bogus" keeps the type with the default sin. A key read before a trailing space is kept
    // though the scan fails. A trailing space is refused, even in the form an empty ramp prints.
    // An out-of-range 1e99 and a NaN position are refused too.
    const Row rows[] = {
        {kDefaultText, PF_Err_NONE, kDefaultText},
        {"Ramp withoutSin step t 0.5 v 0.25", PF_Err_NONE, "Ramp withoutSin  step  t 0 v 1 t 0.5 v 0.25 t 1 v 1"},
        {"Ramp all bezier t 0 v 0 t 1 v 0.5", PF_Err_NONE, "Ramp all  bezier  t 0 v 0 t 1 v 0.5"},
        {"Ramp all line", PF_Err_NONE, "Ramp all  line  t 0 v 1 t 1 v 1"},
        {std::string(kNulInside, sizeof kNulInside - 1), PF_Err_NONE, "Ramp withoutSin  step  t 0 v 1 t 0.5 v 0.25 t 1 v 1"},
        {"Ramp all  sin ", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        {"Ramp all sin t 0.5 v 0.25 ", PF_Err_UNRECOGNIZED_PARAM_TYPE, "Ramp all  sin  t 0 v 1 t 0.5 v 0.25 t 1 v 1"},
        {"Ramp all curve t 0.5 v 0.25", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        {"Ramp sin all t 0.5 v 0.25", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        {"Ramp withoutSin bogus", PF_Err_UNRECOGNIZED_PARAM_TYPE, "Ramp withoutSin  sin  t 0 v 1 t 1 v 1"},
        {"Ramp all step t 0.5 w 0.25", PF_Err_UNRECOGNIZED_PARAM_TYPE, "Ramp all  step  t 0 v 1 t 1 v 1"},
        {"Ramp all step x 0.5 v 0.25", PF_Err_UNRECOGNIZED_PARAM_TYPE, "Ramp all  step  t 0 v 1 t 1 v 1"},
        {kDefaultText + std::string(" t 0.5"), PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        {"Ramp all step t 0.5 v", PF_Err_UNRECOGNIZED_PARAM_TYPE, "Ramp all  step  t 0 v 1 t 1 v 1"},
        {"Ramp all step t 0.5 v 1e99", PF_Err_UNRECOGNIZED_PARAM_TYPE, "Ramp all  step  t 0 v 1 t 1 v 1"},
        {"Ramp all step t nan v 0.25", PF_Err_UNRECOGNIZED_PARAM_TYPE, "Ramp all  step  t 0 v 1 t 1 v 1"},
        {"Ramp", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        {"", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        {"Gradient t 0 sin  r 1 g 1 b 1 a 1 t 1 sin  r 1 g 1 b 1 a 1", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
    };
    for (const Row& row : rows) {
        PF_Handle h = Scan(row.text, row.err);
        // Rejected text still yields a handle, never null.
        ASSERT_NE(h, nullptr) << row.text;
        EXPECT_EQ(arb.Text(h), row.result) << '"' << row.text << '"';
    }
}

TEST_F(RampArbTest, ScanOfPrintedTextRoundTrips) {
    const Value values[] = {
        {Ramp::kAll, Ramp::kSin, {{0.0f, 1.0f}, {1.0f, 1.0f}}},
        {Ramp::kWithoutSin, Ramp::kStep, {{0.0f, 0.0f}, {0.4f, 0.75f}, {1.0f, 0.125f}}},
        {Ramp::kAll, Ramp::kBezier, {{0.0f, 0.5f}, {1.0f, 0.0f}}},
    };
    for (const Value& v : values) {
        PF_Handle h = Make(v);
        // Each printed form scans back to a ramp that compares equal.
        PF_Handle back = Scan(arb.Text(h), PF_Err_NONE);
        EXPECT_EQ(Compare(h, back), PF_ArbCompare_EQUAL) << arb.Text(h);
    }
    // With a terminating NUL counted in the length.
    const std::string text = kDefaultText;
    PF_Handle h = nullptr;
    // A length that counts the terminating NUL is accepted.
    ASSERT_EQ(arb.Scan(text.c_str(), static_cast<A_u_long>(text.size() + 1), &h), PF_Err_NONE);
}

TEST_F(RampArbTest, ClaimsOnlyItsOwnSelectors) {
    struct Row {
        PF_FunctionSelector selector;
        std::uint64_t refcon;
        bool claimed;
    };
    // A selector is claimed only when it is a known one and the refcon is the ramp's; 11 and -1
    // are refused even with the right refcon.
    const Row rows[] = {
        {PF_Arbitrary_NEW_FUNC, kRampArbRefcon, true},
        {PF_Arbitrary_SCAN_FUNC, kRampArbRefcon, true},
        {11, kRampArbRefcon, false},
        {-1, kRampArbRefcon, false},
        {PF_Arbitrary_NEW_FUNC, 0x544E454944415247ULL, false},
        {PF_Arbitrary_PRINT_FUNC, 0, false},
    };
    for (const Row& row : rows) {
        PF_ArbParamsExtra extra{};
        extra.which_function = row.selector;
        // The refcon is written into the new_func_params slot for every selector, the PRINT row
        // included.
        extra.u.new_func_params.refconPV = reinterpret_cast<void*>(static_cast<std::uintptr_t>(row.refcon));
        EXPECT_EQ(IsRampArbitrary(&extra), row.claimed) << row.selector << " " << row.refcon;
    }
}

TEST_F(RampArbTest, UnknownSelectorDoesNothing) {
    // Unknown selectors return no error without touching a suite or allocating.
    for (PF_FunctionSelector selector : {11, 40, -1}) {
        PF_ArbParamsExtra extra = arb.Extra(selector);
        EXPECT_EQ(arb.Call(extra), PF_Err_NONE);
    }
    // No suite was acquired and no handle allocated.
    EXPECT_TRUE(host.Suites().Log().empty());
    EXPECT_EQ(host.Handles().TotalAllocated(), 0u);
}

TEST_F(RampArbTest, NoHandleFromTheHostGivesOutOfMemory) {
    PF_Handle src = Make({Ramp::kAll, Ramp::kLine, {{0.5f, 0.5f}}});
    const std::vector<unsigned char> flat = arb.FlatForm(src);
    const std::string text = kDefaultText;
    struct Row {
        const char* what;
        std::function<PF_Err(PF_Handle*)> call;
    };
    const Row rows[] = {
        {"NEW", [&](PF_Handle* hP) { return arb.New(hP); }},
        {"COPY", [&](PF_Handle* hP) { return arb.Copy(src, hP); }},
        {"UNFLATTEN", [&](PF_Handle* hP) { return arb.Unflatten(flat.data(), static_cast<A_u_long>(flat.size()), hP); }},
        {"INTERP", [&](PF_Handle* hP) { return arb.Interp(src, src, 0.5, hP); }},
        {"SCAN", [&](PF_Handle* hP) { return arb.Scan(text.data(), static_cast<A_u_long>(text.size()), hP); }},
    };
    for (const Row& row : rows) {
        // Taken per row, since earlier rows and `src` already hold handles.
        const std::size_t live = host.Handles().LiveCount();
        // Only the next allocation fails, so each row hits its own first allocation.
        host.Handles().FailAllocations(1);
        PF_Handle out = kSentinel;
        // Each creating selector reports out of memory, leaves the sentinel in place and allocates
        // nothing that stays live.
        EXPECT_EQ(row.call(&out), PF_Err_OUT_OF_MEMORY) << row.what;
        EXPECT_EQ(out, kSentinel) << row.what;
        EXPECT_EQ(host.Handles().LiveCount(), live) << row.what;
    }
}

TEST_F(RampArbTest, AHandleThatLocksToNothingThrows) {
    PF_Handle bad = Make({Ramp::kAll, Ramp::kLine, {{0.5f, 0.5f}}});
    PF_Handle good = Make({Ramp::kAll, Ramp::kLine, {{0.5f, 0.5f}}});
    // Locking `bad` now gives nothing; `good` locks as usual, so INTERP and COMPARE fail on the
    // second handle.
    host.Handles().FailLocksOf(bad);
    A_u_long size = 0;
    std::vector<A_char> buf(31);
    PF_ArbCompareResult result = 0;
    struct Row {
        const char* what;
        std::function<PF_Err(PF_Handle*)> call;
    };
    const Row rows[] = {
        {"DISPOSE", [&](PF_Handle*) { return arb.Dispose(bad); }},
        {"COPY", [&](PF_Handle* hP) { return arb.Copy(bad, hP); }},
        {"FLAT_SIZE", [&](PF_Handle*) { return arb.FlatSize(bad, &size); }},
        {"FLATTEN", [&](PF_Handle*) { return arb.Flatten(bad, 20, buf.data()); }},
        {"INTERP", [&](PF_Handle* hP) { return arb.Interp(good, bad, 0.5, hP); }},
        {"COMPARE", [&](PF_Handle*) { return arb.Compare(bad, good, &result); }},
        {"PRINT_SIZE", [&](PF_Handle*) { return arb.PrintSize(bad, &size); }},
        {"PRINT", [&](PF_Handle*) { return arb.Print(bad, 31, buf.data()); }},
    };
    for (const Row& row : rows) {
        PF_Handle out = nullptr;
        try {
            row.call(&out);
            ADD_FAILURE() << row.what << ": no throw";
        } catch (PF_ErrEnum err) {
            EXPECT_EQ(err, PF_Err_OUT_OF_MEMORY) << row.what;
        }
        // Any handle a call made before throwing goes to the harness for TearDown.
        arb.Adopt(out);
        // Locks taken before the throw were released on both handles.
        EXPECT_EQ(host.Handles().LockCount(bad), 0) << row.what;
        EXPECT_EQ(host.Handles().LockCount(good), 0) << row.what;
    }
    // Locks work again, so the normal Dispose can free `bad`.
    host.Handles().FailLocksOf(bad, false);
    EXPECT_EQ(arb.Dispose(bad), PF_Err_NONE);
}

// A plain function, as host_new_handle needs: it allocates from the current host but makes the new
// handle unlockable.
PF_Handle NewHandleThatWillNotLock(A_u_longlong size) {
    auto& handles = lumispan::host::Host::Current().Handles();
    PF_Handle h = handles.New(size);
    handles.FailLocksOf(h);
    return h;
}

TEST_F(RampArbTest, ANewHandleThatLocksToNothingIsGivenBack) {
    PF_HandleSuite1 suite{};
    {
        AEGP_SuiteHandler suites(arb.in.pica_basicP);
        // The real suite is copied inside a scope so the handler's own acquisition finds the
        // replacement.
        suite = *suites.HandleSuite1();
    }
    suite.host_new_handle = NewHandleThatWillNotLock;
    host.Suites().Add(kPFHandleSuite, kPFHandleSuiteVersion1, &suite);
    PF_Handle out = kSentinel;
    // Scan gets a handle that cannot be locked, throws, and leaves the sentinel.
    EXPECT_THROW(arb.Scan("Ramp all sin", 12, &out), PF_ErrEnum);
    EXPECT_EQ(out, kSentinel);
    // The one handle allocated was freed again before the throw.
    EXPECT_EQ(host.Handles().TotalAllocated(), 1u);
    EXPECT_EQ(host.Handles().LiveCount(), 0u);
}

TEST_F(RampArbTest, MissingHandleSuiteThrows516) {
    // With the handle suite refused, New throws a plain int equal to PF_Err_BAD_CALLBACK_PARAM and
    // writes nothing.
    host.Suites().Refuse(kPFHandleSuite);
    PF_Handle out = kSentinel;
    try {
        arb.New(&out);
        ADD_FAILURE() << "no throw";
    } catch (int err) {
        EXPECT_EQ(err, PF_Err_BAD_CALLBACK_PARAM);
    }
    EXPECT_EQ(out, kSentinel);
}

}  // namespace
