// The frame's intro and music control. Until the media player is built the frame has no player that
// can play: the intro counts as over from the start and nothing is played.
#include "shell/AppFrameWnd.h"
#include "shell/AppGlobals.h"

int g_IntroPlaying = 0;

namespace {

class CSilentPlayer : public CFramePlayer
{
public:
    bool IsDeviceOpen() const override { return false; }
    void Stop() override {}
    void Pause() override {}
};

} // namespace

std::unique_ptr<CFramePlayer> CreateFramePlayer()
{
    return std::make_unique<CSilentPlayer>();
}

void CAppFrameWnd::MediaIdle() {}

void CAppFrameWnd::FinishIntro()
{
    g_IntroPlaying = 0;
}

intptr_t CAppFrameWnd::OnMciNotify(uintptr_t code, intptr_t deviceId)
{
    (void)code;
    (void)deviceId;
    return 1;
}
