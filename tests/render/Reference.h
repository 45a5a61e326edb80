// A CPU reference of the effect's two passes, written from the effect's rules, independent of
// the renderer: the gradient position (part), the scatter hash, the 2048-texel lookups with
// linear filtering and clamp or repeat, the combine table, premultiplying, the output pass
// (un-premultiply, channel order, 16-bit scale) and the read-back's conversion per depth.
// Arithmetic is in float where the shaders work in float.
#pragma once

#include <array>
#include <vector>

#include "AE_Effect.h"
#include "Gradient.h"
#include "Ramp.h"
#include "lumispan_host/World.h"

namespace render_test {

// The values of one render as the parameter snapshot holds them (percent, degrees, pixels).
struct Settings {
    int gradientType = 1;  // 1 Linear, 2 Radial
    double gradientOffset = 0.0;
    double gradientScale = 100.0;
    bool gradientLoop = false;
    bool gradientInvert = false;
    double scattering = 0.0;
    int seed = 0;
    double opacityOffset = 0.0;
    double opacityScale = 100.0;
    bool opacityLoop = false;
    int definitionMode = 1;  // 1 "2 Points", 2 "Parametric"
    double startX = 0.0, startY = 0.0, endX = 0.0, endY = 0.0;
    int orientation = 1;  // 1 Horizontal, 2 Vertical
    double startPart = 0.0, endPart = 100.0, angle = 0.0;
    double centerXPart = 50.0, centerYPart = 50.0, radiusPart = 100.0;
    int colorMode = 1;    // 1 Normal, 2 Add, 3 Multiply
    int opacityMode = 1;  // 1 Affect Gradient, 2 Affect Result
};

// One expected output pixel in the host's units (alpha first): the range of values within the
// reach of float precision of its lookup positions (low == high where that makes no difference),
// and whether its alpha lies so near the output pass's 0.01 threshold that either side is right.
// passAlpha is the alpha the output pass receives at the exact lookup positions (0 outside the
// buffer).
struct Expected {
    std::array<double, 4> low{};
    std::array<double, 4> high{};
    bool nearThreshold = false;
    float passAlpha = 0.0f;
};

struct Scene {
    Settings settings;
    const Gradient* gradient = nullptr;
    const Ramp* ramp = nullptr;
    A_long layerWidth = 0;  // the layer at full resolution (in_data width and height)
    A_long layerHeight = 0;
    PF_RationalScale downsampleX{1, 1};
    PF_RationalScale downsampleY{1, 1};
};

// The expected output world (its size, origin and depth), pixel by pixel in row order.
std::vector<Expected> ExpectedFrame(const Scene& scene, const lumispan::host::World& input,
                                    const lumispan::host::World& output);

// Start and end of the gradient in buffer pixels, as the render derives them.
std::array<double, 4> StartAndEnd(const Scene& scene, double originX, double originY);

}  // namespace render_test
