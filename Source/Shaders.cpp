/*
 * Holds the GLSL texts as raw strings: one vertex shader that sends Position through
 * ModelviewProjection and passes UVs on, and four fragment shaders writing colourOut. The gradient
 * shader maps each pixel to a part, 0 at start and 1 at end, divides it by the scale and subtracts
 * the offset. For a linear gradient from (0,0) to (100,0) with scale 0.5 and offset 0.1, a pixel
 * at x 25 samples the lookups at 0.4 before scatter, which moves it back by less than half
 * gradientScattering. Its premultiplied RGBA is what the output shader expects.
 */
#include "Shaders.h"

// Attribute locations are bound before linking ("Position" 0, "UVs" 1); every fragment shader
// writes its one output "colourOut" to colour attachment 0.

const char* const gPosUVVertStr = R"glsl(
#version 330
in vec4 Position;
in vec2 UVs;
out vec4 out_pos;
out vec2 out_uvs;
uniform mat4 ModelviewProjection;

void main()
{
    out_pos = ModelviewProjection * Position;
    gl_Position = out_pos;
    out_uvs = UVs;
}
)glsl";

// Positions are in buffer pixels (texture coordinate times "screenSize"); the layer arrives in
// the host's ARGB order, so its texels are read as .gbar. Output is premultiplied.
const char* const gGradientFragStr = R"glsl(
#version 330
in vec2 out_uvs;
out vec4 colourOut;

uniform float multiplier16bit;
uniform vec2 screenSize;
uniform float gradientOffset;
uniform float gradientScale;
uniform int gradientLoop;
uniform float gradientScattering;
uniform float gradientScatteringSeed;
uniform float opacityOffset;
uniform float opacityScale;
uniform int opacityLoop;
uniform int gradientType;
uniform sampler2D sourceTexture;
uniform sampler2D gradientTexture;
uniform sampler2D opacityRampTexture;
uniform vec2 start;
uniform vec2 end;
uniform int colorMode;
uniform int opacityMode;

const int ColorMode_Normal = 1;
const int ColorMode_Add = 2;
const int ColorMode_Multiply = 3;
const int OpacityMode_AffectGradient = 1;
const int OpacityMode_AffectResult = 2;
const int GradientType_Linear = 1;
const int GradientType_Radial = 2;

// A value in [0, 1) per whole pixel.
float hash2(vec2 p)
{
    p = fract(p * 0.2183099 + 0.1);
    p = p * 17.0;
    return fract(p.x * p.y * (p.x + p.y));
}

void main()
{
    vec2 pixelPos = out_uvs * screenSize;
    vec2 dir = end - start;

    // 0 at start, 1 at end (linear: along the line; radial: on the circle through end). With
    // start on end the gradient has no extent: every pixel is at its start.
    float part = 0.0;
    if (length(dir) > 0.0) {
        if (gradientType == GradientType_Linear) {
            part = dot(pixelPos - start, normalize(dir)) / length(dir);
        } else if (gradientType == GradientType_Radial) {
            part = distance(start, pixelPos) / length(dir);
        }
    }

    // Moves the position back by up to half the scattering amount, never forward.
    float scatter = gradientScattering * (0.5 * hash2(floor(pixelPos) + vec2(gradientScatteringSeed, 0.0)) - 0.5);

    // A scale of 0 gives the gradient no extent, as start on end does: the part counts as 0.
    float gradientPart = (gradientScale != 0.0 ? part / gradientScale : 0.0) - gradientOffset + scatter;
    if (gradientLoop == 1) {
        gradientPart = fract(gradientPart);
    }
    float opacityPart = (opacityScale != 0.0 ? part / opacityScale : 0.0) - opacityOffset;
    if (opacityLoop == 1) {
        opacityPart = fract(opacityPart);
    }

    vec4 gradColor = vec4(texture(gradientTexture, vec2(gradientPart, 0.5)).rgb,
                          texture(opacityRampTexture, vec2(opacityPart, 0.5)).r);
    vec4 sourceColor = texture(sourceTexture, out_uvs).gbar * multiplier16bit;

    if (opacityMode == OpacityMode_AffectGradient) {
        if (colorMode == ColorMode_Normal) {
            colourOut.rgb = gradColor.rgb * gradColor.a + sourceColor.rgb * (1.0 - gradColor.a);
        } else if (colorMode == ColorMode_Add) {
            colourOut.rgb = sourceColor.rgb + gradColor.rgb * gradColor.a;
        } else if (colorMode == ColorMode_Multiply) {
            colourOut.rgb = sourceColor.rgb * gradColor.rgb * gradColor.a + sourceColor.rgb * (1.0 - gradColor.a);
        }
        colourOut.a = sourceColor.a;
    } else if (opacityMode == OpacityMode_AffectResult) {
        if (colorMode == ColorMode_Normal) {
            colourOut.rgb = gradColor.rgb;
        } else if (colorMode == ColorMode_Add) {
            colourOut.rgb = sourceColor.rgb + gradColor.rgb;
        } else if (colorMode == ColorMode_Multiply) {
            colourOut.rgb = sourceColor.rgb * gradColor.rgb;
        }
        colourOut.a = sourceColor.a * gradColor.a;
    }

    colourOut.rgb = colourOut.rgb * colourOut.a;
}
)glsl";

// One sample per fragment, while gTexAAFragStr adds four diagonal samples px away and divides by
// five, so with px half a texel (0.005 on a 100-texel axis) each diagonal sample lands halfway
// between texel centres. The output shader zeroes texels with alpha under 0.01 rather than
// dividing by a near-zero alpha: a texel of alpha 0.5 and red 0.25 becomes alpha 0.5, red 0.5,
// before the division by multiplier16bit.
const char* const gTexFragStr = R"glsl(
#version 330
in vec2 out_uvs;
out vec4 colourOut;
uniform sampler2D inputTexture;

void main()
{
    colourOut = texture(inputTexture, out_uvs);
}
)glsl";

// "px" is half a texel on each axis.
const char* const gTexAAFragStr = R"glsl(
#version 330
in vec2 out_uvs;
out vec4 colourOut;
uniform sampler2D inputTexture;
uniform vec2 px;

void main()
{
    vec4 sum = texture(inputTexture, out_uvs);
    sum += texture(inputTexture, out_uvs + vec2(px.x, px.y));
    sum += texture(inputTexture, out_uvs + vec2(-px.x, px.y));
    sum += texture(inputTexture, out_uvs + vec2(px.x, -px.y));
    sum += texture(inputTexture, out_uvs + vec2(-px.x, -px.y));
    colourOut = sum / 5.0;
}
)glsl";

// The read-back takes RGBA, so alpha goes first to give the host its ARGB order back.
const char* const gOutputFragStr = R"glsl(
#version 330
in vec2 out_uvs;
out vec4 colourOut;
uniform sampler2D inputTexture;
uniform float multiplier16bit;

void main()
{
    vec4 tex = texture(inputTexture, out_uvs);
    if (tex.a < 0.01) {
        tex = vec4(0.0, 0.0, 0.0, 0.0);
    } else {
        tex.rgb = tex.rgb / tex.a;
    }
    colourOut = vec4(tex.a, tex.r, tex.g, tex.b);
    colourOut = colourOut / multiplier16bit;
}
)glsl";
