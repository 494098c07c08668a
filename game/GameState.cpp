// The state machine: what entering each state does, what each key and command does in each state, and
// the nested pause of the game clocks.
#include "game/GameState.h"

#include "elements/BoardElements.h"
#include "elements/DialogHotSpots.h"
#include "elements/QuestionBox.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/ScreenState.h"
#include "render/Timer.h"
#include "screens/EditName.h"
#include "screens/ElBlank.h"
#include "screens/Help.h"
#include "screens/OControls.h"
#include "screens/ScoreBoard.h"

#include <memory>

int g_PauseDepth = 0;
int g_SavedState = 0;
int g_SavedMenuActive = 0;
int g_SavedBoardActive = 0;
int g_SavedInstrActive = 0;

namespace {

constexpr int kKeyEnter = 0x0D;
constexpr int kKeyEscape = 0x1B;
constexpr int kKeySpace = 0x20;
constexpr int kKeyN = 0x4E;
constexpr int kKeyP = 0x50;
constexpr int kKeyY = 0x59;
constexpr int kKeyF1 = 0x70;
constexpr int kKeyF2 = 0x71;
constexpr int kKeyF3 = 0x72;
// The mouse's yes and no buttons arrive as the lower-case letter codes.
constexpr int kMouseYes = 0x79;
constexpr int kMouseNo = 0x6E;

constexpr int kClickSound = 1;
constexpr int kBoxOpenSound = 2;
constexpr int kGameOverSound = 18;
constexpr int kBoxCloseSound = 19;

// Column types of the layers the instructions screen works with.
constexpr int kPlaceholderType = 0;
constexpr int kHudType = 3;
constexpr int kBackdropType = 4;
constexpr int kTrophyType = 5;
constexpr int kInstrFrameType = 8;

constexpr int kFirstGrooveKind = 79;
constexpr int kLastGrooveKind = 105;
constexpr int kFirstTrophyKind = 106;
constexpr int kLastTrophyKind = 132;

// The lid starts a little after the state change and takes 2.5 s; a fade takes 0.5 s, a trophy's
// flight 3 s.
constexpr float kLidDelay = 0.2f;
constexpr float kLidDuration = 2.5f;
constexpr float kFadeDuration = 0.5f;
constexpr float kTrophyFlight = 3.0f;

bool IsYes(int key)
{
    return key == kMouseYes || key == kKeyY || key == kKeyEnter;
}

bool IsNo(int key)
{
    return key == kMouseNo || key == kKeyN || key == kKeyEscape;
}

// The click: the help panel, which every board has, plays it.
void Click()
{
    if (g_pHelp)
        g_pHelp->PlaySound(kClickSound);
}

// Shows a hidden dialog: true when it was hidden, so that the caller adds the row's own actions.
bool ShowDialog(CElement* dialog)
{
    if (!dialog || dialog->m_bVisible)
        return false;
    dialog->m_bVisible = 1;
    return true;
}

void StopAlarms()
{
    for (CElement* alarm : g_pAlarms)
        if (alarm)
            alarm->StopSound();
}

CElement* MenuLid(CDesk& menu)
{
    if (menu.GetSize() == 0)
        return nullptr;
    CColumnE* layer = menu.GetAt(0);
    return layer && layer->GetSize() > 0 ? layer->GetAt(0) : nullptr;
}

// The lid of the main menu swings (open or shut, the lid's behaviour decides by state) from a little
// after now, on a menu clock started afresh.
void StartLid(CDesk& menu, int sound)
{
    menu.Restart();
    menu.Tick();
    if (CElement* lid = MenuLid(menu)) {
        lid->m_fStartTime = menu.m_fAppTime + kLidDelay;
        lid->m_fDuration = kLidDuration;
        lid->PlaySound(sound);
    }
}

void StartFade(CDesk& desk)
{
    if (CElBlank* fade = desk.m_pFade) {
        fade->m_bVisible = 1;
        fade->m_fStartTime = desk.m_fAppTime;
        fade->m_fDuration = kFadeDuration;
    }
}

} // namespace

int CGame::GetPauseCount() const
{
    return g_PauseDepth;
}

void CGame::Pause(bool pause)
{
    g_PauseDepth += pause ? 1 : -1;
    // Only the outermost pause stops the application timer, and only the way back to 0 starts it.
    if (pause && g_PauseDepth == 1)
        Timer(TimerCommand::Stop);
    if (g_PauseDepth == 0)
        Timer(TimerCommand::Start);
    m_DeskBoard.Pause(pause);
}

bool CGame::HideDialog(CElement* dialog)
{
    if (!dialog || !dialog->m_bVisible)
        return false;
    dialog->m_bVisible = 0;
    Pause(false);
    return true;
}

