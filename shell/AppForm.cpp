#include "shell/AppForm.h"

#include "render/ChangeDeviceDialog.h"
#include "render/DisplayDrivers.h"
#include "shell/AppFrameWnd.h"
#include "shell/AppGlobals.h"
#include "shell/FramePlacement.h"
#include "shell/FullscreenSwitch.h"
#include "shell/WindowProc.h"

#include <new>

CAppForm* g_pAppForm = nullptr;
WindowProc_t g_pfnOldViewProc;
int g_bUseZBuffer = 1;

namespace {

constexpr unsigned kChangeDeviceCommand = 40010;

} // namespace

gfx::Result_t ConfirmDeviceCallback(const gfx::DisplayCaps_t& driverCaps, const gfx::DeviceDesc_t& deviceDesc)
{
    (void)driverCaps;
    (void)deviceDesc;
    return gfx::S_OK;
}

int32_t CleanupHook()
{
    return 0;
}

CAppForm::CAppForm()
{
    g_pAppForm = this;
}

CAppForm::~CAppForm()
{
    Cleanup3D();
    // The system beep would be switched back on here when g_bBeepWasOn is set; keys make no beeps
    // here, so there is nothing to restore.
    if (g_pAppForm == this)
        g_pAppForm = nullptr;
    // The game base goes next; its sound object stops the sound engine if that still runs.
}

void CAppForm::Fatal(gfx::Result_t code)
{
    ShowErrorBox(code, 1);
    GetWindowLayer().PostMessage(kFrameWindow, WM_CLOSE, 0, 0);
}

void CAppForm::OnInitialUpdate()
{
    WindowLayer_t& layer = GetWindowLayer();
    m_bReady = 0;
    PlaceFrame(layer);

    // The devices, and the one to start with.
    const WindowSize_t screen = layer.GetScreenSize();
    if (screen.cx > 0 && screen.cy > 0)
        GetDisplayDrivers().SetDesktopSize(static_cast<uint32_t>(screen.cx), static_cast<uint32_t>(screen.cy));
    if (const gfx::Result_t r = DeviceEnum_Enumerate(ConfirmDeviceCallback); gfx::Failed(r))
        return Fatal(r);
    if (const gfx::Result_t r = DeviceEnum_SelectDefault(&m_pSelectedDevice, 0); gfx::Failed(r))
        return Fatal(r);
    ApplyDeviceChoice();
    if (!m_pSelectedDevice->runWindowed) {
        Cleanup3D();
        return Fatal(GDERR_DESKTOPDEPTH);
    }
    m_hwndView = kViewWindow;
    if (const gfx::Result_t r = Init3D(); gfx::Failed(r)) {
        Cleanup3D();
        return Fatal(r);
    }

    // From now on the game's window procedure serves the view; the old one goes back when the frame
    // closes.
    g_pfnOldViewProc = layer.SetWindowProc(kViewWindow, WindowProc);

    // The full-screen popup is a state of the program's one window. The program starts in a window,
    // where the popup would only be taken down again by the start of the intro or the switch to a
    // window, so the switch to full screen makes it when it is needed.

    GetSound().Init(kFrameWindow);
    if (g_IntroPlaying && m_pParentFrame)
        m_pParentFrame->MediaIdle();
    m_bReady = 1;
}

void CAppForm::ApplyDeviceChoice()
{
    m_pFullscreenDevice = m_pSelectedDevice;
    if (!m_pFullscreenDevice)
        return;
    g_MaxBlendStages = m_pFullscreenDevice->deviceDesc.maxTextureBlendStages;
    // A driver that renders only full screen leaves the window to a software device, when there is one.
    if (!(m_pSelectedDevice->driverCaps.caps2 & gfx::DCAPS2_CANRENDERWINDOWED))
        DeviceEnum_SelectDefault(&m_pSelectedDevice, SDF_SOFTWARE);
}

gfx::IPresentTarget* CAppForm::PresentTargetFor(WindowHandle_t window)
{
    return window == kPopupWindow ? static_cast<gfx::IPresentTarget*>(&m_PopupTarget)
                                  : static_cast<gfx::IPresentTarget*>(&m_ViewTarget);
}

gfx::Result_t CAppForm::CreateDeviceForWindow(WindowHandle_t window)
{
    m_pD3DDevice = nullptr;
    DeviceInfo* device = m_bWindowed ? m_pSelectedDevice : m_pFullscreenDevice;
    if (!m_pGraphicsDevice || !device)
        return gfx::E_FAIL;
    const gfx::SurfaceDesc_t* mode = m_bWindowed ? nullptr : &device->chosenMode;
    uint32_t flags = m_bWindowed ? 0 : GDF_FULLSCREEN;
    if (g_bUseZBuffer)
        flags |= GDF_ZBUFFER;
    const gfx::Result_t r = m_pGraphicsDevice->Initialize(PresentTargetFor(window), device->driverGuidPtr,
                                                          device->deviceGuidPtr, mode, flags);
    if (gfx::Failed(r))
        return r;
    m_pD3DDevice = m_pGraphicsDevice->GetDevice();
    if (const int code = InitDeviceObjects(window, m_pD3DDevice); code < 0) {
        DeleteDeviceObjects();
        m_pD3DDevice = nullptr;
        m_pGraphicsDevice->DestroyObjects();
        return code;
    }
    return gfx::S_OK;
}

gfx::Result_t CAppForm::Init3D()
{
    OneTimeInit();
    try {
        m_pGraphicsDevice = std::make_unique<GraphicsDevice>();
    } catch (const std::bad_alloc&) {
        return gfx::E_OUTOFMEMORY;
    }
    gfx::Result_t r = CreateDeviceForWindow(m_hwndView);
    if (gfx::Failed(r) && m_pSelectedDevice && m_pSelectedDevice->hardwareRaster) {
        ShowErrorBox(r, 2);
        DeviceEnum_SelectDefault(&m_pSelectedDevice, SDF_SOFTWARE);
        ApplyDeviceChoice();
        r = CreateDeviceForWindow(m_hwndView);
    }
    return r;
}

gfx::Result_t CAppForm::Reset3D()
{
    if (!m_pGraphicsDevice)
        return gfx::E_FAIL;
    const WindowHandle_t target = m_bWindowed ? m_hwndView : m_hwndFullscreen;
    DeleteDeviceObjects();
    m_pD3DDevice = nullptr;
    m_pGraphicsDevice->DestroyObjects();
    return CreateDeviceForWindow(target);
}

void CAppForm::Cleanup3D()
{
    if (m_pGraphicsDevice) {
        DeleteDeviceObjects();
        CleanupHook();
        m_pD3DDevice = nullptr;
        m_pGraphicsDevice.reset();
    }
    DeviceEnum_Free();
}

void CAppForm::OnChangeDevice()
{
    if (!m_bReady)
        return;
    m_bReady = 0;
    // Cancel leaves the selection as it was; the device is made again all the same.
    DeviceEnum_ChangeDeviceDialog(&m_pSelectedDevice);
    ApplyDeviceChoice();
    if (const gfx::Result_t r = Reset3D(); gfx::Failed(r))
        return Fatal(r);
    m_bReady = 1;
}

bool CAppForm::OnCmdMsg(unsigned command)
{
    if (command == kChangeDeviceCommand) {
        OnChangeDevice();
        return true;
    }
    if (command == kToggleFullscreenCommand) {
        OnToggleFullscreen();
        return true;
    }
    return false;
}
