#pragma once
// The game's states, the values of CGame::m_nState and m_nNextState. The numbers are fixed: the shell's
// mouse handling, the elements and the dialogs test states by number, so a state keeps its number here.
enum ScreenState : int
{
    MainMenu = 0,
    OptionsFromMenu = 1,
    OptionsOverGame = 2,
    MenuOpensToBoard = 3,      // the lid opens over the board, then play
    NewGameQuestion = 4,
    QuitQuestionFromMenu = 5,
    QuitQuestionOverGame = 6,
    MenuClosesOverBoard = 7,   // the lid closes over the board, then the main menu
    Playing = 8,
    ScoresFromMenu = 9,
    ScoresOverGame = 10,
    QuickGameOver = 11,        // the high-score table with the new score
    NameEntry = 12,
    HelpPanel = 13,            // over the instructions screen
    Reserved14 = 14,
    Paused = 15,
    FirstHintQuestion = 16,
    Instructions = 17,
    InstructionsAlt = 18,      // behaves exactly as Instructions
    JourneyMap = 19,
    MenuOpensToMap = 20,
    MenuClosesOverMap = 21,
    BoardFadeOutToMap = 22,    // a journey leg is won
    MapFadeIn = 23,
    MapFadeOutToBoard = 24,
    BoardFadeIn = 25,
    TrophyCabinet = 26,
    StoryQuestion = 27,        // continue the journey, start it again, or cancel
    Reserved28 = 28,
    StoryGameOver = 29,        // try again or back to the menu
    Tutorial = 30,
    MenuOpensToTutorial = 31,
    TutorialEndQuestion = 32,
    TutorialStageMessage = 33,
    MapFadeOutToTutorial = 34,
    TutorialFadeIn = 35,
    StoryPages = 36,
    MenuOpensToStoryPages = 37,
    TrophyAward = 38,          // the won trophy flies into its groove
};

inline constexpr int kStateCount = 39;
