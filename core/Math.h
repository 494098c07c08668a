#pragma once
// The engine's small vector and matrix library: a three-float vector, a 4x4 float matrix applied
// to row vectors (translation in row 3, the terms of w in column 3), the two transforms with a
// division by w, the near-zero test and named constants. All arithmetic is single precision and
// each partial sum is rounded to float (the build forbids fused multiply-add), so results are
// exact and repeatable.

#include <cassert>
#include <limits>

namespace Math
{
// Every unit that uses the module holds these; each equals its nine-digit value exactly.
inline constexpr float MaxFloat = std::numeric_limits<float>::max(); // 3.40282347e38
inline constexpr float Pi = 3.14159274f;                              // pi rounded to float
inline constexpr float FourThirdsPi = 4.0f * Pi / 3.0f;               // 4.18879032
inline constexpr float HalfPi = Pi / 2.0f;                            // 1.57079637
inline constexpr float InvSqrt2 = 0.707106769f;                       // 1 / sqrtf(2), rounded to float
inline constexpr double DoubleEpsilon = std::numeric_limits<double>::epsilon(); // 2^-52

// Thrown by value, carrying nothing, when a direction cannot be divided by its w.
struct InvalidSecondArgument_e
{
};

struct Matrix4_t;

struct Vector3_t
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    Vector3_t() = default;
    Vector3_t(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float& operator[](unsigned i)
    {
        assert(i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }
    float operator[](unsigned i) const
    {
        assert(i < 3);
        return i == 0 ? x : (i == 1 ? y : z);
    }

    // This vector as a point (x, y, z, 1) times m, divided by the resulting w. An exact zero w
    // (either sign) gives MaxFloat in all three coordinates; a merely small w is divided by.
    // Never throws.
    Vector3_t TransformCoord(const Matrix4_t& m) const;
};

// Sixteen floats stored row by row: m[r][c] is the (4r + c)-th float.
struct Matrix4_t
{
    float m[4][4] = {};

    float (&operator[](unsigned row))[4]
    {
        assert(row < 4);
        return m[row];
    }
    const float (&operator[](unsigned row) const)[4]
    {
        assert(row < 4);
        return m[row];
    }

    // The direction v through the upper 3x3 part (the translation row takes part in w only),
    // divided by w = v.x*m03 + v.y*m13 + v.z*m23 + m33. Throws InvalidSecondArgument_e when w
    // is near zero.
    Vector3_t TransformCoord(const Vector3_t& v) const;
};

// The square root of the float epsilon (3.45266977e-4), computed at every call.
float Tolerance();
// The same value; the module's ToleranceValue is set from it at start-up.
float GetTolerance();
// True when |x| is below Tolerance(); the tolerance itself and NaN give false.
bool IsNearZero(float x);

// Set at start-up from GetTolerance().
extern const float ToleranceValue;
}
