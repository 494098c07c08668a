#pragma once
// The view: the frame's client area and the host of everything the player sees. Its second base is the
// game object, so creating the view creates the game. It owns the graphics device and the full-screen
// popup, renders one frame per idle pass and turns device failures into message boxes.
#include "game/Game.h"
#include "platform/window/WindowLayer.h"
#include "shell/FrameDevice.h"

#include <cstdint>
#include <memory>

class CAppFrameWnd;

class CAppForm : public CGame
{
public:
    CAppForm();
    ~CAppForm() override;

    // Builds what the view needs once the frame and the view exist.
    virtual void OnInitialUpdate();
    // One frame (see the frame loop); always 0.
    int32_t RenderFrame();
    // Yellow text on the back buffer at pixel (x, y); always 0.
    int32_t DrawStatusText(int x, int y, const char* text);
    // The message box for a failure code; mode 1 says the program will now exit, 2 that it falls back to
    // the software rasterizer, 3 that full screen is not possible. Returns the box's answer.
    static int ShowErrorBox(int32_t code, int mode);
    // Commands routed from the frame; true when the view handled the command.
    virtual bool OnCmdMsg(unsigned command);
    // Back to rendering in the window.
    virtual void GoWindowed();
    // Releases the graphics device.
    void Cleanup3D();

    bool IsWindowed() const { return m_bWindowed != 0; }
    WindowHandle_t GetFullscreenWindow() const { return m_hwndFullscreen; }
    WindowHandle_t GetRenderWindow() const { return m_bWindowed ? m_hwndView : m_hwndFullscreen; }
    CAppFrameWnd* GetParentFrame() const { return m_pParentFrame; }
    void SetParentFrame(CAppFrameWnd* frame) { m_pParentFrame = frame; }

    std::unique_ptr<CFrameDevice> m_pGraphicsDevice;
    CFrameD3DDevice* m_pD3DDevice = nullptr; // the device's own, not owned here
    WindowHandle_t m_hwndView = kNoWindow;
    WindowHandle_t m_hwndFullscreen = kNoWindow;
    int m_bReady = 0;
    int m_bWindowed = 1;

protected:
    void QuitFromGame() override;

private:
    CAppFrameWnd* m_pParentFrame = nullptr;
};

// The one view, set by its constructor.
extern CAppForm* g_pAppForm;
// The view's window procedure before the game's replaced it; put back when the frame closes.
extern WindowProc_t g_pfnOldViewProc;

// An empty hook called after lost surfaces have been restored.
int32_t RestoreHook();
