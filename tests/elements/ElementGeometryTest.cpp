// Element quads by kind, column type, index, parameter, identity and option values: positions, depths,
// colours and texture coordinates of the vertices each form writes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DrawingFixture.h"
#include "elements/DialogItemPlates.h"
#include "elements/MapScenery.h"
#include "elements/OptionMarks.h"
#include "game/GameOptions.h"

using namespace elementstest;

namespace {

// Vertices of a four-vertex quad in the standard order, and the mirrored second and third pairs.
void ExpectQuad(const CElement& e, float left, float bottom, float right, float top, float z)
{
    // The ASSERT aborts only this helper, so a wrong vertex count skips the per-vertex checks
    // while the calling test continues. Vertices run left-bottom, left-top, right-bottom,
    // right-top.
    ASSERT_EQ(e.m_nVertexCount, 4);
    const ElementVertex* v = e.m_pVertices.get();
    const float xs[4] = {left, left, right, right}, ys[4] = {bottom, top, bottom, top};
    const float mu[4] = {1, 1, 0, 0}, mv[4] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(v[i].x, xs[i]);
        EXPECT_FLOAT_EQ(v[i].y, ys[i]);
        EXPECT_FLOAT_EQ(v[i].z, z);
        EXPECT_EQ(v[i].diffuse, e.m_dwDiffuse);
        EXPECT_EQ(v[i].tu1, mu[i]);
        EXPECT_EQ(v[i].tv1, mv[i]);
        EXPECT_EQ(v[i].tu2, mu[i]);
        EXPECT_EQ(v[i].tv2, mv[i]);
    }
}

// The left edge takes u 0 and the right edge u 1; the bottom takes v 1 and the top v 0, so the
// picture's top row appears at the quad's top.
void ExpectWholePicture(const CElement& e)
{
    const ElementVertex* v = e.m_pVertices.get();
    const float us[4] = {0, 0, 1, 1}, vs[4] = {1, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].tu0, us[i]) << i;
        EXPECT_EQ(v[i].tv0, vs[i]) << i;
    }
}

// Options are restored to their defaults. The registered plate and splash pointers are cleared
// because the base TearDown deletes the desk's columns and with them the elements those pointers
// name.
class Geometry : public DrawingTest
{
protected:
    void TearDown() override
    {
        g_StartPos = g_Speed = g_Players = g_PushPull = 0;
        g_Colors = 4;
        g_pYesBack = g_pNoBack = g_pEscBack = nullptr;
        g_pMapDropSplash1 = g_pMapFishSplash2 = nullptr;
        DrawingTest::TearDown();
    }
};

// Every stone kind from 0 to 8 on a gem column is a grey 10 by 10 quad centred on the origin at
// depth 0.
TEST_F(Geometry, StonesOnTheBoardAndAmongTheDialogs)
{
    CColumnE* gems = Column(6, 2);
    CColumnE* dialogs = Column(7, 8);
    for (int kind = 0; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        CElement* stone = Add(gems, kind);
        stone->BuildGeometry();
        ExpectQuad(*stone, -5, -5, 5, 5, 0);
        ExpectWholePicture(*stone);
        EXPECT_EQ(stone->m_dwDiffuse, 0xFF808080u);
    }
    // The special stones as dialog icons lie in the near layer at a two-hundredth of their size.
    for (int kind = 5; kind <= 8; ++kind) {
        SCOPED_TRACE(kind);
        CElement* icon = Add(dialogs, kind);
        icon->BuildGeometry();
        // With the check below, -371.339 / 0.995 puts g_fCameraZ near -373.2.
        ExpectQuad(*icon, -0.025f, -0.025f, 0.025f, 0.025f, g_fCameraZ * 0.995f);
        EXPECT_FLOAT_EQ(icon->m_pVertices[0].z, -371.339f);
    }
}

TEST_F(Geometry, FirstLidIsTheWholeScreenDarkened)
{
    // Index 0 of a type-1 column spans ±133.33 by ±100, the full screen at a 4:3 aspect.
    CElement* lid = Add(Column(1), 9);
    lid->BuildGeometry();
    EXPECT_EQ(lid->m_dwDiffuse, 0xFF404040u);
    ExpectQuad(*lid, -133.33333f, -100, 133.33333f, 100, 0);
    ExpectWholePicture(*lid);
}

