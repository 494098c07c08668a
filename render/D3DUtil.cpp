/*
 * Fills graphics records from scratch: surface descriptions, materials and matrices, each zeroed
 * before its named fields are set. The view matrix makes its axes orthonormal by taking the view
 * direction's part out of the up vector. Both matrix builders check their inputs before writing
 * anything, so a failure leaves the matrix as it was.
 */
#include "render/D3DUtil.h"

#include <cmath>

using Math::Vector3_t;

namespace {

float Dot(const Vector3_t& a, const Vector3_t& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float Length(const Vector3_t& v)
{
    return std::sqrt(Dot(v, v));
}

Vector3_t Scale(const Vector3_t& v, float s)
{
    return Vector3_t(v.x * s, v.y * s, v.z * s);
}

Vector3_t Minus(const Vector3_t& a, const Vector3_t& b)
{
    return Vector3_t(a.x - b.x, a.y - b.y, a.z - b.z);
}

Vector3_t Divide(const Vector3_t& v, float s)
{
    return Vector3_t(v.x / s, v.y / s, v.z / s);
}

constexpr float kMinLength = 1e-6f;

} // namespace

void InitSurfaceDesc(gfx::SurfaceDesc_t& desc, uint32_t flags, uint32_t caps)
{
    desc = gfx::SurfaceDesc_t{};
    desc.flags = flags;
    desc.caps.caps = caps;
}

void InitMaterial(gfx::Material_t& material, float r, float g, float b, float a)
{
    material = gfx::Material_t{};
    material.diffuse = gfx::ColorValue_t{r, g, b, a};
    material.ambient = material.diffuse;
}

void SetIdentityMatrix(gfx::Matrix_t& m)
{
    m = gfx::Matrix_t{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.At(r, c) = r == c ? 1.0f : 0.0f;
}

gfx::Result_t SetViewMatrix(gfx::Matrix_t& m, const Vector3_t& eye, const Vector3_t& target, const Vector3_t& worldUp)
{
    Vector3_t view = Minus(target, eye);
    const float viewLength = Length(view);
    // This check also keeps the division by the length below away from zero.
    if (viewLength < kMinLength)
        return gfx::E_INVALIDARG;
    view = Divide(view, viewLength);

    // The part of the up direction across the view direction.
    Vector3_t up = Minus(worldUp, Scale(view, Dot(worldUp, view)));
    float upLength = Length(up);
    if (upLength < kMinLength) {
        // Example: looking straight along y with worldUp (0, 1, 0) leaves a zero vector on the
        // first two tries. (0, 0, 1) has no part along the view, so it stays (0, 0, 1).
        up = Minus(Vector3_t(0.0f, 1.0f, 0.0f), Scale(view, view.y));
        upLength = Length(up);
        if (upLength < kMinLength) {
            up = Minus(Vector3_t(0.0f, 0.0f, 1.0f), Scale(view, view.z));
            upLength = Length(up);
            if (upLength < kMinLength)
                return gfx::E_INVALIDARG;
        }
    }
    up = Divide(up, upLength);
    // right is up crossed with view, which completes an orthonormal basis.
    const Vector3_t right(up.y * view.z - up.z * view.y, up.z * view.x - up.x * view.z, up.x * view.y - up.y * view.x);

    SetIdentityMatrix(m);
    // The axes fill the columns and the eye's negated projections fill the fourth row, so a row
    // vector times m gives view coordinates.
    m._11 = right.x;
    m._21 = right.y;
    m._31 = right.z;
    m._12 = up.x;
    m._22 = up.y;
    m._32 = up.z;
    m._13 = view.x;
    m._23 = view.y;
    m._33 = view.z;
    m._41 = -Dot(eye, right);
    m._42 = -Dot(eye, up);
    m._43 = -Dot(eye, view);
    return gfx::S_OK;
}

gfx::Result_t SetProjectionMatrix(gfx::Matrix_t& m, float fov, float aspect, float nearPlane, float farPlane)
{
    if (std::fabs(farPlane - nearPlane) < 0.01f)
        return gfx::E_INVALIDARG;
    const float s = std::sin(fov / 2.0f);
    if (std::fabs(s) < 0.01f)
        return gfx::E_INVALIDARG;
    // c is the cotangent of half the field of view.
    const float c = std::cos(fov / 2.0f) / s;
    const float w = aspect * c;
    const float h = 1.0f * c;
    // Example: near 1 and far 100 give q = 100/99 ≈ 1.0101. _34 = 1 copies z into w, so depth (qz
    // − qn)/z is 0 at z = near and 1 at z = far.
    const float q = farPlane / (farPlane - nearPlane);

    for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 4; ++col)
            m.At(r, col) = 0.0f;
    m._11 = w;
    m._22 = h;
    m._33 = q;
    m._34 = 1.0f;
    m._43 = -q * nearPlane;
    return gfx::S_OK;
}
