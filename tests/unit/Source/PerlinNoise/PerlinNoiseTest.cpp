#include "PerlinNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <vector>

#include "PluginRandom.h"

namespace {

std::vector<std::int32_t> ShuffledFromSeed(std::uint32_t seed) {
    std::vector<std::int32_t> table(256);
    std::iota(table.begin(), table.end(), 0);
    std::mt19937 engine(seed);
    Shuffle(table.begin(), table.end(), engine);
    return table;
}

TEST(PerlinNoiseTest, LatticePointsGiveExactlyHalf) {
    const PerlinNoise noises[] = {PerlinNoise(), PerlinNoise(0u), PerlinNoise(12345u)};
    const double points[][4] = {{0, 0, 0, 0},   {1, 2, 3, 4},          {255, 256, 257, -1},
                                {-7, 13, -300, 99}, {1e12, -1e12, 4e9, -3e9}};
    for (const PerlinNoise& noise : noises) {
        for (const auto& p : points) {
            EXPECT_EQ(noise.Get(p[0], p[1], p[2]), 0.5) << p[0] << " " << p[1] << " " << p[2];
            EXPECT_EQ(noise.Get4D(p[0], p[1], p[2], p[3]), 0.5) << p[0] << " " << p[1] << " " << p[2] << " " << p[3];
        }
    }
}

// The reference implementation's noise at (3.14, 42, 7) is 0.136919958784, mapped to (1 + n) / 2.
TEST(PerlinNoiseTest, ReferencePermutationGivesTheReferenceNoise) {
    EXPECT_NEAR(PerlinNoise().Get(3.14, 42, 7), (1 + 0.136919958784) / 2, 1e-12);
}

TEST(PerlinNoiseTest, RepeatsEvery256AlongEachAxis) {
    const PerlinNoise noise;
    const double base[4] = {0.5, 3.25, 17.75, 200.125};
    // Shifts by whole periods, including ones whose floor lies far outside int32.
    const double shifts[] = {256, -256, 512 * 3, 1099511627776.0 /* 2^40 */, -1099511627776.0, 3 * 8589934592.0};
    for (int axis = 0; axis < 4; ++axis) {
        for (double shift : shifts) {
            double q[4] = {base[0], base[1], base[2], base[3]};
            q[axis] += shift;
            if (axis < 3) {
                EXPECT_EQ(noise.Get(q[0], q[1], q[2]), noise.Get(base[0], base[1], base[2])) << axis << " " << shift;
            }
            EXPECT_EQ(noise.Get4D(q[0], q[1], q[2], q[3]), noise.Get4D(base[0], base[1], base[2], base[3]))
                << axis << " " << shift;
        }
    }
}

TEST(PerlinNoiseTest, NonFiniteCoordinatesGiveNaN) {
    const PerlinNoise noise;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double bad : {inf, -inf, nan}) {
        EXPECT_TRUE(std::isnan(noise.Get(bad, 0.5, 0.5)));
        EXPECT_TRUE(std::isnan(noise.Get4D(0.5, 0.5, 0.5, bad)));
    }
}

TEST(PerlinNoiseTest, ReferencePermutationIsThePublishedOneTwice) {
    const PerlinNoise noise;
    const std::vector<std::int32_t>& p = noise.Permutation();
    ASSERT_EQ(p.size(), 512u);
    using Table = std::vector<std::int32_t>;
    EXPECT_EQ(Table(p.begin(), p.begin() + 6), (Table{151, 160, 137, 91, 90, 15}));
    EXPECT_EQ(Table(p.begin() + 252, p.begin() + 256), (Table{215, 61, 156, 180}));
    EXPECT_TRUE(std::equal(p.begin(), p.begin() + 256, p.begin() + 256));
    std::vector<std::int32_t> sorted(p.begin(), p.begin() + 256);
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::int32_t> all(256);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all);
}

TEST(PerlinNoiseTest, SeedsGiveTheSamePermutationOnEveryBuild) {
    struct Row {
        std::uint32_t seed;
        std::vector<std::int32_t> prefix;
    };
    const Row rows[] = {
        {0, {75, 229, 58, 181, 81, 61, 241, 162, 13, 77}},
        {1, {227, 104, 23, 127, 24, 77, 47, 123, 147, 79}},
    };
    for (const Row& row : rows) {
        const std::vector<std::int32_t> shuffled = ShuffledFromSeed(row.seed);
        EXPECT_EQ(std::vector<std::int32_t>(shuffled.begin(), shuffled.begin() + 10), row.prefix) << row.seed;

        const PerlinNoise noise(row.seed);
        const std::vector<std::int32_t>& p = noise.Permutation();
        ASSERT_EQ(p.size(), 512u);
        EXPECT_TRUE(std::equal(shuffled.begin(), shuffled.end(), p.begin())) << row.seed;
        EXPECT_TRUE(std::equal(shuffled.begin(), shuffled.end(), p.begin() + 256)) << row.seed;
    }
}

TEST(PerlinNoiseTest, RangesOfNoneOrOneElementDrawNothing) {
    std::mt19937 engine(7);
    const std::mt19937 untouched(7);
    std::int32_t one[1] = {42};
    Shuffle(one, one, engine);
    Shuffle(one, one + 1, engine);
    EXPECT_EQ(one[0], 42);
    EXPECT_TRUE(engine == untouched);
}

TEST(PerlinNoiseTest, EachSwapTakesOneWholeEngineDraw) {
    std::mt19937 engine(3);
    std::mt19937 mirror(3);
    Rng_from_urng<std::int64_t, std::mt19937> rng(engine);
    EXPECT_EQ(rng._Get_bits(), static_cast<std::uint64_t>(mirror()));
    // 2^32 leaves no slice to reject, so the value is the draw itself.
    EXPECT_EQ(rng(std::int64_t{1} << 32), static_cast<std::int64_t>(mirror()));
    EXPECT_TRUE(engine == mirror);
}

}  // namespace
