// The interface pieces that move without being stones, read after each stepped frame: the main menu's
// lid and the plates that follow it, the option markers and their glides, the board's key lamps and the
// level-up fireworks.
#include "BoardFixture.h"

#include "elements/BoardElements.h"
#include "elements/OptionMarks.h"
#include "tests/game/OptionGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
const Mat4 kIdentity{};

class MenuLid : public BoardFixture
{
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        m_Saved = OptionGlobals_t{};
        g_StartPos = 2;
        g_Colors = 5;
        g_Speed = 3;
        g_Players = 1;
        g_SoundFX = 1;
        g_Music = 0;
        g_OptionsShown = 0;
        g_PushPull = 0;
        game.m_nState = 0;
        Prepare(menu, 0);
    }
    void TearDown() override
    {
        m_Saved.Restore();
        BoardFixture::TearDown();
    }

    CColumnE& Lid() { return *menu.GetAt(0); }
    CElement& Marker(int index) { return *Lid().GetAt(index); }
    void Frame(double dt = kDt) { StepDesk(menu, 1, dt); }

    // The lid's turn about x, read from its matrix.
    static float Angle(const Mat4& m) { return std::atan2(m._23, m._22); }

    CDesk& menu = game.m_DeskMenu;

private:
    OptionGlobals_t m_Saved;
};

TEST_F(MenuLid, FirstFrameSetsEveryMarkerOnItsValueWithoutAGlide)
{
    g_Players = 2;
    Frame();
    struct Expected
    {
        int index;
        OptionMark_t mark;
        float halfX, halfY;
    };
    const Expected expected[] = {
        {1, g_StartPosMarks[2], 32, 32}, {2, g_ColorsMarks[1], 32, 32}, {3, g_SpeedMarks[3], 32, 32},
        {4, g_PlayersMarks[2], 192, 64}, {5, g_SoundFXMarks[1], 48, 48}, {6, g_MusicMarks[0], 96, 48},
        {7, g_OptionsMarks[0], 160, 48}, {8, g_StyleMarks[0], 128, 64},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.index);
        const CElement& marker = Marker(e.index);
        EXPECT_EQ(marker.m_vAnimPos, (Vec3{static_cast<float>(e.mark.x), static_cast<float>(e.mark.y), 0.0f}));
        EXPECT_EQ(marker.m_vAnimSize, (Vec3{e.halfX, e.halfY, 0.0f}));
        EXPECT_EQ(marker.m_fStartTime, 0.0f);
        // The quad was built around the point: a seven-vertex spotlight.
        EXPECT_EQ(marker.m_nVertexCount, 7);
    }
    // The music marker's first placing asks the options dialog about the music; it plays nothing.
    EXPECT_TRUE(sounds.empty());
}

TEST_F(MenuLid, AChangedOptionGlidesToItsNewPoint)
{
    Frame();
    ASSERT_EQ(Marker(1).m_vAnimPos.x, 119.0f);

    // The options dialog changed the start position from 2 to 5.
    g_StartPos = -1 - 5;
    Frame(0.05);
    EXPECT_EQ(g_StartPos, 5);
    EXPECT_EQ(Marker(1).m_vFromPos, (Vec3{119.0f, -209.0f, 0.0f}));
    EXPECT_EQ(Marker(1).m_vToPos, (Vec3{169.0f, -209.0f, 0.0f}));
    EXPECT_EQ(Marker(1).m_fDuration, 0.4f);
    EXPECT_EQ(Marker(1).m_vAnimPos.x, 119.0f);

    // Speeding up to half way in the first quarter, then slowing down.
    const struct
    {
        double dt;
        float share;
    } samples[] = {{0.05, 0.125f}, {0.05, 0.5f}, {0.1, 0.5f * (2.0f - 8.0f / 27.0f)}, {0.1, 0.5f * (2.0f - 1.0f / 27.0f)},
                   {0.15, 1.0f}};
    for (const auto& s : samples) {
        Frame(s.dt);
        EXPECT_NEAR(Marker(1).m_vAnimPos.x, 119.0f + 50.0f * s.share, 2e-3f);
        EXPECT_EQ(Marker(1).m_vAnimPos.y, -209.0f);
        EXPECT_EQ(Marker(1).m_vAnimSize, (Vec3{32.0f, 32.0f, 0.0f}));
    }
    EXPECT_EQ(Marker(1).m_fStartTime, 0.0f);
    EXPECT_EQ(Marker(1).m_vAnimPos.x, 169.0f);
    EXPECT_EQ(g_StartPos, 5);
    // Other markers stayed where they were.
    EXPECT_EQ(Marker(3).m_fStartTime, 0.0f);
}

