/*
 * Checks the renderer's Vertex: a default one is all zeros, rot turns x and y about the z axis and
 * leaves z and colour alone, and add sums positions. MakeVertex sets only red, so the colour works
 * as a marker of which vertex a result came from.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Render.h"

namespace {

// Only red is set; the other channels keep their default, which StartsAtZero shows is zero.
Vertex MakeVertex(float x, float y, float z, float red) {
    Vertex v;
    v.mX = x;
    v.mY = y;
    v.mZ = z;
    v.mColor.mRed = red;
    return v;
}

}  // namespace

TEST(Vertex, StartsAtZero) {
    const Vertex v;
    for (const float f : {v.mX, v.mY, v.mZ, v.mColor.mRed, v.mColor.mGreen, v.mColor.mBlue, v.mColor.mAlpha}) {
        EXPECT_EQ(f, 0.0f);
    }
}

TEST(Vertex, RotatesAboutZ) {
    const float halfPi = static_cast<float>(M_PI / 2);
    const struct {
        Vertex v;
        float angle;
        float x, y;
    } cases[] = {
        {MakeVertex(1, 0, 5, 0.25f), halfPi, 0, 1},
        {MakeVertex(0, 1, 5, 0.25f), halfPi, -1, 0},
        {MakeVertex(2, 3, 5, 0.25f), 0, 2, 3},
        {MakeVertex(1, 1, 5, 0.25f), static_cast<float>(M_PI), -1, -1},
    };
    for (const auto& c : cases) {
        const Vertex r = c.v.rot(c.angle);
        // The tolerance is needed because the float pi/2 does not give a cosine of exactly zero.
        EXPECT_NEAR(r.mX, c.x, 1e-6f);
        EXPECT_NEAR(r.mY, c.y, 1e-6f);
        EXPECT_EQ(r.mZ, 5.0f);
        EXPECT_EQ(r.mColor.mRed, 0.25f);
    }
}

TEST(Vertex, AddSumsPositionsAndKeepsTheArgumentsColour) {
    const Vertex r = MakeVertex(1, 2, 3, 0.25f).add(MakeVertex(10, 20, 30, 0.75f));
    EXPECT_EQ(r.mX, 11.0f);
    EXPECT_EQ(r.mY, 22.0f);
    EXPECT_EQ(r.mZ, 33.0f);
    // Red is 0.75, from the argument, not the receiver's 0.25.
    EXPECT_EQ(r.mColor.mRed, 0.75f);
}
