/*
 * Computes the expected output of a render pixel by pixel on the CPU. ExpectedFrame first samples
 * the gradient and the ramp into 2048-entry tables, then takes the gradient's start and end from
 * StartAndEnd, shifted by the output's origin. For each pixel it derives the position along the
 * gradient (part), the scatter offset and the raw lookup positions. The shade lambda turns those
 * positions into host channel values. Each pixel is shaded at nine slightly shifted position
 * pairs, and the smallest and largest results become its accepted range.
 */
#include "Reference.h"

#include <algorithm>
#include <cmath>

namespace render_test {

namespace {

// Tables are sampled at i / 2047, so entry 0 holds the value at 0 and entry 2047 the value at 1.
constexpr int kTexels = 2048;
// 16-bit host values run 0..32768, the scale TestPixel uses. Dividing by 65535 and multiplying by
// this (about 1.99997) maps 32768 to 1.0. On the way out, dividing by it before ToHost's ×65535
// maps 1.0 back to 32768.
constexpr float kMultiplier16 = 65535.0f / 32768.0f;

struct Vec4 {
    float r, g, b, a;
};

// Maps negative values into [0, 1) as well: Fract(-0.25) is 0.75.
float Fract(float v) { return v - std::floor(v); }

// A 2048 x 1 lookup sampled at u with linear filtering: texel centres at (i + 0.5) / 2048, the
// two nearest texels mixed, their indices clamped or wrapped.
template <typename T, typename Mix>
T Lookup(const std::vector<T>& texels, float u, bool repeat, Mix mix) {
    // At u = 0.5, s = 1023.5 and f = 0.5, so texels 1023 and 1024 are mixed equally. At u = 0, s =
    // -0.5: clamping mixes texel 0 with itself, while repeating mixes texels 2047 and 0 half and
    // half.
    const float s = u * kTexels - 0.5f;
    const float i0f = std::floor(s);
    const float f = s - i0f;
    auto index = [repeat](long i) {
        if (repeat) {
            // The second modulo makes negative indices wrap: -1 becomes 2047.
            return static_cast<std::size_t>(((i % kTexels) + kTexels) % kTexels);
        }
        return static_cast<std::size_t>(std::clamp<long>(i, 0, kTexels - 1));
    };
    const long i0 = static_cast<long>(i0f);
    return mix(texels[index(i0)], texels[index(i0 + 1)], f);
}

// The final Fract keeps the result in [0, 1). Callers floor the pixel coordinates first, so each
// pixel gets a single value.
float Hash2(float x, float y) {
    x = Fract(x * 0.2183099f + 0.1f);
    y = Fract(y * 0.2183099f + 0.1f);
    x = x * 17.0f;
    y = y * 17.0f;
    return Fract(x * y * (x + y));
}

// The source pixel as the gradient shader sees it: red, green, blue, alpha, scaled to 0..1.
Vec4 Source(const lumispan::host::World& input, A_long x, A_long y) {
    const std::array<double, 4> v = input.Get(x, y);
    float s[4];
    for (int c = 0; c < 4; ++c) {
        if (input.Depth() == 8) {
            s[c] = static_cast<float>(v[c]) / 255.0f;
        } else if (input.Depth() == 16) {
            s[c] = static_cast<float>(v[c]) / 65535.0f * kMultiplier16;
        } else {
            s[c] = static_cast<float>(v[c]);
        }
    }
    return Vec4{s[1], s[2], s[3], s[0]};
}

// The read-back's conversion of one output-pass value into the host's unit.
double ToHost(float v, int depth) {
    // 8- and 16-bit values are clamped to 0..1 and rounded. Float values pass through unchanged.
    if (depth == 8) {
        return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0);
    }
    if (depth == 16) {
        return std::round(std::clamp(v, 0.0f, 1.0f) * 65535.0);
    }
    return v;
}

}  // namespace