TEST_F(MenuLid, AChangeDuringAGlideStartsAgainFromTheCurrentPoint)
{
    Frame();
    g_StartPos = -1 - 5;
    Frame();
    Frame(0.1);
    const Vec3 between = Marker(1).m_vAnimPos;
    ASSERT_GT(between.x, 119.0f);
    ASSERT_LT(between.x, 169.0f);

    g_StartPos = -1 - 8;
    Frame();
    EXPECT_EQ(Marker(1).m_vFromPos, between);
    EXPECT_EQ(Marker(1).m_vToPos, (Vec3{219.0f, -209.0f, 0.0f}));
    EXPECT_EQ(Marker(1).m_vAnimPos, between);
    Frame(0.4);
    EXPECT_EQ(Marker(1).m_vAnimPos.x, 219.0f);
}

TEST_F(MenuLid, MarkersReadEveryPendingFormAndStayInsideTheirTables)
{
    Frame();
    struct Case
    {
        int* option;
        int stored;
        int plain;
        int marker;
        Vec3 point;
        float halfX;
    };
    const Case cases[] = {
        {&g_Colors, -7, 7, 2, {-271, -264, 0}, 32},
        {&g_Players, -3, 2, 4, {-343, -412, 0}, 192},
        {&g_Players, -1, 0, 4, {-159, -412, 0}, 128},
        // A profile keeps any number of players: the option stays, the marker takes the table's end.
        {&g_Players, -6, 5, 4, {-343, -412, 0}, 192},
        {&g_Speed, -1 - 40, 40, 3, {421, -209, 0}, 32},
        {&g_PushPull, -2, 1, 8, {315, 124000, 0}, 128},
        // Straight onto the point, no glide.
        {&g_SoundFX, -1, 0, 5, {4730, 403, 0}, 48},
        {&g_Music, -2, 1, 6, {241000, 403, 0}, 96},
        {&g_OptionsShown, -2, 1, 7, {256000, 363, 0}, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker);
        *c.option = c.stored;
        Frame(0.5);
        Frame(0.5);
        EXPECT_EQ(*c.option, c.plain);
        EXPECT_EQ(Marker(c.marker).m_vAnimPos, c.point);
        EXPECT_EQ(Marker(c.marker).m_vAnimSize.x, c.halfX);
    }
    // A plain value that changed is not noticed until it is pending.
    g_Speed = 0;
    Frame(0.5);
    EXPECT_EQ(Marker(3).m_vAnimPos.x, 421.0f);
}

