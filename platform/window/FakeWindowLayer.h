#pragma once
// The window layer's test double: windows are plain state, every call that changes something is
// written to a call log, message boxes are recorded and answered, and the message queue is a
// thread-safe list that tests fill with PostMessage.
#include "platform/window/WindowLayer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

class FakeWindowLayer_t : public WindowLayer_t
{
public:
    struct MessageBox_t
    {
        std::string text;
        std::string caption;
        uint32_t flags = 0;
    };

    // Screen and decorations the frame gets; tests set them before the frame is placed.
    WindowSize_t screen{1024, 768};
    WindowRect_t workArea; // empty: the whole screen
    int refreshRate = 0;
    WindowSize_t border{8, 34};  // frame size minus client size
    WindowSize_t borderTopLeft{4, 30};
    bool failCreateFrame = false;
    // Answer of the next message boxes; 0 answers the default button.
    int messageBoxAnswer = 0;
    // How long WaitMessage waits on an empty queue before it gives up with WM_QUIT code -1.
    std::chrono::milliseconds waitGuard{std::chrono::seconds(30)};

    // State.
    bool frameExists = false;
    bool viewExists = false;
    bool popupExists = false;
    bool frameVisible = false;
    bool popupVisible = false;
    bool minimized = false;
    bool programHasFocus = true;
    std::string title;
    uint32_t frameStyle = 0;
    WindowRect_t frameRect{0, 0, 808, 634};
    WindowHandle_t focus = kViewWindow;
    Cursor_e cursor = Cursor_e::Arrow;
    // The pointer, in client coordinates of whichever window asks.
    WindowPoint_t cursorPos;
    int presentedFrames = 0;
    bool videoShown = false;
    int presentedVideoFrames = 0;
    std::vector<MessageBox_t> messageBoxes;
    std::vector<std::string> calls;

    bool CreateFrame(const FrameCreate_t& create) override;
    bool CreatePopup() override;
    void DestroyWindow(WindowHandle_t window) override;
    bool IsWindow(WindowHandle_t window) const override;
    void ShowWindow(WindowHandle_t window, int command) override;
    bool IsWindowVisible(WindowHandle_t window) const override;
    bool IsIconic(WindowHandle_t window) const override;
    void SetWindowText(WindowHandle_t window, const std::string& text) override;
    std::string GetWindowText(WindowHandle_t window) const override;
    WindowRect_t GetWindowRect(WindowHandle_t window) const override;
    WindowRect_t GetClientRect(WindowHandle_t window) const override;
    void MoveWindow(WindowHandle_t window, const WindowRect_t& rect) override;
    WindowSize_t GetScreenSize() const override;
    WindowRect_t GetWorkArea() const override;
    int GetRefreshRate() const override { return refreshRate; }
    WindowHandle_t GetFocus() const override;
    void SetFocus(WindowHandle_t window) override;
    void SetCursor(Cursor_e cursor) override;
    WindowPoint_t GetCursorPos(WindowHandle_t window) const override;
    void PostMessage(WindowHandle_t window, uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    bool PeekMessage(WindowMessage_t& message, bool remove) override;
    void WaitMessage(WindowMessage_t& message) override;
    int MessageBox(const std::string& text, const std::string& caption, uint32_t flags) override;
    void PresentFrame(const uint32_t* pixels, int width, int height, int pitchBytes) override;
    void PaintBackground(WindowHandle_t window, const uint32_t* pixels, int width, int height,
                         int pitchBytes) override;
    void ShowVideo(bool show) override;
    void PresentVideoFrame(const uint32_t* pixels, int width, int height, int pitchBytes) override;

    // Messages posted and not yet taken.
    size_t QueuedMessages() const;
    // Posted messages of one number, not yet taken.
    std::vector<WindowMessage_t> Queued(uint32_t message) const;

private:
    void Record(std::string call);

    mutable std::mutex m_Mutex;
    std::condition_variable m_Posted;
    std::deque<WindowMessage_t> m_Queue;
    bool m_bDestroying = false;
};