// "2 Points" uses the pixel coordinates minus the origin and ignores downsampling. Parametric
// linear runs along the angle through the centre of the scaled layer, with the parts centred on 0.
// With H = 37, angle 30, start 10 and end 85, p = -0.4 and the start is (17.68, 11.1). Radial puts
// the end one radius to the right of the centre: 61 × 37 at 40, 60, 80 gives centre (24.4, 22.2)
// and end (48.8, 22.2).
std::array<double, 4> StartAndEnd(const Scene& scene, double ox, double oy) {
    const Settings& s = scene.settings;
    // W and H are the layer's size at render scale; at half resolution a 122-wide layer gives W =
    // 61.
    const float dsx = static_cast<float>(scene.downsampleX.num) / static_cast<float>(scene.downsampleX.den);
    const float dsy = static_cast<float>(scene.downsampleY.num) / static_cast<float>(scene.downsampleY.den);
    const double W = static_cast<float>(scene.layerWidth) * dsx;
    const double H = static_cast<float>(scene.layerHeight) * dsy;
    if (s.definitionMode == 1) {
        return {s.startX - ox, s.startY - oy, s.endX - ox, s.endY - oy};
    }
    if (s.gradientType == 1) {
        const double a = static_cast<float>(3.141592653589793 * s.angle / 180.0);
        const double J = s.orientation == 2 ? W : H;
        const double p = 0.01 * s.startPart - 0.5;
        const double q = 0.01 * s.endPart - 0.5;
        return {J * std::cos(a) * p + 0.5 * W - ox, J * std::sin(a) * p + 0.5 * H - oy,
                J * std::cos(a) * q + 0.5 * W - ox, J * std::sin(a) * q + 0.5 * H - oy};
    }
    const double cx = W * s.centerXPart * 0.01 - ox;
    const double cy = H * s.centerYPart * 0.01 - oy;
    return {cx, cy, cx + 0.5 * W * s.radiusPart * 0.01, cy};
}

