/*
 * Tests the gradient arbitrary-parameter handler, with ArbHarness calling HandleGradientArbitrary
 * under kGradientArbRefcon for each selector. Values are built with Make and read back through
 * GradientPtr, which locks the handle while an AEGP_SuiteHandler supplies the handle suite. The
 * tests cover creation and disposal, printing and scanning text, flattening, comparing, copying
 * and interpolation, and which selectors the handler claims. They also cover failures: no handle
 * from the host, a handle that locks to nothing, and a missing handle suite. TearDown has the
 * harness dispose what it still holds before the host fixture tears down.
 */
#include "GradientControlArb.h"

#include <cstring>
#include <ios>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "ArbHarness.h"
#include "HostFixture.h"

namespace {

using Color = Gradient::Color;
using Key = Gradient::Key;

// The printed form of the default value: two white sin stops at 0 and 1. Each type word is
// followed by two spaces, and the text is 58 characters long.
const char kDefaultText[] = "Gradient t 0 sin  r 1 g 1 b 1 a 1 t 1 sin  r 1 g 1 b 1 a 1";
// An out-handle value that failing calls must leave as it is.
const PF_Handle kSentinel = reinterpret_cast<PF_Handle>(static_cast<std::uintptr_t>(0x5E47));

class GradientArbTest : public HostTest {
protected:
    void TearDown() override {
        // Must run before the base TearDown, while the host the harness uses is still up.
        arb.DisposeUnreleased();
        HostTest::TearDown();
    }

    // A new value holding exactly these stops.
    PF_Handle Make(const Gradient::KeyMap& keys) {
        PF_Handle h = nullptr;
        // New supplies a handle with the default stops, which the next lines replace wholesale.
        EXPECT_EQ(arb.New(&h), PF_Err_NONE);
        AEGP_SuiteHandler suites(arb.in.pica_basicP);
        // GradientPtr holds the handle locked only while in scope, so the handle returned here is
        // unlocked again.
        GradientPtr g(suites, h);
        g->Keys() = keys;
        return h;
    }

    Gradient::KeyMap KeysOf(PF_Handle h) {
        AEGP_SuiteHandler suites(arb.in.pica_basicP);
        GradientPtr g(suites, h);
        // The map is returned by value, so the copy is taken before the lock ends at the closing
        // brace.
        return g->Keys();
    }

    PF_ArbCompareResult Compare(PF_Handle a, PF_Handle b) {
        // Preset so that a call that never writes the result shows up in the comparison.
        PF_ArbCompareResult result = -1;
        EXPECT_EQ(arb.Compare(a, b, &result), PF_Err_NONE);
        return result;
    }

    PF_Handle Scan(const std::string& text, PF_Err expected) {
        // Exactly the text's bytes, no terminating NUL: a read past them is caught by ASan.
        std::vector<A_char> bytes(text.begin(), text.end());
        PF_Handle h = nullptr;
        EXPECT_EQ(arb.Scan(bytes.data(), static_cast<A_u_long>(bytes.size()), &h), expected) << '"' << text << '"';
        return h;
    }

