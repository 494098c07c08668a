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
float ComputeW(const Vector3_t& v, const Matrix4_t& m)
{
    return v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + m[3][3];
}
}

Vector3_t Vector3_t::TransformCoord(const Matrix4_t& m) const
{
    const float w = ComputeW(*this, m);
    if (w == 0.0f)
        return Vector3_t(MaxFloat, MaxFloat, MaxFloat);
    Vector3_t r;
    for (unsigned c = 0; c < 3; ++c)
        r[c] = (x * m[0][c] + y * m[1][c] + z * m[2][c] + m[3][c]) / w;
    return r;
}

Vector3_t Matrix4_t::TransformCoord(const Vector3_t& v) const
{
    const Matrix4_t& self = *this;
    const float w = ComputeW(v, self);
    if (IsNearZero(w))
        throw InvalidSecondArgument_e();
    Vector3_t r;
    for (unsigned c = 0; c < 3; ++c)
        r[c] = (v.x * self[0][c] + v.y * self[1][c] + v.z * self[2][c]) / w;
    return r;
}
}
