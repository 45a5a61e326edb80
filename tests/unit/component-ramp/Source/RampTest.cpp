#include "Ramp.h"

#include "CountingNew.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ios>
#include <limits>
#include <string>
#include <vector>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// A ramp outside any handle, created and destroyed around the test.
struct OwnedRamp {
    explicit OwnedRamp(Ramp::KeyMap keys = {{0.0f, 1.0f}, {1.0f, 1.0f}}, Ramp::InterpolationType interpolation = Ramp::kSin) {
        r.Create(Ramp::kAll, 1.0f, 1.0f);
        r.Keys() = std::move(keys);
        r.interpolation = interpolation;
    }
    ~OwnedRamp() { r.Destroy(); }
    Ramp r;
};

TEST(Ramp, Create) {
    struct Row {
        Ramp::RampType type;
        Ramp::InterpolationType before;
        Ramp::InterpolationType after;
    };
    const Row rows[] = {
        {Ramp::kAll, Ramp::kStep, Ramp::kSin},
        {Ramp::kWithoutSin, Ramp::kStep, Ramp::kLine},
        {static_cast<Ramp::RampType>(5), Ramp::kBezier, Ramp::kBezier},
    };
    for (const Row& row : rows) {
        Ramp r;
        r.interpolation = row.before;
        r.Create(row.type, 0.25f, 0.75f);
        EXPECT_EQ(r.type, row.type);
        EXPECT_EQ(r.interpolation, row.after) << row.type;
        EXPECT_EQ(r.Keys(), (Ramp::KeyMap{{0.0f, 0.25f}, {1.0f, 0.75f}}));
        r.Destroy();
    }
    Ramp k;
    k.type = Ramp::kWithoutSin;
    k.interpolation = Ramp::kStep;
    k.CreateKeys();
    EXPECT_TRUE(k.Keys().empty());
    EXPECT_EQ(k.type, Ramp::kWithoutSin);
    EXPECT_EQ(k.interpolation, Ramp::kStep);
    k.Destroy();
}

