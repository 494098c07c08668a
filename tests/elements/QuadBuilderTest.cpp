// The three quad builders on the examples whose results must be bit-exact: vertex order, texture pairs,
// the anchor's move of an unplaced element, and the vertex array they allocate once.
#include "elements/Element.h"
#include "elements/Mat4.h"
#include "elements/MapScenery.h"

#include <gtest/gtest.h>

namespace {

// Position and first texture pair of one vertex.
struct Corner_t
{
    float x, y, tu, tv;
};

void ExpectQuad(const CElement& e, const Corner_t (&expected)[4], float z)
{
    ASSERT_NE(e.m_pVertices, nullptr);
    const float mirroredU[4] = {1.0f, 1.0f, 0.0f, 0.0f};
    const float mirroredV[4] = {1.0f, 0.0f, 1.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const ElementVertex& v = e.m_pVertices[i];
        EXPECT_EQ(v.x, expected[i].x);
        EXPECT_EQ(v.y, expected[i].y);
        EXPECT_EQ(v.z, z);
        EXPECT_EQ(v.diffuse, e.m_dwDiffuse);
        EXPECT_EQ(v.tu0, expected[i].tu);
        EXPECT_EQ(v.tv0, expected[i].tv);
        EXPECT_EQ(v.tu1, mirroredU[i]);
        EXPECT_EQ(v.tv1, mirroredV[i]);
        EXPECT_EQ(v.tu2, mirroredU[i]);
        EXPECT_EQ(v.tv2, mirroredV[i]);
    }
}

TEST(QuadBuilders, SetQuadAroundAnAnchor)
{
    const WindowRect_t r{365, 265, 435, 335};
    const float a = 11.666667f;
    const Corner_t expected[4] = {{-a, -a, 0, 1}, {-a, a, 0, 0}, {a, -a, 1, 1}, {a, a, 1, 0}};

    CElement atOrigin;
    atOrigin.m_dwDiffuse = 0x11223344u;
    atOrigin.SetQuad(&r, WindowPoint_t{400, 300}, 0.5f);
    ExpectQuad(atOrigin, expected, 0.5f);
    EXPECT_EQ(atOrigin.m_vPos, (Vec3{0.0f, 0.0f, 0.0f}));

    CElement placed;
    placed.m_vPos = Vec3{10.0f, 0.0f, 0.0f};
    placed.SetQuad(&r, WindowPoint_t{400, 300}, 0.5f);
    ExpectQuad(placed, expected, 0.5f);
    EXPECT_EQ(placed.m_vPos, (Vec3{10.0f, 0.0f, 0.0f}));
}

TEST(QuadBuilders, SetQuadMovesAnUnplacedElementToItsAnchorAndLosesItsDepth)
{
    CElement drop;
    drop.m_vPos = Vec3{0.0f, 0.0f, 5.0f};
    drop.SetQuad(&g_rcDrop, g_ptDrop, 0.0f);
    EXPECT_EQ(drop.m_vPos, (Vec3{77.0f, 1.3333334f, 0.0f}));
    // Relative to the anchor (631, 296): left -16, right 16, top 7, bottom -25 pixels, y up.
    const Corner_t expected[4] = {{-16 * 0.33333334f, -25 * 0.33333334f, 0, 1},
                                  {-16 * 0.33333334f, 7 * 0.33333334f, 0, 0},
                                  {16 * 0.33333334f, -25 * 0.33333334f, 1, 1},
                                  {16 * 0.33333334f, 7 * 0.33333334f, 1, 0}};
    ExpectQuad(drop, expected, 0.0f);
    // Built again, now placed: the position stays.
    drop.SetQuad(&g_rcDrop, WindowPoint_t{400, 300}, 0.0f);
    EXPECT_EQ(drop.m_vPos, (Vec3{77.0f, 1.3333334f, 0.0f}));
}

TEST(QuadBuilders, SetScreenQuadCoversTheVisiblePlane)
{
    CElement e;
    e.m_vPos = Vec3{3.0f, 4.0f, 5.0f};
    const WindowRect_t screen{0, 0, 800, 600};
    e.SetScreenQuad(&screen, 0.0f);
    const float w = 133.33334f;
    const Corner_t expected[4] = {{-w, -100, 0, 1}, {-w, 100, 0, 0}, {w, -100, 1, 1}, {w, 100, 1, 0}};
    ExpectQuad(e, expected, 0.0f);
    EXPECT_EQ(e.m_vPos, (Vec3{3.0f, 4.0f, 5.0f}));
}

TEST(QuadBuilders, SetAtlasQuadWholeAndQuarter)
{
    const float w = 133.33334f;
    CElement whole;
    const WindowRect_t all{0, 0, 512, 512};
    whole.SetAtlasQuad(&all, 1.0f);
    const Corner_t wholeCorners[4] = {{-w, -100, 0, 1}, {-w, 100, 0, 0}, {w, -100, 1, 1}, {w, 100, 1, 0}};
    ExpectQuad(whole, wholeCorners, 1.0f);

    // The lower right quarter of the screen shows the lower right quarter of the picture; the mirrored
    // pairs still show the whole picture.
    CElement quarter;
    const WindowRect_t lowerRight{256, 256, 512, 512};
    quarter.SetAtlasQuad(&lowerRight, 1.0f);
    const Corner_t quarterCorners[4] = {{0, -100, 0.5f, 1}, {0, 0, 0.5f, 0.5f}, {w, -100, 1, 1}, {w, 0, 1, 0.5f}};
    ExpectQuad(quarter, quarterCorners, 1.0f);
}

TEST(QuadBuilders, OneVertexArrayReused)
{
    CElement e;
    const WindowRect_t r{10, 20, 30, 40};
    e.SetScreenQuad(&r, 0.0f);
    const ElementVertex* first = e.m_pVertices.get();
    e.SetQuad(&r, WindowPoint_t{20, 30}, 0.0f);
    e.SetAtlasQuad(&r, 0.0f);
    EXPECT_EQ(e.m_pVertices.get(), first);

    // A spotlight's seven vertices: the builders write the first four and leave the rest.
    CElement spotlight;
    spotlight.EnsureVertices(7);
    const ElementVertex* seven = spotlight.m_pVertices.get();
    spotlight.m_pVertices[4].x = 42.0f;
    spotlight.SetScreenQuad(&r, 0.0f);
    EXPECT_EQ(spotlight.m_pVertices.get(), seven);
    EXPECT_EQ(spotlight.m_pVertices[4].x, 42.0f);
}

TEST(Mat4, InPlaceProductAppliesTheLeftMatrixFirst)
{
    // Row vectors: p * (S * T) scales, then translates.
    Mat4 m;
    m._11 = 2.0f;
    m._22 = 3.0f;
    Mat4 t;
    t._41 = 10.0f;
    t._42 = 20.0f;
    m *= t;
    EXPECT_EQ(m._11, 2.0f);
    EXPECT_EQ(m._22, 3.0f);
    EXPECT_EQ(m._41, 10.0f);
    EXPECT_EQ(m._42, 20.0f);
    Mat4 u = t;
    Mat4 s;
    s._11 = 2.0f;
    u *= s;
    EXPECT_EQ(u._41, 20.0f) << "translating first, the scale reaches the translation";
}

} // namespace
