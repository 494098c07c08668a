// The record helpers: surface descriptions, materials and the three matrices, with the exact single
// precision values the game's set-up relies on.
#include <gtest/gtest.h>

#include <cmath>

#include "render/D3DUtil.h"

using gfx::Matrix_t;
using Math::Vector3_t;

namespace {

// Fills all sixteen entries with one value, so a test can tell an entry a call wrote from one it
// left alone.
Matrix_t Filled(float v)
{
    Matrix_t m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.At(r, c) = v;
    return m;
}

// Reference identity for the expected matrices, made by the helper under test from an all-zero
// start.
Matrix_t Identity()
{
    Matrix_t m = Filled(0.0f);
    SetIdentityMatrix(m);
    return m;
}

TEST(D3DUtilTest, SurfaceDescriptionKeepsOnlyFlagsAndCaps)
{
    gfx::SurfaceDesc_t desc;
    desc.width = 7;
    desc.height = 9;
    desc.pitch = 28;
    desc.backBufferCount = 2;
    desc.caps.caps2 = 0x10;
    desc.pixelFormat = gfx::MakeFormat(gfx::Format_e::A8R8G8B8);
    desc.textureStage = 3;
    InitSurfaceDesc(desc, gfx::SD_CAPS | gfx::SD_WIDTH, gfx::CAPS_TEXTURE);
    gfx::SurfaceDesc_t expected;
    expected.flags = gfx::SD_CAPS | gfx::SD_WIDTH;
    expected.caps.caps = gfx::CAPS_TEXTURE;
    EXPECT_EQ(desc.width, 0u);
    EXPECT_EQ(desc.pitch, 0);
    EXPECT_EQ(desc.backBufferCount, 0u);
    EXPECT_EQ(desc.caps.caps2, 0u);
    EXPECT_EQ(desc.pixelFormat, gfx::PixelFormat_t{});
    EXPECT_EQ(desc.textureStage, 0u);
    EXPECT_EQ(desc.flags, expected.flags);
    EXPECT_EQ(desc.caps.caps, expected.caps.caps);
}

TEST(D3DUtilTest, MaterialHasDiffuseAndAmbientOnly)
{
    gfx::Material_t m;
    m.specular = {1, 1, 1, 1};
    m.emissive = {1, 1, 1, 1};
    m.power = 5;
    InitMaterial(m, 0.25f, 0.5f, 0.75f, 1.0f);
    const gfx::ColorValue_t c{0.25f, 0.5f, 0.75f, 1.0f};
    EXPECT_EQ(m.diffuse, c);
    EXPECT_EQ(m.ambient, c);
    EXPECT_EQ(m.specular, gfx::ColorValue_t{});
    EXPECT_EQ(m.emissive, gfx::ColorValue_t{});
    EXPECT_EQ(m.power, 0.0f);
}

TEST(D3DUtilTest, IdentityOverwritesEveryEntry)
{
    Matrix_t m = Filled(3.0f);
    SetIdentityMatrix(m);
    // A default-constructed Matrix_t compares equal to the identity, so every entry of the 3.0
    // fill was replaced.
    EXPECT_EQ(m, Matrix_t{});
}

TEST(D3DUtilTest, ViewMatrixCases)
{
    struct Case
    {
        const char* name;
        Vector3_t eye, target, up;
        Matrix_t expected;
    };
    // Here the up direction is parallel to the view direction; the expected rows show the call
    // building the view with +z as up instead.
    Matrix_t straightUp = Identity(); // looking along +y with up along +z
    straightUp._11 = -1.0f;
    straightUp._22 = 0.0f;
    straightUp._32 = 1.0f;
    straightUp._33 = 0.0f;
    straightUp._23 = 1.0f;
    straightUp._13 = 0.0f;
    straightUp._12 = 0.0f;
    Matrix_t camera = Identity();
    // With the eye on the -z axis looking at the origin, the only change from the identity is the
    // translation, the eye's distance 373.205078125.
    camera._43 = 373.205078125f;
    Matrix_t sideways = Identity(); // looking along +x, up +y: right is -z
    sideways._11 = 0.0f;
    sideways._31 = -1.0f;
    sideways._13 = 1.0f;
    sideways._33 = 0.0f;
    sideways._43 = 0.0f;
    const Case cases[] = {
        {"identity", {0, 0, 0}, {0, 0, 1}, {0, 1, 0}, Identity()},
        {"game camera", {0, 0, -373.205078125f}, {0, 0, 0}, {0, 1, 0}, camera},
        {"along the up direction", {0, 0, 0}, {0, 5, 0}, {0, 1, 0}, straightUp},
        {"sideways", {0, 0, 0}, {2, 0, 0}, {0, 3, 0}, sideways},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 9.0 fill turns any entry the call fails to write into a mismatch.
        Matrix_t m = Filled(9.0f);
        ASSERT_EQ(SetViewMatrix(m, c.eye, c.target, c.up), gfx::S_OK);
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_EQ(m.At(r, col), c.expected.At(r, col)) << "entry _" << r + 1 << col + 1;
    }
}

TEST(D3DUtilTest, ViewMatrixRefusesEyeOnTheTargetAndFallsBackForAZeroUp)
{
    const Matrix_t untouched = Filled(9.0f);
    Matrix_t m = untouched;
    // A target 0.0000005 from the eye is refused and the matrix keeps its fill.
    EXPECT_EQ(SetViewMatrix(m, {1, 1, 1}, {1, 1, 1.0000005f}, {0, 1, 0}), gfx::E_INVALIDARG);
    EXPECT_EQ(m, untouched);
    // A zero world up direction takes (0, 1, 0) instead.
    EXPECT_EQ(SetViewMatrix(m, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}), gfx::S_OK);
    EXPECT_EQ(m, Identity());
}

