#pragma once
// The window layer: the program's one window, its message queue and loop, input, cursors, message
// boxes and presentation of finished frames.
//
// The program sees three logical windows, named by handle: the frame (the top-level window with its
// caption), the view (the frame's client area, where the game is shown) and the popup (the full-screen
// state of the same window). Each handle can have a window procedure; messages for a handle without one
// go to DefWindowProc.
//
// Messages are either posted (queued; PostMessage may be called from any thread) or sent (SendMessage
// calls the window procedure directly, on the calling thread). Everything else runs on the thread that
// runs the message loop.
#include "platform/window/WindowMessages.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>

using WindowHandle_t = int;
inline constexpr WindowHandle_t kNoWindow = 0;
inline constexpr WindowHandle_t kFrameWindow = 1;
inline constexpr WindowHandle_t kViewWindow = 2;
inline constexpr WindowHandle_t kPopupWindow = 3;

struct WindowRect_t
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const WindowRect_t&) const = default;
};

struct WindowPoint_t
{
    int x = 0;
    int y = 0;
    bool operator==(const WindowPoint_t&) const = default;
};

struct WindowSize_t
{
    int cx = 0;
    int cy = 0;
    bool operator==(const WindowSize_t&) const = default;
};

struct WindowMessage_t
{
    WindowHandle_t window = kNoWindow;
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

using WindowProc_t = std::function<intptr_t(WindowHandle_t, uint32_t, uintptr_t, intptr_t)>;
// The idle step of the loop: called with a count of the passes since the last message; true asks for
// another pass while the queue stays empty, false lets the loop wait for the next message.
using IdleProc_t = std::function<bool(long)>;
// How much a report of the layer matters.
enum class WindowLog_e
{
    Info,
    Warning,
    Error,
};
// Where the layer's own reports and copies of message boxes go. The default writes nothing beyond the
// copy of a message box on stderr.
using WindowLogger_t = std::function<void(WindowLog_e level, const std::string& text)>;

enum class Cursor_e
{
    Arrow,
    Hand,
};

// Creation parameters of the frame.
struct FrameCreate_t
{
    std::string title;
    uint32_t style = WS_OVERLAPPEDWINDOW;
    int clientWidth = 800;
    int clientHeight = 600;
};

class WindowLayer_t
{
public:
    WindowLayer_t();
    virtual ~WindowLayer_t();
    WindowLayer_t(const WindowLayer_t&) = delete;
    WindowLayer_t& operator=(const WindowLayer_t&) = delete;

    // --- windows -------------------------------------------------------------------------------
    // Creates the frame (hidden) with its view. False when no window can be made (see LastError).
    virtual bool CreateFrame(const FrameCreate_t& create) = 0;
    // Creates the popup (hidden); showing it makes the window cover the screen.
    virtual bool CreatePopup() = 0;
    // Destroys a window. For the frame: WM_DESTROY goes to the frame, then to the view and the popup,
    // and WM_NCDESTROY to the popup, the view and last the frame; the window then disappears.
    virtual void DestroyWindow(WindowHandle_t window) = 0;
    virtual bool IsWindow(WindowHandle_t window) const = 0;
    virtual void ShowWindow(WindowHandle_t window, int command) = 0;
    virtual bool IsWindowVisible(WindowHandle_t window) const = 0;
    virtual bool IsIconic(WindowHandle_t window) const = 0;
    virtual void SetWindowText(WindowHandle_t window, const std::string& text) = 0;
    virtual std::string GetWindowText(WindowHandle_t window) const = 0;
    // The frame's rectangle in screen coordinates, decorations included; for the view and the popup
    // their rectangle on the screen.
    virtual WindowRect_t GetWindowRect(WindowHandle_t window) const = 0;
    // (0, 0, width, height) of the window's client area. For the view and the popup this is the area
    // the picture is shown in (inside any black bars).
    virtual WindowRect_t GetClientRect(WindowHandle_t window) const = 0;
    // Moves and sizes the frame to a rectangle in screen coordinates, decorations included.
    virtual void MoveWindow(WindowHandle_t window, const WindowRect_t& rect) = 0;
    // The size of the screen in pixels.
    virtual WindowSize_t GetScreenSize() const = 0;
    // The part of the screen that windows may take (the screen less the panels a desktop keeps there),
    // in screen coordinates; the whole screen where the display does not say.
    virtual WindowRect_t GetWorkArea() const;
    // The refresh rate of the screen the frame is on, in Hz; 0 when the display does not tell.
    virtual int GetRefreshRate() const = 0;

