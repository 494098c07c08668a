// The frame's intro and music control: the frame's player first plays the intro video, then the music
// over and over, following the focus and the Music option.
#include "shell/AppFrameMedia.h"

#include "core/AppFolder.h"
#include "game/GameOptions.h"
#include "platform/media/MediaBackend.h"
#include "shell/AppForm.h"
#include "shell/AppFrameWnd.h"
#include "shell/AppGlobals.h"
#include "shell/MCI_Sound.h"
#include "shell/ShellLog.h"

int g_IntroPlaying = 1;
int g_MusicRestartCount = 0;
std::chrono::steady_clock::time_point g_MusicRetryAt{};
std::function<std::chrono::steady_clock::time_point()> g_MediaIdleClock = [] {
    return std::chrono::steady_clock::now();
};

namespace {

CMCI_Sound* FramePlayer(const CAppFrameWnd& frame)
{
    return dynamic_cast<CMCI_Sound*>(frame.GetPlayer());
}

bool MusicOptionOn()
{
    // -2 is 1 held as its complement by the options screen.
    return g_Music == 1 || g_Music == -2;
}

bool ProgramHasFocus()
{
    return GetWindowLayer().GetFocus() != kNoWindow;
}

void DestroyPopup()
{
    if (g_pAppForm == nullptr || g_pAppForm->m_hwndFullscreen == kNoWindow)
        return;
    GetWindowLayer().DestroyWindow(g_pAppForm->m_hwndFullscreen);
    g_pAppForm->m_hwndFullscreen = kNoWindow;
}

} // namespace

std::unique_ptr<CFramePlayer> CreateFramePlayer()
{
    return std::make_unique<CMCI_Sound>();
}

void CAppFrameWnd::MediaIdle()
{
    CMCI_Sound* player = FramePlayer(*this);
    if (player == nullptr)
        return;
    // The first pass, at the end of the view's initial update, gives the player its file: the intro
    // while it is to play, else the music.
    if (player->m_strFile.empty())
        player->m_strFile = GetAppFolder() + (g_IntroPlaying == 1 ? g_szIntroFile : g_szMusicFile);

    if (!ProgramHasFocus()) {
        if (player->m_bPlaying) {
            if (g_IntroPlaying)
                FinishIntro();
            else
                player->Pause();
        }
        return;
    }

    if (g_IntroPlaying) {
        // While the video plays further passes do nothing.
        if (player->m_bPlaying)
            return;
        player->Play(GetSafeHwnd(), false);
        // The video shows in the window itself, so the popup behind it goes; one that cannot start ends
        // the intro.
        DestroyPopup();
        if (!player->m_bPlaying) {
            if (!player->m_bFileRefused)
                ShellLogWarning("The intro video is not shown: " + GetMediaBackend().GetLastError());
            FinishIntro();
        }
        return;
    }

    if (!player->m_bPlaying && MusicOptionOn()) {
        const int passes = g_MusicRestartCount++;
        const auto now = g_MediaIdleClock();
        if (passes > 5 && now >= g_MusicRetryAt) {
            player->Play(GetSafeHwnd(), false);
            g_MusicRestartCount = 0;
            if (!player->m_bPlaying) {
                // Said once, not at every try.
                if (g_MusicRetryAt == std::chrono::steady_clock::time_point{} && !player->m_bFileRefused)
                    ShellLogWarning("The music does not play: " + GetMediaBackend().GetLastError());
                g_MusicRetryAt = now + g_MusicRetryPause;
            }
        }
    } else if (player->m_bPlaying && !MusicOptionOn()) {
        player->Pause();
    }
}

void CAppFrameWnd::FinishIntro()
{
    if (g_IntroPlaying == 0)
        return;
    g_IntroPlaying = 0;
    if (g_pAppForm)
        g_pAppForm->LoadOptions();
    if (g_FullScreen && g_pAppForm)
        g_pAppForm->CreateFullscreenWindow();
    if (CMCI_Sound* player = FramePlayer(*this)) {
        player->Stop();
        player->m_strFile = GetAppFolder() + g_szMusicFile;
    }
    if (g_FullScreen && g_pAppForm && g_pAppForm->IsWindowed())
        g_pAppForm->GoFullscreen();
}

intptr_t CAppFrameWnd::OnMciNotify(uintptr_t code, intptr_t deviceId)
{
    if (g_IntroPlaying == 1 && code != MCI_NOTIFY_SUPERSEDED) {
        FinishIntro();
        return 1;
    }
    CMCI_Sound* player = FramePlayer(*this);
    // A successful end from any device starts the music again from its beginning: this is its loop.
    if (code == MCI_NOTIFY_SUCCESSFUL && player) {
        player->Rewind(GetSafeHwnd());
        player->Play(GetSafeHwnd(), false);
    }
    for (auto it = g_LoopingPlayers.begin(); it != g_LoopingPlayers.end(); ++it) {
        CMCI_Sound* looping = *it;
        if (looping->m_nDeviceId == 0 || looping->m_nDeviceId != static_cast<MciDeviceId_t>(deviceId))
            continue;
        if (code == MCI_NOTIFY_SUCCESSFUL || code == MCI_NOTIFY_FAILURE) {
            looping->Rewind(GetSafeHwnd());
            if (looping->m_nLoopMode == 2)
                looping->Play(GetSafeHwnd(), false);
            g_LoopingPlayers.erase(it);
        }
        break;
    }
    return 1;
}

bool CAppFrameWnd::EndIntroOnKey(uint32_t message)
{
    if (g_IntroPlaying == 0 || (message != WM_KEYDOWN && message != WM_KEYUP && message != WM_CHAR))
        return false;
    FinishIntro();
    return true;
}

void CAppFrameWnd::OnVideoFrame(uintptr_t deviceId)
{
    const auto picture = GetMediaBackend().TakeVideoFrame(static_cast<MciDeviceId_t>(deviceId));
    if (picture && picture->width > 0 && picture->height > 0)
        GetWindowLayer().PresentVideoFrame(picture->pixels.data(), picture->width, picture->height,
                                           picture->width * 4);
}
