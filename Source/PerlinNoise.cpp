/*
 * Evaluates improved gradient noise over a table of 512 entries: the 256-entry permutation written
 * twice, so that every lookup of an entry plus a cell index (at most 255 + 255 + 1 = 511) stays
 * inside the table without wrapping. Get and Get4D split each coordinate into a cell, taken by
 * Cell, and a fraction. They smooth the fractions with fade, hash each corner of the cell through
 * the table, take a gradient dot product at each corner with grad or grad4, and blend the corners
 * with lerp. Both map the blended value n to (1 + n) / 2.
 */
#include "PerlinNoise.h"

#include <cmath>
#include <random>

#include "PluginRandom.h"

namespace {

// The permutation of the reference implementation of improved noise.
const std::int32_t kReferencePermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The lattice cell of a floored coordinate, floor mod 256. fmod is exact, so inside the int32
// range this is the same as truncating to int32 and masking with 255, and beyond it the noise
// keeps its period of 256 instead of relying on an undefined conversion. A coordinate that is
// not finite takes cell 0; its fractional part is NaN, and so is the noise.
std::int32_t Cell(double floored) {
    if (!std::isfinite(floored)) {
        return 0;
    }
    // fmod keeps the sign, so a negative coordinate is masked back into range: floor(-0.25) = -1
    // gives -1 & 255 = 255, and the caller's fraction is -0.25 - (-1) = 0.75.
    return static_cast<std::int32_t>(std::fmod(floored, 256.0)) & 255;
}

// The three coordinates grad4 uses for each hash: 0 = x, 1 = y, 2 = z, 3 = w.
const int kGrad4Axes[16][3] = {{1, 2, 0}, {3, 2, 1}, {3, 0, 1}, {1, 0, 2}, {2, 0, 3}, {2, 0, 3}, {3, 1, 2}, {1, 3, 0},
                               {3, 1, 2}, {2, 0, 1}, {3, 2, 1}, {1, 0, 2}, {3, 1, 0}, {2, 0, 3}, {0, 1, 3}, {0, 3, 2}};

}  // namespace

PerlinNoise::PerlinNoise() {
    // Both constructors leave the same layout: 256 entries, then the same 256 again.
    mPermutation.assign(std::begin(kReferencePermutation), std::end(kReferencePermutation));
    mPermutation.insert(mPermutation.end(), std::begin(kReferencePermutation), std::end(kReferencePermutation));
}

PerlinNoise::PerlinNoise(std::uint32_t seed) {
    std::vector<std::int32_t> table(256);
    for (std::int32_t i = 0; i < 256; ++i) {
        table[i] = i;
    }
    std::mt19937 engine(seed);
    // The identity table 0..255 is shuffled by Shuffle driven by this engine and then doubled like
    // the reference one, so one seed gives one permutation.
    Shuffle(table.begin(), table.end(), engine);
    mPermutation = table;
    mPermutation.insert(mPermutation.end(), table.begin(), table.end());
}

// This is 6t^5 - 15t^4 + 10t^3. It gives 0 at t = 0, 1 at t = 1 and 0.5 at t = 0.5, with zero
// first and second derivatives at both ends, so the blend has no crease where cells meet.
double PerlinNoise::fade(double t) const { return t * t * t * (t * (t * 6 - 15) + 10); }

double PerlinNoise::lerp(double t, double a, double b) const { return a + t * (b - a); }