TEST_F(MenuLid, FirstLidSwingsInItsStatesAndHandsOver)
{
    struct Case
    {
        int state;
        int next;
        bool closing;
    };
    const Case cases[] = {{3, 8, false}, {7, 0, true}, {20, 19, false}, {21, 0, true}, {31, 30, false}, {37, 36, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        menu.m_bActive = 1;
        game.m_nState = c.state;
        game.m_nNextState = -5;
        CElement& lid = Marker(0);
        // What the game logic sets on entering the state.
        lid.m_fStartTime = menu.m_fAppTime + 0.2f;
        lid.m_fDuration = 2.5f;

        // (time since the state began, the lid's progress e along its 2.5 s)
        for (const auto& [dt, e] : {std::pair{0.1, 0.0f}, {0.1, 0.0f}, {0.5, 0.5f}, {0.75, 1.25f}, {0.75, 2.0f}}) {
            Frame(dt);
            const float shown = c.closing ? 2.5f - e : e;
            const float a = kHalfPi * shown * shown / 6.25f;
            EXPECT_NEAR(Angle(lid.m_matWorld), a, 2e-4f) << e;
            EXPECT_NEAR(lid.m_vPos.y, 100.0f - 100.0f * std::cos(a), 2e-2f);
            EXPECT_NEAR(lid.m_vPos.z, -100.0f * std::sin(a), 2e-2f);
            EXPECT_EQ(lid.m_matWorld._42, lid.m_vPos.y);
            EXPECT_EQ(lid.m_matWorld._43, lid.m_vPos.z);
            EXPECT_EQ(game.m_nNextState, -5);
            EXPECT_TRUE(menu.m_bActive);
            // Every other plate follows the first one's matrix, offset by its own position.
            for (int i = 1; i < Lid().GetSize(); ++i) {
                const CElement& plate = *Lid().GetAt(i);
                Mat4 expected = lid.m_matWorld;
                expected._41 += plate.m_vPos.x;
                expected._42 += plate.m_vPos.y;
                expected._43 += plate.m_vPos.z;
                ASSERT_EQ(std::memcmp(&plate.m_matWorld, &expected, sizeof(Mat4)), 0) << i;
            }
        }

        Frame(0.5);
        EXPECT_EQ(game.m_nNextState, c.next);
        EXPECT_EQ(menu.m_bActive, c.closing ? 1 : 0);
        EXPECT_EQ(lid.m_fStartTime, 0.0f);
        EXPECT_EQ(lid.m_vPos, Vec3{});
        EXPECT_EQ(std::memcmp(&lid.m_matWorld, &kIdentity, sizeof(Mat4)), 0);

        // The game step carries the request out; the lid asks nothing more.
        game.m_nState = game.m_nNextState;
        game.m_nNextState = -5;
        Frame();
        EXPECT_EQ(game.m_nNextState, -5);
    }
}

TEST_F(MenuLid, LidRestsClosedInEveryOtherState)
{
    CElement& lid = Marker(0);
    for (int state : {0, 1, 2, 4, 8, 13, 19, 30, 36, 38}) {
        game.m_nState = state;
        game.m_nNextState = -5;
        lid.m_fStartTime = menu.m_fAppTime - 1.0f;
        lid.m_fDuration = 2.5f;
        Frame();
        EXPECT_EQ(std::memcmp(&lid.m_matWorld, &kIdentity, sizeof(Mat4)), 0) << state;
        EXPECT_EQ(game.m_nNextState, -5);
    }
}

class BoardLights : public BoardFixture
{
protected:
    CElement& Lamp(int key) { return *board.GetAt(6)->GetAt(g_nFirstKeyIndex + key - 1); }
};

TEST_F(BoardLights, LampLightsWhileItsMoveIsPending)
{
    g_PushPull = 0;
    Stack(2, {0});
    Stack(0, {1, 2});
    Step();
    for (int key = 1; key <= 4; ++key)
        ASSERT_EQ(Lamp(key).m_nKind, 12);
    sounds.clear();

    PressKey(2);
    ASSERT_EQ(board.m_nPendingMoves[2], 1);
    Step();
    EXPECT_EQ(Lamp(2).m_nKind, 13);
    EXPECT_EQ(Lamp(1).m_nKind, 12);
    EXPECT_EQ(SoundNames(), std::vector<std::string>{SoundName(4)});

    // A second press while it is lit sounds nothing.
    board.m_nPendingMoves[2] = 2;
    Step();
    board.m_nPendingMoves[2] = 1;
    EXPECT_EQ(SoundNames(), std::vector<std::string>{SoundName(4)});

    // Out once the board rules have carried the move out.
    ASSERT_TRUE(StepUntil([&] { return board.m_nPendingMoves[2] == 0; }));
    Step();
    EXPECT_EQ(Lamp(2).m_nKind, 12);
    EXPECT_EQ(Gem(2).GetSize(), 0);
    const std::vector<std::string> names = SoundNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), SoundName(4)), 1);
    // Its matrix is its place.
    EXPECT_EQ(Lamp(2).m_matWorld._41, Lamp(2).m_vPos.x);
    EXPECT_EQ(Lamp(2).m_matWorld._42, Lamp(2).m_vPos.y);

    // A lamp whose key lies outside the desk's ten pending-move slots stays off, with every slot pending.
    CColumnE& backdrop = *board.GetAt(6);
    std::vector<CElement*> outside;
    for (int key : {-1, 10, 40}) {
        outside.push_back(backdrop.GetAt(backdrop.Add(std::make_unique<CElement>(&backdrop, 12, 0))));
        outside.back()->m_nIndex = g_nFirstKeyIndex + key - 1;
    }
    for (int& pending : board.m_nPendingMoves)
        pending = 1;
    sounds.clear();
    Step();
    EXPECT_EQ(Lamp(4).m_nKind, 13) << "the slots were pending";
    for (const CElement* lamp : outside)
        EXPECT_EQ(lamp->m_nKind, 12) << lamp->m_nIndex;
    const std::vector<std::string> lit = SoundNames();
    EXPECT_EQ(std::count(lit.begin(), lit.end(), SoundName(4)), 4) << "lamps 1 to 4 only";
}