// Index 1 is a seven-vertex fan. Vertices 2 and 4 are the opaque white centre, the rest are
// transparent corners, and vertex 6 repeats vertex 0 to close the fan.
TEST_F(Geometry, StartPositionSpotlightOnItsMark)
{
    CColumnE* menu = Column(1);
    Add(menu, 9);
    CElement* spot = Add(menu, 9);
    ASSERT_EQ(spot->m_nIndex, 1);
    spot->BuildGeometry();
    ASSERT_EQ(spot->m_nVertexCount, 7);
    EXPECT_EQ(spot->m_dwDiffuse, 0xFF404040u);
    const ElementVertex* v = spot->m_pVertices.get();
    // Design point (87, -209), half extents 32.
    const float cx = v[2].x, cy = v[2].y;
    // The centre's u is (87 - 256) / 512 + 0.5 = 0.169921875, and its v is 0.5 - (256 + 209) / 512
    // = -0.408203125.
    EXPECT_NEAR(cx, -88.021f, 0.0005f);
    EXPECT_NEAR(cy, 181.64f, 0.005f);
    EXPECT_EQ(v[2].tu0, 0.169921875f);
    EXPECT_EQ(v[2].tv0, -0.408203125f);
    struct Expected
    {
        float dx, dy, du, dv;
        uint32_t colour;
        float u2, v2;
    };
    // Half extent 32 is 12.5 in world units (32 / 256 * 100) and 0.0625 in v (32 / 512). In u it
    // is only 0.75 * 32 / 512 = 0.046875.
    const Expected corners[7] = {
        {-12.5f, -12.5f, -0.046875f, 0.0625f, 0x00404040u, 1, 1}, {-12.5f, 12.5f, -0.046875f, -0.0625f, 0x00404040u, 1, 0},
        {0, 0, 0, 0, 0xFFFFFFFFu, 1, 0},                           {12.5f, 12.5f, 0.046875f, -0.0625f, 0x00404040u, 0, 0},
        {0, 0, 0, 0, 0xFFFFFFFFu, 1, 0},                           {12.5f, -12.5f, 0.046875f, 0.0625f, 0x00404040u, 0, 1},
        {-12.5f, -12.5f, -0.046875f, 0.0625f, 0x00404040u, 1, 1},
    };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].x, cx + corners[i].dx);
        EXPECT_EQ(v[i].y, cy + corners[i].dy);
        EXPECT_EQ(v[i].z, -0.1f);
        EXPECT_EQ(v[i].diffuse, corners[i].colour);
        EXPECT_EQ(v[i].tu0, 0.169921875f + corners[i].du);
        EXPECT_EQ(v[i].tv0, -0.408203125f + corners[i].dv);
        EXPECT_EQ(v[i].tu1, corners[i].u2);
        EXPECT_EQ(v[i].tv1, corners[i].v2);
        EXPECT_EQ(v[i].tu2, corners[i].u2);
        EXPECT_EQ(v[i].tv2, corners[i].v2);
    }
}

// Where a lid spotlight without an animated centre stands, for the option values it reads: pending
// values are turned back, values outside a table give its nearest end, and the option itself is left
// as stored.
TEST_F(Geometry, MarkersFollowTheirOptions)
{
    // A pending value reads back as shown here: start position -3 as 2, speed -4 as 3, players -2
    // as 1 and style -1 as 0, while colours -5 reads as 5.
    struct Case
    {
        const char* what;
        int index;
        int* option;
        int stored;
        float x, y, w, h; // design units
    };
    // Index 8 reads its value through desk.m_pStyle. The test points that at this local and points
    // it back at g_PushPull after the loop.
    int style = 0;
    const Case cases[] = {
        {"start position 9", 1, &g_StartPos, 9, 237, -209, 32, 32},
        {"start position 2 pending", 1, &g_StartPos, -3, 119, -209, 32, 32},
        {"start position 12 past the table", 1, &g_StartPos, 12, 237, -209, 32, 32},
        {"colours 8", 2, &g_Colors, 8, -288, -264, 32, 32},
        {"colours 5 pending (negated)", 2, &g_Colors, -5, -238, -264, 32, 32},
        {"colours 3 below the table", 2, &g_Colors, 3, -222, -264, 32, 32},
        {"speed 3 pending", 3, &g_Speed, -4, 319, -209, 32, 32},
        {"players 0", 4, &g_Players, 0, -159, -412, 128, 64},
        {"players 1 pending", 4, &g_Players, -2, -248, -412, 128, 64},
        {"players 2", 4, &g_Players, 2, -343, -412, 192, 64},
        {"players 5 as a profile may hold it", 4, &g_Players, 5, -343, -412, 192, 64},
        {"players pending past the table", 4, &g_Players, -9, -343, -412, 192, 64},
        {"style 1 of the desk", 8, &style, 1, 315, 124000, 128, 64},
        {"style 0 pending", 8, &style, -1, 197, 124000, 128, 64},
        {"music marker: no table here", 6, &g_Music, 1, 0, 0, 32, 32},
    };
    CColumnE* menu = Column(1);
    desk.m_pStyle = &style;
    std::vector<CElement*> lids{Add(menu, 9)};
    for (int i = 1; i <= 8; ++i)
        lids.push_back(Add(menu, 9));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the value left by the case before and restores it afterwards. The
        // check at 840 shows that BuildGeometry did not write the option.
        const int kept = *c.option;
        *c.option = c.stored;
        CElement* spot = lids[static_cast<size_t>(c.index)];
        spot->BuildGeometry();
        const ElementVertex* v = spot->m_pVertices.get();
        // Half sizes of 32, 128 and 192 design units become 12.5, 50 and 75 world units.
        EXPECT_EQ(v[2].tu0, (c.x - 256.0f) / 512.0f + 0.5f);
        EXPECT_EQ(v[2].tv0, 0.5f - (256.0f - c.y) / 512.0f);
        EXPECT_FLOAT_EQ(v[3].x - v[2].x, c.w / 256.0f * 100.0f);
        EXPECT_FLOAT_EQ(v[3].y - v[2].y, c.h / 256.0f * 100.0f);
        // Only the music marker, which has no table, stands at the design origin and at depth -0.2
        // instead of -0.1.
        EXPECT_EQ(v[0].z, c.index == 6 ? -0.2f : -0.1f);
        EXPECT_EQ(*c.option, c.stored);
        *c.option = kept;
    }
    desk.m_pStyle = &g_PushPull;
}

