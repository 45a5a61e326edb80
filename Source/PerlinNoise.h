// Coherent noise: improved Perlin noise in three dimensions and a four-dimensional extension,
// both mapped into [0, 1], over the reference permutation or one shuffled from a seed.
#pragma once

#include <cstdint>
#include <vector>

class PerlinNoise {
public:
    // The reference permutation of improved noise.
    PerlinNoise();
    // A permutation of 0..255 shuffled by MT19937 seeded with `seed`; the same on every build.
    explicit PerlinNoise(std::uint32_t seed);

    // Noise at (x, y, z) in [0, 1]; exactly 0.5 at every lattice point. Repeats every 256 units
    // along each axis, also beyond the int32 range. A coordinate that is not finite gives NaN.
    double Get(double x, double y, double z) const;
    double Get4D(double x, double y, double z, double w) const;

    double fade(double t) const;
    double lerp(double t, double a, double b) const;
    double grad(std::int32_t hash, double x, double y, double z) const;
    double grad4(std::int32_t hash, double x, double y, double z, double w) const;

    // The table the noise reads: the permutation followed by itself (512 entries).
    const std::vector<std::int32_t>& Permutation() const { return mPermutation; }

private:
    std::vector<std::int32_t> mPermutation;
};
