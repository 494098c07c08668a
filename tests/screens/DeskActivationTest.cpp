// Switching desks on and off: the texture work on a recording seam, with the desk clock's pause depth
// at every call, and the board's layout for the game mode and the journey position.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/ConsoleLog.h"
#include "elements/Element.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/KindTextures.h"
#include "screens/DeskTextures.h"

namespace {

// One recorded texture call: load or release, the kind read from the path, and the watched desk's
// pause depth at that moment. Recording the depth lets the tests check that the work runs while
// the desk clock is paused.
struct Call_t
{
    bool load;
    int kind;
    int pauseDepth; // of the watched desk's clock during the call

    // The defaulted comparison lets EXPECT_EQ compare whole call vectors, and the stream operator
    // below makes a failing comparison readable.
    bool operator==(const Call_t&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Call_t& c)
{
    return out << (c.load ? "load " : "release ") << c.kind << " (paused " << c.pauseDepth << ")";
}

// Texture paths are "kind<k>", so a call tells its kind.
int KindOfPath(const char* path)
{
    // The path is "kind" followed by the number, so "kind41" gives 41.
    return std::stoi(std::string(path).substr(4));
}

// Stands in for the desk texture seam. HasSurface answers from the surfaces set, and Load and
// Release only record. Load and Release read watched without a check, so each test sets watched
// before it switches a desk.
class RecordingTextures : public DeskTextures_t
{
public:
    bool HasSurface(const char* path) override { return surfaces.count(path) != 0; }
    void Load(const char* path) override { calls.push_back({true, KindOfPath(path), watched->m_nPauseDepth}); }
    void Release(const char* path) override { calls.push_back({false, KindOfPath(path), watched->m_nPauseDepth}); }

    const CDesk* watched = nullptr;
    std::set<std::string> surfaces;
    std::vector<Call_t> calls;
};

std::vector<std::string> g_Warnings;

// Only warnings are kept; the tests clear the list before each check so only warnings from that
// step count.
void KeepWarnings(MsgLevel_e level, const char* text)
{
    if (level == MsgWarning)
        g_Warnings.emplace_back(text);
}

// The calls of a desk switched on (or off) whose every element's kind is loaded (or released); a text
// element has no picture.
std::vector<Call_t> EveryKind(const CDesk& desk, bool load)
{
    // Every expected call carries pause depth 1: the desk's clock is paused one level for the
    // whole of the work. Elements with a negative kind are text and get no call. The order, column
    // by column and element by element, is the order the tests expect SetActive to follow.
    std::vector<Call_t> calls;
    for (int c = 0; c < desk.GetSize(); ++c)
        for (int e = 0; e < desk.GetAt(c)->GetSize(); ++e)
            if (desk.GetAt(c)->GetAt(e)->m_nKind >= 0)
                calls.push_back({load, desk.GetAt(c)->GetAt(e)->m_nKind, 1});
    return calls;
}

// The first column of the type, or null. Places dereferences the result unchecked, so the board
// must have a column of type 5.
CColumnE* FindColumn(const CDesk& desk, int type)
{
    for (int i = 0; i < desk.GetSize(); ++i)
        if (desk.GetAt(i)->m_nType == type)
            return desk.GetAt(i);
    return nullptr;
}

class DeskActivation : public ::testing::Test
{
protected:
    // Each kind gets a listed path "kind<k>" that KindOfPath can read back. Story Mode is off
    // before OneTimeInit. The seam that SetDeskTextures hands back is kept and restored in
    // TearDown, and the spy goes in last.
    void SetUp() override
    {
        g_LoadedTextures.clear();
        for (int kind = 0; kind < kKindCount; ++kind)
            g_LoadedTextures.push_back("kind" + std::to_string(kind));
        g_StoryMode = 0;
        game.OneTimeInit();
        m_Previous = SetDeskTextures(&textures);
        g_Warnings.clear();
        ConsoleSetSpy(KeepWarnings);
    }
    void TearDown() override
    {
        // The spy comes off first, so nothing writes g_Warnings once the test's state is being
        // torn down.
        ConsoleSetSpy(nullptr);
        SetDeskTextures(m_Previous);
        g_LoadedTextures.clear();
        g_StoryMode = 0;
    }

