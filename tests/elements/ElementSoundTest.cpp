// Element sounds on the game's recording sound object: which name plays from where, which handle the
// element keeps, the 0.04 s rule of the stone-at-rest sound on the desk clocks, and the click that comes
// from the mouse pointer.
#include "elements/Element.h"
#include "elements/ElementSound.h"
#include "game/Game.h"
#include "platform/window/FakeWindowLayer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Played_t
{
    std::string name;
    Vec3 at;
};

class ElementSound : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Previous = SetWindowLayer(&layer);
        ASSERT_TRUE(layer.CreateFrame(FrameCreate_t{}));
        SetClient(800, 600);
        g_LastSound5Time = 0.0f;
        game.GetSound().m_OnPlay = [this](const std::string& name, float x, float y, float z) {
            played.push_back({name, Vec3{x, y, z}});
            return nextHandle;
        };
        game.GetSound().m_OnStop = [this](SoundHandle_t h) { stopped.push_back(h); };
        for (CDesk* desk : {&deskA, &deskB}) {
            desk->m_nMode = 1;
            desk->Build();
        }
    }
    void TearDown() override
    {
        SetWindowLayer(m_Previous);
        g_LastSound5Time = 0.0f;
    }

    void SetClient(int width, int height)
    {
        layer.frameRect = {0, 0, width + layer.border.cx, height + layer.border.cy};
    }
    // An element resting in a gem column of a desk.
    CElement& StoneOn(CDesk& desk)
    {
        CColumnE* column = desk.GetAt(1);
        column->Add(std::make_unique<CElement>(column, 2, 0));
        return *column->GetAt(column->GetSize() - 1);
    }
    // The names played since the last call.
    std::vector<std::string> TakeNames()
    {
        std::vector<std::string> names;
        for (const Played_t& p : played)
            names.push_back(p.name);
        played.clear();
        return names;
    }

    FakeWindowLayer_t layer;
    CGame game;
    CDesk deskA, deskB;
    SoundHandle_t nextHandle = 17;
    std::vector<Played_t> played;
    std::vector<SoundHandle_t> stopped;

private:
    WindowLayer_t* m_Previous = nullptr;
};

TEST_F(ElementSound, EveryIdPlaysItsNameFromItsPlaceAndOnlyHeldIdsKeepTheHandle)
{
    const char* const names[26] = {
        "Sound 1", "Click Yes(No)", "box open", "stone appearance", "button", "stone appearance 48",
        "speedup (levelup)", "watch activated", "alarm overload", "stone bomb-reaction 48",
        "stone bomb-reaction 48", "mine (bomb) activated", "stone taked scores", "Victory", "mine appearance",
        "joker appearance", "watch appearance", "stone disappearance", "Game Over", "box close", "UP",
        "Click Yes(No)", "button", "button", "stone appearance 48", "Bonus"};
    layer.cursorPos = {600, 150};
    CElement& e = StoneOn(deskA);
    e.m_vPos = Vec3{10.0f, 20.0f, 30.0f};
    for (int id = 0; id < 26; ++id) {
        SCOPED_TRACE(id);
        deskA.m_fAppTime = static_cast<float>(id + 1);
        e.m_hSound = kNoSound;
        EXPECT_EQ(e.PlaySound(id), nextHandle);
        EXPECT_EQ(e.m_nSoundId, id);
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].name, names[id]);
        const bool held = id == 0 || id == 6 || id == 7;
        EXPECT_EQ(e.m_hSound, held ? nextHandle : kNoSound);
        Vec3 from{15.0f, 20.0f, -273.205078125f};
        if (held)
            from = e.m_vPos;
        else if (id == 1)
            from = Vec3{50.0f, 50.0f, -273.205078125f};
        EXPECT_EQ(played[0].at, from);
        played.clear();
    }
}

TEST_F(ElementSound, OutOfRangeAndNegativeIds)
{
    CElement& e = StoneOn(deskA);
    e.PlaySound(3);
    played.clear();
    EXPECT_EQ(e.PlaySound(26), kNoSound);
    EXPECT_EQ(e.m_nSoundId, 3);
    EXPECT_TRUE(played.empty());
    e.PlaySound(-5);
    EXPECT_EQ(e.m_nSoundId, 3);
    EXPECT_EQ(TakeNames(), std::vector<std::string>{"stone appearance"});

    // A new element replays its stored id: the alarm lamp its alarm, any other sound 0.
    CElement alarm(nullptr, 21, 0);
    CElement lid(nullptr, 9, 0);
    alarm.PlaySound(-1);
    lid.PlaySound(-1);
    EXPECT_EQ(TakeNames(), (std::vector<std::string>{"speedup (levelup)", "Sound 1"}));
}

