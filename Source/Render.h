// The renderer's face to the effect core: global set-up and set-down of the OpenGL contexts,
// and the whole body of one smart render.
#pragma once

#include "AE_Effect.h"
#include "AE_EffectCB.h"

class AEGP_SuiteHandler;
class Parameters;
namespace AESDK_OpenGL {
struct AESDK_OpenGL_EffectRenderData;
}

// Global set-up: creates the plug-in-wide OpenGL context that every render context shares with.
PF_Err SetupRender(PF_InData* in_data);
// One smart render: parameters, input and output checked out, the gradient and output passes on
// this thread's own context, the read-back, the abort check, and everything checked back in.
PF_Err Render(PF_InData* in_data, PF_OutData* out_data, PF_SmartRenderExtra* extra);
// Global set-down: destroys every context the renderer made, on a thread of its own that is
// joined before it returns.
PF_Err SetdownRender(PF_InData* in_data);

// The gradient pass: uploads the layer and the two lookups, sets the gradient program's uniforms
// from the snapshot and draws the buffer-sized quad. Failures are thrown.
void RenderSample(PF_InData* in_data, PF_OutData* out_data, AEGP_SuiteHandler& suites,
                  AESDK_OpenGL::AESDK_OpenGL_EffectRenderData& renderData, PF_LayerDef* input, PF_LayerDef* output,
                  const Parameters& params, float multiplier16bit);

// A colour of four float components.
struct DrawColor {
    DrawColor() = default;

    float mRed = 0.0f;
    float mGreen = 0.0f;
    float mBlue = 0.0f;
    float mAlpha = 0.0f;
};

// A position with a colour.
struct Vertex {
    Vertex() = default;

    // This vertex rotated about the z axis by a radians; z and colour are kept.
    Vertex rot(float a) const;
    // The sum of the two positions, with the colour of other.
    Vertex add(Vertex other) const;

    float mX = 0.0f;
    float mY = 0.0f;
    float mZ = 0.0f;
    DrawColor mColor;
};