    // Switches the board on in a Story Mode game at a journey position.
    void StoryBoard(int track, int point)
    {
        // watched is set before SetActive, so every recorded depth belongs to the board's clock.
        g_StoryMode = 1;
        game.m_DeskMap.m_nTrack = track;
        game.m_DeskMap.m_nPoint = point;
        textures.watched = &game.m_DeskBoard;
        game.m_DeskBoard.SetActive(1);
    }
    CColumnE& Places() { return *FindColumn(game.m_DeskBoard, 5); }
    // The places column holds six grooves at positions 0 to 5, then six trophies at 6 to 11.
    CElement& Groove(int slot) { return *Places().GetAt(slot); }
    CElement& Trophy(int slot) { return *Places().GetAt(6 + slot); }
    // The calls made for one kind.
    std::vector<bool> LoadsOf(int kind) const
    {
        // The entries come in call order, so {true} means one load and no release.
        std::vector<bool> loads;
        for (const Call_t& c : textures.calls)
            if (c.kind == kind)
                loads.push_back(c.load);
        return loads;
    }

    CGame game;
    RecordingTextures textures;

private:
    DeskTextures_t* m_Previous = nullptr;
};

// Each desk already has the flag it is given, so no texture work happens and the clock is never
// paused. The menu appears twice to check that a repeated call is still a no-op.
TEST_F(DeskActivation, NoChangeOfTheFlagTouchesNothing)
{
    struct Case_t
    {
        CDesk* desk;
        int active; // the desk's flag after the set-up, and the argument
    };
    // The journey map desk switches itself.
    const Case_t cases[] = {{&game.m_DeskMenu, 1}, {&game.m_DeskBoard, 0}, {&game.m_DeskInstr, 0},
                            {&game.m_DeskTutor, 0}, {&game.m_DeskHist, 0}, {&game.m_DeskMenu, 1}};
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.desk->m_nMode);
        ASSERT_EQ(c.desk->m_bActive, c.active);
        textures.watched = c.desk;
        c.desk->SetActive(c.active);
        EXPECT_EQ(c.desk->m_bActive, c.active);
        EXPECT_TRUE(textures.calls.empty());
        EXPECT_EQ(c.desk->m_nPauseDepth, 0);
    }
}

// Switching on twice does the work once. The depth is back at 0 after each switch, so every pause
// is matched by a resume.
TEST_F(DeskActivation, SwitchingOnLoadsAndSwitchingOffReleasesEveryKindUnderThePausedClock)
{
    CDesk& tutorial = game.m_DeskTutor;
    textures.watched = &tutorial;
    tutorial.SetActive(1);
    EXPECT_EQ(tutorial.m_bActive, 1);
    EXPECT_EQ(textures.calls, EveryKind(tutorial, true));
    EXPECT_EQ(tutorial.m_nPauseDepth, 0);

    textures.calls.clear();
    tutorial.SetActive(1);
    EXPECT_TRUE(textures.calls.empty());

    tutorial.SetActive(0);
    EXPECT_EQ(tutorial.m_bActive, 0);
    EXPECT_EQ(textures.calls, EveryKind(tutorial, false));
    EXPECT_EQ(tutorial.m_nPauseDepth, 0);
}

// With the flag already clear and no lid surface, the menu releases nothing. Once "kind9" has a
// surface, the same call releases every kind.
TEST_F(DeskActivation, MenuMarkedInactiveStillReleasesItsPicturesWhileTheLidHasASurface)
{
    CDesk& menu = game.m_DeskMenu;
    textures.watched = &menu;
    // The lid's closing animation clears the flag without releasing anything.
    menu.m_bActive = 0;
    menu.SetActive(0);
    EXPECT_TRUE(textures.calls.empty());

    textures.surfaces.insert("kind9");
    menu.SetActive(0);
    EXPECT_EQ(menu.m_bActive, 0);
    EXPECT_EQ(textures.calls, EveryKind(menu, false));
    EXPECT_EQ(menu.m_nPauseDepth, 0);

    // The same lid surface means nothing to another desk.
    textures.calls.clear();
    textures.watched = &game.m_DeskHist;
    game.m_DeskHist.SetActive(0);
    EXPECT_TRUE(textures.calls.empty());
}