// With an animated centre set, g_StartPos is ignored. Size 48 becomes 48 / 256 * 100 = 18.75, and
// 24 becomes 9.375.
TEST_F(Geometry, AnimatedCentreWinsOverTheMark)
{
    CColumnE* menu = Column(1);
    Add(menu, 9);
    CElement* spot = Add(menu, 9);
    g_StartPos = 4;
    spot->m_vAnimPos = {300, 200, 0};
    spot->m_vAnimSize = {48, 24, 0};
    spot->BuildGeometry();
    const ElementVertex* v = spot->m_pVertices.get();
    EXPECT_EQ(v[2].tu0, (300.0f - 256.0f) / 512.0f + 0.5f);
    EXPECT_EQ(v[2].tv0, 0.5f - (256.0f - 200.0f) / 512.0f);
    EXPECT_FLOAT_EQ(v[3].x - v[2].x, 18.75f);
    EXPECT_FLOAT_EQ(v[3].y - v[2].y, 9.375f);
}

// The start time of 1.0 and duration of 2.5 end the firework at 3.5. The cases fit a centre alpha
// falling 300 per second to zero at that end: 3.0 gives 0x96 (150) and 3.25 gives 0x4B (75). At
// 2.5, and after the end at 4.0, the centre is fully opaque.
TEST_F(Geometry, FireworkCentreFadesOverItsLastMoments)
{
    CColumnE* hud = Column(3);
    Add(hud, 10);
    CElement* firework = Add(hud, 10);
    firework->m_fStartTime = 1.0f;
    firework->m_fDuration = 2.5f;
    firework->m_vAnimPos = {256, 256, 0};
    firework->m_vAnimSize = {16, 16, 0};
    struct Case
    {
        float clock;
        uint32_t centre;
    };
    for (const Case c : {Case{3.0f, 0x96FFFFFFu}, Case{2.5f, 0xFFFFFFFFu}, Case{4.0f, 0xFFFFFFFFu}, Case{3.25f, 0x4BFFFFFFu}}) {
        SCOPED_TRACE(c.clock);
        desk.m_fAppTime = c.clock;
        firework->BuildGeometry();
        ASSERT_EQ(firework->m_nVertexCount, 7);
        EXPECT_EQ(firework->m_pVertices[2].diffuse, c.centre);
        EXPECT_EQ(firework->m_pVertices[4].diffuse, c.centre);
        EXPECT_EQ(firework->m_pVertices[0].diffuse, 0x00404040u);
        // A type-3 column puts the fan at depth 0, not at the lid's -0.1.
        EXPECT_EQ(firework->m_pVertices[0].z, 0.0f);
    }
}