    // The harness is built from the fixture's host, and its refcon is the one the handler claims.
    ArbHarness arb{host, HandleGradientArbitrary, kGradientArbRefcon};
};

std::uint32_t Bits(float f) {
    std::uint32_t b;
    // memcpy reads the float's bits with defined behaviour, so ExpectBits can tell apart values
    // that compare equal as floats, such as 0 and -0.
    std::memcpy(&b, &f, 4);
    return b;
}

void ExpectBits(float actual, float expected, const std::string& what) {
    // hexfloat prints both values exactly, which shows a one-unit difference that decimal output
    // would round away.
    EXPECT_EQ(Bits(actual), Bits(expected)) << what << ": " << std::hexfloat << actual << " against " << expected;
}

// Positions and colours near, or with `exact` to the bit.
void ExpectKeys(const Gradient::KeyMap& actual, const Gradient::KeyMap& expected, const std::string& what,
                bool exact = false) {
    // The assert ends the function when the sizes differ, so the paired walk below never steps
    // past the end of expected.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    // Walks both maps in step and pairs stops by their iteration order.
    for (auto a = actual.begin(), e = expected.begin(); a != actual.end(); ++a, ++e) {
        EXPECT_EQ(a->second.type, e->second.type) << what << " at " << a->first;
        if (exact) {
            ExpectBits(a->first, e->first, what + ", position");
            ExpectBits(a->second.color.r, e->second.color.r, what + ", r");
            ExpectBits(a->second.color.g, e->second.color.g, what + ", g");
            ExpectBits(a->second.color.b, e->second.color.b, what + ", b");
            ExpectBits(a->second.color.a, e->second.color.a, what + ", a");
            continue;
        }
        // EXPECT_FLOAT_EQ allows a few units in the last place for positions; colour channels get
        // an absolute 1e-6.
        EXPECT_FLOAT_EQ(a->first, e->first) << what;
        EXPECT_NEAR(a->second.color.r, e->second.color.r, 1e-6) << what << " at " << a->first;
        EXPECT_NEAR(a->second.color.g, e->second.color.g, 1e-6) << what << " at " << a->first;
        EXPECT_NEAR(a->second.color.b, e->second.color.b, 1e-6) << what << " at " << a->first;
        EXPECT_NEAR(a->second.color.a, e->second.color.a, 1e-6) << what << " at " << a->first;
    }
}

TEST_F(GradientArbTest, NewHandleHoldsTheDefaultValue) {
    PF_Handle h = nullptr;
    ASSERT_EQ(arb.New(&h), PF_Err_NONE);
    // A new handle comes back unlocked and eight bytes long.
    EXPECT_EQ(host.Handles().Size(h), 8u);
    EXPECT_EQ(host.Handles().LockCount(h), 0);
    const Key white{Gradient::kSin, {1, 1, 1, 1}};
    ExpectKeys(KeysOf(h), {{0.0f, white}, {1.0f, white}}, "new");
}

TEST_F(GradientArbTest, DisposeFreesTheHandle) {
    // One stop at 0.5 with a default-constructed key.
    PF_Handle h = Make({{0.5f, {}}});
    ASSERT_EQ(arb.Dispose(h), PF_Err_NONE);
    EXPECT_EQ(host.Handles().LiveCount(), 0u);
}

TEST_F(GradientArbTest, PrintSizeAndPrintOfTheDefault) {
    PF_Handle h = nullptr;
    ASSERT_EQ(arb.New(&h), PF_Err_NONE);
    A_u_long size = 0;
    ASSERT_EQ(arb.PrintSize(h, &size), PF_Err_NONE);
    // 59 is the 58 characters of the text plus its terminating NUL.
    EXPECT_EQ(size, 59u);
    ASSERT_EQ(std::strlen(kDefaultText), 58u);
    for (PF_ArbPrintFlags flags : {PF_ArbPrint_NONE, PF_ArbPrint_ABBREVIATED}) {
        // The 'x' fill shows that Print wrote all 59 bytes, the NUL included, because the
        // comparison covers byte 59 too.
        std::vector<A_char> buf(59, 'x');
        ASSERT_EQ(arb.Print(h, 59, buf.data(), flags), PF_Err_NONE);
        EXPECT_EQ(std::string(buf.data(), 59), std::string(kDefaultText, 59));
    }
}

TEST_F(GradientArbTest, PrintIntoAWrongSizeWritesNothing) {
    PF_Handle h = nullptr;
    ASSERT_EQ(arb.New(&h), PF_Err_NONE);
    // Print accepts only the exact print size; 0, 1, 58, 60 and 200 each get
    // PF_Err_UNRECOGNIZED_PARAM_TYPE and leave the buffer untouched.
    for (A_u_long size : {0u, 1u, 58u, 60u, 200u}) {
        std::vector<A_char> buf(200, 'x');
        EXPECT_EQ(arb.Print(h, size, buf.data()), PF_Err_UNRECOGNIZED_PARAM_TYPE) << size;
        EXPECT_EQ(std::string(buf.begin(), buf.end()), std::string(200, 'x')) << size;
    }
}

TEST_F(GradientArbTest, TextForms) {
    struct Row {
        Gradient::KeyMap keys;
        const char* text;
    };
    // An empty map prints just the header. Each known type word is followed by two spaces, and an
    // unknown type value prints no word and a single space. Numbers keep six significant digits,
    // so 1234567 prints as 1.23457e+06.
    const Row rows[] = {
        {{}, "Gradient"},
        {{{0.5f, {Gradient::kLinear, {0.333333f, 1e-05f, 0, 1}}}}, "Gradient t 0.5 linear  r 0.333333 g 1e-05 b 0 a 1"},
        {{{0.25f, {Gradient::kEdge, {1, 0, 0, 0.5f}}}}, "Gradient t 0.25 edge  r 1 g 0 b 0 a 0.5"},
        {{{0.1f, {static_cast<Gradient::KeyType>(7), {1, 1, 1, 1}}}}, "Gradient t 0.1 r 1 g 1 b 1 a 1"},
        {{{1234567.0f, {Gradient::kSin, {-2, 0.1234567f, 100, 1}}}}, "Gradient t 1.23457e+06 sin  r -2 g 0.123457 b 100 a 1"},
    };
    for (const Row& row : rows) {
        PF_Handle h = Make(row.keys);
        EXPECT_EQ(arb.Text(h), row.text);
    }
}

TEST_F(GradientArbTest, FlatSizeFlattenUnflatten) {
    PF_Handle h = nullptr;
    ASSERT_EQ(arb.New(&h), PF_Err_NONE);
    A_u_long size = 0;
    ASSERT_EQ(arb.FlatSize(h, &size), PF_Err_NONE);
    // The flat size of the two-stop default.
    EXPECT_EQ(size, 52u);

    // Flatten needs the exact flat size: 56 and 48 are both rejected, and the larger buffer is
    // left as filled.
    std::vector<unsigned char> wrong(56, 0xAB);
    EXPECT_EQ(arb.Flatten(h, 56, wrong.data()), PF_Err_INTERNAL_STRUCT_DAMAGED);
    EXPECT_EQ(wrong, std::vector<unsigned char>(56, 0xAB));
    EXPECT_EQ(arb.Flatten(h, 48, wrong.data()), PF_Err_INTERNAL_STRUCT_DAMAGED);

    std::vector<unsigned char> flat(52);
    ASSERT_EQ(arb.Flatten(h, 52, flat.data()), PF_Err_NONE);
    PF_Handle back = nullptr;
    ASSERT_EQ(arb.Unflatten(flat.data(), 52, &back), PF_Err_NONE);
    EXPECT_EQ(Compare(h, back), PF_ArbCompare_EQUAL);
    // A round trip gives an equal value and the same bytes again.
    EXPECT_EQ(arb.FlatForm(back), flat);
}

TEST_F(GradientArbTest, UnflattenOfATruncatedRecordKeepsTheHandle) {
    PF_Handle h = Make({{0.25f, {Gradient::kLinear, {1, 0, 0, 1}}}, {0.75f, {Gradient::kEdge, {0, 0, 1, 1}}}});
    std::vector<unsigned char> flat = arb.FlatForm(h);
    ASSERT_EQ(flat.size(), 52u);
    // Cutting the 52 bytes to 30 keeps only the first stop whole.
    flat.resize(30);
    PF_Handle back = nullptr;
    // The damage is reported, but a handle still comes back, holding the stops read in full before
    // the cut.
    EXPECT_EQ(arb.Unflatten(flat.data(), 30, &back), PF_Err_INTERNAL_STRUCT_DAMAGED);
    ASSERT_NE(back, nullptr);
    ExpectKeys(KeysOf(back), {{0.25f, {Gradient::kLinear, {1, 0, 0, 1}}}}, "truncated");
}

TEST_F(GradientArbTest, Compare) {
    const Key base{Gradient::kSin, {0.5f, 0.5f, 0.5f, 1}};
    struct Row {
        const char* what;
        Gradient::KeyMap other;
        PF_ArbCompareResult expected;
    };
    // A colour difference of 5e-5 is within tolerance and one of 2e-4 is not; a position
    // difference of about 1e-7 counts, so positions get no such tolerance.
    const Row rows[] = {
        {"same", {{0.0f, base}, {0.5f, base}}, PF_ArbCompare_EQUAL},
        {"within tolerance", {{0.0f, base}, {0.5f, {Gradient::kSin, {0.50005f, 0.5f, 0.5f, 1}}}}, PF_ArbCompare_EQUAL},
        {"beyond tolerance", {{0.0f, base}, {0.5f, {Gradient::kSin, {0.5f, 0.5f, 0.5f, 0.9998f}}}},
         PF_ArbCompare_NOT_EQUAL},
        {"position off by one step", {{0.0f, base}, {0.5000001f, base}}, PF_ArbCompare_NOT_EQUAL},
        {"another type", {{0.0f, base}, {0.5f, {Gradient::kEdge, base.color}}}, PF_ArbCompare_NOT_EQUAL},
        {"three stops against two", {{0.0f, base}, {0.5f, base}, {1.0f, base}}, PF_ArbCompare_NOT_EQUAL},
    };
    PF_Handle a = Make({{0.0f, base}, {0.5f, base}});
    for (const Row& row : rows) {
        PF_Handle b = Make(row.other);
        EXPECT_EQ(Compare(a, b), row.expected) << row.what;
        // Each pair is compared in both argument orders, so for these rows the result does not
        // depend on which value comes first.
        EXPECT_EQ(Compare(b, a), row.expected) << row.what;
    }
}

// A difference that is not a number does not count as a difference.
TEST_F(GradientArbTest, CompareIgnoresNaNChannels) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    PF_Handle a = Make({{0.5f, {Gradient::kSin, {nan, 0, 0, 1}}}});
    PF_Handle b = Make({{0.5f, {Gradient::kSin, {0.25f, 0, 0, 1}}}});
    // The NaN red channel of a does not make the values unequal, even against 0.25.
    EXPECT_EQ(Compare(a, b), PF_ArbCompare_EQUAL);
}