    // --- focus and cursor ----------------------------------------------------------------------
    // The window that has the keyboard focus, or kNoWindow while the program has none.
    virtual WindowHandle_t GetFocus() const = 0;
    virtual void SetFocus(WindowHandle_t window) = 0;
    virtual void SetCursor(Cursor_e cursor) = 0;
    // Where the mouse pointer is, in client coordinates of a window, measured as its mouse messages
    // measure them (from the top left of the picture); may lie outside the client area.
    virtual WindowPoint_t GetCursorPos(WindowHandle_t window) const = 0;

    // --- messages ------------------------------------------------------------------------------
    // Queues a message; thread-safe. Messages to a window that no longer exists are dropped.
    virtual void PostMessage(WindowHandle_t window, uint32_t message, uintptr_t wParam, intptr_t lParam) = 0;
    // Ends the loop with an exit code once the messages before it have been handled.
    void PostQuitMessage(int exitCode);
    // Calls the window's procedure at once and returns its result.
    intptr_t SendMessage(WindowHandle_t window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // The default handling of a message (closing, system commands and system keys).
    intptr_t DefWindowProc(WindowHandle_t window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    // Installs a window procedure and returns the one it replaces (empty when there was none).
    WindowProc_t SetWindowProc(WindowHandle_t window, WindowProc_t proc);
    // Takes the next message without waiting: false when the queue is empty.
    virtual bool PeekMessage(WindowMessage_t& message, bool remove) = 0;
    // Takes the next message, waiting for one.
    virtual void WaitMessage(WindowMessage_t& message) = 0;
    void DispatchMessage(const WindowMessage_t& message);
    // The message loop: handles every queued message, then calls the idle step while it returns true
    // and no message waits, then waits for the next message. Returns the code of WM_QUIT.
    int RunMessageLoop(const IdleProc_t& idle);

    // --- message boxes -------------------------------------------------------------------------
    // Shows a modal box (flags: MB_* buttons, icon and default button) and returns the answer (IDOK,
    // IDYES...). The text is Windows-1252. Every box is also copied to stderr and to the logger, as an
    // error with MB_ICONERROR and as a warning otherwise. With VELMORA_HEADLESS=1 nothing is shown and
    // the default button answers.
    virtual int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) = 0;

    // --- presentation --------------------------------------------------------------------------
    // Shows a finished frame of 32-bit pixels 0x00RRGGBB (the top byte ignored), scaled into the client
    // area with the 4:3 picture kept and black bars around it.
    virtual void PresentFrame(const uint32_t* pixels, int width, int height, int pitchBytes) = 0;
    // The background of a window: a picture (pixels as PresentFrame's) scaled into the client area with
    // the 4:3 picture kept, shown wherever no frame and no video picture is; null pixels make it black.
    virtual void PaintBackground(WindowHandle_t window, const uint32_t* pixels, int width, int height,
                                 int pitchBytes) = 0;
    // While a video plays the window covers the screen, as it does for the popup, and shows the video;
    // afterwards it is in whatever state the program has given it.
    virtual void ShowVideo(bool show) = 0;
    // Shows one picture of the video (pixels as PresentFrame's) as large as fits with its own
    // proportions kept, centred on black.
    virtual void PresentVideoFrame(const uint32_t* pixels, int width, int height, int pitchBytes) = 0;

    // --- reports -------------------------------------------------------------------------------
    void SetLogger(WindowLogger_t logger);
    void Log(WindowLog_e level, const std::string& text) const;
    // A description of the last failure of CreateFrame.
    const std::string& LastError() const { return m_LastError; }

protected:
    // The messages a window's destruction sends while it still exists. For the frame: WM_DESTROY to the
    // frame, the view and the popup, then WM_NCDESTROY to the popup, the view and last the frame (each
    // to those that exist); for the view or the popup its own two.
    void SendDestroyMessages(WindowHandle_t window);

    // Helpers for the message boxes of both implementations.
    void CopyMessageBoxToLog(const std::string& text, const std::string& caption, uint32_t flags) const;
    static bool IsHeadless();
    static int DefaultAnswer(uint32_t flags);

    std::string m_LastError;

private:
    std::map<WindowHandle_t, WindowProc_t> m_Procs;
    WindowLogger_t m_Logger;
};

// The window layer the program uses. Until SetWindowLayer installs another, the SDL layer is made on
// first use.
WindowLayer_t& GetWindowLayer();
// Installs a layer (tests install their double) and returns the previous one; null restores the SDL
// layer.
WindowLayer_t* SetWindowLayer(WindowLayer_t* layer);
