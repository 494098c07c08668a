/*
 * Implements the test double's window calls over plain fields. Each call that changes something
 * appends a line to calls through Record and updates the flags, so a test can check both the
 * resulting state and the order of calls. The frame owns the view and the popup: IsWindow reports
 * them only while frameExists holds, and destroying the frame clears all three. Geometry is
 * derived from frameRect and the border sizes rather than stored for each window. Messages pass
 * through a mutex-guarded deque, so PostMessage may run on another thread and wake WaitMessage
 * through the condition variable.
 */
#include "platform/window/FakeWindowLayer.h"

#include <algorithm>

namespace {

const char* WindowName(WindowHandle_t window)
{
    switch (window) {
    case kFrameWindow: return "frame";
    case kViewWindow: return "view";
    case kPopupWindow: return "popup";
    default: return "none";
    }
}

const char* ShowName(int command)
{
    switch (command) {
    case SW_HIDE: return "hide";
    case SW_SHOWNORMAL: return "shownormal";
    case SW_SHOW: return "show";
    case SW_MINIMIZE: return "minimize";
    case SW_RESTORE: return "restore";
    default: return "other";
    }
}

} // namespace

void FakeWindowLayer_t::Record(std::string call)
{
    calls.push_back(std::move(call));
}

bool FakeWindowLayer_t::CreateFrame(const FrameCreate_t& create)
{
    Record("CreateFrame " + create.title);
    if (failCreateFrame) {
        m_LastError = "no display";
        return false;
    }
    // The view is made together with the frame, and the frame starts hidden. frameRect is the
    // client size plus border: 800x600 with the default border of 8x34 gives a frame of
    // 0,0,808,634.
    frameExists = viewExists = true;
    frameVisible = false;
    title = create.title;
    frameStyle = create.style;
    frameRect = {0, 0, create.clientWidth + border.cx, create.clientHeight + border.cy};
    focus = kViewWindow;
    return true;
}

bool FakeWindowLayer_t::CreatePopup()
{
    Record("CreatePopup");
    if (!frameExists)
        return false;
    popupExists = true;
    popupVisible = false;
    return true;
}

void FakeWindowLayer_t::DestroyWindow(WindowHandle_t window)
{
    // A DestroyWindow reached while another is under way, for instance from a handler of the
    // messages sent below, returns at once and records nothing.
    if (!IsWindow(window) || m_bDestroying)
        return;
    Record(std::string("DestroyWindow ") + WindowName(window));
    m_bDestroying = true;
    // The destroy messages go out before any flag is cleared, so the window still counts as
    // existing while they are handled.
    SendDestroyMessages(window);
    if (window == kFrameWindow) {
        frameExists = viewExists = popupExists = false;
        frameVisible = popupVisible = false;
        Record("frame gone");
    } else {
        if (window == kPopupWindow) {
            popupExists = popupVisible = false;
        } else {
            viewExists = false;
        }
        if (focus == window)
            focus = viewExists ? kViewWindow : kFrameWindow;
    }
    m_bDestroying = false;
}

bool FakeWindowLayer_t::IsWindow(WindowHandle_t window) const
{
    switch (window) {
    case kFrameWindow: return frameExists;
    // A child counts as a window only while its frame exists, even if its own flag is still set.
    case kViewWindow: return frameExists && viewExists;
    case kPopupWindow: return frameExists && popupExists;
    default: return false;
    }
}

void FakeWindowLayer_t::ShowWindow(WindowHandle_t window, int command)
{
    if (!IsWindow(window))
        return;
    Record(std::string("ShowWindow ") + WindowName(window) + " " + ShowName(command));
    if (window == kPopupWindow) {
        // Every command except hide and minimise shows the popup.
        popupVisible = command != SW_HIDE && command != SW_MINIMIZE;
        return;
    }
    if (window != kFrameWindow)
        return;
    switch (command) {
    case SW_HIDE: frameVisible = false; break;
    // Minimising keeps the frame visible. Only restore and shownormal clear minimized, so a plain
    // SW_SHOW leaves the frame iconic.
    case SW_MINIMIZE: frameVisible = true; minimized = true; break;
    case SW_RESTORE:
    case SW_SHOWNORMAL: frameVisible = true; minimized = false; break;
    default: frameVisible = true; break;
    }
}

bool FakeWindowLayer_t::IsWindowVisible(WindowHandle_t window) const
{
    switch (window) {
    case kFrameWindow:
    // The view has no visibility of its own and follows the frame's.
    case kViewWindow: return IsWindow(window) && frameVisible;
    case kPopupWindow: return IsWindow(window) && popupVisible;
    default: return false;
    }
}

bool FakeWindowLayer_t::IsIconic(WindowHandle_t window) const
{
    return window == kFrameWindow && frameExists && minimized;
}

void FakeWindowLayer_t::SetWindowText(WindowHandle_t window, const std::string& text)
{
    if (window != kFrameWindow || !frameExists)
        return;
    Record("SetWindowText " + text);
    title = text;
}

std::string FakeWindowLayer_t::GetWindowText(WindowHandle_t window) const
{
    return window == kFrameWindow && frameExists ? title : std::string();
}

WindowRect_t FakeWindowLayer_t::GetWindowRect(WindowHandle_t window) const
{
    if (!IsWindow(window))
        return {};
    if (window == kFrameWindow)
        return frameRect;
    if (window == kPopupWindow)
        return {0, 0, screen.cx, screen.cy};
    // The view sits inside the frame at borderTopLeft, sized as the frame less border. A frame of
    // 0,0,808,634 with borderTopLeft 4,30 gives 4,30,804,630.
    const int left = frameRect.left + borderTopLeft.cx;
    const int top = frameRect.top + borderTopLeft.cy;
    return {left, top, left + frameRect.Width() - border.cx, top + frameRect.Height() - border.cy};
}

