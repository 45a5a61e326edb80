// The GLSL texts of the renderer's programs: one vertex shader shared by all programs and four
// fragment shaders. Each text begins with a line break and "#version 330".
#pragma once

// Vertex shader: position through "ModelviewProjection", texture coordinates passed on.
extern const char* const gPosUVVertStr;
// Gradient pass: position along the gradient, colour and opacity lookups, combine with the layer.
extern const char* const gGradientFragStr;
// Copies a texture.
extern const char* const gTexFragStr;
// Copies a texture with a five-tap average.
extern const char* const gTexAAFragStr;
// Output pass: un-premultiply, back to the host's channel order and 16-bit range.
extern const char* const gOutputFragStr;
