// Single-precision vectors and the 4 x 4 matrix of the renderer (and of the host transforms).
// Plain values: no virtual operations, no heap memory. A Matrix4 holds its sixteen floats column
// by column, the order glUniformMatrix4fv takes with transpose GL_FALSE.
#pragma once

#include <type_traits>

namespace Vectormath {
namespace Aos {

class Vector3 {
public:
    Vector3(float x, float y, float z) : mX(x), mY(y), mZ(z) {}

    float getX() const { return mX; }
    float getY() const { return mY; }
    float getZ() const { return mZ; }

private:
    float mX, mY, mZ;
};

class Vector4 {
public:
    // Leaves the components uninitialised.
    Vector4() {}
    Vector4(float x, float y, float z, float w) : mX(x), mY(y), mZ(z), mW(w) {}
    Vector4(const Vector3& xyz, float w) {
        setXYZ(xyz);
        setW(w);
    }
    Vector4& operator=(const Vector4& other) {
        mX = other.mX;
        mY = other.mY;
        mZ = other.mZ;
        mW = other.mW;
        return *this;
    }
    Vector4(const Vector4&) = default;

    void setXYZ(const Vector3& xyz) {
        mX = xyz.getX();
        mY = xyz.getY();
        mZ = xyz.getZ();
    }
    void setW(float w) { mW = w; }

    float getX() const { return mX; }
    float getY() const { return mY; }
    float getZ() const { return mZ; }
    float getW() const { return mW; }

    static Vector4 xAxis() { return Vector4(1.0f, 0.0f, 0.0f, 0.0f); }
    static Vector4 yAxis() { return Vector4(0.0f, 1.0f, 0.0f, 0.0f); }
    static Vector4 zAxis() { return Vector4(0.0f, 0.0f, 1.0f, 0.0f); }
    static Vector4 wAxis() { return Vector4(0.0f, 0.0f, 0.0f, 1.0f); }

private:
    float mX, mY, mZ, mW;
};

class Matrix4 {
public:
    // Leaves the columns uninitialised.
    Matrix4() {}
    Matrix4(const Vector4& col0, const Vector4& col1, const Vector4& col2, const Vector4& col3) {
        mCol0 = col0;
        mCol1 = col1;
        mCol2 = col2;
        mCol3 = col3;
    }

    static Matrix4 translation(const Vector3& t) {
        return Matrix4(Vector4::xAxis(), Vector4::yAxis(), Vector4::zAxis(), Vector4(t, 1.0f));
    }
    static Matrix4 scale(const Vector3& s) {
        return Matrix4(Vector4(s.getX(), 0.0f, 0.0f, 0.0f), Vector4(0.0f, s.getY(), 0.0f, 0.0f),
                       Vector4(0.0f, 0.0f, s.getZ(), 0.0f), Vector4::wAxis());
    }

    // Each component: col0 * v.x + col1 * v.y + col2 * v.z + col3 * v.w, summed left to right.
    Vector4 operator*(const Vector4& v) const {
        return Vector4(
            mCol0.getX() * v.getX() + mCol1.getX() * v.getY() + mCol2.getX() * v.getZ() + mCol3.getX() * v.getW(),
            mCol0.getY() * v.getX() + mCol1.getY() * v.getY() + mCol2.getY() * v.getZ() + mCol3.getY() * v.getW(),
            mCol0.getZ() * v.getX() + mCol1.getZ() * v.getY() + mCol2.getZ() * v.getZ() + mCol3.getZ() * v.getW(),
            mCol0.getW() * v.getX() + mCol1.getW() * v.getY() + mCol2.getW() * v.getZ() + mCol3.getW() * v.getW());
    }
    // Column i of the result is this matrix times column i of m.
    Matrix4 operator*(const Matrix4& m) const {
        return Matrix4(*this * m.mCol0, *this * m.mCol1, *this * m.mCol2, *this * m.mCol3);
    }

private:
    Vector4 mCol0, mCol1, mCol2, mCol3;
};

static_assert(std::is_standard_layout<Matrix4>::value && sizeof(Matrix4) == 16 * sizeof(float),
              "a Matrix4 is sixteen floats, column by column");

}  // namespace Aos
}  // namespace Vectormath
