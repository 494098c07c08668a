// CElement::Render and CElement::SetRenderStates: one element per call, its quad or, for a text element,
// its caption, on the view's device inside the frame's scene.
#include "elements/BoardElements.h"
#include "elements/Element.h"
#include "elements/ElementShape.h"
#include "elements/QuestionBox.h"
#include "elements/StoneKinds.h"
#include "game/Game.h"
#include "game/KindTextures.h"
#include "game/ScreenState.h"
#include "platform/gfx/Device.h"
#include "render/BitmapFont.h"
#include "render/Timer.h"

#include <utility>

namespace {

constexpr int kTextKind = -1;
constexpr int kWatchDialKind = 19;
constexpr int kWatchHandKind = 20;
constexpr int kFlareKind = 26;
constexpr int kMainMenuColumnType = 1;
constexpr int kBackdropColumnType = 4;
constexpr int kTutorFigureKind = 76;

// The states in which the stones show their own pictures; in every other state (pause, questions, the
// first hint, the options) an opaque stone of the board shows the joker's picture, which hides the board.
bool StonesShowTheirOwnPictures(int state)
{
    switch (state) {
    case 8: case 11: case 12: case 13: case 17: case 18: case 22: case 25: case 29: case 30: case 32: case 33:
    case 38:
        return true;
    default:
        return false;
    }
}

// The kind whose picture an element's quad shows: an opaque stone of the board hidden by the state
// shows the joker's.
int ShownPicture(const CElement& element, int state)
{
    const bool hiddenStone = element.m_nKind < 9 && element.m_nAlpha == 255 && !StonesShowTheirOwnPictures(state) &&
                             ColumnTypeOf(element) == kGemColumnType;
    return hiddenStone ? kJoker : element.m_nKind;
}

uint32_t AlphaByte(int alpha)
{
    // In unsigned arithmetic: the alpha's low byte in the top byte, whatever the int holds.
    return static_cast<uint32_t>(alpha) << 24;
}

} // namespace

int CElement::Render()
{
    if (m_nPhase >= 2 || !m_bVisible)
        return 0;
    CGame* game = g_pGame;
    const int state = game ? game->GetState() : 0;
    // While the help panel is up only the first element of the main menu is drawn.
    if (state == HelpPanel && ColumnTypeOf(*this) == kMainMenuColumnType && m_nIndex != 0)
        return 0;
    if (m_nKind == kTextKind) {
        DrawCaption();
        return 0;
    }

    if (m_nKind == kWatchHandKind) {
        // The dial under the hand: unrotated, at half opacity, with the hand's own vertices.
        const Mat4 kept = m_matWorld;
        const int alpha = m_nAlpha;
        m_matWorld = Mat4();
        m_matWorld._41 = m_vPos.x;
        m_matWorld._42 = m_vPos.y;
        m_matWorld._43 = m_vPos.z;
        m_nKind = kWatchDialKind;
        if (m_nAlpha > 1)
            m_nAlpha /= 2;
        Render();
        m_nAlpha = alpha;
        m_nKind = kWatchHandKind;
        m_matWorld = kept;
    } else if (m_nKind == kJoker && m_nAlpha != 255) {
        // A fading joker cross-fades between the stone it turns into and itself.
        const int adopted = m_nTryKind != -1 ? m_nTryKind : m_nRejectedKind;
        if (adopted != -1 && adopted != kJoker) {
            const int alpha = m_nAlpha;
            m_nAlpha = 255 - alpha;
            m_nKind = adopted;
            Render();
            m_nAlpha = alpha;
            m_nKind = kJoker;
        }
    }

    gfx::Device_t* device = game ? game->GetRenderDevice() : nullptr;
    if (!device)
        return 0;
    device->SetTransform(gfx::TRANSFORM_WORLD, m_matWorld);
    SetRenderStates(device);

    if (this == g_pQuestionBox) {
        if (state == FirstHintQuestion) {
            // The first hint's box is larger and lower; the element's own matrix stays as it is.
            Mat4 hint = m_matWorld;
            hint._11 = 1.5f;
            hint._22 = 1.6f;
            hint._42 = -0.3f;
            device->SetTransform(gfx::TRANSFORM_WORLD, hint);
        } else if (state == Reserved28) {
            // The only way out of state 28: the box's time is up.
            if (Timer(TimerCommand::AbsoluteTime) - m_fStartTime >= m_fDuration)
                game->m_nNextState = Playing;
        }
    }

    int result = 0;
    const gfx::Result_t valid = device->ValidateDevice(nullptr);
    if (gfx::Failed(valid)) {
        result = valid;
    } else if (m_pVertices && KindTexturePath(ShownPicture(*this, state))) {
        // A picture that was never loaded would show whatever texture the last element left set.
        const int wanted = IsSpotlight(*this) ? kSpotlightVertices : kQuadVertices;
        const int count = wanted < m_nVertexCount ? wanted : m_nVertexCount;
        device->DrawPrimitive(gfx::PT_TRIANGLESTRIP, kElementVertexFormat, m_pVertices.get(),
                              static_cast<uint32_t>(count), 0);
    }

    // The texts the element carries over its quad; the score display only over a quad that was drawn.
    if (gfx::Succeeded(valid) && ColumnTypeOf(*this) == kBackdropColumnType && m_nIndex == g_nHudBackIndex)
        DrawScoreDisplay();
    if (m_nKind == kTutorFigureKind)
        DrawTutorFigureLines();
    if (this == g_pQuestionBox)
        DrawQuestionBoxTexts();
    return result;
}