TEST_F(DeskActivation, QuickGameBoardHidesTheGoalGroovesAndTrophiesAndShowsTheSidePictures)
{
    CDesk& board = game.m_DeskBoard;
    // As a Story Mode game leaves them.
    FindColumn(board, 3)->GetAt(26)->m_bVisible = 0; // kind 41
    FindColumn(board, 3)->GetAt(30)->m_bVisible = 1; // kind 39
    Groove(0).m_bVisible = 1;
    Trophy(0).m_bVisible = 1;
    std::vector<Call_t> expected;
    // The expected calls keep the load order and flip only the flag. The goal picture 39 and every
    // kind from 79 to 132 (grooves, trophies and the kinds between them) are released instead of
    // loaded.
    for (Call_t c : EveryKind(board, true)) {
        c.load = !(c.kind == 39 || (c.kind >= 79 && c.kind <= 132));
        expected.push_back(c);
    }

    textures.watched = &board;
    board.SetActive(1);
    EXPECT_EQ(board.m_bActive, 1);
    EXPECT_EQ(textures.calls, expected);
    EXPECT_EQ(board.m_nPauseDepth, 0);
    const CColumnE& display = *FindColumn(board, 3);
    ASSERT_EQ(display.GetAt(26)->m_nKind, 41);
    EXPECT_TRUE(display.GetAt(26)->m_bVisible);
    EXPECT_TRUE(display.GetAt(27)->m_bVisible);
    EXPECT_FALSE(display.GetAt(30)->m_bVisible);
    for (int slot = 0; slot < 6; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_FALSE(Groove(slot).m_bVisible);
        EXPECT_FALSE(Trophy(slot).m_bVisible);
        // A quick game keeps the kinds they have.
        EXPECT_EQ(Groove(slot).m_nKind, 79 + slot);
        EXPECT_EQ(Trophy(slot).m_nKind, 106 + slot);
    }
    EXPECT_TRUE(g_Warnings.empty());
}

TEST_F(DeskActivation, StoryBoardLaysOutTheGroovesAndTrophiesOfTheJourneyPosition)
{
    StoryBoard(4, 2);
    // Track 4, point 2: the groove kinds are 94 to 99, and each trophy kind is the groove kind
    // plus 27. That offset also holds for 79/106 and 100/127 below.
    const Vec3 slots[6] = {{-103.333328f, -1.33333337f, 0}, {-76.9999924f, -1.33333337f, 0}, {-103.333328f, -32, 0},
                           {-76.9999924f, -32, 0},           {-103.333328f, -62.6666679f, 0}, {-76.9999924f, -62.6666679f, 0}};
    const Vec3 current{92.6666565f, -32, 0};
    for (int slot = 0; slot < 6; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(Groove(slot).m_nKind, 94 + slot);
        EXPECT_TRUE(Groove(slot).m_bVisible);
        EXPECT_EQ(Groove(slot).m_vPos, slots[slot]);
        EXPECT_EQ(LoadsOf(94 + slot), std::vector<bool>{true});
        EXPECT_EQ(Trophy(slot).m_nKind, 121 + slot);
        // Trophies are shown and loaded for slots up to the point (0, 1 and 2 here); the rest are
        // released. The trophy at the point takes the current-position place rather than its slot.
        EXPECT_EQ(Trophy(slot).m_bVisible, slot <= 2);
        EXPECT_EQ(LoadsOf(121 + slot), std::vector<bool>{slot <= 2});
    }
    EXPECT_EQ(Trophy(0).m_vPos, slots[0]);
    EXPECT_EQ(Trophy(1).m_vPos, slots[1]);
    EXPECT_EQ(Trophy(2).m_vPos, current);
    // The goal shows in place of the side pictures.
    const CColumnE& display = *FindColumn(game.m_DeskBoard, 3);
    EXPECT_TRUE(display.GetAt(30)->m_bVisible);
    EXPECT_FALSE(display.GetAt(26)->m_bVisible);
    EXPECT_FALSE(display.GetAt(27)->m_bVisible);
    // The goal picture is loaded and both side pictures are released, the reverse of the quick
    // game.
    EXPECT_EQ(LoadsOf(39), std::vector<bool>{true});
    EXPECT_EQ(LoadsOf(40), std::vector<bool>{false});
    EXPECT_EQ(LoadsOf(41), std::vector<bool>{false});
    EXPECT_EQ(game.m_DeskBoard.m_nPauseDepth, 0);
    EXPECT_TRUE(g_Warnings.empty());
}