void CGame::OpenInstructions()
{
    // The help panel opened over the instructions comes back to them: they are up already, with the
    // state they go back to and their pause level. Opening them again would save the help's state as
    // the one to return to, and a closing key would then leave the game in the help state with no panel
    // and no key that leaves it.
    if (m_DeskInstr.m_bActive)
        return;
    // The screen that was up goes on being drawn behind the instructions: its layers take the places of
    // as many of the instructions desk's leading placeholders.
    int count = 0;
    if (m_DeskBoard.m_bActive) {
        for (int i = 0; i < m_DeskBoard.GetSize(); ++i) {
            CColumnE* layer = m_DeskBoard.GetAt(i);
            if (layer->m_nType == kHudType || layer->m_nType == kBackdropType)
                m_DeskInstr.InsertBorrowedAt(count++, layer);
        }
    }
    if (m_DeskMenu.m_bActive && m_DeskMenu.GetSize() > 0) {
        m_DeskInstr.InsertBorrowedAt(0, m_DeskMenu.GetAt(0));
        ++count;
    }
    for (int i = 0; count > 0 && i < m_DeskInstr.GetSize(); ++i) {
        if (m_DeskInstr.GetAt(i)->m_nType == kPlaceholderType) {
            m_DeskInstr.RemoveAt(i);
            --i;
            --count;
        }
    }

    g_SavedState = m_nState;
    g_SavedMenuActive = m_DeskMenu.m_bActive;
    g_SavedBoardActive = m_DeskBoard.m_bActive;
    g_SavedInstrActive = m_DeskInstr.m_bActive;
    // Plain writes: the borrowed layers' pictures stay loaded.
    m_DeskMenu.m_bActive = 0;
    m_DeskBoard.m_bActive = 0;
    m_DeskInstr.SetActive(1);
    Pause(true);
    m_DeskInstr.Restart();
}

void CGame::CloseInstructions()
{
    // Everything in front of the frame layer goes (placeholders deleted, borrowed layers given back),
    // and as many fresh placeholders take its place, so the desk keeps its layer count.
    int count = 0;
    while (m_DeskInstr.GetSize() > 0 && m_DeskInstr.GetAt(0)->m_nType != kInstrFrameType) {
        m_DeskInstr.RemoveAt(0);
        ++count;
    }
    for (int i = 0; i < count; ++i)
        m_DeskInstr.InsertAt(0, std::make_unique<CColumnE>(&m_DeskInstr, kPlaceholderType, 0));

    m_nState = m_nNextState = g_SavedState;
    m_DeskMenu.m_bActive = g_SavedMenuActive;
    m_DeskBoard.m_bActive = g_SavedBoardActive;
    m_DeskInstr.m_bActive = g_SavedInstrActive;
    Pause(false);
    m_DeskInstr.ClearPause();
}

bool CGame::AwardTrophy()
{
    const float t = m_DeskBoard.m_fAppTime;
    const int level = m_nLevel;
    ResetGame();
    m_nLevel = level;
    m_dScore = m_DeskMap.m_dTarget;

    const int point = m_DeskMap.m_nPoint;
    for (int i = 0; i < m_DeskBoard.GetSize(); ++i) {
        CColumnE* layer = m_DeskBoard.GetAt(i);
        if (layer->m_nType != kTrophyType)
            continue;
        Vec3 groove;
        for (int j = 0; j < layer->GetSize(); ++j) {
            CElement* element = layer->GetAt(j);
            if (!element || element->m_nIndex != point)
                continue;
            if (element->m_nKind >= kFirstGrooveKind && element->m_nKind <= kLastGrooveKind) {
                groove = element->m_vPos;
            } else if (element->m_nKind >= kFirstTrophyKind && element->m_nKind <= kLastTrophyKind) {
                // The trophy flies to its groove's place and asks for the fade to the map on arrival.
                element->m_vVel = groove;
                element->m_fStartTime = t;
                element->m_fDuration = kTrophyFlight;
                return true;
            }
        }
        break;
    }
    return false;
}