TEST(D3DUtilTest, ProjectionMatrixCases)
{
    Matrix_t m = Filled(9.0f);
    const float pi = 3.14159265358979f;
    // A 30 degree field of view: _22 is the cotangent of half of it, about 3.732, and _11 is the
    // aspect 0.75 times that.
    ASSERT_EQ(SetProjectionMatrix(m, pi / 6.0f, 0.75f, 1.0f, 1000.0f), gfx::S_OK);
    const float c = std::cos(pi / 12.0f) / std::sin(pi / 12.0f);
    EXPECT_FLOAT_EQ(m._22, 3.7320507f);
    EXPECT_FLOAT_EQ(m._11, 2.7990379f);
    EXPECT_EQ(m._22, c);
    EXPECT_EQ(m._11, 0.75f * c);
    // With near 1 and far 1000, q = 1000 / 999, and _43 = -q * near puts the near plane at depth
    // 0.
    const float q = 1000.0f / 999.0f;
    EXPECT_EQ(m._33, q);
    EXPECT_EQ(m._34, 1.0f);
    EXPECT_EQ(m._43, -q * 1.0f);
    EXPECT_EQ(m._44, 0.0f);
    EXPECT_EQ(m._12, 0.0f);
    EXPECT_EQ(m._41, 0.0f);

    struct Refusal
    {
        float fov, nearPlane, farPlane;
        gfx::Result_t expected;
    };
    // Planes too close together, equal planes, a zero field of view and one of two full turns are
    // refused; 1.01 - 1 falls just under one hundredth in single precision while 1.02 - 1 passes.
    const Refusal refusals[] = {
        {pi / 6.0f, 1.0f, 1.01f, gfx::E_INVALIDARG}, // 0.00999999 apart in single precision
        {pi / 6.0f, 1.0f, 1.02f, gfx::S_OK},
        {pi / 6.0f, 5.0f, 5.0f, gfx::E_INVALIDARG},
        {0.0f, 1.0f, 1000.0f, gfx::E_INVALIDARG},
        {4.0f * pi, 1.0f, 1000.0f, gfx::E_INVALIDARG},
    };
    for (const Refusal& r : refusals) {
        Matrix_t p = Filled(9.0f);
        EXPECT_EQ(SetProjectionMatrix(p, r.fov, 0.75f, r.nearPlane, r.farPlane), r.expected)
            << "fov " << r.fov << " near " << r.nearPlane << " far " << r.farPlane;
        // A refused call leaves the whole matrix untouched.
        if (r.expected != gfx::S_OK) {
            EXPECT_EQ(p, Filled(9.0f));
        }
    }
}

} // namespace
