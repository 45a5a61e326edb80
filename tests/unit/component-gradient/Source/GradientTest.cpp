#include "Gradient.h"

#include "CountingNew.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <ios>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Color = Gradient::Color;
using Key = Gradient::Key;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kBlack{0, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// A gradient outside any handle, created and destroyed around the test.
struct OwnedGradient {
    OwnedGradient() { g.Create(); }
    explicit OwnedGradient(const Gradient::KeyMap& keys) {
        g.Create();
        g.Keys() = keys;
    }
    ~OwnedGradient() { g.Destroy(); }
    Gradient g;
};

void ExpectColor(const Color& actual, const Color& expected, const std::string& where) {
    EXPECT_NEAR(actual.r, expected.r, 1e-6) << where;
    EXPECT_NEAR(actual.g, expected.g, 1e-6) << where;
    EXPECT_NEAR(actual.b, expected.b, 1e-6) << where;
    EXPECT_NEAR(actual.a, expected.a, 1e-6) << where;
}

std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// To the bit, each channel shown in hex on a failure.
void ExpectColorBits(const Color& actual, const Color& expected, const std::string& where) {
    const float a[] = {actual.r, actual.g, actual.b, actual.a};
    const float e[] = {expected.r, expected.g, expected.b, expected.a};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Bits(a[i]), Bits(e[i])) << where << ", channel " << "rgba"[i] << ": " << std::hexfloat
                                          << a[i] << " against " << e[i];
    }
}

TEST(Gradient, CreateMakesTwoWhiteSinStops) {
    OwnedGradient o;
    ASSERT_EQ(o.g.Keys().size(), 2u);
    for (float position : {0.0f, 1.0f}) {
        const Key& key = o.g.Keys().at(position);
        EXPECT_EQ(key.type, Gradient::kSin);
        ExpectColor(key.color, kWhite, "stop " + std::to_string(position));
    }
    const Key fresh;
    EXPECT_EQ(fresh.type, Gradient::kSin);
    ExpectColor(fresh.color, kBlack, "default key");
}