TEST(Ramp, GetValueAt) {
    const Ramp::KeyMap rise = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    const Ramp::KeyMap peak = {{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}};
    const Ramp::KeyMap fall = {{0.2f, 0.8f}, {0.6f, 0.2f}};
    const Ramp::KeyMap wild = {{0.0f, 2.0f}, {1.0f, -1.0f}};
    const auto other = static_cast<Ramp::InterpolationType>(7);
    struct Row {
        Ramp::KeyMap keys;
        Ramp::InterpolationType interpolation;
        float x;
        float expected;
        bool exact = false;  // to the bit
    };
    const Row rows[] = {
        {{}, Ramp::kSin, 0.3f, 1.0f},
        {{{0.0f, 1.0f}, {1.0f, 1.0f}}, Ramp::kBezier, 0.3f, 1.0f},
        {rise, Ramp::kSin, 0.25f, 0.146447f},
        {rise, Ramp::kLine, 0.25f, 0.25f},
        {rise, Ramp::kStep, 0.25f, 0.0f},
        {rise, Ramp::kBezier, 0.25f, 0.249971f},
        {rise, Ramp::kSin, 0.75f, 0.853553f},
        {rise, Ramp::kBezier, 0.75f, 0.750029f},
        {rise, Ramp::kSin, 1.0f, 1.0f},
        {rise, Ramp::kLine, 1.0f, 1.0f},
        {rise, Ramp::kStep, 1.0f, 1.0f},
        {rise, Ramp::kBezier, 1.0f, 1.0f},
        {rise, Ramp::kBezier, 0.0f, 0.0f},
        {peak, Ramp::kBezier, 0.1f, 0.231212f},
        {peak, Ramp::kBezier, 0.25f, 0.6125f},
        {peak, Ramp::kBezier, 0.75f, 0.6125f},
        {peak, Ramp::kBezier, 0.5f, 1.0f},
        {peak, Ramp::kSin, 0.1f, 0.0954915f},
        {fall, Ramp::kSin, 0.0f, 0.8f},
        {fall, Ramp::kBezier, 0.2f, 0.8f},
        {fall, Ramp::kLine, 0.6f, 0.2f},
        {fall, Ramp::kStep, 0.9f, 0.2f},
        {fall, Ramp::kSin, 0.4f, 0.5f},
        {fall, Ramp::kLine, 0.4f, 0.5f},
        {fall, Ramp::kBezier, 0.4f, 0.5f},
        {fall, Ramp::kStep, 0.4f, 0.8f},
        {fall, Ramp::kStep, 0.5999f, 0.8f},
        {wild, Ramp::kLine, 0.1f, 1.0f},
        {wild, Ramp::kLine, 0.5f, 0.5f},
        {wild, Ramp::kLine, 0.9f, 0.0f},
        {wild, Ramp::kLine, -1.0f, 1.0f},
        {wild, Ramp::kLine, 2.0f, 0.0f},
        {fall, other, 0.4f, 1.0f},
        {fall, other, 0.1f, 0.8f},
        {fall, other, 0.7f, 0.2f},
        {wild, other, 0.5f, 1.0f},
        {fall, Ramp::kLine, kNaN, 0.2f},
        {{{0.0f, kNaN}, {1.0f, 0.0f}}, Ramp::kLine, 0.5f, 1.0f},
        // To the bit, with keys at 0 and 1 so that f = x. "line" at 0.7f: n - p = 0.5f - 0.2f =
        // 0x1.333334p-2, times f 0x1.ae147cp-3, plus p 0x1.a3d70cp-2 (fused, or computed as
        // p (1 - f) + n f: 0x1.a3d70ap-2).
        {{{0.0f, 0.2f}, {1.0f, 0.5f}}, Ramp::kLine, 0.7f, 0x1.a3d70cp-2f, true},
        // "sin" at 0.3f: pi * f = 0x1.e28c76p-1, its cosf 0x1.2cf22ep-1 (the exact cosine lies 0.03
        // units in the last place from it), 0.5 - 0.5 * cos = 0x1.a61ba4p-3; n - p = 0.4f - 0.7f = -0x1.333332p-2, times the
        // ease -0x1.fa879p-5, plus p 0x1.46bdecp-1 (fused: 0x1.46bdeep-1).
        {{{0.0f, 0.7f}, {1.0f, 0.4f}}, Ramp::kSin, 0.3f, 0x1.46bdecp-1f, true},
        // "bezier" from (0, 0.7f) to (0.5f, 0.2f), with (1, 0.1f) after it, at 0.3f. The control
        // point after the first key (none before it: dAB = 0, fb = 0.3f * dBC / dBC = 0x1.333334p-2)
        // is (0x1.333334p-3, 0x1.199998p-1); the one before the second (dAB = 0x1.6a09e6p-1,
        // dBC = 0x1.0511dep-1, fa = 0x1.64fa98p-3) is (0x1.4d82b4p-2, 0x1.37e4c8p-2). Bisection on
        // x: t = 0.5 gives 0x1.ed553ap-3, 0.75 0x1.7a4cbep-2, 0.625 0x1.380ffp-2, 0.5625
        // 0x1.173d24p-2, 0.59375 0x1.279f28p-2; the linear step then gives t = 0x1.3b449ep-1.
        // There 1 - t = 0x1.8976c4p-2, the weights (u u) u, ((3 u) u) t, (3 u)(t t), (t t) t are
        // 0x1.d0bc02p-5, 0x1.1747e6p-2, 0x1.bf8e04p-2, 0x1.de2534p-3, the terms 0x1.455068p-5,
        // 0x1.33357cp-3, 0x1.10a2cp-3, 0x1.7e842ap-5, and their sum from the left 0x1.848996p-3,
        // 0x1.4a962cp-2, 0x1.7a66b2p-2 (fused, or summed from the right: 0x1.7a66bp-2).
        {{{0.0f, 0.7f}, {0.5f, 0.2f}, {1.0f, 0.1f}}, Ramp::kBezier, 0.3f, 0x1.7a66b2p-2f, true},
    };
    for (const Row& row : rows) {
        OwnedRamp o(row.keys, row.interpolation);
        const float v = o.r.GetValueAt(row.x);
        if (row.exact) {
            EXPECT_EQ(Bits(v), Bits(row.expected)) << "interpolation " << row.interpolation << " at " << row.x << ": "
                                                   << std::hexfloat << v << " against " << row.expected;
        } else {
            EXPECT_NEAR(v, row.expected, 1e-6) << "interpolation " << row.interpolation << " at " << row.x;
        }
        EXPECT_TRUE(v >= 0.0f && v <= 1.0f);
    }
}

