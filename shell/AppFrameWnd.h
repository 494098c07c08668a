#pragma once
// The main window: a fixed-size captioned frame around the view, with no menu, owning the media player
// for the intro video and the music.
#include "platform/window/WindowLayer.h"
#include "shell/FramePlayer.h"

#include <cstdint>
#include <functional>
#include <memory>

class CAppDoc;
class CAppForm;

class CAppFrameWnd
{
public:
    using ViewFactory_t = std::function<std::unique_ptr<CAppForm>()>;

    CAppFrameWnd();
    virtual ~CAppFrameWnd();
    CAppFrameWnd(const CAppFrameWnd&) = delete;
    CAppFrameWnd& operator=(const CAppFrameWnd&) = delete;

    // Creates the window and its view for a document. False when no window can be made.
    bool LoadFrame(std::unique_ptr<CAppDoc> document, const ViewFactory_t& createView);
    // The view's initial update, then the frame is shown.
    void InitialUpdateFrame();

    virtual bool PreCreateWindow(FrameCreate_t& create);
    virtual bool OnCreateClient(const ViewFactory_t& createView);

    // The frame's message map.
    intptr_t WindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam);
    intptr_t Default(uint32_t message, uintptr_t wParam, intptr_t lParam);
    void OnSysCommand(uint32_t command, intptr_t lParam);
    void OnSize(uint32_t type, int cx, int cy);
    void OnMove(int x, int y);
    void OnPaint();
    bool OnEraseBkgnd();
    intptr_t OnPowerBroadcast(uintptr_t event, intptr_t data);
    void OnClose();
    void OnDestroy();
    void OnNcDestroy();
    // A second instance asked this one to come to the front.
    void OnInstanceRequest();
    void OnMinimizeRefused(bool switchAway);
    void OnMinimizedLate();
    void OnSwitchEnded();
    // The window manager began (on) or ended full screen on its own: the program follows it.
    void OnManagerFullscreen(bool on);

    // Intro and music control (the media player's side of the frame).
    virtual void MediaIdle();
    void FinishIntro();
    intptr_t OnMciNotify(uintptr_t code, intptr_t deviceId);
    // Shows the newest picture of a video device.
    void OnVideoFrame(uintptr_t deviceId);
    // A key message while the intro runs ends it and goes no further: true when message was one.
    bool EndIntroOnKey(uint32_t message);

    WindowHandle_t GetSafeHwnd() const { return kFrameWindow; }
    CAppForm* GetActiveView() const { return m_pView.get(); }
    CFramePlayer* GetPlayer() const { return m_pPlayer.get(); }
    // True once the window has gone and the frame object may be deleted.
    bool IsDestroyed() const { return m_bDestroyed; }

private:
    std::unique_ptr<CFramePlayer> m_pPlayer;
    std::unique_ptr<CAppDoc> m_pDocument;
    std::unique_ptr<CAppForm> m_pView;
    bool m_bDestroyed = false;
    // A refused minimise took full screen away: a late landing of that minimise gives it back.
    bool m_bFullscreenLeftForRefusal = false;
};