// The low four bits pick two of the offsets and their signs: bit 3 and the cases 12 and 14 choose
// the axes, and bits 0 and 1 choose the signs. For hash 13, u = y and v = z, with bit 0 set and
// bit 1 clear, so the result is -y + z.
double PerlinNoise::grad(std::int32_t hash, double x, double y, double z) const {
    const std::int32_t h = hash & 15;
    const double u = h < 8 ? x : y;
    const double v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

// Bits 0, 1 and 2 flip the signs of the three coordinates named by the table row. For hash 5 the
// row is {z, x, w}, giving -z + x - w.
double PerlinNoise::grad4(std::int32_t hash, double x, double y, double z, double w) const {
    const std::int32_t h = hash & 15;
    const double coords[4] = {x, y, z, w};
    const double a = coords[kGrad4Axes[h][0]];
    const double b = coords[kGrad4Axes[h][1]];
    const double c = coords[kGrad4Axes[h][2]];
    return ((h & 1) == 0 ? a : -a) + ((h & 2) == 0 ? b : -b) + ((h & 4) == 0 ? c : -c);
}

double PerlinNoise::Get(double x, double y, double z) const {
    const std::vector<std::int32_t>& p = mPermutation;
    // For finite input the fractions lie in [0, 1). At a lattice point they are all 0, so every
    // fade is 0 and n reduces to grad at the lower corner with zero offsets, which is 0.
    const double fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const std::int32_t X = Cell(fx), Y = Cell(fy), Z = Cell(fz);
    x -= fx;
    y -= fy;
    z -= fz;
    const double u = fade(x), v = fade(y), w = fade(z);

    // Adding 1 before a lookup steps to the next cell on that axis: A + 1 is cell Y + 1 and AA + 1
    // is cell Z + 1, so the eight corners come from these six bases.
    const std::int32_t A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z;
    const std::int32_t B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;

    // Corners are blended along x with u, then along y with v, then along z with w. Each grad gets
    // the point's offset from its corner, one less on each axis where the corner is the upper one.
    const double n = lerp(w,
                          lerp(v, lerp(u, grad(p[AA], x, y, z), grad(p[BA], x - 1, y, z)),
                               lerp(u, grad(p[AB], x, y - 1, z), grad(p[BB], x - 1, y - 1, z))),
                          lerp(v, lerp(u, grad(p[AA + 1], x, y, z - 1), grad(p[BA + 1], x - 1, y, z - 1)),
                               lerp(u, grad(p[AB + 1], x, y - 1, z - 1), grad(p[BB + 1], x - 1, y - 1, z - 1))));
    return (1 + n) / 2;
}

double PerlinNoise::Get4D(double x, double y, double z, double w) const {
    const std::vector<std::int32_t>& p = mPermutation;
    const double flx = std::floor(x), fly = std::floor(y), flz = std::floor(z), flw = std::floor(w);
    const std::int32_t X = Cell(flx), Y = Cell(fly), Z = Cell(flz), W = Cell(flw);
    x -= flx;
    y -= fly;
    z -= flz;
    w -= flw;
    const double fx = fade(x), fy = fade(y), fz = fade(z), fw = fade(w);

    const std::int32_t A = p[X] + Y, AA = p[A] + Z, AB = p[A + 1] + Z;
    const std::int32_t B = p[X + 1] + Y, BA = p[B] + Z, BB = p[B + 1] + Z;
    // Hash bases of the eight (x, y, z) corners, indexed i + 2 j + 4 k.
    const std::int32_t H[8] = {p[AA] + W,     p[BA] + W,     p[AB] + W,     p[BB] + W,
                               p[AA + 1] + W, p[BA + 1] + W, p[AB + 1] + W, p[BB + 1] + W};

    // Corners are blended along x first (fx), then y, z and w. j, k and l pick the upper corner on
    // y, z and w, and each array is named for the axis of its next blend, not the one just done.
    double alongW[2];
    for (int l = 0; l < 2; ++l) {
        double alongZ[2];
        for (int k = 0; k < 2; ++k) {
            double alongY[2];
            for (int j = 0; j < 2; ++j) {
                // Each corner's base adds l before the last lookup, stepping to cell W + 1.
                // Because a base is at most 510, p[H + l] stays in the table.
                const double g0 = grad4(p[H[0 + 2 * j + 4 * k] + l], x, y - j, z - k, w - l);
                const double g1 = grad4(p[H[1 + 2 * j + 4 * k] + l], x - 1, y - j, z - k, w - l);
                alongY[j] = lerp(fx, g0, g1);
            }
            alongZ[k] = lerp(fy, alongY[0], alongY[1]);
        }
        alongW[l] = lerp(fz, alongZ[0], alongZ[1]);
    }
    const double n = lerp(fw, alongW[0], alongW[1]);
    return (1 + n) / 2;
}