TEST(Ramp, GetValueAtAllocatesNothing) {
    for (Ramp::InterpolationType interpolation : {Ramp::kSin, Ramp::kLine, Ramp::kStep, Ramp::kBezier}) {
        OwnedRamp o({{0.0f, 0.0f}, {0.2f, 0.9f}, {0.5f, 0.3f}, {1.0f, 1.0f}}, interpolation);
        const std::size_t before = AllocationsSoFar();
        float sum = 0.0f;
        for (int i = 0; i < 2048; ++i) {
            sum += o.r.GetValueAt(static_cast<float>(i / 2047.0));
        }
        EXPECT_EQ(AllocationsSoFar(), before) << "interpolation " << interpolation;
        EXPECT_GT(sum, 0.0f);
    }
}

std::vector<unsigned char> Bytes(std::initializer_list<std::uint32_t> words) {
    std::vector<unsigned char> out;
    for (std::uint32_t w : words) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<unsigned char>(w >> (8 * i)));
        }
    }
    return out;
}

// The bit patterns of three positions that are not numbers: quiet, quiet with the sign set, and
// signalling.
constexpr std::uint32_t kQuietNaN = 0x7FC00000;
constexpr std::uint32_t kNegativeNaN = 0xFFC00000;
constexpr std::uint32_t kSignallingNaN = 0x7F800001;

// type 1, "step", keys 0.25: 0.5 and 0.75: 1.
const std::vector<unsigned char> kTwoKeys = Bytes({1, 2, 2, Bits(0.25f), Bits(0.5f), Bits(0.75f), Bits(1.0f)});

TEST(Ramp, FlatFormIsLittleEndianKeysInOrder) {
    OwnedRamp d;
    EXPECT_EQ(d.r.PackTo(nullptr), 28u);
    std::vector<unsigned char> flat(28, 0xEE);
    EXPECT_EQ(d.r.PackTo(flat.data()), 28u);
    EXPECT_EQ(flat, Bytes({0, 0, 2, 0, Bits(1), Bits(1), Bits(1)}));

    OwnedRamp o({{0.75f, 1.0f}, {0.25f, 0.5f}}, Ramp::kStep);
    o.r.type = Ramp::kWithoutSin;
    o.r.PackTo(flat.data());
    EXPECT_EQ(flat, kTwoKeys);

    OwnedRamp empty({}, Ramp::kBezier);
    std::vector<unsigned char> twelve(12);
    EXPECT_EQ(empty.r.PackTo(twelve.data()), 12u);
    EXPECT_EQ(twelve, Bytes({0, 3, 0}));
}

// Cut the record after every byte: every field read before the cut stays.
TEST(Ramp, UnpackFromTruncatedAtEveryField) {
    for (std::int32_t size = 0; size <= 28; ++size) {
        OwnedRamp o({{0.1f, 0.1f}, {0.2f, 0.2f}, {0.3f, 0.3f}}, Ramp::kBezier);
        std::vector<unsigned char> record(kTwoKeys.begin(), kTwoKeys.begin() + size);
        EXPECT_EQ(o.r.UnpackFrom(record.data(), size), size == 28) << "size " << size;
        EXPECT_EQ(o.r.type, size >= 4 ? Ramp::kWithoutSin : Ramp::kAll) << "size " << size;
        EXPECT_EQ(o.r.interpolation, size >= 8 ? Ramp::kStep : Ramp::kBezier) << "size " << size;
        const std::size_t keys = size < 12 ? 3u : (size >= 20 ? 1u : 0u) + (size >= 28 ? 1u : 0u);
        EXPECT_EQ(o.r.Keys().size(), keys) << "size " << size;
    }
}

