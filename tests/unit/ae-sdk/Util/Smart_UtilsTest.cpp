/*
 * Table-driven checks of three rectangle helpers on PF_LRect values written as left, top, right,
 * bottom: how UnionLRect merges a source into a destination, including empty rectangles, which
 * points IsEdgePixel counts as on the border, and when IsEmptyRect calls a rectangle empty.
 */
#include "Smart_Utils.h"

#include <gtest/gtest.h>

namespace {

bool Same(const PF_LRect& a, const PF_LRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(SmartUtils, UnionLRect) {
    struct Row {
        PF_LRect src, dst, expected;
    };
    // An empty dst is replaced by src whatever src is, even an inverted one; an empty src leaves
    // dst alone. Otherwise the result is a bounding box, so in the last row it is min(-5,0),
    // min(2,0), max(3,10), max(4,10).
    const Row rows[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},          // empty into empty
        {{10, 10, 20, 20}, {0, 0, 5, 5}, {0, 0, 20, 20}},    // bounding box
        {{0, 0, 0, 0}, {0, 0, 5, 5}, {0, 0, 5, 5}},          // empty source leaves dst
        {{3, 4, 9, 9}, {7, 7, 7, 9}, {3, 4, 9, 9}},          // empty dst takes src
        {{5, 5, 1, 1}, {9, 9, 0, 0}, {5, 5, 1, 1}},          // empty dst takes even an empty src
        {{-5, 2, 3, 4}, {0, 0, 10, 10}, {-5, 0, 10, 10}},
    };
    for (const Row& row : rows) {
        PF_LRect dst = row.dst;
        UnionLRect(&row.src, &dst);
        EXPECT_TRUE(Same(dst, row.expected)) << dst.left << "," << dst.top << "," << dst.right << "," << dst.bottom;
    }
}

TEST(SmartUtils, IsEdgePixel) {
    PF_LRect r{0, 0, 10, 10};
    struct Row {
        A_long x, y;
        bool edge;
    };
    // The border is inclusive on all four sides, so x = 10 on a right of 10 counts. Points outside
    // the rectangle do not count, nor does the interior point 5,5.
    for (const Row& row : {Row{10, 5, true}, Row{5, 0, true}, Row{0, 10, true}, Row{5, 5, false}, Row{10, 11, false},
                           Row{-1, 0, false}}) {
        EXPECT_EQ(IsEdgePixel(&r, row.x, row.y), row.edge) << row.x << "," << row.y;
    }
}

TEST(SmartUtils, IsEmptyRect) {
    // A rectangle is empty when its left equals its right or its top equals its bottom.
    const PF_LRect empty1{0, 0, 0, 5}, empty2{0, 5, 5, 5}, full{0, 0, 1, 1};
    EXPECT_TRUE(IsEmptyRect(&empty1));
    EXPECT_TRUE(IsEmptyRect(&empty2));
    EXPECT_FALSE(IsEmptyRect(&full));
}

}  // namespace
