#pragma once
// Message numbers, parameters and flags of the window layer. The game keeps the numbering of the
// platform it was written for, so message ids, commands and codes read the same everywhere.
#include <cstdint>

// Window messages.
inline constexpr uint32_t WM_DESTROY = 0x0002;
inline constexpr uint32_t WM_MOVE = 0x0003;
inline constexpr uint32_t WM_SIZE = 0x0005;
inline constexpr uint32_t WM_ACTIVATE = 0x0006;
inline constexpr uint32_t WM_SETFOCUS = 0x0007;
inline constexpr uint32_t WM_KILLFOCUS = 0x0008;
inline constexpr uint32_t WM_PAINT = 0x000F;
inline constexpr uint32_t WM_CLOSE = 0x0010;
inline constexpr uint32_t WM_QUIT = 0x0012;
inline constexpr uint32_t WM_ERASEBKGND = 0x0014;
inline constexpr uint32_t WM_DRAWITEM = 0x002B;
inline constexpr uint32_t WM_DISPLAYCHANGE = 0x007E;
inline constexpr uint32_t WM_NCDESTROY = 0x0082;
inline constexpr uint32_t WM_KEYDOWN = 0x0100;
inline constexpr uint32_t WM_KEYUP = 0x0101;
inline constexpr uint32_t WM_CHAR = 0x0102;
inline constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
inline constexpr uint32_t WM_SYSKEYUP = 0x0105;
inline constexpr uint32_t WM_SYSCHAR = 0x0106;
inline constexpr uint32_t WM_COMMAND = 0x0111;
inline constexpr uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
inline constexpr uint32_t WM_MBUTTONUP = 0x0208;
// A turn of the wheel: its distance in the high word of wParam, 120 a notch, away from the user positive.
inline constexpr uint32_t WM_MOUSEWHEEL = 0x020A;
// The side buttons (back and forward): which one in the high word of wParam, 1 or 2.
inline constexpr uint32_t WM_XBUTTONDOWN = 0x020B;
inline constexpr uint32_t WM_XBUTTONUP = 0x020C;
// A sideways turn of the wheel (a tilt): its distance in the high word of wParam, 120 a notch, to the right
// positive.
inline constexpr uint32_t WM_MOUSEHWHEEL = 0x020E;
inline constexpr uint32_t WM_POWERBROADCAST = 0x0218;
inline constexpr uint32_t MM_MCINOTIFY = 0x03B9;
// First message number free for the program's own messages.
inline constexpr uint32_t WM_APP = 0x8000;
// A second instance asked this one to come to the front.
inline constexpr uint32_t WM_APP_INSTANCE_REQUEST = WM_APP + 1;
// A new picture of the video device in wParam waits to be shown.
inline constexpr uint32_t WM_APP_VIDEO_FRAME = WM_APP + 2;
// The window manager did not minimise the frame when asked (it stays on the screen as it is); wParam 1:
// the minimise was asked for a switch to another program, which is still the player's.
inline constexpr uint32_t WM_APP_MINIMIZE_REFUSED = WM_APP + 3;
// The window manager began (wParam 1) or ended (0) full screen on its own, not asked by the program.
inline constexpr uint32_t WM_APP_FULLSCREEN_BY_MANAGER = WM_APP + 4;
// A minimise that WM_APP_MINIMIZE_REFUSED said was refused landed after all: it is the one asked for.
inline constexpr uint32_t WM_APP_MINIMIZED_LATE = WM_APP + 5;
// The player came back to the window from a switch away before any minimise landed: the switch is over.
inline constexpr uint32_t WM_APP_SWITCH_ENDED = WM_APP + 6;

// WM_SYSCOMMAND commands (only the upper 12 bits are significant).
inline constexpr uint32_t SC_MINIMIZE = 0xF020;
inline constexpr uint32_t SC_MAXIMIZE = 0xF030;
inline constexpr uint32_t SC_CLOSE = 0xF060;
inline constexpr uint32_t SC_RESTORE = 0xF120;

// WM_SIZE types.
inline constexpr uint32_t SIZE_RESTORED = 0;
inline constexpr uint32_t SIZE_MINIMIZED = 1;
inline constexpr uint32_t SIZE_MAXIMIZED = 2;
inline constexpr uint32_t SIZE_MAXSHOW = 3;
inline constexpr uint32_t SIZE_MAXHIDE = 4;

// WM_ACTIVATE states.
inline constexpr uint32_t WA_INACTIVE = 0;
inline constexpr uint32_t WA_ACTIVE = 1;

// Mouse button state in wParam of mouse messages.
inline constexpr uint32_t MK_LBUTTON = 0x0001;
inline constexpr uint32_t MK_RBUTTON = 0x0002;
inline constexpr uint32_t MK_MBUTTON = 0x0010;
inline constexpr uint32_t MK_XBUTTON1 = 0x0020;
inline constexpr uint32_t MK_XBUTTON2 = 0x0040;
inline constexpr int WHEEL_DELTA = 120;

// Show commands.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_RESTORE = 9;

// Window styles (the ones the frame chooses from).
inline constexpr uint32_t WS_CAPTION = 0x00C00000;
inline constexpr uint32_t WS_SYSMENU = 0x00080000;
inline constexpr uint32_t WS_THICKFRAME = 0x00040000;
inline constexpr uint32_t WS_MINIMIZEBOX = 0x00020000;
inline constexpr uint32_t WS_MAXIMIZEBOX = 0x00010000;
inline constexpr uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000;

// Message box buttons, icons, default buttons and answers.
inline constexpr uint32_t MB_OK = 0x0000;
inline constexpr uint32_t MB_OKCANCEL = 0x0001;
inline constexpr uint32_t MB_YESNO = 0x0004;
inline constexpr uint32_t MB_TYPEMASK = 0x000F;
inline constexpr uint32_t MB_ICONERROR = 0x0010;
inline constexpr uint32_t MB_ICONQUESTION = 0x0020;
inline constexpr uint32_t MB_ICONWARNING = 0x0030;
inline constexpr uint32_t MB_ICONINFORMATION = 0x0040;
inline constexpr uint32_t MB_ICONMASK = 0x00F0;
inline constexpr uint32_t MB_DEFBUTTON2 = 0x0100;
inline constexpr uint32_t MB_DEFMASK = 0x0F00;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Packing of two 16-bit values into a message parameter, as the messages carry them.
inline constexpr intptr_t MakeLParam(int low, int high)
{
    return static_cast<intptr_t>(static_cast<uint32_t>((static_cast<uint32_t>(low) & 0xFFFFu) |
                                                       ((static_cast<uint32_t>(high) & 0xFFFFu) << 16)));
}
inline constexpr int LoWord(intptr_t value) { return static_cast<int>(static_cast<uint32_t>(value) & 0xFFFFu); }
inline constexpr int HiWord(intptr_t value) { return static_cast<int>((static_cast<uint32_t>(value) >> 16) & 0xFFFFu); }