TEST(Ramp, UnpackFrom) {
    struct Row {
        const char* what;
        std::vector<unsigned char> record;
        bool ok;
        Ramp::KeyMap keys;
    };
    std::vector<unsigned char> trailing = kTwoKeys;
    trailing.insert(trailing.end(), {9, 9, 9});
    const Row rows[] = {
        {"no keys", Bytes({0, 1, 0}), true, {}},
        {"negative count", Bytes({0, 1, 0x80000000}), true, {}},
        {"count of billions with one key behind it", Bytes({0, 1, 0x7FFFFFFF, Bits(0.5f), Bits(0.25f)}), false,
         {{0.5f, 0.25f}}},
        {"same position twice keeps the later", Bytes({0, 1, 2, Bits(0.5f), Bits(0.25f), Bits(0.5f), Bits(0.75f)}), true,
         {{0.5f, 0.75f}}},
        {"extra bytes are ignored", trailing, true, {{0.25f, 0.5f}, {0.75f, 1.0f}}},
        {"values are taken as they are", Bytes({7, 9, 1, Bits(-3.0f), Bits(42.0f)}), true, {{-3.0f, 42.0f}}},
        // A key whose position is not a number is read past and left out; a record of nothing
        // else reads as a ramp without keys, like a count of 0. Such a key still needs its bytes.
        {"position not a number, first",
         Bytes({0, 1, 3, kQuietNaN, Bits(0.5f), Bits(0.25f), Bits(0.75f), Bits(0.75f), Bits(1.0f)}), true,
         {{0.25f, 0.75f}, {0.75f, 1.0f}}},
        {"position not a number, in the middle",
         Bytes({0, 1, 3, Bits(0.25f), Bits(0.75f), kNegativeNaN, Bits(0.5f), Bits(0.75f), Bits(1.0f)}), true,
         {{0.25f, 0.75f}, {0.75f, 1.0f}}},
        {"position not a number, last",
         Bytes({0, 1, 3, Bits(0.25f), Bits(0.75f), Bits(0.75f), Bits(1.0f), kSignallingNaN, Bits(0.5f)}), true,
         {{0.25f, 0.75f}, {0.75f, 1.0f}}},
        {"no position a number", Bytes({0, 1, 2, kQuietNaN, Bits(0.5f), kNegativeNaN, Bits(0.25f)}), true, {}},
        {"position not a number, cut short", Bytes({0, 1, 2, Bits(0.25f), Bits(0.75f), kQuietNaN}), false,
         {{0.25f, 0.75f}}},
    };
    for (const Row& row : rows) {
        OwnedRamp o;
        EXPECT_EQ(o.r.UnpackFrom(row.record.data(), static_cast<std::int32_t>(row.record.size())), row.ok) << row.what;
        EXPECT_EQ(o.r.Keys(), row.keys) << row.what;
    }
}

// ---- sample distribution -------------------------------------------------------------------

void ExpectPositions(const std::vector<float>& actual, const std::vector<float>& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << what << " sample " << i;
    }
}

TEST(RampDistribution, Distribute) {
    struct Row {
        const char* what;
        Ramp::KeyMap keys;
        Ramp::InterpolationType interpolation;
        std::int32_t n;
        std::vector<float> expected;
    };
    const Row rows[] = {
        {"no samples", {{0.0f, 1.0f}, {1.0f, 1.0f}}, Ramp::kLine, 0, {}},
        {"negative count", {{0.0f, 1.0f}, {1.0f, 1.0f}}, Ramp::kLine, -3, {}},
        {"no keys: even", {}, Ramp::kLine, 5, {0, 0.25f, 0.5f, 0.75f, 1}},
        {"one key: even", {{0.3f, 0.2f}}, Ramp::kLine, 5, {0, 0.25f, 0.5f, 0.75f, 1}},
        {"flat", {{0.0f, 1.0f}, {1.0f, 1.0f}}, Ramp::kLine, 5, {0, 0.25f, 0.5f, 0.75f, 1}},
        {"held before and after the keys", {{0.25f, 1.0f}, {0.75f, 1.0f}}, Ramp::kLine, 5, {0, 0.25f, 0.5f, 0.75f, 1}},
        {"rising line", {{0.0f, 0.0f}, {1.0f, 1.0f}}, Ramp::kLine, 5, {0, 0.5f, 0.707107f, 0.866025f, 1}},
        {"rising sin, solved as a line", {{0.0f, 0.0f}, {1.0f, 1.0f}}, Ramp::kSin, 5, {0, 0.5f, 0.707107f, 0.866025f, 1}},
        {"rising bezier, solved as a line", {{0.0f, 0.0f}, {1.0f, 1.0f}}, Ramp::kBezier, 5,
         {0, 0.5f, 0.707107f, 0.866025f, 1}},
        {"density ends where the step drops", {{0.0f, 1.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}}, Ramp::kStep, 3, {0, 0.25f, 0.5f}},
        {"no area at all: even", {{0.0f, 0.0f}, {1.0f, 0.0f}}, Ramp::kLine, 3, {0, 0.5f, 1}},
        {"unknown interpolation: head and tail only", {{0.5f, 1.0f}, {0.9f, 0.0f}}, static_cast<Ramp::InterpolationType>(7),
         3, {0, 0.5f, 1}},
        // A single sample sits at the middle of the area.
        {"one sample, no keys", {}, Ramp::kLine, 1, {0.5f}},
        {"one sample, rising line", {{0.0f, 0.0f}, {1.0f, 1.0f}}, Ramp::kLine, 1, {0.707107f}},
        {"one sample, flat", {{0.0f, 1.0f}, {1.0f, 1.0f}}, Ramp::kStep, 1, {0.5f}},
        // Every piece too thin for the walk, the whole not: the density counts as even.
        {"every piece thin", {{0.0f, 0.00003f}, {0.25f, 0.00003f}, {0.5f, 0.00003f}, {0.75f, 0.00003f}, {1.0f, 0.00003f}},
         Ramp::kLine, 5, {0, 0.25f, 0.5f, 0.75f, 1}},
        {"every piece thin, one sample", {{0.0f, 0.00003f}, {0.25f, 0.00003f}, {0.5f, 0.00003f}, {0.75f, 0.00003f}, {1.0f, 0.00003f}},
         Ramp::kLine, 1, {0.5f}},
    };
    for (const Row& row : rows) {
        OwnedRamp o(row.keys, row.interpolation);
        ExpectPositions(o.r.Distribute(row.n), row.expected, row.what);
    }
}