TEST(Gradient, GetValueAt) {
    struct Row {
        const char* what;
        Gradient::KeyMap keys;
        float x;
        Gradient::KeyType preset;
        Color color;
        Gradient::KeyType type;
        bool exact = false;  // the colour to the bit
    };
    const Gradient::KeyType kUntouched = static_cast<Gradient::KeyType>(9);
    const std::vector<Row> rows = {
        {"empty", {}, 0.5f, kUntouched, kBlack, Gradient::kSin},
        {"before the first stop", {{0.25f, {Gradient::kLinear, kRed}}, {0.75f, {Gradient::kSin, kBlue}}}, 0.1f,
         kUntouched, kRed, Gradient::kLinear},
        {"after the last stop", {{0.25f, {Gradient::kLinear, kRed}}, {0.75f, {Gradient::kSin, kBlue}}}, 0.9f,
         kUntouched, kBlue, Gradient::kSin},
        {"at the last stop", {{0.25f, {Gradient::kLinear, kRed}}, {0.75f, {Gradient::kEdge, kBlue}}}, 0.75f,
         kUntouched, kBlue, Gradient::kEdge},
        {"not a number takes the last stop", {{0.25f, {Gradient::kLinear, kRed}}, {0.75f, {Gradient::kEdge, kBlue}}},
         kNaN, kUntouched, kBlue, Gradient::kEdge},
        {"sin midpoint", {{0.0f, {Gradient::kSin, kBlack}}, {1.0f, {Gradient::kLinear, kWhite}}}, 0.5f, kUntouched,
         {0.5f, 0.5f, 0.5f, 1}, kUntouched},
        {"sin at a quarter", {{0.0f, {Gradient::kSin, kBlack}}, {1.0f, {Gradient::kLinear, kWhite}}}, 0.25f,
         kUntouched, {0.177513f, 0.177513f, 0.177513f, 1}, kUntouched},
        {"sin at three quarters", {{0.0f, {Gradient::kSin, kBlack}}, {1.0f, {Gradient::kLinear, kWhite}}}, 0.75f,
         kUntouched, {0.822487f, 0.822487f, 0.822487f, 1}, kUntouched},
        {"edge at its stop", {{0.2f, {Gradient::kEdge, kRed}}, {0.6f, {Gradient::kLinear, kBlue}}}, 0.2f, kUntouched,
         kRed, Gradient::kEdge},
        {"edge inside", {{0.2f, {Gradient::kEdge, kRed}}, {0.6f, {Gradient::kLinear, kBlue}}}, 0.5999f, kUntouched,
         kRed, Gradient::kEdge},
        {"edge ends at the next stop", {{0.2f, {Gradient::kEdge, kRed}}, {0.6f, {Gradient::kLinear, kBlue}}}, 0.6f,
         kUntouched, kBlue, Gradient::kLinear},
        {"linear keeps the preset type", {{0.0f, {Gradient::kLinear, kRed}}, {1.0f, {Gradient::kEdge, kBlue}}}, 0.25f,
         Gradient::kEdge, {0.75f, 0, 0.25f, 1}, Gradient::kEdge},
        {"unknown type blends linearly",
         {{0.0f, {static_cast<Gradient::KeyType>(5), kRed}}, {1.0f, {Gradient::kSin, kBlue}}}, 0.25f, kUntouched,
         {0.75f, 0, 0.25f, 1}, kUntouched},
        {"alpha blends like the colour", {{0.0f, {Gradient::kLinear, {0, 0, 0, 0}}}, {1.0f, {Gradient::kLinear, kBlack}}},
         0.5f, kUntouched, {0, 0, 0, 0.5f}, kUntouched},
        // To the bit: f = 0.7f = 0x1.666666p-1, 1 - f = 0x1.333334p-2, and each channel is
        // p * (1 - f) + n * f with both products rounded to float32 before the sum:
        //   r: 0.2f * (1 - f) = 0x1.eb852p-5,  0.7f * f = 0x1.f5c28ep-2, sum 0x1.199998p-1
        //   g: 0.6f * (1 - f) = 0x1.70a3d8p-3, 0.7f * f = 0x1.f5c28ep-2, sum 0x1.570a3cp-1
        //   b: 0.9f * (1 - f) = 0x1.147ae2p-2, 0.6f * f = 0x1.ae147cp-2, sum 0x1.6147bp-1
        //   a: 0.7f * (1 - f) = 0x1.ae147cp-3, 0.9f * f = 0x1.428f5cp-1, sum 0x1.ae147cp-1
        // A fused multiply-add, or p + (n - p) * f, is one unit off in every channel.
        {"linear, to the bit",
         {{0.0f, {Gradient::kLinear, {0.2f, 0.6f, 0.9f, 0.7f}}}, {1.0f, {Gradient::kSin, {0.7f, 0.7f, 0.6f, 0.9f}}}},
         0.7f, kUntouched, {0x1.199998p-1f, 0x1.570a3cp-1f, 0x1.6147bp-1f, 0x1.ae147cp-1f}, kUntouched, true},
        // To the bit, "sin" at f = 0.85f: pi * f = 0x1.55ce28p+1, its cosf -0x1.c83204p-1 (the
        // exact cosine lies 0.07 units in the last place from it, so any cosf good to 0.4 units
        // agrees), 0.5 - 0.5 * cos = 0x1.e41902p-1; 0.7f * that = 0x1.52de4ep-1 plus 0.3f * f = 0x1.051ebap-2 is the eased
        // f = 0x1.d56dacp-1 (fused: 0x1.d56daap-1), 1 - f = 0x1.5492ap-4; then as above:
        //   r: 0 * (1 - f) + 1 * f = 0x1.d56dacp-1
        //   g: 0.3f * (1 - f) = 0x1.98aff4p-6, 0.1f * f = 0x1.778afp-4, sum 0x1.ddb6ecp-4
        //   b: 0.6f * (1 - f) = 0x1.98aff4p-5, 0.2f * f = 0x1.778afp-3, sum 0x1.ddb6ecp-3
        //   a: 0.6f * (1 - f) = 0x1.98aff4p-5, 0.1f * f = 0x1.778afp-4, sum 0x1.21f174p-3
        // A fused multiply-add in the ease, or in the blend of g, b and a, is one unit off.
        {"sin, to the bit",
         {{0.0f, {Gradient::kSin, {0, 0.3f, 0.6f, 0.6f}}}, {1.0f, {Gradient::kLinear, {1, 0.1f, 0.2f, 0.1f}}}},
         0.85f, kUntouched, {0x1.d56dacp-1f, 0x1.ddb6ecp-4f, 0x1.ddb6ecp-3f, 0x1.21f174p-3f}, kUntouched, true},
    };
    for (const Row& row : rows) {
        OwnedGradient o(row.keys);
        const auto expectColor = row.exact ? ExpectColorBits : ExpectColor;
        Gradient::KeyType type = row.preset;
        expectColor(o.g.GetValueAt(row.x, &type), row.color, row.what);
        EXPECT_EQ(type, row.type) << row.what;
        // Without a type pointer the colour is the same.
        expectColor(o.g.GetValueAt(row.x, nullptr), row.color, row.what);
    }
}