std::vector<Expected> ExpectedFrame(const Scene& scene, const lumispan::host::World& input,
                                    const lumispan::host::World& output) {
    const Settings& s = scene.settings;
    // Invert writes each sample into the mirrored entry, so entry 0 holds the colour at 1. The
    // ramp is never mirrored. The gradient's own alpha is stored but replaced by the ramp's in
    // shade.
    std::vector<Vec4> gradient(kTexels);
    std::vector<float> ramp(kTexels);
    for (int i = 0; i < kTexels; ++i) {
        const Gradient::Color c = scene.gradient->GetValueAt(static_cast<float>(i) / 2047.0f, nullptr);
        gradient[static_cast<std::size_t>(s.gradientInvert ? kTexels - 1 - i : i)] = Vec4{c.r, c.g, c.b, c.a};
        ramp[static_cast<std::size_t>(i)] = scene.ramp->GetValueAt(static_cast<float>(i) / 2047.0f);
    }
    const auto mix4 = [](const Vec4& a, const Vec4& b, float f) {
        return Vec4{a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, a.a + (b.a - a.a) * f};
    };
    const auto mix1 = [](float a, float b, float f) { return a + (b - a) * f; };

    const std::array<double, 4> se = StartAndEnd(scene, output.Def()->origin_x, output.Def()->origin_y);
    const float sx = static_cast<float>(se[0]), sy = static_cast<float>(se[1]);
    const float dx = static_cast<float>(se[2]) - sx, dy = static_cast<float>(se[3]) - sy;
    // A zero length leaves part at 0 for every pixel.
    const float len = std::sqrt(dx * dx + dy * dy);
    const float gScale = static_cast<float>(s.gradientScale * 0.01);
    const float gOffset = static_cast<float>(s.gradientOffset * 0.01);
    const float oScale = static_cast<float>(s.opacityScale * 0.01);
    const float oOffset = static_cast<float>(s.opacityOffset * 0.01);
    const float scattering = static_cast<float>(s.scattering * 0.01);
    // The seed shifts the hash's x input by 10000 per step.
    const float seed = static_cast<float>(s.seed * 10000.0);
    const float multiplier = input.Depth() == 16 ? kMultiplier16 : 1.0f;

    std::vector<Expected> frame;
    frame.reserve(static_cast<std::size_t>(output.Width() * output.Height()));
    for (A_long y = 0; y < output.Height(); ++y) {
        for (A_long x = 0; x < output.Width(); ++x) {
            Expected e;
            // Output pixels past the input keep the default Expected: zero range and passAlpha 0.
            if (x >= input.Width() || y >= input.Height()) {
                frame.push_back(e);  // outside the buffer: transparent black
                continue;
            }
            // Positions are measured at pixel centres.
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            float part = 0.0f;
            if (len > 0.0f) {
                if (s.gradientType == 1) {
                    // Linear projects the pixel onto the start-to-end direction and divides by the
                    // length, so part is 0 at the start and 1 at the end. Radial takes the
                    // distance from the start over the length.
                    part = ((px - sx) * (dx / len) + (py - sy) * (dy / len)) / len;
                } else {
                    part = std::sqrt((px - sx) * (px - sx) + (py - sy) * (py - sy)) / len;
                }
            }
            // 0.5 × hash - 0.5 lies in [-0.5, 0), so scattering 50% shifts the position by between
            // -0.25 and 0.
            const float scatter = scattering * (0.5f * Hash2(std::floor(px) + seed, std::floor(py)) - 0.5f);
            // A zero scale gives 0 instead of dividing. Part 0.5 at scale 60% and offset 25% gives
            // 0.5 / 0.6 - 0.25 ≈ 0.583.
            const float gRaw = (gScale != 0.0f ? part / gScale : 0.0f) - gOffset + scatter;
            const float oRaw = (oScale != 0.0f ? part / oScale : 0.0f) - oOffset;
            const Vec4 src = Source(input, x, y);

            // The pixel for given lookup positions, in the host's units.
            const auto shade = [&](float gPart, float oPart, std::array<double, 4>& host, float& alpha) {
                // Looping takes the fraction and then looks up with repeat. Without looping,
                // Lookup clamps, which holds the end colours past 0 and 1.
                if (s.gradientLoop) {
                    gPart = Fract(gPart);
                }
                if (s.opacityLoop) {
                    oPart = Fract(oPart);
                }
                const Vec4 gc = Lookup(gradient, gPart, s.gradientLoop, mix4);
                const Vec4 g{gc.r, gc.g, gc.b, Lookup(ramp, oPart, s.opacityLoop, mix1)};
                const float srgb[3] = {src.r, src.g, src.b};
                const float grgb[3] = {g.r, g.g, g.b};
                float rgb[3];
                for (int c = 0; c < 3; ++c) {
                    // Affect Gradient weights the gradient by the ramp's alpha: Normal mixes, Add
                    // adds the weighted colour, Multiply mixes toward the product. Affect Result
                    // combines unweighted and moves the ramp into alpha.
                    if (s.opacityMode == 1) {
                        rgb[c] = s.colorMode == 1   ? grgb[c] * g.a + srgb[c] * (1.0f - g.a)
                                 : s.colorMode == 2 ? srgb[c] + grgb[c] * g.a
                                                    : srgb[c] * grgb[c] * g.a + srgb[c] * (1.0f - g.a);
                    } else {
                        rgb[c] = s.colorMode == 1 ? grgb[c] : s.colorMode == 2 ? srgb[c] + grgb[c] : srgb[c] * grgb[c];
                    }
                }
                alpha = s.opacityMode == 1 ? src.a : src.a * g.a;
                // Premultiplied by the gradient pass, un-premultiplied by the output pass.
                float out[4] = {alpha, rgb[0] * alpha, rgb[1] * alpha, rgb[2] * alpha};
                // Below 0.01 every channel becomes 0. Above it, dividing by alpha gives back rgb
                // unchanged.
                if (alpha < 0.01f) {
                    out[0] = out[1] = out[2] = out[3] = 0.0f;
                } else {
                    for (int c = 1; c < 4; ++c) {
                        out[c] /= alpha;
                    }
                }
                // The multiplier is 1 except at 16 bits.
                for (int c = 0; c < 4; ++c) {
                    host[static_cast<std::size_t>(c)] = ToHost(out[c] / multiplier, output.Depth());
                }
            };

            // The GPU's float arithmetic may place a lookup a few units in the last place away
            // (much more through the scatter hash, whose last step takes the fraction of a
            // product near 10^4): the pixel may be anything the positions within that reach give.
            const float gReach = 4e-7f * (1.0f + std::fabs(part / (gScale != 0.0f ? gScale : 1.0f))) +
                                 std::fabs(scattering) * 1e-3f;
            // No scatter term here, since the opacity position does not use the hash.
            const float oReach = 4e-7f * (1.0f + std::fabs(part / (oScale != 0.0f ? oScale : 1.0f)));
            bool first = true;
            // The first of the nine evaluations is at the exact positions and alone sets
            // passAlpha. low and high are the minimum and maximum over all nine.
            for (float dg : {0.0f, -gReach, gReach}) {
                for (float dO : {0.0f, -oReach, oReach}) {
                    std::array<double, 4> host{};
                    float alpha = 0.0f;
                    shade(gRaw + dg, oRaw + dO, host, alpha);
                    for (std::size_t c = 0; c < 4; ++c) {
                        e.low[c] = first ? host[c] : std::min(e.low[c], host[c]);
                        e.high[c] = first ? host[c] : std::max(e.high[c], host[c]);
                    }
                    // A pixel is near the threshold if any of the nine alphas lies within 2e-4 of
                    // 0.01.
                    e.nearThreshold = e.nearThreshold || std::fabs(alpha - 0.01f) < 2e-4f;
                    if (first) {
                        e.passAlpha = alpha;
                    }
                    first = false;
                }
            }
            frame.push_back(e);
        }
    }
    return frame;
}

}  // namespace render_test