TEST(RampDistribution, RandomDistribute) {
    const Ramp::KeyMap rise = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    const Ramp::KeyMap thin = {{0.0f, 0.00003f}, {0.25f, 0.00003f}, {0.5f, 0.00003f}, {0.75f, 0.00003f}, {1.0f, 0.00003f}};
    struct Row {
        const char* what;
        Ramp::KeyMap keys;
        std::vector<float> fractions;
        std::vector<float> expected;
    };
    const Row rows[] = {
        {"no fractions", rise, {}, {}},
        {"fewer than two keys: the fractions themselves", {{0.5f, 1.0f}}, {0.3f, -2.0f, 7.0f}, {0.3f, -2.0f, 7.0f}},
        {"rising line", rise, {0.0f, 0.25f, 0.5f, 1.0f}, {0, 0.5f, 0.707107f, 1}},
        {"taken in order, never going back", rise, {-0.5f, 0.5f, 0.25f, 1.5f, 0.1f}, {0, 0.707107f, 0.5f, 1, 1}},
        {"every piece thin: fractions limited to [0, 1]", thin, {-0.5f, 0.25f, 0.9f, 1.5f}, {0, 0.25f, 0.9f, 1}},
    };
    for (const Row& row : rows) {
        OwnedRamp o(row.keys, Ramp::kLine);
        ExpectPositions(o.r.RandomDistribute(row.fractions), row.expected, row.what);
    }
}

// A count beyond the fractions given takes one sample per fraction.
TEST(RampDistribution, CountIsLimitedToTheFractions) {
    OwnedRamp o({{0.0f, 0.0f}, {1.0f, 1.0f}}, Ramp::kLine);
    ExpectPositions(o.r.DistributeBase(4, {0.25f, 1.0f}), {0.5f, 1.0f}, "two fractions");
    ExpectPositions(o.r.DistributeBase(1, {0.25f, 1.0f}), {0.5f}, "one of two fractions");
}

TEST(RampDistribution, PositionsStayInsideTheUnitRange) {
    const Ramp::KeyMap cases[] = {
        {{0.0f, 0.0f}, {0.3f, 1.0f}, {0.7f, 0.0f}, {1.0f, 1.0f}},
        {{0.1f, 0.00001f}, {0.2f, 0.00002f}, {0.9f, 0.000004f}},
        {{0.0f, 1.0f}, {0.5f, 0.0f}, {1.0f, 0.0f}},
        {{0.4f, 0.0f}, {0.6f, 0.0f}},
    };
    for (Ramp::InterpolationType interpolation : {Ramp::kSin, Ramp::kLine, Ramp::kStep, Ramp::kBezier}) {
        for (const Ramp::KeyMap& keys : cases) {
            OwnedRamp o(keys, interpolation);
            for (std::int32_t n : {1, 2, 7, 64}) {
                for (float x : o.r.Distribute(n)) {
                    EXPECT_TRUE(x >= 0.0f && x <= 1.0f) << x << " with " << n << " samples";
                }
            }
        }
    }
}

}  // namespace