int CElement::SetRenderStates(gfx::Device_t* device)
{
    // The alpha into the colour and the first four vertices, only when it changed.
    const uint32_t alpha = AlphaByte(m_nAlpha);
    if (alpha != (m_dwDiffuse & 0xFF000000u)) {
        m_dwDiffuse = (m_dwDiffuse & 0x00FFFFFFu) | alpha;
        const int count = m_nVertexCount < kQuadVertices ? m_nVertexCount : kQuadVertices;
        for (int i = 0; i < count; ++i)
            m_pVertices[static_cast<size_t>(i)].diffuse = m_dwDiffuse;
    }
    device->SetRenderState(gfx::RS_TEXTUREFACTOR, m_dwTextureFactor);

    CGame* game = g_pGame;
    const int state = game ? game->GetState() : 0;
    // A kind without a loaded picture, or whose surface cannot be had, keeps the previous texture.
    if (const char* path = KindTexturePath(ShownPicture(*this, state)); path && game) {
        if (gfx::Ref<gfx::Surface_t> surface = game->GetTextureByName(path))
            device->SetTexture(0, surface.Get());
    }

    device->SetTextureStageState(0, gfx::TSS_TEXCOORDINDEX, 0);
    device->SetTextureStageState(0, gfx::TSS_MAGFILTER, m_wMagFilter[0]);
    device->SetTextureStageState(0, gfx::TSS_MINFILTER, m_wMinFilter[0]);
    device->SetTextureStageState(0, gfx::TSS_MIPFILTER, m_wMipFilter[0]);
    device->SetTextureStageState(0, gfx::TSS_COLORARG1, gfx::TA_TEXTURE);
    device->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_SELECTARG1);
    device->SetTextureStageState(0, gfx::TSS_COLORARG2, gfx::TA_DIFFUSE);
    device->SetTextureStageState(0, gfx::TSS_ALPHAARG1, gfx::TA_TEXTURE);
    if (m_nKind == 9 || IsFirework(*this)) {
        // The spotlights light their picture up four times over.
        device->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_MODULATE);
        device->SetTextureStageState(0, gfx::TSS_COLOROP, gfx::TOP_MODULATE4X);
    } else if (m_nKind == kFlareKind || m_nAlpha != 255) {
        device->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_MODULATE);
    } else {
        device->SetTextureStageState(0, gfx::TSS_ALPHAOP, gfx::TOP_SELECTARG1);
    }
    device->SetTextureStageState(0, gfx::TSS_ALPHAARG2, gfx::TA_DIFFUSE);
    return 0;
}

void CElement::DrawCaption()
{
    CGame* game = g_pGame;
    BitmapFont* font = game ? game->m_pFont.get() : nullptr;
    if (!font)
        return;
    const uint32_t a = AlphaByte(m_nAlpha & 0xFF);
    const uint32_t text = a | 0xFFFF96u, shadow = a | 0xFF0000u;
    const float x = m_vPos.x * 0.75f / 100.0f, y = -m_vPos.y / 100.0f;
    // The element's depth carries the text's size.
    const float scale = 1.7f * (m_vPos.z * 0.03f + 0.01f);
    constexpr uint32_t flags = TextDrawFlags::CenterX | TextDrawFlags::CenterY | TextDrawFlags::Filtered;
    const char* caption = m_strCaption.c_str();
    for (const auto& [dx, dy] : {std::pair{-0.001f, -0.001f}, {-0.001f, 0.001f}, {0.001f, -0.001f}, {0.001f, 0.001f}})
        font->DrawText(x + dx, y + dy, 0.0f, scale, scale, shadow, caption, flags, nullptr);
    font->DrawText(x, y, 0.0f, scale, scale, text, caption, flags, nullptr);
}
