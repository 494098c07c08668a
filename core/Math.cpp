/*
 * Gives the tolerance, the square root of FLT_EPSILON, about 3.45e-4, and two ways to apply a 4x4
 * matrix to a point, both dividing by the w from the matrix's fourth column.
 */
#include "core/Math.h"

#include <cfloat>
#include <cmath>

namespace Math
{
const float ToleranceValue = GetTolerance();

float Tolerance()
{
    return std::sqrt(FLT_EPSILON);
}

float GetTolerance()
{
    return Tolerance();
}

bool IsNearZero(float x)
{
    return std::fabs(x) < Tolerance();
}

namespace
{
float ComputeW(const Vector3_t& v, const float (&m)[4][4])
{
    // The point is taken with w 1: the identity matrix gives 0 + 0 + 0 + 1 = 1.
    return v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + m[3][3];
}
}

Vector3_t Vector3_t::TransformCoord(const Matrix4_t& m) const
{
    const float (&a)[4][4] = m.m;
    const float w = ComputeW(*this, a);
    // Only an exactly zero w is caught here, giving MaxFloat in every coordinate rather than a
    // division by zero.
    if (w == 0.0f)
        return Vector3_t(MaxFloat, MaxFloat, MaxFloat);
    return Vector3_t((x * a[0][0] + y * a[1][0] + z * a[2][0] + a[3][0]) / w,
                     (x * a[0][1] + y * a[1][1] + z * a[2][1] + a[3][1]) / w,
                     (x * a[0][2] + y * a[1][2] + z * a[2][2] + a[3][2]) / w);
}

Vector3_t Matrix4_t::TransformCoord(const Vector3_t& v) const
{
    const float w = ComputeW(v, m);
    // Here any w below the tolerance, such as 1e-4, throws instead.
    if (IsNearZero(w))
        throw InvalidSecondArgument_e();
    return Vector3_t((v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0]) / w,
                     (v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1]) / w,
                     (v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]) / w);
}
}