TEST_F(DeskActivation, StoryBoardShowsOnlyTheGroovesOfItsTrackAndNoneForATrackWithoutOne)
{
    struct Case_t
    {
        int track, point;
        std::vector<bool> grooves, trophies; // shown, by slot
        int firstGroove, firstTrophy;        // kinds of slot 0 afterwards
        bool warned;
    };
    const std::vector<bool> none(6, false);
    // Track 1 at point 0 shows five grooves and one trophy, and track 5 at point 5 shows all six
    // of each. This shows that the groove count depends on the track and the trophy count on the
    // point.
    const Case_t cases[] = {
        {1, 0, {true, true, true, true, true, false}, {true, false, false, false, false, false}, 79, 106, false},
        {5, 5, {true, true, true, true, true, true}, {true, true, true, true, true, true}, 100, 127, false},
        // An empty journey file leaves track 0, a longer one reaches 6 and more: no grooves or trophies
        // (their pictures would lie past the trophies'), kinds as they were.
        {0, 0, none, none, 79, 106, true},
        {6, 1, none, none, 79, 106, true},
        {7, 2, none, none, 79, 106, true},
    };
    for (const Case_t& c : cases) {
        SCOPED_TRACE(c.track);
        // Each case starts from a switched-off board with the quick-game kinds, so no earlier
        // case's layout leaks in.
        game.m_DeskBoard.SetActive(0);
        for (int slot = 0; slot < 6; ++slot) {
            Groove(slot).m_nKind = 79 + slot;
            Trophy(slot).m_nKind = 106 + slot;
        }
        textures.calls.clear();
        g_Warnings.clear();
        StoryBoard(c.track, c.point);
        for (int slot = 0; slot < 6; ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(Groove(slot).m_bVisible != 0, c.grooves[slot]);
            EXPECT_EQ(Trophy(slot).m_bVisible != 0, c.trophies[slot]);
        }
        EXPECT_EQ(Groove(0).m_nKind, c.firstGroove);
        EXPECT_EQ(Trophy(0).m_nKind, c.firstTrophy);
        // No texture call for any case goes past kind 132, not even on the warned tracks.
        for (const Call_t& call : textures.calls)
            EXPECT_LE(call.kind, 132);
        if (c.warned) {
            ASSERT_EQ(g_Warnings.size(), 1u);
            // The single warning names the track at fault.
            EXPECT_NE(g_Warnings[0].find("track " + std::to_string(c.track)), std::string::npos) << g_Warnings[0];
        } else {
            EXPECT_TRUE(g_Warnings.empty());
        }
    }
}

TEST_F(DeskActivation, SwitchingTheBoardOffReleasesEveryPictureAndChangesNoElement)
{
    StoryBoard(4, 2);
    CDesk& board = game.m_DeskBoard;
    std::vector<std::pair<int, int>> before;
    for (int c = 0; c < board.GetSize(); ++c)
        for (int e = 0; e < board.GetAt(c)->GetSize(); ++e)
            before.emplace_back(board.GetAt(c)->GetAt(e)->m_nKind, board.GetAt(c)->GetAt(e)->m_bVisible);
    textures.calls.clear();

    // Switching off releases every kind, including ones that were released rather than loaded when
    // the board came on. Kinds and visibility stay as the story layout left them.
    board.SetActive(0);
    EXPECT_EQ(board.m_bActive, 0);
    EXPECT_EQ(textures.calls, EveryKind(board, false));
    std::vector<std::pair<int, int>> after;
    for (int c = 0; c < board.GetSize(); ++c)
        for (int e = 0; e < board.GetAt(c)->GetSize(); ++e)
            after.emplace_back(board.GetAt(c)->GetAt(e)->m_nKind, board.GetAt(c)->GetAt(e)->m_bVisible);
    EXPECT_EQ(after, before);
    EXPECT_EQ(board.m_nPauseDepth, 0);
}

TEST_F(DeskActivation, TextElementsAndKindsWithoutAListedPictureCauseNoTextureWork)
{
    CDesk& story = game.m_DeskHist;
    CColumnE* column = story.GetAt(0);
    column->DeleteAll();
    column->Add(std::make_unique<CElement>(column, -1, 0));
    column->Add(std::make_unique<CElement>(column, 12, 0));
    // The pictures from kind 12 on could not be loaded.
    g_LoadedTextures.resize(12);
    column->Add(std::make_unique<CElement>(column, 11, 0));
    textures.watched = &story;
    story.SetActive(1);
    EXPECT_EQ(textures.calls, (std::vector<Call_t>{{true, 11, 1}}));
}

} // namespace