TEST(Gradient, GetValueAtAllocatesNothing) {
    OwnedGradient o({{0.0f, {Gradient::kSin, kBlack}}, {0.3f, {Gradient::kLinear, kRed}},
                     {0.6f, {Gradient::kEdge, kBlue}}, {1.0f, {Gradient::kSin, kWhite}}});
    const std::size_t before = AllocationsSoFar();
    float sum = 0.0f;
    for (int i = 0; i < 2048; ++i) {
        Gradient::KeyType type;
        sum += o.g.GetValueAt(static_cast<float>(i / 2047.0), &type).r;
    }
    EXPECT_EQ(AllocationsSoFar(), before);
    EXPECT_GT(sum, 0.0f);
    o.g.Keys()[0.5f] = Key{};
    EXPECT_GT(AllocationsSoFar(), before) << "the counter sees the map's allocations";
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

// n = 2; stop 0.25 "linear" red; stop 0.75 "edge" half-transparent blue.
const std::vector<unsigned char> kTwoStops =
    Bytes({2, Bits(0.25f), 0, Bits(1), Bits(0), Bits(0), Bits(1), Bits(0.75f), 2, Bits(0), Bits(0), Bits(1), Bits(0.5f)});

TEST(Gradient, FlatFormIsLittleEndianStopsInOrder) {
    OwnedGradient o({{0.75f, {Gradient::kEdge, {0, 0, 1, 0.5f}}}, {0.25f, {Gradient::kLinear, kRed}}});
    ASSERT_EQ(o.g.PackTo(nullptr), 52u);
    std::vector<unsigned char> flat(52, 0xEE);
    EXPECT_EQ(o.g.PackTo(flat.data()), 52u);
    EXPECT_EQ(flat, kTwoStops);
    // Default value: 52 bytes, 0x3F800000 for 1.0 in little-endian order.
    OwnedGradient d;
    EXPECT_EQ(d.g.PackTo(nullptr), 52u);
    d.g.PackTo(flat.data());
    EXPECT_EQ(flat, Bytes({2, 0, 1, Bits(1), Bits(1), Bits(1), Bits(1), Bits(1), 1, Bits(1), Bits(1), Bits(1), Bits(1)}));
    // Empty: just the count.
    d.g.Keys().clear();
    std::vector<unsigned char> empty(4, 0xEE);
    EXPECT_EQ(d.g.PackTo(empty.data()), 4u);
    EXPECT_EQ(empty, Bytes({0}));
}

// Cut the record after every byte: the stops read completely stay, and not even the count
// leaves the old stops alone.
TEST(Gradient, UnpackFromTruncatedAtEveryField) {
    for (std::int32_t size = 0; size <= 52; ++size) {
        OwnedGradient o({{0.1f, {}}, {0.2f, {}}, {0.3f, {}}});
        // Exactly `size` bytes, so a read past them is caught by the address sanitizer.
        std::vector<unsigned char> record(kTwoStops.begin(), kTwoStops.begin() + size);
        const bool ok = o.g.UnpackFrom(record.data(), size);
        EXPECT_EQ(ok, size == 52) << "size " << size;
        const std::size_t expected = size < 4 ? 3u : (size >= 28 ? 1u : 0u) + (size >= 52 ? 1u : 0u);
        EXPECT_EQ(o.g.Keys().size(), expected) << "size " << size;
        if (size >= 28) {
            EXPECT_EQ(o.g.Keys().begin()->first, 0.25f);
        }
    }
}

TEST(Gradient, UnpackFrom) {
    struct Row {
        const char* what;
        std::vector<unsigned char> record;
        bool ok;
        std::vector<float> positions;
    };
    std::vector<unsigned char> trailing = kTwoStops;
    trailing.insert(trailing.end(), {1, 2, 3, 4, 5});
    const std::vector<Row> rows = {
        {"empty count", Bytes({0}), true, {}},
        {"negative count", Bytes({0xFFFFFFFB}), true, {}},
        {"count of billions with one stop behind it",
         Bytes({0x7FFFFFFF, Bits(0.5f), 1, Bits(1), Bits(1), Bits(1), Bits(1)}), false, {0.5f}},
        {"same position twice keeps the later",
         Bytes({2, Bits(0.5f), 0, Bits(1), Bits(0), Bits(0), Bits(1), Bits(0.5f), 2, Bits(0), Bits(1), Bits(0), Bits(1)}),
         true, {0.5f}},
        {"extra bytes are ignored", trailing, true, {0.25f, 0.75f}},
    };
    for (const Row& row : rows) {
        OwnedGradient o;
        EXPECT_EQ(o.g.UnpackFrom(row.record.data(), static_cast<std::int32_t>(row.record.size())), row.ok) << row.what;
        std::vector<float> positions;
        for (const auto& stop : o.g.Keys()) {
            positions.push_back(stop.first);
        }
        EXPECT_EQ(positions, row.positions) << row.what;
    }
    OwnedGradient o;
    const std::vector<unsigned char> same = rows[3].record;
    o.g.UnpackFrom(same.data(), static_cast<std::int32_t>(same.size()));
    EXPECT_EQ(o.g.Keys().at(0.5f).type, Gradient::kEdge);
    ExpectColor(o.g.Keys().at(0.5f).color, {0, 1, 0, 1}, "later record");
}

// The bit patterns of three positions that are not numbers: quiet, quiet with the sign set, and
// signalling.
constexpr std::uint32_t kQuietNaN = 0x7FC00000;
constexpr std::uint32_t kNegativeNaN = 0xFFC00000;
constexpr std::uint32_t kSignallingNaN = 0x7F800001;

// A flat record of these stops, each given by the bits of its position.
std::vector<unsigned char> Record(const std::vector<std::pair<std::uint32_t, Key>>& stops) {
    std::vector<unsigned char> out = Bytes({static_cast<std::uint32_t>(stops.size())});
    for (const auto& [position, key] : stops) {
        const Color& c = key.color;
        const std::vector<unsigned char> stop =
            Bytes({position, static_cast<std::uint32_t>(key.type), Bits(c.r), Bits(c.g), Bits(c.b), Bits(c.a)});
        out.insert(out.end(), stop.begin(), stop.end());
    }
    return out;
}

// A stop whose position is not a number is read past and left out: the stops around it keep
// their places, types and colours, and a record of nothing else reads as a gradient without stops,
// like a count of 0. Such a stop still needs all its bytes.
TEST(Gradient, UnpackFromLeavesOutPositionsThatAreNotNumbers) {
    const Key red{Gradient::kLinear, kRed};
    const Key blue{Gradient::kSin, kBlue};
    const Key lost{Gradient::kEdge, {0.5f, 0.5f, 0.5f, 0.5f}};
    struct Row {
        const char* what;
        std::vector<unsigned char> record;
        bool ok;
        std::vector<std::pair<float, Key>> expected;
    };
    std::vector<unsigned char> cut = Record({{Bits(0.25f), red}, {kQuietNaN, lost}});
    cut.resize(cut.size() - 1);
    const std::vector<Row> rows = {
        {"first", Record({{kQuietNaN, lost}, {Bits(0.25f), red}, {Bits(0.75f), blue}}), true,
         {{0.25f, red}, {0.75f, blue}}},
        {"in the middle", Record({{Bits(0.25f), red}, {kNegativeNaN, lost}, {Bits(0.75f), blue}}), true,
         {{0.25f, red}, {0.75f, blue}}},
        {"last", Record({{Bits(0.25f), red}, {Bits(0.75f), blue}, {kSignallingNaN, lost}}), true,
         {{0.25f, red}, {0.75f, blue}}},
        {"every stop", Record({{kQuietNaN, lost}, {kNegativeNaN, lost}, {kSignallingNaN, lost}}), true, {}},
        {"cut short", cut, false, {{0.25f, red}}},
    };
    for (const Row& row : rows) {
        OwnedGradient o;
        EXPECT_EQ(o.g.UnpackFrom(row.record.data(), static_cast<std::int32_t>(row.record.size())), row.ok) << row.what;
        if (o.g.Keys().size() != row.expected.size()) {
            ADD_FAILURE() << row.what << ": " << o.g.Keys().size() << " stops";
            continue;
        }
        auto stop = o.g.Keys().begin();
        for (const auto& [position, key] : row.expected) {
            EXPECT_EQ(stop->first, position) << row.what;
            EXPECT_EQ(stop->second.type, key.type) << row.what << " at " << position;
            ExpectColor(stop->second.color, key.color, row.what);
            ++stop;
        }
    }
}

TEST(Gradient, FlatRoundTripKeepsUnknownTypesAndOddValues) {
    OwnedGradient o({{-0.5f, {static_cast<Gradient::KeyType>(-7), {2, -1, kNaN, 0}}},
                     {3.0f, {static_cast<Gradient::KeyType>(99), {0, 0, 0, 1e-30f}}}});
    std::vector<unsigned char> flat(o.g.PackTo(nullptr));
    o.g.PackTo(flat.data());
    OwnedGradient back;
    ASSERT_TRUE(back.g.UnpackFrom(flat.data(), static_cast<std::int32_t>(flat.size())));
    std::vector<unsigned char> again(back.g.PackTo(nullptr));
    back.g.PackTo(again.data());
    EXPECT_EQ(flat, again);
}

}  // namespace
