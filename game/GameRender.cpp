// The game's device objects and the drawing of one frame: the camera and states set on every new device,
// the surfaces of the active desks made again on it, and the desks and dialogs drawn in a fixed order.
#include "game/Game.h"

#include "elements/QuestionBox.h"
#include "game/FullscreenState.h"
#include "game/RandomStreams.h"
#include "platform/gfx/Device.h"
#include "render/D3DUtil.h"
#include "render/TextureManager.h"
#include "render/TextureStageSettings.h"
#include "render/Timer.h"
#include "screens/Help.h"
#include "screens/OControls.h"
#include "screens/ScoreBoard.h"

int g_FirstFrameDone = 0;

namespace {

// The camera: a 30 degree field of view at the 4:3 screen's aspect.
constexpr float kFieldOfView = 0.5235988f;
constexpr float kAspect = 0.75f;
constexpr float kNearPlane = 1.0f;
constexpr float kFarPlane = 1000.0f;

// An element drawn over the desks, when it exists and shows.
void RenderIfVisible(CElement* element)
{
    if (element && element->m_bVisible)
        element->Render();
}

void RenderHelpPanel()
{
    if (!g_pHelp || !g_pHelp->m_bVisible)
        return;
    g_pHelp->Render();
    for (CElement* icon : g_pHelpIcons) {
        if (icon)
            icon->Render();
    }
}

// Each step is tried whatever the one before it gave, so one failure leaves the rest of the font usable.
void RebuildFont(BitmapFont* font, gfx::Device_t* device)
{
    if (!font)
        return;
    font->ReleaseStateBlocks();
    font->ReleaseAtlas();
    font->CreateAtlas(device);
    font->CreateStateBlocks();
}

} // namespace

int CGame::InitDeviceObjects(int window, gfx::Device_t* device)
{
    (void)window;
    m_pDevice = device;
    if (device) {
        gfx::Material_t material;
        InitMaterial(material, 1.0f, 1.0f, 1.0f, 1.0f);
        device->SetMaterial(material);

        gfx::Matrix_t world, view, projection;
        SetIdentityMatrix(world);
        SetIdentityMatrix(view);
        SetIdentityMatrix(projection);
        SetViewMatrix(view, Math::Vector3_t(0.0f, 0.0f, g_fCameraZ), Math::Vector3_t(0.0f, 0.0f, 0.0f),
                      Math::Vector3_t(0.0f, 1.0f, 0.0f));
        SetProjectionMatrix(projection, kFieldOfView, kAspect, kNearPlane, kFarPlane);
        device->SetTransform(gfx::TRANSFORM_WORLD, world);
        device->SetTransform(gfx::TRANSFORM_VIEW, view);
        device->SetTransform(gfx::TRANSFORM_PROJECTION, projection);

        device->SetRenderState(gfx::RS_ZENABLE, gfx::ZB_TRUE);
        device->SetRenderState(gfx::RS_AMBIENT, 0xFFFFFFFFu);
        device->SetRenderState(gfx::RS_LIGHTING, 0);
    }
    TextureManager_InvalidateAll();

    // Only the desks that show get their surfaces again; the others make theirs when they next show.
    CDesk* const desks[] = {&m_DeskMenu, &m_DeskBoard, &m_DeskInstr, &m_DeskMap, &m_DeskTutor, &m_DeskHist};
    for (CDesk* desk : desks) {
        if (desk->m_bActive) {
            desk->m_bActive = 0;
            desk->SetActive(1);
        }
    }

    if (device) {
        RebuildFont(m_pFont.get(), device);
        RebuildFont(m_pFontMono.get(), device);
    }
    g_RandColour = TimerReadMilliseconds();
    return 0;
}

void CGame::DeleteDeviceObjects()
{
    if (m_pFont)
        m_pFont->ReleaseStateBlocks();
    if (m_pFontMono)
        m_pFontMono->ReleaseStateBlocks();
    TextureManager_InvalidateAll();
    m_pDevice = nullptr;
}

int CGame::Render()
{
    m_Sound.Update();
    gfx::Device_t* device = GetRenderDevice();
    if (!device)
        return gfx::E_FAIL;

    device->Clear(0, nullptr, gfx::CLEAR_TARGET | gfx::CLEAR_ZBUFFER, 0, 1.0f, 0);
    if (gfx::Failed(device->BeginScene()))
        return gfx::E_FAIL;
    ApplyTextureStageSettings(device);
    device->SetRenderState(gfx::RS_ALPHABLENDENABLE, 1);
    device->SetRenderState(gfx::RS_SRCBLEND, gfx::BLEND_SRCALPHA);
    device->SetRenderState(gfx::RS_DESTBLEND, gfx::BLEND_INVSRCALPHA);
    device->SetRenderState(gfx::RS_COLORVERTEX, 1);
    if (g_MaxBlendStages > 2) {
        device->SetTextureStageState(2, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
        device->SetTextureStageState(2, gfx::TSS_ALPHAOP, gfx::TOP_DISABLE);
    }
    if (g_MaxBlendStages > 1) {
        device->SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_DISABLE);
        device->SetTextureStageState(1, gfx::TSS_ALPHAOP, gfx::TOP_DISABLE);
    }
    if (!g_FirstFrameDone) {
        // The first frame after start-up shows only the cleared screen.
        device->EndScene();
        g_FirstFrameDone = 1;
        return gfx::S_OK;
    }

    m_DeskBoard.Render();
    if (m_DeskBoard.m_bActive)
        RenderIfVisible(g_pOptions);
    m_DeskTutor.Render();
    m_DeskHist.Render();
    m_DeskMap.Render();
    m_DeskMenu.Render();
    m_DeskInstr.Render();

    // Away from the board its dialogs are drawn over everything; on the board the board draws them.
    if (!m_DeskBoard.m_bActive) {
        RenderHelpPanel();
        RenderIfVisible(g_pScoreBoard);
        RenderIfVisible(g_pQuestionBox);
        RenderHelpPanel();
    }
    device->EndScene();

    // After the scene: a game that the switch to a window paused runs again.
    if (g_ResumePending) {
        g_ResumePending = 0;
        Pause(false);
    }
    return gfx::S_OK;
}
