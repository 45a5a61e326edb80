#include "Render.h"

#include <cmath>

// The renderer is not in the tree yet: set-up and set-down succeed and a smart render draws
// nothing, so the command dispatch already runs end to end.
PF_Err SetupRender(PF_InData*) { return PF_Err_NONE; }

PF_Err Render(PF_InData*, PF_OutData*, PF_SmartRenderExtra*) { return PF_Err_NONE; }

PF_Err SetdownRender(PF_InData*) { return PF_Err_NONE; }

Vertex Vertex::rot(float a) const {
    const float c = std::cos(a);
    const float s = std::sin(a);
    Vertex r = *this;
    r.mX = mX * c - mY * s;
    r.mY = mY * c + mX * s;
    return r;
}

Vertex Vertex::add(Vertex other) const {
    other.mX += mX;
    other.mY += mY;
    other.mZ += mZ;
    return other;
}
