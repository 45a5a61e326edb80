// Rectangle helpers for smart pre-render.
#pragma once

#include "AE_Effect.h"

bool IsEmptyRect(const PF_LRect* r);

// Widens dst to hold src: an empty dst takes src (even an empty one); an empty src changes nothing.
void UnionLRect(const PF_LRect* src, PF_LRect* dst);

bool IsEdgePixel(PF_LRect* rectP, A_long x, A_long y);
