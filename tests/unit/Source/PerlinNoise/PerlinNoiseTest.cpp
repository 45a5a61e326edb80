#include "PerlinNoise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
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

// Four-dimensional noise written out from its rules, apart from the class: the corner hashes by
// their names (A/B for x, then y, then z), the gradient table as the letters of the three
// coordinates it picks, and the interpolation along x, then y, then z, then w.
namespace noise4d_rules {

const char* const kPicks[16] = {"yzx", "wzy", "wxy", "yxz", "zxw", "zxw", "wyz", "ywx",
                                "wyz", "zxy", "wzy", "yxz", "wyx", "zxw", "xyw", "xwz"};

double Fade(double t) { return t * t * t * (t * (6 * t - 15) + 10); }
double Lerp(double t, double a, double b) { return a + t * (b - a); }

double Grad4(std::int32_t hash, double x, double y, double z, double w) {
    const int h = hash & 15;
    const auto pick = [&](char axis) { return axis == 'x' ? x : axis == 'y' ? y : axis == 'z' ? z : w; };
    const double a = pick(kPicks[h][0]), b = pick(kPicks[h][1]), c = pick(kPicks[h][2]);
    return ((h & 1) != 0 ? -a : a) + ((h & 2) != 0 ? -b : b) + ((h & 4) != 0 ? -c : c);
}

double Get4D(const std::vector<std::int32_t>& p, double x, double y, double z, double w) {
    const auto cell = [](double v) { return static_cast<std::int32_t>(std::floor(v)) & 255; };
    const std::int32_t X = cell(x), Y = cell(y), Z = cell(z), W = cell(w);
    x -= std::floor(x);
    y -= std::floor(y);
    z -= std::floor(z);
    w -= std::floor(w);
    const double fx = Fade(x), fy = Fade(y), fz = Fade(z), fw = Fade(w);
    const std::int32_t A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z;
    const std::int32_t B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
    const std::int32_t AAA = p[AA] + W, AAB = p[AA + 1] + W, ABA = p[AB] + W, ABB = p[AB + 1] + W;
    const std::int32_t BAA = p[BA] + W, BAB = p[BA + 1] + W, BBA = p[BB] + W, BBB = p[BB + 1] + W;
    const std::int32_t base[2][2][2] = {{{AAA, AAB}, {ABA, ABB}}, {{BAA, BAB}, {BBA, BBB}}};  // [i][j][k]
    const auto corner = [&](int i, int j, int k, int l) {
        return Grad4(p[base[i][j][k] + l], x - i, y - j, z - k, w - l);
    };
    const auto alongX = [&](int j, int k, int l) { return Lerp(fx, corner(0, j, k, l), corner(1, j, k, l)); };
    const auto alongY = [&](int k, int l) { return Lerp(fy, alongX(0, k, l), alongX(1, k, l)); };
    const auto alongZ = [&](int l) { return Lerp(fz, alongY(0, l), alongY(1, l)); };
    return (1 + Lerp(fw, alongZ(0), alongZ(1))) / 2;
}

}  // namespace noise4d_rules

// Off the lattice the corners' gradients and the weights decide the value. The rules fix every
// operation and its order (fade, lerp, grad4's sum of three, x before y before z before w) and
// the build fuses no multiply-add (ISO C++), so the values agree to the bit. Together the points
// reach all sixteen rows of the gradient table (with the reference permutation and with seed 1),
// and some lie in cell 255 along an axis, whose upper corners read the table's second half.
TEST(PerlinNoiseTest, Get4DOffTheLatticeFollowsItsRules) {
    const double points[][4] = {{0.25, 0.5, 0.75, 0.375},  {3.14, 42.3, 7.5, 0.6},        {255.7, 17.25, 100.1, 254.8},
                                {-3.45, 7.05, -0.6, 12.3}, {128.9, -200.35, 63.2, -0.15}, {0.1, 0.2, 0.3, 255.4}};
    const PerlinNoise noises[] = {PerlinNoise(), PerlinNoise(1u)};
    for (const PerlinNoise& noise : noises) {
        for (const auto& q : points) {
            const double got = noise.Get4D(q[0], q[1], q[2], q[3]);
            const double want = noise4d_rules::Get4D(noise.Permutation(), q[0], q[1], q[2], q[3]);
            EXPECT_EQ(got, want) << "at (" << q[0] << ", " << q[1] << ", " << q[2] << ", " << q[3]
                                 << "): " << std::setprecision(17) << got << " instead of " << want;
        }
    }
    // At quarters and eighths every step is exact, whatever its order: 11556216139 / 2^34 worked
    // through in fractions with the reference permutation.
    EXPECT_EQ(PerlinNoise().Get4D(0.25, 0.5, 0.75, 0.375), 11556216139.0 / 17179869184.0);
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
