#include "game/Game.h"

#include "game/InterfaceTexts.h"
#include "game/FullscreenState.h"
#include "game/GameState.h"

CGame* g_pGame = nullptr;

CGame::CGame()
{
    g_pGame = this;
    g_PauseDepth = 0;
}

// Destroying the game destroys its desks and then its sound object, which stops the sound engine if it
// still runs.
CGame::~CGame()
{
    if (g_pGame == this)
        g_pGame = nullptr;
}

int CGame::OneTimeInit()
{
    // The six screens: modes and active flags, then all built, all placed and all given their quads.
    CDesk* const desks[] = {&m_DeskMenu, &m_DeskBoard, &m_DeskInstr, &m_DeskMap, &m_DeskTutor, &m_DeskHist};
    const int modes[] = {0, 1, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i) {
        desks[i]->m_nMode = modes[i];
        desks[i]->m_bActive = 0;
    }
    m_DeskMenu.m_bActive = m_nState == 0;
    m_DeskBoard.m_bActive = m_nState != 0;
    for (CDesk* desk : desks)
        desk->Build();
    for (CDesk* desk : desks)
        desk->PlaceAll();
    for (CDesk* desk : desks)
        desk->BuildGeometryAll();

    m_dScore = 0.0;
    LoadInterfaceTexts(m_Texts);
    m_TutorLines = LoadTutorLines();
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

// The options keep their start-up values until the game logic stores them.
void CGame::LoadOptions() {}
void CGame::SaveOptions() {}

int CGame::GetState() const
{
    return m_nState;
}

int CGame::GetScore() const
{
    return static_cast<int>(m_dScore);
}