TEST_F(ElementSound, StoneAtRestStartsOnceWithinFourHundredthsAcrossDesks)
{
    CElement& a = StoneOn(deskA);
    CElement& b = StoneOn(deskB);
    const auto play = [&](CElement& e, CDesk& desk, float t) {
        desk.m_fAppTime = t;
        return e.PlaySound(5) != kNoSound;
    };
    // The last start is at 0.0 when the program starts: exactly 0.04 s later is still too soon.
    EXPECT_FALSE(play(a, deskA, 0.04f));
    EXPECT_TRUE(play(a, deskA, 0.05f));
    EXPECT_EQ(g_LastSound5Time, 0.05f);
    // Another desk's clock is measured against the same last start.
    EXPECT_FALSE(play(b, deskB, 0.08f));
    EXPECT_TRUE(play(b, deskB, 0.10f));
    EXPECT_FALSE(play(a, deskA, 0.13f));
    EXPECT_TRUE(play(a, deskA, 0.15f));
    // A clock behind the last start plays and becomes the last start.
    EXPECT_TRUE(play(b, deskB, 0.01f));
    EXPECT_EQ(g_LastSound5Time, 0.01f);
    EXPECT_EQ(played.size(), 4u);

    // Id 24 names the same sound without the rule.
    played.clear();
    deskA.m_fAppTime = 0.02f;
    a.PlaySound(24);
    a.PlaySound(24);
    EXPECT_EQ(TakeNames(), (std::vector<std::string>{"stone appearance 48", "stone appearance 48"}));
    EXPECT_EQ(g_LastSound5Time, 0.01f);

    // An element on no desk has no clock to be held back by: it plays and leaves the last start alone.
    CElement loose(nullptr, 2, 0);
    played.clear();
    loose.PlaySound(5);
    loose.PlaySound(5);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_EQ(g_LastSound5Time, 0.01f);
}

TEST_F(ElementSound, ClickComesFromThePointer)
{
    CElement click;
    struct Case_t
    {
        const char* what;
        int width, height;
        WindowPoint_t cursor;
        Vec3 from;
    };
    const Case_t cases[] = {
        {"centre", 800, 600, {400, 300}, {0.0f, 0.0f, -273.205078125f}},
        {"top left", 800, 600, {0, 0}, {-100.0f, 100.0f, -273.205078125f}},
        {"bottom right of a small window, truncated", 640, 480, {639, 479}, {99.0f, -99.0f, -273.205078125f}},
        {"left of the window", 800, 600, {-40, 300}, {-110.0f, 0.0f, -273.205078125f}},
        // No client area: no pointer, so the click comes from the centre (integer division by zero before).
        {"no client area", 0, 0, {10, 10}, {0.0f, 0.0f, -273.205078125f}},
        {"no client height", 800, 0, {10, 10}, {0.0f, 0.0f, -273.205078125f}},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.what);
        SetClient(c.width, c.height);
        layer.cursorPos = c.cursor;
        EXPECT_EQ(click.PlaySound(1), nextHandle);
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].at, c.from);
        played.clear();
    }
}

TEST_F(ElementSound, HeldHandleStopsOnceAndAnotherPlayForgetsIt)
{
    CElement watch;
    EXPECT_EQ(watch.StopSound(), 0);
    EXPECT_TRUE(stopped.empty());

    watch.PlaySound(7);
    ASSERT_EQ(watch.m_hSound, nextHandle);
    EXPECT_EQ(watch.StopSound(), 1);
    EXPECT_EQ(watch.m_hSound, kNoSound);
    EXPECT_EQ(stopped, std::vector<SoundHandle_t>{nextHandle});

    // A play that is not held replaces the held handle without stopping its sound (the callers never
    // replay while a held sound plays).
    stopped.clear();
    watch.PlaySound(6);
    watch.PlaySound(3);
    EXPECT_EQ(watch.m_hSound, kNoSound);
    EXPECT_TRUE(stopped.empty());

    // A play that the engine refuses leaves no handle.
    watch.PlaySound(0);
    nextHandle = kNoSound;
    EXPECT_EQ(watch.PlaySound(7), kNoSound);
    EXPECT_EQ(watch.m_hSound, kNoSound);
}

TEST_F(ElementSound, WithoutAGameNothingPlays)
{
    CElement e;
    {
        // A second game object replaces the first one as the program's game while it exists.
        CGame other;
        EXPECT_EQ(g_pGame, &other);
    }
    EXPECT_EQ(g_pGame, nullptr);
    EXPECT_EQ(e.PlaySound(7), kNoSound);
    EXPECT_TRUE(played.empty());
}

} // namespace