void CGame::EnterState(int n, int old)
{
    COControls* const options = g_pOptions;
    switch (n) {
    case MainMenu:
        m_DeskMenu.SetActive(1);
        m_DeskBoard.SetActive(0);
        m_DeskMap.SetActive(0);
        m_DeskTutor.SetActive(0);
        m_DeskHist.SetActive(0);
        HideDialog(g_pScoreBoard);
        HideDialog(g_pQuestionBox);
        if (options && options->m_bVisible) {
            options->m_bVisible = 0;
            Click();
        }
        g_OptionsShown = -1;
        ResetGame();
        break;
    case OptionsOverGame:
        if (old != HelpPanel)
            Pause(true);
        [[fallthrough]];
    case OptionsFromMenu:
        Click();
        if (options)
            options->Open();
        g_OptionsShown = -2;
        break;
    case MenuClosesOverBoard:
        HideDialog(g_pQuestionBox);
        ResetGame();
        [[fallthrough]];
    case MenuOpensToBoard:
    case MenuOpensToTutorial:
        m_DeskMenu.SetActive(1);
        if (n == MenuOpensToTutorial || m_nState == Tutorial || m_nState == TutorialEndQuestion)
            m_DeskTutor.SetActive(1);
        else
            m_DeskBoard.SetActive(1);
        ResetGame();
        StartLid(m_DeskMenu, n == MenuClosesOverBoard ? kBoxCloseSound : kBoxOpenSound);
        break;
    case NewGameQuestion:
    case QuitQuestionOverGame:
    case Paused:
    case FirstHintQuestion:
        m_DeskBoard.SetActive(1);
        [[fallthrough]];
    case QuitQuestionFromMenu:
    case StoryQuestion:
    case TutorialEndQuestion:
    case TutorialStageMessage:
        if (ShowDialog(g_pQuestionBox)) {
            Pause(true);
            Click();
        }
        break;
    case Playing:
        m_DeskMenu.SetActive(0);
        m_DeskTutor.SetActive(0);
        m_DeskBoard.SetActive(1);
        m_DeskMap.SetActive(0);
        m_DeskHist.SetActive(0);
        if (g_pEditName && g_pEditName->m_bVisible)
            g_pEditName->m_bVisible = 0;
        if (HideDialog(g_pQuestionBox))
            Click();
        HideDialog(g_pScoreBoard);
        if (HideDialog(options))
            Click();
        break;
    case ScoresFromMenu:
    case ScoresOverGame:
        if (ShowDialog(g_pScoreBoard)) {
            g_pScoreBoard->m_nSelected = -1;
            Pause(true);
        }
        break;
    case QuickGameOver:
        m_DeskBoard.m_bActive = 1;
        if (ShowDialog(g_pScoreBoard)) {
            g_pScoreBoard->AddScore(GetScore());
            Pause(true);
            StopAlarms();
            g_pScoreBoard->PlaySound(kGameOverSound);
        }
        break;
    case NameEntry:
        m_DeskBoard.m_bActive = 1;
        ShowDialog(g_pEditName);
        break;
    case Instructions:
    case InstructionsAlt:
        OpenInstructions();
        break;
    case JourneyMap:
        m_DeskMenu.SetActive(0);
        m_DeskBoard.SetActive(0);
        m_DeskTutor.SetActive(0);
        m_DeskHist.SetActive(0);
        m_DeskMap.SetActive(1);
        break;
    case MenuOpensToMap:
        HideDialog(g_pQuestionBox);
        g_StoryMode = 1;
        [[fallthrough]];
    case MenuClosesOverMap:
        m_DeskMenu.SetActive(1);
        m_DeskMap.SetActive(1);
        StartLid(m_DeskMenu, n == MenuOpensToMap ? kBoxOpenSound : kBoxCloseSound);
        break;
    case BoardFadeOutToMap:
        m_DeskMenu.SetActive(0);
        m_DeskMap.SetActive(0);
        m_DeskBoard.SetActive(1);
        m_DeskMap.FindCurrentTarget(true);
        StartFade(m_DeskBoard);
        break;
    case MapFadeIn: {
        const int level = m_nLevel;
        ResetGame();
        m_nLevel = level;
        m_DeskMenu.SetActive(0);
        m_DeskBoard.SetActive(0);
        m_DeskMap.SetActive(1);
        m_DeskTutor.SetActive(0);
        StartFade(m_DeskMap);
        break;
    }
    case MapFadeOutToBoard:
    case MapFadeOutToTutorial:
        m_DeskMenu.SetActive(0);
        m_DeskBoard.SetActive(0);
        m_DeskMap.SetActive(1);
        StartFade(m_DeskMap);
        break;
    case BoardFadeIn:
        m_DeskMenu.SetActive(0);
        m_DeskMap.SetActive(0);
        ResetGame();
        m_DeskBoard.SetActive(1);
        StartFade(m_DeskBoard);
        break;
    case StoryGameOver:
        m_DeskBoard.SetActive(1);
        if (ShowDialog(g_pQuestionBox)) {
            Pause(true);
            if (g_pScoreBoard)
                g_pScoreBoard->PlaySound(kGameOverSound);
            StopAlarms();
        }
        break;
    case Tutorial:
        m_DeskMenu.SetActive(0);
        m_DeskBoard.SetActive(0);
        m_DeskMap.SetActive(0);
        m_DeskTutor.SetActive(1);
        m_DeskTutor.Restart();
        break;
    case TutorialFadeIn:
        m_DeskMenu.SetActive(0);
        m_DeskMap.SetActive(0);
        ResetGame();
        m_DeskTutor.SetActive(1);
        StartFade(m_DeskTutor);
        break;
    case StoryPages:
        m_DeskMenu.SetActive(0);
        m_DeskBoard.SetActive(0);
        m_DeskTutor.SetActive(0);
        m_DeskMap.SetActive(0);
        m_DeskHist.SetActive(1);
        break;
    case MenuOpensToStoryPages:
        HideDialog(g_pQuestionBox);
        g_StoryMode = 1;
        m_DeskMenu.SetActive(1);
        m_DeskHist.SetActive(1);
        StartLid(m_DeskMenu, kBoxOpenSound);
        break;
    case TrophyAward:
        break; // after the state is stored (SetState)
    default:
        break; // 13, 26 and the unused 14 and 28
    }
}

