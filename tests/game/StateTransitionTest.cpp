// Every road between the states: from a state reached the way the player reaches it, one event, and
// what the new state's entry actions leave behind.
#include "StateMachineFixture.h"

#include <functional>

namespace {

// Key codes passed to OnKeyDown by the roads; Walk also presses kF1 to open the help panel the way
// the player does.
constexpr int kEnter = 0x0D, kEsc = 0x1B, kSpace = 0x20, kN = 0x4E, kP = 0x50, kF1 = 0x70;
// Sent through OnKeyDown like any other key; the roads expect them to answer the question dialogs
// as yes and no.
constexpr int kMouseYes = 0x79, kMouseNo = 0x6E;

// Sound names the fixture records into `sounds`; each road lists the ones its event must play, in
// order.
const std::string kClick = "Click Yes(No)";
const std::string kOpen = "box open";
const std::string kClose = "box close";
const std::string kOver = "Game Over";

// How Fire delivers a road's event: Key goes to OnKeyDown, Set to SetState, Command to OnCommand,
// Request through m_nNextState as the game step does it, and HideHelp hides the help panel
// directly.
enum class Event_e { Key, Set, Command, Request, HideHelp };

// One row of kRoads, filled positionally, so the field order here is the column order of the
// table; every field from dialogs on has a default and may be left off the end of a row.
struct Road_t
{
    // Shown by PrintTo and SCOPED_TRACE to tell failing rows apart.
    const char* name;
    // States entered from the main menu before the event; 13 stands for F1, which opens the help panel
    // over the instructions.
    std::vector<int> path;
    // The event is fired once, after the path has been walked and the recorded sounds cleared.
    Event_e event;
    int value;
    // Expected afterwards in both m_nState and m_nNextState.
    int state;
    // Compared with ActiveDesks(); for example "MB" for the menu opening over the board.
    const char* desks;
    // Compared with VisibleDialogs(); empty means no dialog is shown.
    const char* dialogs = "";
    // Only the event's own sounds, in order; sounds made while walking the path are cleared first.
    std::vector<std::string> sounds = {};
    // Expected g_PauseDepth after the event.
    int depth = 0;
    // reset: the entry actions change the score; start: they change the score and also bring
    // g_Speed back to 0.
    bool reset = false;
    bool start = false;
    // Expected value of game.quits, 1 only on the two rows that answer yes to quitting.
    int quits = 0;
    // Before the path: the tutorial is pending; before the event: a game has been started already.
    int tutorPending = 0;
    int gameBegun = 0;
    // Before the path: the first hint is on.
    int firstHint = 0;
};

// Lets googletest name a failing parameter by the road's name instead of dumping the struct's
// bytes.
void PrintTo(const Road_t& road, std::ostream* out)
{
    *out << road.name;
}

// Parameterised over kRoads; each instance walks one road on a fresh fixture game.
class StateRoads : public StateMachineFixture, public ::testing::WithParamInterface<Road_t>
{
protected:
    // Replays the path from the main menu in order, so each state is entered over the one before
    // it, as in play.
    void Walk(const std::vector<int>& path)
    {
        for (int state : path) {
            // HelpPanel is opened by F1 rather than by SetState, so the panel comes up over
            // whatever state the path reached.
            if (state == HelpPanel)
                game.OnKeyDown(kF1);
            else
                game.SetState(state);
        }
    }
    void Fire(Event_e event, int value)
    {
        switch (event) {
        case Event_e::Key: game.OnKeyDown(value); break;
        case Event_e::Set: game.SetState(value); break;
        case Event_e::Command: game.OnCommand(value); break;
        // The game step moves to m_nNextState at the start of a frame; storing it and then
        // entering it does the same in one call, and the test afterwards checks both fields agree.
        case Event_e::Request:
            // What the game step does with a request at the start of the next frame.
            game.m_nNextState = value;
            game.SetState(game.m_nNextState);
            break;
        case Event_e::HideHelp: g_pHelp->Hide(); break;
        }
    }
};

// Columns: name, path, event, value, state, desks, dialogs, sounds, depth, reset, start, quits,
// tutorPending, gameBegun, firstHint. Example: "Space with the tutorial pending" walks no path,
// sets tutorPending 1, presses Space and expects MenuOpensToTutorial with desks "MT", no dialog,
// the box-open sound, depth 0, and a reset score without a start.
const Road_t kRoads[] = {
    {"Space in the menu", {}, Event_e::Key, kSpace, MenuOpensToBoard, "MB", "", {kOpen}, 0, true},
    {"Space with the tutorial pending", {}, Event_e::Key, kSpace, MenuOpensToTutorial, "MT", "", {kOpen}, 0,
     true, false, 0, 1},
    {"journey button", {}, Event_e::Set, StoryQuestion, StoryQuestion, "M", "Q", {kClick}, 1},
    {"options button", {}, Event_e::Set, OptionsFromMenu, OptionsFromMenu, "M", "O", {kClick}},
    {"high-score button", {}, Event_e::Set, ScoresFromMenu, ScoresFromMenu, "M", "S", {}, 1},
    {"exit button", {}, Event_e::Set, QuitQuestionFromMenu, QuitQuestionFromMenu, "M", "Q", {kClick}, 1},
    {"F1 in the menu", {}, Event_e::Key, kF1, HelpPanel, "I", "H", {kClick}, 2},
    {"F1 in play", {Playing}, Event_e::Key, kF1, HelpPanel, "I", "H", {kClick}, 2},
    {"options from the menu close", {OptionsFromMenu}, Event_e::Set, MainMenu, MainMenu, "M", "", {kClick}, 0,
     true},
    {"options over a game close", {Playing, OptionsOverGame}, Event_e::Set, Playing, Playing, "B", "", {kClick}},
    {"lid opened to the board", {MenuOpensToBoard}, Event_e::Request, Playing, Playing, "B", "", {}, 0, false,
     true},
    {"lid opened to the map", {StoryQuestion, MenuOpensToMap}, Event_e::Request, JourneyMap, JourneyMap, "J"},
    {"lid opened to the tutorial", {MenuOpensToTutorial}, Event_e::Request, Tutorial, Tutorial, "T"},
    {"lid opened to the story pages", {StoryQuestion, MenuOpensToStoryPages}, Event_e::Request, StoryPages,
     StoryPages, "S"},
    {"lid closed over the board", {Playing, MenuClosesOverBoard}, Event_e::Request, MainMenu, MainMenu, "M", "",
     {}, 0, true},
    {"lid closed over the map", {JourneyMap, MenuClosesOverMap}, Event_e::Request, MainMenu, MainMenu, "M", "",
     {}, 0, true},
    {"new game: yes", {Playing, NewGameQuestion}, Event_e::Key, kEnter, MenuClosesOverBoard, "MB", "",
     {kClick, kClose}, 0, true},
    {"new game: no", {Playing, NewGameQuestion}, Event_e::Key, kEsc, Playing, "B", "", {kClick, kClick}},
    {"quit from the menu: yes", {QuitQuestionFromMenu}, Event_e::Key, kMouseYes, MainMenu, "M", "", {kClick},
     0, true, false, 1},
    {"quit from the menu: no", {QuitQuestionFromMenu}, Event_e::Key, kMouseNo, MainMenu, "M", "", {kClick}, 0,
     true},
    {"quit from a game: yes", {Playing, QuitQuestionOverGame}, Event_e::Key, 'Y', MainMenu, "M", "", {kClick},
     0, true, false, 1},
    {"quit from a game: no", {Playing, QuitQuestionOverGame}, Event_e::Key, kN, Playing, "B", "",
     {kClick, kClick}},
    {"P in play", {Playing}, Event_e::Key, kP, Paused, "B", "Q", {kClick}, 1},
    {"new-game corner with a score", {Playing}, Event_e::Command, 7, NewGameQuestion, "B", "Q", {kClick}, 1},
    {"quit command in play", {Playing}, Event_e::Command, 6, QuitQuestionOverGame, "B", "Q", {kClick}, 1},
    {"options corner", {Playing}, Event_e::Set, OptionsOverGame, OptionsOverGame, "B", "O", {kClick}, 1},
    {"score display", {Playing}, Event_e::Set, ScoresOverGame, ScoresOverGame, "B", "S", {}, 1},
    {"a quick game is lost", {Playing}, Event_e::Set, QuickGameOver, QuickGameOver, "B", "S", {kOver}, 1},
    {"a journey game is lost", {Playing}, Event_e::Set, StoryGameOver, StoryGameOver, "B", "Q", {kOver}, 1},
    {"any key over the scores from the menu", {ScoresFromMenu}, Event_e::Key, 'A', MainMenu, "M", "", {}, 0,
     true},
    {"any key over the scores of a game", {Playing, ScoresOverGame}, Event_e::Key, 'A', Playing, "B"},
    {"any key in the pause", {Playing, Paused}, Event_e::Key, 'A', Playing, "B", "", {kClick}},
    {"Enter over the new score", {Playing, QuickGameOver}, Event_e::Key, kEnter, Playing, "B", "", {}, 0, false,
     true},
    {"the new score's row is drawn", {Playing, QuickGameOver}, Event_e::Set, NameEntry, NameEntry, "B", "SE",
     {}, 1},
    {"the name is entered", {Playing, QuickGameOver, NameEntry}, Event_e::Set, Playing, Playing, "B", "", {}, 0,
     false, true},
    {"help closes to the menu", {HelpPanel}, Event_e::HideHelp, 0, MainMenu, "M", "", {}, 0,
     true},
    {"help closes to the game", {Playing, HelpPanel}, Event_e::HideHelp, 0, Playing, "B"},
    {"first hint: yes", {FirstHintQuestion}, Event_e::Key, kEnter, MainMenu, "M", "", {kClick}, 0, true, false,
     0, 0, 0, 1},
    {"first hint: no", {FirstHintQuestion}, Event_e::Key, kEsc, MainMenu, "M", "", {kClick}, 0, true, false, 0,
     0, 0, 1},
    {"a key closes the instructions", {Playing, Instructions}, Event_e::Key, 'A', Playing, "B"},
    {"start on the map", {JourneyMap}, Event_e::Key, 'Y', MapFadeOutToBoard, "J", "", {kClick}},
    {"start on the map, tutorial pending", {JourneyMap}, Event_e::Key, kMouseYes, MapFadeOutToTutorial, "J", "",
     {kClick}, 0, false, false, 0, 1},
    {"map's menu button", {JourneyMap}, Event_e::Set, MenuClosesOverMap, MenuClosesOverMap, "MJ", "", {kClose}},
    {"map's trophies button", {JourneyMap}, Event_e::Set, TrophyCabinet, TrophyCabinet, "J"},
    {"map's story button", {JourneyMap}, Event_e::Set, StoryPages, StoryPages, "S"},
    {"board faded out", {Playing, BoardFadeOutToMap}, Event_e::Request, MapFadeIn, MapFadeIn, "J", "", {}, 0,
     true},
    {"map faded in", {JourneyMap, MapFadeIn}, Event_e::Request, JourneyMap, JourneyMap, "J", "", {}, 0, false},
    {"map faded out", {JourneyMap, MapFadeOutToBoard}, Event_e::Request, BoardFadeIn, BoardFadeIn, "B", "", {},
     0, true},
    {"board faded in", {JourneyMap, MapFadeOutToBoard, BoardFadeIn}, Event_e::Request, Playing, Playing, "B",
     "", {}, 0, false, true},
    {"map faded out to the tutorial", {JourneyMap, MapFadeOutToTutorial}, Event_e::Request, TutorialFadeIn,
     TutorialFadeIn, "T", "", {}, 0, true},
    {"tutorial faded in", {JourneyMap, MapFadeOutToTutorial, TutorialFadeIn}, Event_e::Request, Tutorial,
     Tutorial, "T"},
    {"trophies closed by Enter", {JourneyMap, TrophyCabinet}, Event_e::Key, kEnter, JourneyMap, "J", "",
     {kClick}},
    {"trophies closed by the mouse's no", {JourneyMap, TrophyCabinet}, Event_e::Key, kMouseNo, JourneyMap, "J",
     "", {kClick}},
    {"journey: continue", {StoryQuestion}, Event_e::Key, kEnter, MenuOpensToMap, "MJ", "", {kClick, kOpen}},
    {"journey: from its start", {StoryQuestion}, Event_e::Key, kN, MenuOpensToStoryPages, "MS", "",
     {kClick, kOpen}},
    {"journey: cancel", {StoryQuestion}, Event_e::Key, kEsc, MainMenu, "M", "", {kClick}, 0, true},
    {"journey lost: try again", {Playing, StoryGameOver}, Event_e::Key, kEnter, Playing, "B", "",
     {kClick, kClick}, 0, false, true},
    {"journey lost: menu", {Playing, StoryGameOver}, Event_e::Key, kEsc, MenuClosesOverBoard, "MB", "",
     {kClick, kClose}, 0, true},
    {"tutorial script ends", {Tutorial}, Event_e::Set, TutorialEndQuestion, TutorialEndQuestion, "T", "Q",
     {kClick}, 1},
    {"tutorial stage fails", {Tutorial}, Event_e::Set, TutorialStageMessage, TutorialStageMessage, "T", "Q",
     {kClick}, 1},
    {"tutorial left, no game yet", {Tutorial}, Event_e::Set, Playing, Playing, "B", "", {}, 0, false, true},
    {"tutorial left after a game", {Tutorial}, Event_e::Set, Playing, Playing, "B", "", {}, 0, false, false, 0,
     0, 1},
    {"tutorial end: play, no game yet", {Tutorial, TutorialEndQuestion}, Event_e::Set, Playing, Playing, "B",
     "", {kClick}, 0, false, true},
    {"tutorial end: play after a game", {Tutorial, TutorialEndQuestion}, Event_e::Set, Playing, Playing, "B", "",
     {kClick}, 0, false, false, 0, 0, 1},
    {"tutorial end: menu", {Tutorial, TutorialEndQuestion}, Event_e::Set, MenuClosesOverBoard,
     MenuClosesOverBoard, "MT", "", {kClose}, 0, true},
    {"tutorial stage: again", {Tutorial, TutorialStageMessage}, Event_e::Set, Tutorial, Tutorial, "T", "Q", {},
     1},
    {"story pages close", {JourneyMap, StoryPages}, Event_e::Set, JourneyMap, JourneyMap, "J"},
    {"trophy has arrived", {Playing, TrophyAward}, Event_e::Request, BoardFadeOutToMap, BoardFadeOutToMap, "B"},
};

// Every road is checked against the same nine expectations, so each row must state all of them, by
// value or by default.
TEST_P(StateRoads, CarriesOutTheEntryActionsOfItsState)
{
    const Road_t& road = GetParam();
    SCOPED_TRACE(road.name);
    {
        // Both flags are set before the walk, because states entered along the path may read them.
        g_TutorPending = road.tutorPending;
        g_FirstHint = road.firstHint;
        Walk(road.path);
        // Clearing here leaves in `sounds` only what the event itself plays.
        sounds.clear();
        // A sentinel score: it stays 123 unless the event's entry actions reset the game or start
        // one, which the check below ties to reset || start.
        game.m_dScore = 123.0;
        // Set after the walk, so that states entered on the path cannot overwrite the value the
        // event is meant to see.
        game.m_bGameBegun = road.gameBegun;
        g_Speed = -1; // complemented 0: a start turns it back, a reset only reads it

        Fire(road.event, road.value);

        EXPECT_EQ(game.m_nState, road.state);
        // A Request that left the next state behind the current one would fail here even with the
        // right m_nState.
        EXPECT_EQ(game.m_nNextState, road.state);
        EXPECT_EQ(ActiveDesks(), road.desks);
        EXPECT_EQ(VisibleDialogs(), road.dialogs);
        EXPECT_EQ(sounds, road.sounds);
        EXPECT_EQ(g_PauseDepth, road.depth);
        EXPECT_EQ(game.m_dScore != 123.0, road.reset || road.start);
        // Only a start brings the complemented speed back to 0; a reset leaves it at -1.
        EXPECT_EQ(g_Speed == 0, road.start);
        EXPECT_EQ(game.quits, road.quits);
    }
}

// One test instance per row of kRoads, each named through PrintTo.
INSTANTIATE_TEST_SUITE_P(Roads, StateRoads, ::testing::ValuesIn(kRoads));

} // namespace