// A band 33 design units high spans 33 / 256 * 100 = 12.890625 world units and 33 / 512 of the
// picture.
TEST_F(Geometry, BackgroundBands)
{
    struct Case
    {
        int type, index;
        bool whole;
        float left, bottom, right, top; // world, for a band
        float u0, v0, u1, v1;
    };
    // The bottom band lies on the screen's bottom edge and shows the bottom of the picture; the top band
    // the top of both. Bands are drawn three quarters as wide as their design rectangle.
    const Case cases[] = {
        {3, 0, true, 0, 0, 0, 0, 0, 0, 0, 0},
        {4, 1, false, -57.03125f, -100, 57.03125f, -87.109375f, 0.286132812f, 0.935546875f, 0.713867188f, 1.0f},
        {4, 0, false, -57.03125f, 87.109375f, 57.03125f, 100, 0.286132812f, 0.0f, 0.713867188f, 0.064453125f},
        {12, 1, false, -17.96875f, -100, 17.96875f, -87.109375f, 0.432617188f, 0.935546875f, 0.567382812f, 1.0f},
        {10, 2, false, -17.96875f, 87.109375f, 17.96875f, 100, 0.432617188f, 0.0f, 0.567382812f, 0.064453125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " index " << c.index);
        CColumnE* column = Column(c.type);
        CElement* back = nullptr;
        for (int i = 0; i <= c.index; ++i)
            back = Add(column, 10);
        back->BuildGeometry();
        EXPECT_EQ(back->m_dwDiffuse, 0xFF808080u);
        if (c.whole) {
            ExpectQuad(*back, -133.33333f, -100, 133.33333f, 100, 0);
            ExpectWholePicture(*back);
            continue;
        }
        ExpectQuad(*back, c.left, c.bottom, c.right, c.top, 0);
        const ElementVertex* v = back->m_pVertices.get();
        EXPECT_FLOAT_EQ(v[0].tu0, c.u0);
        // The bottom-left vertex takes the larger v and the top-right vertex the smaller, as in
        // ExpectWholePicture.
        EXPECT_FLOAT_EQ(v[0].tv0, c.v1);
        EXPECT_FLOAT_EQ(v[3].tu0, c.u1);
        EXPECT_FLOAT_EQ(v[3].tv0, c.v0);
    }
}

// The overlay is 90 by 60 design units, which gives half sizes of 17.578125 and 11.71875 in world
// units. Parameter 0 gives the whole screen instead.
TEST_F(Geometry, MapOverlayShowsOnlyItsWindow)
{
    CColumnE* map = Column(16);
    CElement* overlay = Add(map, 42, 28);
    overlay->BuildGeometry();
    // Design rectangle (12, 208)-(102, 268): the same rectangle of the picture, at its place on screen.
    ExpectQuad(*overlay, -103.645836f - 17.578125f, -4.6875f, -103.645836f + 17.578125f, 18.75f, 0);
    const ElementVertex* v = overlay->m_pVertices.get();
    EXPECT_EQ(v[1].tv0, 208.0f / 512.0f);
    EXPECT_EQ(v[0].tv0, 268.0f / 512.0f);
    EXPECT_FLOAT_EQ(v[3].tu0 - v[0].tu0, 0.75f * 90.0f / 512.0f);

    CElement* map0 = Add(map, 42, 0);
    map0->BuildGeometry();
    ExpectQuad(*map0, -133.33333f, -100, 133.33333f, 100, 0);
}

TEST_F(Geometry, QuestionBoxByColumnType)
{
    struct Case
    {
        int type;
        float w, h, z;
    };
    // On a type-7 column the box sits at g_fCameraZ * 0.99, the same depth as the yes plate below.
    // On type 8 it is large at depth 0, and on other types it falls back to the plain 10 by 10
    // quad.
    for (const Case c : {Case{7, 0.73333335f, 0.3f, -369.47302f}, Case{8, 122.666664f, 92.0f, 0.0f}, Case{5, 5, 5, 0}}) {
        SCOPED_TRACE(c.type);
        CElement* box = Add(Column(c.type), 23);
        box->BuildGeometry();
        ExpectQuad(*box, -c.w, -c.h, c.w, c.h, c.z);
    }
}

TEST_F(Geometry, DialogItemPlatesAndOtherNearLayerPieces)
{
    CColumnE* dialogs = Column(7);
    CElement* yes = Add(dialogs, 25);
    CElement* frame = Add(dialogs, 25);
    // Only the element registered as g_pYesBack gets the near 4:3 plate; the other kind-25 element
    // keeps the plain quad.
    g_pYesBack = yes;
    yes->BuildGeometry();
    frame->BuildGeometry();
    ExpectQuad(*yes, -1.3333333f, -1, 1.3333333f, 1, g_fCameraZ * 0.99f);
    ExpectQuad(*frame, -5, -5, 5, 5, 0);
}

