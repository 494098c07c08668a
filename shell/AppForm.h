#pragma once
// The view: the frame's client area and the host of everything the player sees. Its second base is the
// game object, so creating the view creates the game. It owns the 3D environment: the device list and
// the device selection, the graphics device and its 3D device, and the full-screen popup that the
// program renders into when it is not in a window. OnInitialUpdate builds all of this once; Reset3D
// makes the device again for the current target window, Cleanup3D takes it down. Every creation of the
// device is followed by the game's InitDeviceObjects, every release preceded by DeleteDeviceObjects.
// While the view has no 3D device (none made yet, or the last creation failed) m_pD3DDevice is null and
// nothing is drawn.
#include "game/Game.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/Result.h"
#include "platform/window/WindowLayer.h"
#include "platform/window/WindowPresentTarget.h"
#include "render/DeviceEnum.h"
#include "render/GraphicsDevice.h"
#include "render/TextureStageSettings.h"

#include <cstdint>
#include <memory>
#include <string>

class CAppFrameWnd;

class CAppForm : public CGame
{
public:
    CAppForm();
    ~CAppForm() override;

    // Places the frame, chooses the device, builds the 3D environment and the popup, starts the sound
    // engine and the intro. A failure shows its message, closes the main window and leaves the view not
    // ready.
    virtual void OnInitialUpdate();
    // One frame (see the frame loop); always 0.
    int32_t RenderFrame();
    // Yellow text on the back buffer at pixel (x, y); always 0.
    int32_t DrawStatusText(int x, int y, const char* text);
    // The message box for a failure code; mode 1 says the program will now exit, 2 that it falls back to
    // the software rasterizer, 3 that full screen is not possible. Returns the box's answer.
    static int ShowErrorBox(int32_t code, int mode);
    // The message box for a save of the profile that failed, with the profile's reason (it names the file);
    // the program goes on. Returns the box's answer.
    static int ShowSaveErrorBox(const std::string& reason);
    // Commands routed from the frame; true when the view handled the command.
    virtual bool OnCmdMsg(unsigned command);
    // Back to rendering in the window: the game is paused until the next frame, the options are saved,
    // the popup goes and the device is made for the view; while the program wants to be full screen the
    // frame is left minimised.
    virtual void GoWindowed();

    // Makes the full-screen popup when there is none and shows it over the screen.
    virtual void CreateFullscreenWindow();
    // Switches to full screen; 0 on success. A device that cannot be made for full screen leaves the
    // program in its window.
    virtual int32_t GoFullscreen();
    // The window/full-screen toggle.
    virtual void OnToggleFullscreen();
    // The frame has moved.
    void UpdateDevicePosition(int x, int y);
    // The view has a new size: in a window, a device of another size is made again for it.
    void UpdateDeviceSize(int width, int height);
    // While the view is ready but a switch has left it without a device: one more attempt to make it.
    // After too many failures the program shows the last one and closes.
    void RecreateDevice();

    // The selection becomes the full-screen device; a selection whose driver cannot draw in a window is
    // replaced, for the window only, by a software device.
    void ApplyDeviceChoice();
    // Makes the device for the window (the view in a window, the popup in full screen) and the game's
    // objects on it; 0 or the failure code, with no device left after a failure.
    gfx::Result_t CreateDeviceForWindow(WindowHandle_t window);
    // The game's one-time set-up and the first device, falling back once to a software device.
    gfx::Result_t Init3D();
    // Makes the device again for the current target window; E_FAIL without a graphics device.
    gfx::Result_t Reset3D();
    // Releases the device and the device list.
    void Cleanup3D();
    // The Change device command: the dialog, then the device made again with the selection it leaves.
    void OnChangeDevice();

    bool IsWindowed() const { return m_bWindowed != 0; }
    WindowHandle_t GetFullscreenWindow() const { return m_hwndFullscreen; }
    // The window whose client area drawing and the mouse measure.
    WindowHandle_t GetRenderWindow() const override { return m_bWindowed ? m_hwndView : m_hwndFullscreen; }
    gfx::Device_t* GetRenderDevice() const override { return m_pD3DDevice; }
    CAppFrameWnd* GetParentFrame() const { return m_pParentFrame; }
    void SetParentFrame(CAppFrameWnd* frame) { m_pParentFrame = frame; }

    DeviceInfo* m_pSelectedDevice = nullptr;   // the selection; the device used in a window
    DeviceInfo* m_pFullscreenDevice = nullptr; // the selection before the windowed substitution
    std::unique_ptr<GraphicsDevice> m_pGraphicsDevice;
    WindowHandle_t m_hwndView = kNoWindow;
    WindowHandle_t m_hwndFullscreen = kNoWindow;
    int m_bReady = 0;
    int m_bWindowed = 1;
    gfx::Device_t* m_pD3DDevice = nullptr; // the graphics device's, not owned here
    int m_nDeviceRetries = 0;              // failed attempts of RecreateDevice in a row

protected:
    void QuitFromGame() override;

private:
    // Shows a mode-1 message for the code and closes the main window.
    void Fatal(gfx::Result_t code);
    gfx::IPresentTarget* PresentTargetFor(WindowHandle_t window);

    CAppFrameWnd* m_pParentFrame = nullptr;
    WindowPresentTarget_t m_ViewTarget{kViewWindow};
    WindowPresentTarget_t m_PopupTarget{kPopupWindow};
};

// The one view, set by its constructor.
extern CAppForm* g_pAppForm;
// The view's window procedure before the game's replaced it; put back when the frame closes.
extern WindowProc_t g_pfnOldViewProc;
// Every device is made with a Z-buffer.
extern int g_bUseZBuffer;
// g_MaxBlendStages, the texture blend stages of the device in use: render/TextureStageSettings.h.

// The enumeration's confirm callback: every device is accepted.
gfx::Result_t ConfirmDeviceCallback(const gfx::DisplayCaps_t& driverCaps, const gfx::DeviceDesc_t& deviceDesc);
// An empty hook called when the 3D environment is taken down.
int32_t CleanupHook();
// An empty hook called after lost surfaces have been restored.
int32_t RestoreHook();