TEST_F(BoardLights, FireworkFliesItsCourseThenHides)
{
    Step();
    CElement& sprite = *g_pFireworks[3];
    ASSERT_TRUE(sprite.m_pColumn && sprite.m_pColumn->m_nType == 3);
    sprite.m_bVisible = 1;
    sprite.m_vFromPos = Vec3{10.0f, 20.0f, 0.0f};
    sprite.m_vToPos = Vec3{110.0f, -80.0f, 0.0f};
    sprite.m_vFromSize = Vec3{4.0f, 4.0f, 0.0f};
    sprite.m_vToSize = Vec3{44.0f, 24.0f, 0.0f};
    sprite.m_fStartTime = board.m_fAppTime;
    sprite.m_fDuration = 2.5f;
    Mat4 sentinel;
    sentinel._41 = 7.0f;
    sentinel._12 = 0.5f;
    sprite.m_matWorld = sentinel;

    // Quick out of the start, slowing down towards the end point.
    for (const auto& [dt, g] : {std::pair{0.5, 0.36f}, {0.75, 0.75f}, {0.75, 0.96f}}) {
        Step(1, dt);
        EXPECT_NEAR(sprite.m_vAnimPos.x, 10.0f + 100.0f * g, 1e-3f);
        EXPECT_NEAR(sprite.m_vAnimPos.y, 20.0f - 100.0f * g, 1e-3f);
        EXPECT_NEAR(sprite.m_vAnimSize.x, 4.0f + 40.0f * g, 1e-3f);
        EXPECT_NEAR(sprite.m_vAnimSize.y, 4.0f + 20.0f * g, 1e-3f);
        EXPECT_TRUE(sprite.m_bVisible);
    }
    Step(1, 0.6);
    EXPECT_EQ(sprite.m_vAnimPos, sprite.m_vToPos);
    EXPECT_EQ(sprite.m_vAnimSize, sprite.m_vToSize);
    EXPECT_FALSE(sprite.m_bVisible);
    EXPECT_EQ(sprite.m_fStartTime, 0.0f);
    EXPECT_EQ(std::memcmp(&sprite.m_matWorld, &sentinel, sizeof(Mat4)), 0);

    // A hidden sprite or one without a start stays still.
    Step(1, 1.0);
    EXPECT_EQ(sprite.m_vAnimPos, sprite.m_vToPos);
}

} // namespace
