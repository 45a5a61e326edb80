/*
 * Tests and union for PF_LRect: for emptiness right and bottom lie outside the area, but
 * IsEdgePixel counts them as edges.
 */
#include "Smart_Utils.h"

#include <algorithm>

bool IsEmptyRect(const PF_LRect* r) { return r->left >= r->right || r->top >= r->bottom; }

void UnionLRect(const PF_LRect* src, PF_LRect* dst) {
    if (IsEmptyRect(dst)) {
        *dst = *src;
    } else if (!IsEmptyRect(src)) {
        // With dst left 0, top 0, right 10, bottom 10 and src left 5, top 5, right 20, bottom 8,
        // dst becomes left 0, top 0, right 20, bottom 10.
        dst->left = std::min(dst->left, src->left);
        dst->top = std::min(dst->top, src->top);
        dst->right = std::max(dst->right, src->right);
        dst->bottom = std::max(dst->bottom, src->bottom);
    }
}

bool IsEdgePixel(PF_LRect* rectP, A_long x, A_long y) {
    // For left 0, top 0, right 10, bottom 10, the point (10, 3) counts as an edge pixel.
    const bool onVerticalEdge = (x == rectP->left || x == rectP->right) && rectP->top <= y && y <= rectP->bottom;
    const bool onHorizontalEdge = (y == rectP->top || y == rectP->bottom) && rectP->left <= x && x <= rectP->right;
    return onVerticalEdge || onHorizontalEdge;
}
