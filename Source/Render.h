// The renderer's face to the effect core: global set-up and set-down of the OpenGL contexts,
// and the whole body of one smart render.
#pragma once

#include "AE_Effect.h"
#include "AE_EffectCB.h"

PF_Err SetupRender(PF_InData* in_data);
PF_Err Render(PF_InData* in_data, PF_OutData* out_data, PF_SmartRenderExtra* extra);
PF_Err SetdownRender(PF_InData* in_data);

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
