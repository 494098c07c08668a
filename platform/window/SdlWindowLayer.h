#pragma once
// The window layer over SDL2: one SDL window is the frame, its client area the view, and its
// desktop-full-screen state the popup. Posted messages travel as SDL user events, so a post from
// another thread wakes the loop.
#include "platform/window/FramePlacing.h"
#include "platform/window/WindowLayer.h"
#include "platform/window/WindowState.h"

#include <atomic>
#include <deque>
#include <memory>
#include <optional>

namespace gfx {
class GlDriverFactory_t;
}

class EndSignals_t;
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Cursor;
union SDL_Event;

class SdlWindowLayer_t : public WindowLayer_t
{
public:
    SdlWindowLayer_t();
    ~SdlWindowLayer_t() override;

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
    int GetRefreshRate() const override;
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

private:
    using Borders_t = FrameBorders_t;

    void Queue(WindowHandle_t window, uint32_t message, uintptr_t wParam, intptr_t lParam);
    void Translate(const SDL_Event& event);
    void TranslateWindowEvent(const SDL_Event& event);
    void TranslateKey(const SDL_Event& event);
    void TranslateMouse(const SDL_Event& event);
    Borders_t Borders() const;
    // The window's size as the display has it, whatever SDL last asked for.
    WindowSize_t WindowSize() const;
    WindowRect_t Viewport() const;
    WindowHandle_t KeyTarget() const;
    WindowHandle_t MouseTarget() const;
    void SetDesktopFullscreen(bool on);
    void ApplyFullscreen(bool on);
    // The window leaves full screen: placed as a window again.
    void BackInAWindow();
    bool KeepFixedSize(int width, int height);
    void AskFixedSize();
    // Asks for the frame at this place and size, the frame's decorations being b; a window that covers
    // the screen takes them later.
    void AskFramePlace(const WindowRect_t& rect, const Borders_t& b);
    // The window covers the screen, or is on its way there or back, as far as the layer knows.
    bool CoversScreen() const;
    void PlaceAnew();
    // Reads what the window is from the window system and acts on what changed.
    void FollowWindow();
    void ActOn(const WindowState_t::Changes_t& changes);
    bool MinimizeKnown() const;
    // A key pressed or a button clicked on a minimised window that no manager restores: restored. True
    // when it was.
    bool RestoreOnInput();
    void Repaint();
    // Puts a picture into the texture that Repaint shows; false when there is none to put it in.
    bool Upload(const uint32_t* pixels, int width, int height, int pitchBytes);
    void DestroyFrame();
    // Offers the OpenGL device when probe says GL is worth asking for; true when the GL there draws on
    // the CPU (known without asking when it is not worth asking).
    bool OfferGl(bool probe);
    void CreateRenderer(bool accelerated);
    void WithdrawGl();

    // Closes a message box that is up, on an end signal.
    void CloseMessageBox();

    bool m_bEvents = false;
    uint32_t m_UserEvent = 0;
    std::unique_ptr<EndSignals_t> m_pEndSignals;
    // An end signal has come: the program is ending (set on the signals' thread).
    std::atomic<bool> m_bEnding{false};
    // A message box is up, or about to be.
    std::atomic<bool> m_bBoxShown{false};
    std::deque<WindowMessage_t> m_Pending;

    SDL_Window* m_pWindow = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    // The OpenGL device of the graphics layer, offered while the window lives when GL works on it.
    std::shared_ptr<gfx::GlDriverFactory_t> m_pGl;
    SDL_Texture* m_pTexture = nullptr;
    SDL_Texture* m_pBackground = nullptr; // the background picture; null: black
    int m_TextureWidth = 0;
    int m_TextureHeight = 0;
    bool m_bHasPicture = false;
    bool m_bVideoPicture = false;   // the picture is the video's: fitted with its own proportions
    bool m_bVideoShown = false;
    uint32_t m_MouseButtons = 0;
    bool m_bAltHeld = false;
    SDL_Cursor* m_pArrow = nullptr;
    SDL_Cursor* m_pHand = nullptr;

    std::string m_Title;
    bool m_bViewExists = false;
    bool m_bPopupExists = false;
    bool m_bPopupShown = false;
    // What the window is, and what the layer asked of it.
    WindowState_t m_State;
    // Where the window was before the layer covered the screen with it itself (no window manager did).
    std::optional<WindowRect_t> m_PlacedFrom;
    bool m_bFixedSize = false;      // no sizing border: the frame keeps m_FixedSize in a window
    WindowSize_t m_FixedSize;
    WindowSize_t m_OwnSize;         // the client size the frame was made with
    // The program's place for the frame, carried out once the window manager can honour it.
    FramePlacing_t m_Placing;
    bool m_bDestroying = false;
    WindowHandle_t m_Focus = kViewWindow;
};
