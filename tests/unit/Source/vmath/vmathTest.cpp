/*
 * Checks the vector maths the renderer builds its matrices with. It covers the axis constructors
 * and how Matrix4 products act on points (w of 1) and directions (w of 0). It also checks that a
 * Matrix4's raw bytes hold its columns one after another. MemoryOf copies those bytes out so they
 * can be compared with plain float arrays.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "vmath.hpp"

using namespace Vectormath::Aos;

namespace {

struct Float4 {
    float x, y, z, w;
};

// EXPECT_FLOAT_EQ allows a few units of rounding, as in 2/200 times 200.
void ExpectEq(const Vector4& v, const Float4& e) {
    EXPECT_FLOAT_EQ(v.getX(), e.x);
    EXPECT_FLOAT_EQ(v.getY(), e.y);
    EXPECT_FLOAT_EQ(v.getZ(), e.z);
    EXPECT_FLOAT_EQ(v.getW(), e.w);
}

// The sixteen floats of a matrix as they lie in memory (what glUniformMatrix4fv reads).
std::array<float, 16> MemoryOf(const Matrix4& m) {
    std::array<float, 16> floats;
    // The copy takes the first 64 bytes of the Matrix4 as its sixteen elements in order, so any
    // other layout fails the comparison.
    std::memcpy(floats.data(), &m, sizeof(floats));
    return floats;
}

}  // namespace

TEST(Vector4, AxesAndConstructionFromVector3) {
    ExpectEq(Vector4::xAxis(), {1, 0, 0, 0});
    ExpectEq(Vector4::yAxis(), {0, 1, 0, 0});
    ExpectEq(Vector4::zAxis(), {0, 0, 1, 0});
    ExpectEq(Vector4::wAxis(), {0, 0, 0, 1});
    ExpectEq(Vector4(Vector3(7, 8, 9), 2), {7, 8, 9, 2});
}

TEST(Matrix4, ProductsWithVectors) {
    // In a product A * B, the right-hand matrix acts first. So scale after translation takes the
    // origin to (1, 1, 1) and then to (2, 3, 4), while the other order leaves the origin at the
    // origin and then moves it to (1, 1, 1). In the buffer case, x of 200 times 2/200 gives 2, and
    // minus 1 gives 1.
    const struct {
        const char* name;
        Matrix4 m;
        Float4 v;
        Float4 expected;
    } cases[] = {
        {"translation moves a point", Matrix4::translation(Vector3(3, 4, 5)), {1, 1, 1, 1}, {4, 5, 6, 1}},
        {"translation leaves a direction", Matrix4::translation(Vector3(3, 4, 5)), {1, 1, 1, 0}, {1, 1, 1, 0}},
        {"scale", Matrix4::scale(Vector3(2, 3, 4)), {1, 1, 1, 1}, {2, 3, 4, 1}},
        {"scale after translation",
         Matrix4::scale(Vector3(2, 3, 4)) * Matrix4::translation(Vector3(1, 1, 1)),
         {0, 0, 0, 1},
         {2, 3, 4, 1}},
        {"translation after scale",
         Matrix4::translation(Vector3(1, 1, 1)) * Matrix4::scale(Vector3(2, 3, 4)),
         {0, 0, 0, 1},
         {1, 1, 1, 1}},
        {"buffer corner to clip corner",
         Matrix4::translation(Vector3(-1, -1, 0)) * Matrix4::scale(Vector3(2.0f / 200, 2.0f / 100, 1)),
         {200, 100, 0, 1},
         {1, 1, 0, 1}},
        {"buffer origin to clip origin",
         Matrix4::translation(Vector3(-1, -1, 0)) * Matrix4::scale(Vector3(2.0f / 200, 2.0f / 100, 1)),
         {0, 0, 0, 1},
         {-1, -1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A w of 0 cancels the translation column, which is why a direction is not moved.
        ExpectEq(c.m * Vector4(c.v.x, c.v.y, c.v.z, c.v.w), c.expected);
    }
}

TEST(Matrix4, LiesInMemoryColumnByColumn) {
    // Each Vector4 given to the constructor is a column, so the first one fills the first four
    // floats.
    const Matrix4 m(Vector4(1, 2, 3, 4), Vector4(5, 6, 7, 8), Vector4(9, 10, 11, 12), Vector4(13, 14, 15, 16));
    const std::array<float, 16> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    EXPECT_EQ(MemoryOf(m), expected);

    // The renderer's matrix for a 200 x 100 buffer.
    const Matrix4 mvp = Matrix4::translation(Vector3(-1, -1, 0)) * Matrix4::scale(Vector3(2.0f / 200, 2.0f / 100, 1));
    // The scale sits on the diagonal and the translation in the last four floats. Exact equality
    // holds because 2.0f / 200 rounds to the same float as 0.01f, and multiplying by 1 and 0 adds
    // no error.
    const std::array<float, 16> renderer = {0.01f, 0, 0, 0, 0, 0.02f, 0, 0, 0, 0, 1, 0, -1, -1, 0, 1};
    EXPECT_EQ(MemoryOf(mvp), renderer);
}
