// Home positions: gem columns, key lamps, backgrounds, alarm lamps, board labels and map buttons, with
// the single-precision values they must have bit for bit.
#include "elements/BoardElements.h"
#include "elements/Element.h"
#include "elements/MapScenery.h"
#include "screens/ColumnE.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class Placement : public ::testing::Test
{
protected:
    // The start-up values: a board built by another test (the screen builder sets both) may have left
    // its own.
    void SetUp() override { TearDown(); }
    void TearDown() override
    {
        g_nFirstKeyIndex = 1;
        for (CElement*& alarm : g_pAlarms)
            alarm = nullptr;
    }

    // Places an element of a kind at an index in a column of a type, starting from a position that no
    // rule gives, and checks that the world matrix's translation follows while the rest stays.
    Vec3 PlaceAt(int columnType, int kind, int index, CElement* element = nullptr)
    {
        CColumnE column(nullptr, columnType, 0);
        CElement own(&column, kind, 0);
        CElement& e = element ? *element : own;
        e.m_pColumn = &column;
        e.m_nIndex = index;
        e.m_vPos = kUntouched;
        e.m_matWorld._11 = 2.0f;
        EXPECT_EQ(e.Place(), 0);
        EXPECT_EQ(e.m_matWorld._41, e.m_vPos.x);
        EXPECT_EQ(e.m_matWorld._42, e.m_vPos.y);
        EXPECT_EQ(e.m_matWorld._43, e.m_vPos.z);
        EXPECT_EQ(e.m_matWorld._11, 2.0f);
        EXPECT_EQ(e.m_matWorld._44, 1.0f);
        const Vec3 placed = e.m_vPos;
        e.m_pColumn = nullptr;
        return placed;
    }

    static constexpr Vec3 kUntouched{7.0f, -3.0f, 2.5f};
};

TEST_F(Placement, KindTable)
{
    struct Case_t
    {
        const char* what;
        int columnType;
        int kind;
        int index;
        Vec3 expected;
    };
    const Case_t cases[] = {
        {"stone in the centre column", 6, 2, 0, {0.0f, 93.75f, 0.0f}},
        {"joker in a gem column", 6, 5, 3, {0.0f, 93.75f, 0.0f}},
        {"text in the extra column", 6, -1, 0, {0.0f, 93.75f, 0.0f}},
        {"lamp of key 1", 4, 12, 1, {-49.479164f, -88.671875f, 0.0f}},
        {"lamp of key 2, lit", 4, 13, 2, {-24.739582f, -88.671875f, 0.0f}},
        {"lamp of key 3", 4, 12, 3, {24.739582f, -88.671875f, 0.0f}},
        {"lamp of key 4", 4, 12, 4, {49.479164f, -88.671875f, 0.0f}},
        {"lamp before the first", 4, 12, 0, kUntouched},
        {"lamp after the fourth", 4, 13, 5, kUntouched},
        {"background", 3, 10, 0, {0.0f, 0.0f, 0.0f}},
        {"story background", 25, 11, 4, {0.0f, 0.0f, 0.0f}},
        {"alarm lamp that is none of the five", 5, 21, 0, kUntouched},
        {"logo", 1, 28, 0, {0.0f, 94.140625f, 0.0f}},
        {"logo on the board background", 3, 28, 0, {0.0f, 94.140625f, 0.0f}},
        {"level label", 3, 37, 1, {-91.145828f, 72.65625f, 0.0f}},
        {"score label", 3, 38, 1, {91.666664f, 72.65625f, 0.0f}},
        {"goal label", 3, 39, 1, {73.958328f, 29.6875f, 0.0f}},
        {"left picture", 3, 40, 1, {-92.1875f, -30.859375f, 0.0f}},
        {"right picture", 3, 41, 1, {93.229164f, -30.859375f, 0.0f}},
        {"map button main menu", 22, 71, 0, {96.333328f, -87.0f, 0.0f}},
        {"map start, past the screen's corner", 22, 72, 1, {-95.333328f, -68.0f, 0.0f}},
        {"map button trophies", 22, 73, 2, {96.333328f, -72.333336f, 0.0f}},
        {"map button story", 22, 74, 3, {96.333328f, -57.666668f, 0.0f}},
        {"stone colour on the board background", 3, 4, 0, kUntouched},
        {"any other kind", 5, 106, 0, kUntouched},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceAt(c.columnType, c.kind, c.index), c.expected);
    }
}

TEST_F(Placement, KeyLampsFollowTheFirstLampIndex)
{
    g_nFirstKeyIndex = 3;
    EXPECT_EQ(PlaceAt(4, 12, 3).x, -49.479164f);
    EXPECT_EQ(PlaceAt(4, 12, 6).x, 49.479164f);
    EXPECT_EQ(PlaceAt(4, 12, 2), kUntouched);
    EXPECT_EQ(PlaceAt(4, 12, 7), kUntouched);
}

TEST_F(Placement, AlarmLampsByIdentity)
{
    CElement alarms[5];
    for (int k = 0; k < 5; ++k) {
        alarms[k].m_nKind = 21;
        g_pAlarms[k] = &alarms[k];
    }
    const float expected[5] = {0.0f, -50.0f, -25.0f, 24.479166f, 49.479164f};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        // In whatever column, at whatever index.
        EXPECT_EQ(PlaceAt(5, 21, 10 + k, &alarms[k]), (Vec3{expected[k], 0.0f, 0.0f}));
    }
    // The last lamp sits one float step left of its column's x, not on it.
    EXPECT_EQ(std::nextafter(49.479164f, 100.0f), 49.479168f);
    EXPECT_NE(alarms[4].m_vPos.x, 49.479168f);
}

TEST(MapScenery, FishRectangleAndHomeComeFromItsStart)
{
    EXPECT_EQ(g_rcFish, (WindowRect_t{29, 262, 93, 294}));
    EXPECT_EQ(g_ptFishHome, g_ptFishStart);
    EXPECT_EQ(g_ptFishHome, (WindowPoint_t{61, 278}));
}

} // namespace