TEST_F(Geometry, GrooveKeepsItsPlaceWhenBuiltAgain)
{
    CElement* groove = Add(Column(5), 79);
    groove->BuildGeometry();
    // BuildGeometry sets no position for the groove, and a later rebuild keeps whatever position
    // was set in between.
    EXPECT_EQ(groove->m_vPos, (Vec3{0, 0, 0}));
    groove->m_vPos = {40, -20, 0};
    groove->BuildGeometry();
    EXPECT_EQ(groove->m_vPos, (Vec3{40, -20, 0}));
    ExpectQuad(*groove, -11.666667f, -11.666667f, 11.666667f, 11.666667f, 0);
}

TEST_F(Geometry, LidBottomLiesFlatAlongTheScreenEdge)
{
    CElement* bottom = Add(Column(1), 22);
    bottom->BuildGeometry();
    const ElementVertex* v = bottom->m_pVertices.get();
    // The quad lies in the plane y = -100 and runs from z 0 to z 12.5 across the full screen
    // width.
    const float xs[4] = {-133.33333f, -133.33333f, 133.33333f, 133.33333f}, zs[4] = {12.5f, 0, 12.5f, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(v[i].x, xs[i]);
        EXPECT_EQ(v[i].y, -100.0f);
        EXPECT_EQ(v[i].z, zs[i]);
    }
    ExpectWholePicture(*bottom);
}

TEST_F(Geometry, MenuCaption)
{
    CElement* quick = Add(Column(1), 31);
    quick->BuildGeometry();
    // Design centre (-92, 49) from the screen centre; 0.332 of the half width, 0.107 of the half height.
    const ElementVertex* v = quick->m_pVertices.get();
    // x is scaled by 133.33 / 256 and y by 100 / 256: -92 gives -47.916668 and 49 gives 19.140625.
    // The half sizes are 0.332 * 133.33 and 0.107 * 100.
    EXPECT_FLOAT_EQ((v[0].x + v[3].x) / 2, -47.916668f);
    EXPECT_FLOAT_EQ((v[0].y + v[3].y) / 2, 19.140625f);
    EXPECT_FLOAT_EQ((v[3].x - v[0].x) / 2, 44.26667f);
    EXPECT_FLOAT_EQ((v[3].y - v[0].y) / 2, 10.7f);
    ExpectQuad(*quick, v[0].x, v[0].y, v[3].x, v[3].y, -0.2f);
    ExpectWholePicture(*quick);
}

TEST_F(Geometry, UnregisteredSplashAndStrayFigureStayEmpty)
{
    CColumnE* scenery = Column(17);
    CElement* registered = Add(scenery, 49);
    CElement* stray = Add(scenery, 49);
    // Only the registered element gets geometry; the stray one keeps four all-zero vertices.
    g_pMapDropSplash1 = registered;
    registered->BuildGeometry();
    stray->BuildGeometry();
    // (571, 374)-(699, 438) on screen.
    ExpectQuad(*registered, 57, -46, 99.666672f, -24.666666f, 0);
    const ElementVertex zero{};
    ASSERT_EQ(stray->m_nVertexCount, 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::memcmp(&stray->m_pVertices[i], &zero, sizeof zero), 0) << i;

    CColumnE* figures = Column(24);
    CElement* figure = nullptr;
    for (int i = 0; i <= 4; ++i)
        figure = Add(figures, 76);
    // An unknown figure index keeps zeroed vertices and an unmoved position.
    figure->BuildGeometry(); // index 4: the tutorial has no such figure
    ASSERT_EQ(figure->m_nVertexCount, 4);
    EXPECT_EQ(std::memcmp(&figure->m_pVertices[0], &zero, sizeof zero), 0);
    EXPECT_EQ(figure->m_vPos, (Vec3{0, 0, 0}));
}

TEST_F(Geometry, BuildingAgainRewritesInPlace)
{
    CColumnE* menu = Column(1);
    CElement* lid = Add(menu, 9);
    CElement* stone = Add(Column(6), 3);
    // A rebuild with the same vertex count reuses the same array and writes identical bytes.
    for (CElement* e : {lid, stone}) {
        e->BuildGeometry();
        const ElementVertex* first = e->m_pVertices.get();
        std::vector<ElementVertex> before(first, first + e->m_nVertexCount);
        e->BuildGeometry();
        EXPECT_EQ(e->m_pVertices.get(), first);
        EXPECT_EQ(std::memcmp(before.data(), first, before.size() * sizeof(ElementVertex)), 0);
    }
    // A four-vertex array that now has to hold a spotlight is replaced, never written past.
    lid->m_nIndex = 5;
    lid->BuildGeometry();
    EXPECT_EQ(lid->m_nVertexCount, 7);
    EXPECT_EQ(lid->m_pVertices[6].z, -0.1f);
}

} // namespace