void CGame::SetState(int state)
{
    const int old = m_nState;
    int n = state;
    if (n == FirstHintQuestion && g_FirstHint == 0)
        n = MainMenu;
    if (m_DeskInstr.m_bActive && n != Instructions && n != InstructionsAlt && n != HelpPanel)
        CloseInstructions();
    const bool known = n >= 0 && n < kStateCount;
    if (known)
        EnterState(n, old);
    bool trophyFlies = true;
    if (n == TrophyAward)
        trophyFlies = AwardTrophy();
    // The old dialog is no longer drawn: its items must not answer clicks before the next dialog has
    // drawn its own.
    ClearDialogHotSpots();
    m_nState = m_nNextState = n;
    // A won leg whose point has no trophy on the board (a long track, an edited profile) still ends:
    // nothing would fly and ask for the fade, and no key leaves the award.
    if (!trophyFlies)
        m_nNextState = BoardFadeOutToMap;

    if (n == Playing) {
        const bool fromNewGameRoad = old == MainMenu || old == MenuOpensToBoard || old == QuickGameOver ||
                                     old == NameEntry || old == JourneyMap || old == BoardFadeIn ||
                                     old == StoryGameOver;
        const bool firstAfterTutorial = (old == Tutorial || old == TutorialEndQuestion) && !m_bGameBegun;
        if (fromNewGameRoad || firstAfterTutorial)
            StartGame();
    }
}

