// The game's one-time set-up: everything that exists before the first device and lasts the whole run.
#include "game/Game.h"

#include "core/Random15.h"
#include "game/InterfaceTexts.h"
#include "game/KindTextures.h"
#include "game/RandomStreams.h"
#include "game/ScreenState.h"
#include "render/Timer.h"

#include <clocale>
#include <new>

namespace {

// A font that cannot be had stays null; nothing draws with it then.
std::unique_ptr<BitmapFont> MakeFont(const char* face, uint32_t height)
{
    return std::unique_ptr<BitmapFont>(new (std::nothrow) BitmapFont(face, height, BitmapFontStyle::Bold));
}

} // namespace

int CGame::OneTimeInit()
{
    m_pFont = MakeFont("Comic Sans MS", 22);
    m_pFontMono = MakeFont("Lucida Console", 24);
    Timer(TimerCommand::Start);
    // Each stream and the program-wide generator take a reading of their own.
    SeedRand15(TimerReadMilliseconds());
    g_RandColumn = TimerReadMilliseconds();

    // The six screens: modes and active flags (written directly: no picture is loaded yet), then all
    // built, all placed and all given their quads.
    CDesk* const desks[] = {&m_DeskMenu, &m_DeskBoard, &m_DeskInstr, &m_DeskMap, &m_DeskTutor, &m_DeskHist};
    const int modes[] = {0, 1, 3, 4, 5, 6};
    for (int i = 0; i < 6; ++i) {
        desks[i]->m_nMode = modes[i];
        desks[i]->m_bActive = 0;
    }
    m_DeskMenu.m_bActive = m_nState == MainMenu;
    m_DeskBoard.m_bActive = m_nState != MainMenu;
    for (CDesk* desk : desks)
        desk->Build();
    for (CDesk* desk : desks)
        desk->PlaceAll();
    for (CDesk* desk : desks)
        desk->BuildGeometryAll();

    for (int i = 0; i < kKindCount; ++i)
        LoadNextTexture();

    m_dScore = 0.0;
    LoadInterfaceTexts(m_Texts);
    m_TutorLines = LoadTutorLines();
    std::setlocale(LC_ALL, "C");
    g_RandSpecial = TimerReadMilliseconds();
    return 0;
}