TEST_F(GradientArbTest, CopyIsDeepAndIndependent) {
    const Gradient::KeyMap keys = {{0.3f, {Gradient::kEdge, {0.1f, 0.2f, 0.3f, 0.4f}}}};
    PF_Handle src = Make(keys);
    PF_Handle dst = nullptr;
    ASSERT_EQ(arb.Copy(src, &dst), PF_Err_NONE);
    // Copy makes a new handle rather than handing back the source.
    ASSERT_NE(dst, src);
    ExpectKeys(KeysOf(dst), keys, "copy");
    {
        AEGP_SuiteHandler suites(arb.in.pica_basicP);
        GradientPtr g(suites, src);
        // The source's stops are cleared under its lock; the copy keeps its own, so the two do not
        // share storage.
        g->Keys().clear();
    }
    ExpectKeys(KeysOf(dst), keys, "copy after the source changed");
}

TEST_F(GradientArbTest, CopyOfANullSourceKeepsTheDefault) {
    PF_Handle dst = nullptr;
    // A null source is not an error; the new handle keeps the default value.
    ASSERT_EQ(arb.Copy(nullptr, &dst), PF_Err_NONE);
    EXPECT_EQ(arb.Text(dst), kDefaultText);
}

TEST_F(GradientArbTest, Interpolate) {
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, black{0, 0, 0, 1}, white{1, 1, 1, 1}, green{0, 1, 0, 1};
    const float kInf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* what;
        Gradient::KeyMap left;
        Gradient::KeyMap right;
        double tF;
        Gradient::KeyMap expected;
        bool exact = false;  // positions and colours to the bit
    };
    // Stops are paired by index, and any surplus on the longer side is paired with the other
    // side's last stop. The type comes from the left stop, even at a fraction of 1. In the first
    // row the pairs are (0,0), (1,0.5) and (1,1), giving positions 0, 0.75 and 1 and colours
    // red-black, blue-white and blue-green halfway.
    const Row rows[] = {
        {"stops paired in order, the rest against the last pair",
         {{0.0f, {Gradient::kLinear, red}}, {1.0f, {Gradient::kSin, blue}}},
         {{0.0f, {Gradient::kEdge, black}}, {0.5f, {Gradient::kSin, white}}, {1.0f, {Gradient::kLinear, green}}},
         0.5,
         {{0.0f, {Gradient::kLinear, {0.5f, 0, 0, 1}}},
          {0.75f, {Gradient::kSin, {0.5f, 0.5f, 1, 1}}},
          {1.0f, {Gradient::kSin, {0, 0.5f, 0.5f, 1}}}}},
        {"empty left side counts as black sin stops", {}, {{0.5f, {Gradient::kEdge, red}}}, 0.25,
         {{0.5f, {Gradient::kSin, {0.25f, 0, 0, 1}}}}},
        {"empty right side counts as black sin stops", {{0.5f, {Gradient::kEdge, red}}}, {}, 0.25,
         {{0.5f, {Gradient::kEdge, {0.75f, 0, 0, 1}}}}},
        {"both empty", {}, {}, 0.5, {}},
        {"more stops on the left", {{0.0f, {Gradient::kLinear, red}}, {0.5f, {Gradient::kEdge, blue}}, {1.0f, {Gradient::kSin, green}}},
         {{0.2f, {Gradient::kSin, black}}}, 0.5,
         {{0.1f, {Gradient::kLinear, {0.5f, 0, 0, 1}}},
          {0.35f, {Gradient::kEdge, {0, 0, 0.5f, 1}}},
          {0.6f, {Gradient::kSin, {0, 0.5f, 0, 1}}}}},
        // A blended position that is not a number has no place among the stops: that pair adds none.
        {"an infinite position weighted by nothing adds no stop",
         {{0.0f, {Gradient::kLinear, red}}, {kInf, {Gradient::kEdge, blue}}},
         {{0.0f, {Gradient::kSin, black}}, {1.0f, {Gradient::kSin, white}}}, 1.0,
         {{0.0f, {Gradient::kLinear, black}}}},
        {"opposite infinite positions add no stop", {{-kInf, {Gradient::kLinear, red}}},
         {{kInf, {Gradient::kSin, blue}}}, 0.5, {}},
        {"a fraction that is not a number adds no stop", {{0.5f, {Gradient::kLinear, red}}},
         {{0.5f, {Gradient::kSin, blue}}}, std::numeric_limits<double>::quiet_NaN(), {}},
        // To the bit: t = 0.7f = 0x1.666666p-1, w = 1 - t = 0x1.333334p-2, and each value is
        // w * a + t * b with both products rounded to float32 before the sum:
        //   position 0.2f, 0.7f: 0x1.eb852p-5 + 0x1.f5c28ep-2 = 0x1.199998p-1
        //   r 0.6f, 0.7f: 0x1.70a3d8p-3 + 0x1.f5c28ep-2 = 0x1.570a3cp-1
        //   g 0.7f, 0.2f: 0x1.ae147cp-3 + 0x1.1eb852p-3 = 0x1.666668p-2
        //   b 0.9f, 0.6f: 0x1.147ae2p-2 + 0x1.ae147cp-2 = 0x1.6147bp-1
        //   a 0.7f, 0.9f: 0x1.ae147cp-3 + 0x1.428f5cp-1 = 0x1.ae147cp-1
        // A fused multiply-add, or a + t * (b - a), is one unit off in each.
        {"to the bit", {{0.2f, {Gradient::kEdge, {0.6f, 0.7f, 0.9f, 0.7f}}}},
         {{0.7f, {Gradient::kSin, {0.7f, 0.2f, 0.6f, 0.9f}}}}, 0.7,
         {{0x1.199998p-1f, {Gradient::kEdge, {0x1.570a3cp-1f, 0x1.666668p-2f, 0x1.6147bp-1f, 0x1.ae147cp-1f}}}}, true},
    };
    for (const Row& row : rows) {
        PF_Handle a = Make(row.left);
        PF_Handle b = Make(row.right);
        PF_Handle d = nullptr;
        // Interp writes a new handle for the blend at the given fraction; the next line reads it
        // back.
        ASSERT_EQ(arb.Interp(a, b, row.tF, &d), PF_Err_NONE) << row.what;
        ExpectKeys(KeysOf(d), row.expected, row.what, row.exact);
    }
}