int CGame::OnKeyDown(int key)
{
    // First pass: the story pages and the tutorial take their keys themselves; F2 and F3 choose the
    // game style in the menu.
    switch (m_nState) {
    case StoryPages:
        m_DeskHist.OnKeyDown(key);
        break;
    case Tutorial:
    case TutorialEndQuestion:
    case TutorialStageMessage:
        m_DeskTutor.OnKeyDown(key);
        break;
    case MainMenu:
        if (key == kKeyF2 || key == kKeyF3) {
            // The complement tells the menu's style marker that the style changed.
            g_PushPull = key == kKeyF2 ? -1 : -2;
            LoadStyleRecords();
            Click();
        }
        break;
    default:
        break;
    }

    // Second pass, on the state the first pass left.
    const int state = m_nState;
    switch (state) {
    case ScoresFromMenu:
        SetState(MainMenu);
        return 0;
    case ScoresOverGame:
    case Paused:
        SetState(Playing);
        return 0;
    case HelpPanel:
        if (g_pHelp && g_pHelp->m_bVisible)
            g_pHelp->OnKeyDown(key);
        return 0;
    case Instructions:
    case InstructionsAlt:
        if (key == kKeyF1 && g_pHelp) {
            Click();
            g_pHelp->Show();
        } else {
            CloseInstructions();
        }
        return 0;
    case TrophyCabinet:
        if (key == kMouseNo || key == kKeyEscape || key == kKeyEnter) {
            Click();
            SetState(JourneyMap);
        }
        return 0;
    case JourneyMap:
        // Only while a point of the journey is left to play: past the last one the board has no
        // layout, and such a game would be won on its first frame.
        if (IsYes(key) && m_DeskMap.m_nTrack * 100 + m_DeskMap.m_nPoint < 600) {
            Click();
            SetState(g_TutorPending ? MapFadeOutToTutorial : MapFadeOutToBoard);
        }
        return 0;
    case StoryQuestion:
        if (IsYes(key)) {
            Click();
            m_DeskMap.FindCurrentTarget(false);
            SetState(MenuOpensToMap);
        } else if (key == kMouseNo || key == kKeyN) {
            Click();
            m_DeskMap.m_nTrack = 0;
            m_DeskMap.m_nPoint = 0;
            m_DeskMap.FindCurrentTarget(true);
            m_DeskHist.ShowFirstPage();
            SetState(g_ShowStoryPages ? MenuOpensToStoryPages : MenuOpensToMap);
        } else if (key == kKeyEscape) {
            Click();
            SetState(MainMenu);
        }
        return 0;
    case NewGameQuestion:
    case QuitQuestionFromMenu:
    case QuitQuestionOverGame:
    case FirstHintQuestion:
    case StoryGameOver:
        if (IsYes(key)) {
            Click();
            switch (state) {
            case FirstHintQuestion:
                g_FirstHint = g_FirstHint == 0 ? 1 : 0;
                SetState(MainMenu);
                break;
            case NewGameQuestion: SetState(MenuClosesOverBoard); break;
            case StoryGameOver: SetState(Playing); break;
            default:
                SetState(MainMenu);
                QuitFromGame();
                break;
            }
        } else if (IsNo(key)) {
            Click();
            switch (state) {
            case FirstHintQuestion:
            case QuitQuestionFromMenu: SetState(MainMenu); break;
            case StoryGameOver: SetState(MenuClosesOverBoard); break;
            default: SetState(Playing); break;
            }
        }
        return 0;
    default:
        break;
    }

    if (key == kKeyF1 && g_pHelp) {
        if (state == MainMenu || state == Playing) {
            Click();
            SetState(Instructions);
            g_pHelp->Show();
            g_pHelp->m_nSavedState = state;
        }
        return 0;
    }
    switch (state) {
    case Playing:
        if (key == kKeyF1 || key == kKeyP) {
            SetState(Paused);
        } else {
            for (int c = 0; c < 4; ++c) {
                if (g_KeyCodeColumn[c] == key) {
                    RequestMove(c + 1);
                    break;
                }
            }
        }
        break;
    case MainMenu:
        if (key == kKeySpace)
            SetState(g_TutorPending ? MenuOpensToTutorial : MenuOpensToBoard);
        break;
    case OptionsFromMenu:
    case OptionsOverGame:
        if (g_pOptions)
            g_pOptions->OnKeyDown(key);
        break;
    case QuickGameOver:
        if (key == kKeyEnter || key == kKeyEscape)
            SetState(Playing);
        break;
    case NameEntry:
        if (g_pEditName && g_pEditName->m_bVisible)
            g_pEditName->OnKeyDown(key);
        break;
    default:
        break;
    }
    return 0;
}

void CGame::RequestMove(int column)
{
    // A press claims the next stone after those already claimed, once it exists and has come down
    // below the top of the board; stones still falling in cannot be claimed.
    constexpr float kClaimableBelow = 75.0f;
    CDesk& board = m_DeskBoard;
    const int first = board.m_nFirstGemColumn;
    const bool intoCentre = g_PushPull == 0 || g_PushPull == -1;
    const int source = intoCentre ? first + column : first;
    if (source < 0 || source >= board.GetSize())
        return;
    const CColumnE* layer = board.GetAt(source);
    const int* pending = board.m_nPendingMoves;
    const int next = intoCentre ? pending[column] : pending[1] + pending[2] + pending[3] + pending[4];
    if (next < layer->GetSize() && layer->GetAt(next)->m_vPos.y < kClaimableBelow)
        ++board.m_nPendingMoves[column];
}

int CGame::OnChar(int character)
{
    if (m_nState == NameEntry && g_pEditName && g_pEditName->m_bVisible)
        g_pEditName->OnChar(character);
    return 0;
}

void CGame::OnSessionEnd()
{
    if (m_nState == NameEntry && g_pEditName && g_pEditName->m_bVisible && g_pScoreBoard)
        g_pScoreBoard->StoreEntry(true, g_pEditName->m_strText);
}

void CGame::OnCommand(int command)
{
    if (command == 6) {
        // In a game the player is asked first; elsewhere the program quits from the main menu. A score
        // being named is stored first, under the name as it stands, as any end of the program stores it:
        // by the time the close that follows looks, the name entry has gone.
        if (m_nState == Playing || m_nState == NewGameQuestion || m_nState == Paused) {
            SetState(QuitQuestionOverGame);
        } else {
            OnSessionEnd();
            SetState(MainMenu);
            QuitFromGame();
        }
    } else if (command == 7) {
        SetState(GetScore() == 0 ? MenuClosesOverBoard : NewGameQuestion);
    }
}
