#include "Ramp.h"

#include "CountingNew.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();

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
    };
    for (const Row& row : rows) {
        OwnedRamp o(row.keys, row.interpolation);
        const float v = o.r.GetValueAt(row.x);
        EXPECT_NEAR(v, row.expected, 1e-6) << "interpolation " << row.interpolation << " at " << row.x;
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

std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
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
