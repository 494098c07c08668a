#include "game/Game.h"

#include "core/LocalizedString.h"
#include "elements/DialogHotSpots.h"
#include "game/FullscreenState.h"

CGame::CGame() = default;

// Destroying the game destroys its sound object, which stops the sound engine if it still runs.
CGame::~CGame() = default;

int CGame::OneTimeInit()
{
    // The texts the shell shows: the hints of the playing screen's corners.
    static const char* const kDeskHints[] = {"Instructions", "Menu", "Exit", "Options"};
    for (int i = 0; i < 4; ++i)
        GetLocalizedString(m_Texts[40 + i], "DeskHint", kDeskHints[i]);
    return 0;
}

// The game has no pictures or fonts yet, so nothing lives on the device.
int CGame::InitDeviceObjects(int window, gfx::Device_t* device)
{
    (void)window;
    (void)device;
    return 0;
}

void CGame::DeleteDeviceObjects() {}

int CGame::FrameMove()
{
    return 0;
}

int CGame::Render()
{
    // After the scene: a game that the switch to a window paused runs again.
    if (g_ResumePending) {
        g_ResumePending = 0;
        Pause(false);
    }
    return 0;
}

void CGame::Pause(bool pause)
{
    if (pause)
        ++m_nPauseCount;
    else if (m_nPauseCount > 0)
        --m_nPauseCount;
}

// The options keep their start-up values until the game logic stores them.
void CGame::LoadOptions() {}
void CGame::SaveOptions() {}

int CGame::GetState() const
{
    return m_nState;
}

void CGame::SetState(int state)
{
    if (state < 0 || state > 38)
        return;
    // The dialog of the old state is no longer drawn: its items must not answer clicks until the next
    // dialog has drawn its own.
    ClearDialogHotSpots();
    m_nState = state;
}

int CGame::OnKeyDown(int key)
{
    (void)key;
    return 0;
}

int CGame::OnChar(int character)
{
    (void)character;
    return 0;
}

void CGame::OnCommand(int command)
{
    if (command == 7) {
        SetState(m_nScore != 0 ? 4 : 7);
    } else if (command == 6) {
        const int state = GetState();
        if (state == 4 || state == 8 || state == 15) {
            SetState(6);
        } else {
            SetState(0);
            QuitFromGame();
        }
    }
}

int CGame::GetScore() const
{
    return m_nScore;
}

// Nothing is drawn yet, so the text has nowhere to rise.
void CGame::AddFloatingText(CDesk* desk, const char* text, Vec3 position)
{
    (void)desk;
    (void)text;
    (void)position;
}
