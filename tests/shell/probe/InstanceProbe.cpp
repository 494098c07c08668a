// A first instance for the single-instance test: the real application start-up on the window layer's
// test double, in a state chosen by the arguments ("popup", "window", or "dropped": full screen wanted
// but dropped on the way down, as a minimise in full screen leaves it; "minimized" or "normal"). It
// prints "ready", waits for a second instance's request, prints "restored" or "left", and ends.
#include "platform/window/FakeWindowLayer.h"
#include "shell/App.h"
#include "shell/AppForm.h"
#include "shell/AppGlobals.h"
#include "shell/FullscreenSwitch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const bool popup = std::strcmp(argv[1], "popup") == 0;
    const bool dropped = std::strcmp(argv[1], "dropped") == 0;
    const bool minimized = std::strcmp(argv[2], "minimized") == 0;

    FakeWindowLayer_t layer;
    layer.waitGuard = std::chrono::seconds(60);
    SetWindowLayer(&layer);
    // No intro: its end would decide the window state by the FullScreen option.
    g_IntroPlaying = 0;
    CApp app;
    if (!app.InitInstance()) {
        std::puts("not first");
        return 3;
    }
    if (popup) {
        layer.CreatePopup();
        g_pAppForm->m_hwndFullscreen = kPopupWindow;
    }
    g_FullscreenActive = popup || dropped ? 1 : 0;
    layer.minimized = minimized;
    layer.calls.clear();
    std::puts("ready");
    std::fflush(stdout);

    WindowMessage_t message;
    for (;;) {
        layer.WaitMessage(message);
        if (message.message == WM_QUIT) {
            std::puts("no request");
            return 4;
        }
        layer.DispatchMessage(message);
        if (message.message == WM_APP_INSTANCE_REQUEST)
            break;
    }
    const bool restored = std::find(layer.calls.begin(), layer.calls.end(), "ShowWindow frame restore") != layer.calls.end();
    std::puts(restored ? "restored" : "left");
    std::fflush(stdout);

    layer.PostMessage(kFrameWindow, WM_CLOSE, 0, 0);
    const int code = app.Run();
    SetWindowLayer(nullptr);
    return code;
}