TEST_F(GradientArbTest, Scan) {
    const std::string withRedEdge =
        "Gradient t 0 sin  r 1 g 1 b 1 a 1 t 0.5 edge  r 1 g 0 b 0 a 1 t 1 sin  r 1 g 1 b 1 a 1";
    static const char kNulInside[] = "Gradient t 0.5 edge r 1 g 0 b 0 a 1\0 t 0.7 bogus";
    struct Row {
        std::string text;
        PF_Err err;
        std::string result;
    };
    // Scanning starts from the default stops and stores each scanned stop by position, replacing
    // one already at that position. Any whitespace separates tokens, and one space after a type
    // word is enough. An empty text, trailing whitespace, a wrong header, an unknown type, a
    // misplaced letter, a missing or unreadable number, one out of float range, or NaN gives
    // PF_Err_UNRECOGNIZED_PARAM_TYPE.
    const Row rows[] = {
        {kDefaultText, PF_Err_NONE, kDefaultText},
        {"Gradient", PF_Err_NONE, kDefaultText},
        {"Gradient t 0.5 edge r 1 g 0 b 0 a 1", PF_Err_NONE, withRedEdge},
        {"  Gradient\tt 0.5\nedge r 1 g 0 b 0 a 1", PF_Err_NONE, withRedEdge},
        {"Gradient t 0 linear r 0 g 0 b 0 a 0 t 1 edge r 0.5 g 0.5 b 0.5 a 0.5", PF_Err_NONE,
         "Gradient t 0 linear  r 0 g 0 b 0 a 0 t 1 edge  r 0.5 g 0.5 b 0.5 a 0.5"},
        // A NUL inside the given length ends the text.
        {std::string(kNulInside, sizeof kNulInside - 1), PF_Err_NONE, withRedEdge},
        {std::string("Gradient\0", 9), PF_Err_NONE, kDefaultText},
        {"", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        {"Gradient ", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        {"Gradient t 0.5 edge r 1 g 0 b 0 a 1 ", PF_Err_UNRECOGNIZED_PARAM_TYPE, withRedEdge},
        {"Gradients", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        {"Ramp all  sin  t 0 v 1 t 1 v 1", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        {"Gradient t 0.5 step r 1 g 0 b 0 a 1", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        {"Gradient x 0.5 edge r 1 g 0 b 0 a 1", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        {"Gradient t 0.5 edge r 1 g 0 a 0 b 1", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        // Stops stored before the error stay.
        {"Gradient t 0.5 edge r 1 g 0 b 0 a 1 t 0.7 sin r 1", PF_Err_UNRECOGNIZED_PARAM_TYPE, withRedEdge},
        // Every number must read, the last one too.
        {"Gradient t 0.5 edge r 1 g 0 b 0 a", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        {"Gradient t 0.5 edge r 1 g 0 b 0 a x", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        {"Gradient t 0.5 edge r 1 g 0 b 0 a 1e99", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
        {"Gradient t nan edge r 1 g 0 b 0 a 1", PF_Err_UNRECOGNIZED_PARAM_TYPE, kDefaultText},
    };
    for (const Row& row : rows) {
        PF_Handle h = Scan(row.text, row.err);
        // Scan hands back a handle even when it reports an error, holding whatever it had stored
        // by then.
        ASSERT_NE(h, nullptr) << row.text;
        EXPECT_EQ(arb.Text(h), row.result) << '"' << row.text << '"';
    }
}

TEST_F(GradientArbTest, ScanReadsNoFurtherThanTheLength) {
    const std::string text = "Gradient t 0.5 edge r 1 g 0 b 0 a 1 t 0.7 linear r 0 g 0 b 0 a 0";
    const std::size_t firstStop = std::strlen("Gradient t 0.5 edge r 1 g 0 b 0 a 1");
    PF_Handle h = nullptr;
    // Reading only up to the end of the first stop gives the two default stops plus the one at
    // 0.5.
    ASSERT_EQ(arb.Scan(text.data(), static_cast<A_u_long>(firstStop), &h), PF_Err_NONE);
    EXPECT_EQ(KeysOf(h).size(), 3u);
    PF_Handle nul = nullptr;
    // A length that covers the terminating NUL is accepted, and all the text before it is read:
    // four stops.
    ASSERT_EQ(arb.Scan(text.c_str(), static_cast<A_u_long>(text.size() + 1), &nul), PF_Err_NONE);
    EXPECT_EQ(KeysOf(nul).size(), 4u);
}

TEST_F(GradientArbTest, ScanOfPrintedTextComparesEqual) {
    PF_Handle h = Make({{0.0f, {Gradient::kLinear, {0.25f, 0.5f, 0.75f, 1}}},
                        {0.4f, {Gradient::kEdge, {0.125f, 0, 1, 0.5f}}},
                        {1.0f, {Gradient::kSin, {1, 1, 0, 0}}}});
    // The printed stops include positions 0 and 1, so they replace the default ones, and the
    // scanned value has the same three stops as h.
    PF_Handle back = Scan(arb.Text(h), PF_Err_NONE);
    EXPECT_EQ(Compare(h, back), PF_ArbCompare_EQUAL);
}

TEST_F(GradientArbTest, ClaimsOnlyItsOwnSelectors) {
    struct Row {
        PF_FunctionSelector selector;
        std::uint64_t refcon;
        bool claimed;
    };
    // A selector is claimed only with the gradient refcon, and 11 and -1 are not claimed even with
    // it. The refcon is set in new_func_params for every row, yet SCAN is still claimed, so the
    // check finds it at that place in the union.
    const Row rows[] = {
        {PF_Arbitrary_NEW_FUNC, kGradientArbRefcon, true},
        {PF_Arbitrary_SCAN_FUNC, kGradientArbRefcon, true},
        {11, kGradientArbRefcon, false},
        {-1, kGradientArbRefcon, false},
        {PF_Arbitrary_NEW_FUNC, 0x0052414D50000000ULL, false},
        {PF_Arbitrary_PRINT_FUNC, 0, false},
        {PF_Arbitrary_COPY_FUNC, kGradientArbRefcon + 1, false},
    };
    for (const Row& row : rows) {
        PF_ArbParamsExtra extra{};
        extra.which_function = row.selector;
        extra.u.new_func_params.refconPV = reinterpret_cast<void*>(static_cast<std::uintptr_t>(row.refcon));
        EXPECT_EQ(IsGradientArbitrary(&extra), row.claimed) << row.selector << " " << row.refcon;
    }
    // Bytes of the refcon in memory order.
    const std::uint64_t refcon = kGradientArbRefcon;
    // Checks the constant's bytes as they lie in memory, not its value as a number.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&refcon), 8), "GRADIENT");
}

TEST_F(GradientArbTest, UnknownSelectorDoesNothing) {
    for (PF_FunctionSelector selector : {11, 12, -1}) {
        PF_ArbParamsExtra extra = arb.Extra(selector);
        // An unknown selector returns no error.
        EXPECT_EQ(arb.Call(extra), PF_Err_NONE);
    }
    // It acquires no suite and allocates no handle either.
    EXPECT_TRUE(host.Suites().Log().empty());
    EXPECT_EQ(host.Handles().TotalAllocated(), 0u);
}

// Every selector that makes a handle: no handle from the host gives 4 and the out pointer is
// left alone.
TEST_F(GradientArbTest, NoHandleFromTheHostGivesOutOfMemory) {
    PF_Handle src = Make({{0.5f, {}}});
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
        const std::size_t live = host.Handles().LiveCount();
        // Makes the next handle allocation fail.
        host.Handles().FailAllocations(1);
        PF_Handle out = kSentinel;
        EXPECT_EQ(row.call(&out), PF_Err_OUT_OF_MEMORY) << row.what;
        EXPECT_EQ(out, kSentinel) << row.what;
        // No handle is left behind: the live count is what it was before the call.
        EXPECT_EQ(host.Handles().LiveCount(), live) << row.what;
    }
}

// A handle that locks to nothing: the lock throws 4 as a value of the error enumeration, and the
// handle is unlocked again.
TEST_F(GradientArbTest, AHandleThatLocksToNothingThrows) {
    PF_Handle bad = Make({{0.5f, {}}});
    PF_Handle good = Make({{0.5f, {}}});
    // Every later lock of this handle yields nothing, while good locks normally.
    host.Handles().FailLocksOf(bad);
    A_u_long size = 0;
    std::vector<A_char> buf(59);
    PF_ArbCompareResult result = 0;
    struct Row {
        const char* what;
        std::function<PF_Err(PF_Handle*)> call;
    };
    const Row rows[] = {
        {"DISPOSE", [&](PF_Handle*) { return arb.Dispose(bad); }},
        {"COPY", [&](PF_Handle* hP) { return arb.Copy(bad, hP); }},
        {"FLAT_SIZE", [&](PF_Handle*) { return arb.FlatSize(bad, &size); }},
        {"FLATTEN", [&](PF_Handle*) { return arb.Flatten(bad, 28, buf.data()); }},
        {"INTERP", [&](PF_Handle* hP) { return arb.Interp(good, bad, 0.5, hP); }},
        {"COMPARE", [&](PF_Handle*) { return arb.Compare(good, bad, &result); }},
        {"PRINT_SIZE", [&](PF_Handle*) { return arb.PrintSize(bad, &size); }},
        {"PRINT", [&](PF_Handle*) { return arb.Print(bad, 59, buf.data()); }},
    };
    for (const Row& row : rows) {
        PF_Handle out = nullptr;
        try {
            row.call(&out);
            // ADD_FAILURE, unlike FAIL, does not return, so the other rows still run.
            ADD_FAILURE() << row.what << ": no throw";
        } catch (PF_ErrEnum err) {
            EXPECT_EQ(err, PF_Err_OUT_OF_MEMORY) << row.what;
        }
        arb.Adopt(out);  // COPY and INTERP handed the host their new handle before the throw
        // The throw leaves neither handle locked, good included where it was locked first, as in
        // INTERP and COMPARE.
        EXPECT_EQ(host.Handles().LockCount(bad), 0) << row.what;
        EXPECT_EQ(host.Handles().LockCount(good), 0) << row.what;
    }
    // DISPOSE threw before freeing bad, so it is still live; allowing locks again lets the closing
    // dispose succeed.
    EXPECT_TRUE(host.Handles().IsLive(bad));
    host.Handles().FailLocksOf(bad, false);
    EXPECT_EQ(arb.Dispose(bad), PF_Err_NONE);
}

// The handle suite of a host whose new handles never lock.
PF_Handle NewHandleThatWillNotLock(A_u_longlong size) {
    auto& handles = lumispan::host::Host::Current().Handles();
    PF_Handle h = handles.New(size);
    // Marks each handle made this way to lock to nothing.
    handles.FailLocksOf(h);
    return h;
}

TEST_F(GradientArbTest, ANewHandleThatLocksToNothingIsGivenBack) {
    PF_HandleSuite1 suite{};
    {
        AEGP_SuiteHandler suites(arb.in.pica_basicP);
        // The copy is taken in an inner scope, so this handler has released the suite before the
        // altered copy is added.
        suite = *suites.HandleSuite1();
    }
    suite.host_new_handle = NewHandleThatWillNotLock;
    // Adds the copy, with only host_new_handle swapped, for New to acquire.
    host.Suites().Add(kPFHandleSuite, kPFHandleSuiteVersion1, &suite);
    PF_Handle out = kSentinel;
    // The handle is made, cannot be locked, and New throws a PF_ErrEnum.
    EXPECT_THROW(arb.New(&out), PF_ErrEnum);
    EXPECT_EQ(out, kSentinel);
    EXPECT_EQ(host.Handles().TotalAllocated(), 1u);
    // One handle was allocated and none is live, so New disposed of the unlockable handle before
    // throwing.
    EXPECT_EQ(host.Handles().LiveCount(), 0u);
}

TEST_F(GradientArbTest, MissingHandleSuiteThrows516) {
    host.Suites().Refuse(kPFHandleSuite);
    PF_Handle out = kSentinel;
    // Unlike a failed lock, which throws a PF_ErrEnum, a missing suite throws a plain int, so the
    // catch below is on int.
    try {
        arb.New(&out);
        ADD_FAILURE() << "no throw";
    } catch (int err) {
        EXPECT_EQ(err, PF_Err_BAD_CALLBACK_PARAM);
    }
    EXPECT_EQ(out, kSentinel);
}

TEST_F(GradientArbTest, GradientPtrUnlocksAndThrowsOnlyOnUse) {
    PF_Handle h = Make({});
    host.Handles().FailLocksOf(h);
    {
        AEGP_SuiteHandler suites(arb.in.pica_basicP);
        GradientPtr g(suites, h);
        // Constructing GradientPtr takes the lock and does not throw, even though the lock yields
        // nothing.
        EXPECT_EQ(host.Handles().LockCount(h), 1);
        // Only the dereference throws; leaving the scope still unlocks.
        EXPECT_THROW(*g, PF_ErrEnum);
    }
    EXPECT_EQ(host.Handles().LockCount(h), 0);
    // Allows locks again so that TearDown can dispose of the handle.
    host.Handles().FailLocksOf(h, false);
}

}  // namespace
