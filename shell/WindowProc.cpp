#include "shell/WindowProc.h"

#include "platform/window/VirtualKeys.h"
#include "shell/AppForm.h"
#include "shell/AppFrameWnd.h"
#include "shell/AppGlobals.h"
#include "shell/FullscreenSwitch.h"
#include "shell/LogoBackground.h"
#include "shell/MouseInput.h"

namespace {

// Bit 30 of a key message's lParam: the key was already down (a repeat of a held key).
constexpr intptr_t kKeyWasDown = intptr_t{1} << 30;

} // namespace

bool GameTakesEscapeInFullscreen(int state)
{
    switch (state) {
    case 1: case 2: case 4: case 5: case 6: case 9: case 10: case 11: case 12: case 13: case 15:
    case 16: case 17: case 18: case 26: case 27: case 29: case 30: case 32: case 33: case 36:
        return true;
    default:
        return false;
    }
}

intptr_t WindowProc(WindowHandle_t hwnd, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    WindowLayer_t& layer = GetWindowLayer();
    CAppForm* form = g_pAppForm;

    // Neither window closes itself: the program closes through its frame.
    if (message == WM_CLOSE)
        return 1;

    // While the intro runs, the first key message of any kind, a press of any mouse button or a turn of
    // the wheel (up, down or sideways) ends it and goes no further. The intro hides the game: no mouse
    // message reaches a screen while it plays. The options are read only as it ends, so a click through
    // to the menu's Options would show (and its OK store) the start-up values in place of the player's own.
    if (g_IntroPlaying) {
        const bool key = message == WM_CHAR || message == WM_KEYDOWN || message == WM_KEYUP;
        const bool press = message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
                           message == WM_XBUTTONDOWN || message == WM_MOUSEWHEEL || message == WM_MOUSEHWHEEL;
        if (key || press) {
            if (form && form->GetParentFrame())
                form->GetParentFrame()->FinishIntro();
            return 1;
        }
        if (message >= WM_MOUSEMOVE && message <= WM_MOUSEHWHEEL)
            return layer.DefWindowProc(hwnd, message, wParam, lParam);
    }
    if (!form)
        return layer.DefWindowProc(hwnd, message, wParam, lParam);

    // The player's first key or click after a refused minimise brings the sounds back.
    if (g_bSoundsHeld && (message == WM_KEYDOWN || message == WM_LBUTTONDOWN)) {
        g_bSoundsHeld = 0;
        form->GetSound().ResumeGroup(kAllSoundGroups);
    }

    switch (message) {
    case WM_CHAR:
        // Typed characters are for the name entry.
        form->OnChar(static_cast<int>(wParam));
        return layer.DefWindowProc(hwnd, message, wParam, lParam);

    case WM_KEYDOWN: {
        const int key = static_cast<int>(wParam);
        if (key == VK_ESCAPE && !form->IsWindowed() && !GameTakesEscapeInFullscreen(form->GetState())) {
            // Esc leaves full screen, with the frame left minimised; the game does not see the key.
            const WindowHandle_t frame = kFrameWindow;
            layer.ShowWindow(frame, SW_HIDE);
            form->GoWindowed();
            layer.ShowWindow(frame, SW_MINIMIZE);
            layer.ShowWindow(frame, SW_SHOW);
            return layer.DefWindowProc(hwnd, message, wParam, lParam);
        }
        // Enter and Esc reach the game once per press: a held key's repeats would act again in whatever
        // state the first press led to.
        const bool once = key == VK_RETURN || key == VK_ESCAPE;
        if (!(once && (lParam & kKeyWasDown)))
            form->OnKeyDown(key);
        if (form->IsWindowed())
            return 2;
        return layer.DefWindowProc(hwnd, message, wParam, lParam);
    }

    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
        HandleMouseHotSpots(*form, hwnd, message, lParam);
        return layer.DefWindowProc(hwnd, message, wParam, lParam);

    case WM_ERASEBKGND:
        EraseBackground(hwnd);
        return 1;

    case WM_SIZE:
        if (hwnd == kViewWindow && wParam == SIZE_RESTORED)
            form->UpdateDeviceSize(LoWord(lParam), HiWord(lParam));
        return layer.DefWindowProc(hwnd, message, wParam, lParam);

    default:
        // Key-ups (Enter and Esc included: their press has reached the game already) and everything
        // else.
        return layer.DefWindowProc(hwnd, message, wParam, lParam);
    }
}