WindowRect_t FakeWindowLayer_t::GetClientRect(WindowHandle_t window) const
{
    if (!IsWindow(window))
        return {};
    // The popup covers the screen; the frame and the view both report the frame's size less border
    // as their client area.
    if (window == kPopupWindow)
        return {0, 0, screen.cx, screen.cy};
    return {0, 0, frameRect.Width() - border.cx, frameRect.Height() - border.cy};
}

void FakeWindowLayer_t::MoveWindow(WindowHandle_t window, const WindowRect_t& rect)
{
    if (window != kFrameWindow || !frameExists)
        return;
    Record("MoveWindow frame " + std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
           std::to_string(rect.Width()) + "x" + std::to_string(rect.Height()));
    frameRect = rect;
}

WindowSize_t FakeWindowLayer_t::GetScreenSize() const
{
    return screen;
}

WindowRect_t FakeWindowLayer_t::GetWorkArea() const
{
    // A work area with zero width or height means it was not set, and the base class's work area
    // is used instead.
    return workArea.Width() > 0 && workArea.Height() > 0 ? workArea : WindowLayer_t::GetWorkArea();
}

WindowHandle_t FakeWindowLayer_t::GetFocus() const
{
    if (!frameExists || !programHasFocus)
        return kNoWindow;
    // Focus left on a window that no longer exists reads as the view.
    return IsWindow(focus) ? focus : kViewWindow;
}

void FakeWindowLayer_t::SetFocus(WindowHandle_t window)
{
    if (!IsWindow(window))
        return;
    Record(std::string("SetFocus ") + WindowName(window));
    focus = window;
}

void FakeWindowLayer_t::SetCursor(Cursor_e newCursor)
{
    cursor = newCursor;
}

WindowPoint_t FakeWindowLayer_t::GetCursorPos(WindowHandle_t window) const
{
    (void)window;
    // The same point is returned whatever window asks, as the field's comment describes.
    return cursorPos;
}

void FakeWindowLayer_t::PostMessage(WindowHandle_t window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    {
        std::lock_guard lock(m_Mutex);
        // The message is pushed under the lock, and waiters are notified after the lock is
        // released.
        m_Queue.push_back({window, message, wParam, lParam});
    }
    m_Posted.notify_all();
}

bool FakeWindowLayer_t::PeekMessage(WindowMessage_t& message, bool remove)
{
    std::lock_guard lock(m_Mutex);
    if (m_Queue.empty())
        return false;
    message = m_Queue.front();
    if (remove)
        m_Queue.pop_front();
    return true;
}

void FakeWindowLayer_t::WaitMessage(WindowMessage_t& message)
{
    std::unique_lock lock(m_Mutex);
    // If nothing is posted within waitGuard, a WM_QUIT with wParam -1 is returned, so a loop
    // waiting on an empty queue ends instead of blocking.
    if (!m_Posted.wait_for(lock, waitGuard, [this] { return !m_Queue.empty(); })) {
        message = {kNoWindow, WM_QUIT, static_cast<uintptr_t>(-1), 0};
        return;
    }
    message = m_Queue.front();
    m_Queue.pop_front();
}

int FakeWindowLayer_t::MessageBox(const std::string& text, const std::string& caption, uint32_t flags)
{
    CopyMessageBoxToLog(text, caption, flags);
    Record("MessageBox " + caption);
    messageBoxes.push_back({text, caption, flags});
    // A nonzero messageBoxAnswer answers every box until a test resets it; zero gives the default
    // answer for the flags.
    return messageBoxAnswer != 0 ? messageBoxAnswer : DefaultAnswer(flags);
}

void FakeWindowLayer_t::PresentFrame(const uint32_t* pixels, int width, int height, int pitchBytes)
{
    (void)pixels;
    (void)width;
    (void)height;
    (void)pitchBytes;
    // Only the count changes; the pixels are never read.
    ++presentedFrames;
}

void FakeWindowLayer_t::PaintBackground(WindowHandle_t window, const uint32_t* pixels, int width, int height,
                                        int pitchBytes)
{
    (void)pitchBytes;
    if (!IsWindow(window))
        return;
    Record(std::string("PaintBackground ") + WindowName(window) + " " +
           (pixels ? std::to_string(width) + "x" + std::to_string(height) : std::string("black")));
}

void FakeWindowLayer_t::ShowVideo(bool show)
{
    Record(show ? "ShowVideo on" : "ShowVideo off");
    videoShown = show;
}

void FakeWindowLayer_t::PresentVideoFrame(const uint32_t* pixels, int width, int height, int pitchBytes)
{
    (void)pixels;
    (void)width;
    (void)height;
    (void)pitchBytes;
    ++presentedVideoFrames;
}

size_t FakeWindowLayer_t::QueuedMessages() const
{
    std::lock_guard lock(m_Mutex);
    return m_Queue.size();
}

std::vector<WindowMessage_t> FakeWindowLayer_t::Queued(uint32_t message) const
{
    std::lock_guard lock(m_Mutex);
    std::vector<WindowMessage_t> found;
    // Matching messages are copied in queue order and are not removed.
    std::copy_if(m_Queue.begin(), m_Queue.end(), std::back_inserter(found),
                 [message](const WindowMessage_t& m) { return m.message == message; });
    return found;
}
