#include "screens/EditName.h"

#include "elements/QuadWriter.h"
#include "game/Game.h"
#include "game/ScreenState.h"
#include "platform/window/WindowLayer.h"
#include "render/BitmapFont.h"
#include "render/Timer.h"

#include <cmath>

VELMORA_REGISTER_CLASS(CEditName, 0)

CEditName* g_pEditName = nullptr;

namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEscape = 27;

} // namespace

CEditName::~CEditName()
{
    if (g_pEditName == this)
        g_pEditName = nullptr;
}

void CEditName::Setup(CElement* owner, BitmapFont* font, const std::string& text, int maxLength, float scaleX,
                      float scaleY, float x, float y, float cellWidth, float height)
{
    m_pOwner = owner;
    m_pFont = font;
    m_strText = text;
    m_nMaxLength = maxLength;
    m_fScaleX = scaleX;
    m_fScaleY = scaleY;
    m_fX = x;
    m_fY = y;
    m_fCellWidth = cellWidth;
    m_fHeight = height;
    BuildGeometry();
}

int CEditName::BuildGeometry()
{
    // The box always has room for the longest name; the frame is 71/64 as wide and 23/16 as high around
    // the same centre, in the near layer so that it shows at its screen place in front of everything.
    const float boxWidth = static_cast<float>(m_nMaxLength) * m_fCellWidth;
    const float right = m_fX + boxWidth;
    const float cx = (m_fX + right) / 2.0f * 133.33333f * 0.01f;
    const float cy = (-(m_fY + m_fHeight) - m_fY) / 2.0f * 100.0f * 0.01f;
    const float hw = boxWidth / 2.0f * 133.33333f * 1.109375f * 0.01f;
    const float hh = m_fHeight / 2.0f * 100.0f * 1.4375f * 0.01f;
    WriteQuad(EnsureVertices(4), CRectF(cx - hw, cy + hh, cx + hw, cy - hh), CRectF(0.0f, 0.0f, 1.0f, 1.0f),
              g_fCameraZ * 0.99f, m_dwDiffuse);
    return 0;
}

int CEditName::Render()
{
    const int result = CElement::Render();
    if (!m_bVisible || !m_pFont)
        return result;
    m_pFont->DrawText(m_fX, m_fY, 0.0f, m_fScaleX, m_fScaleY, 0xFFFFFFFFu, m_strText.c_str(), TextDrawFlags::Filtered);

    if (GetWindowLayer().GetFocus() == kNoWindow || !g_pGame || g_pGame->GetState() != NameEntry)
        return result;
    // Black to white and back once a second.
    const float t = Timer(TimerCommand::AbsoluteTime);
    float f = t - std::trunc(t);
    if (f > 0.5f)
        f = 1.0f - f;
    const uint32_t g = static_cast<uint32_t>(static_cast<int>(2.0f * f * 255.0f)) & 0xFF;
    const uint32_t colour = 0xFF000000u | g << 16 | g << 8 | g;
    const float x = m_fX + (static_cast<float>(m_strText.size()) - 0.5f) * m_fCellWidth;
    m_pFont->DrawText(x, m_fY, 0.0f, m_fScaleX, m_fScaleY, colour, "|", TextDrawFlags::Filtered);
    return result;
}

int CEditName::OnKeyDown(int key)
{
    switch (key) {
    case kBackspace:
        if (!m_strText.empty())
            m_strText.pop_back();
        break;
    case kEnter:
    case kEscape:
        if (m_pOwner)
            m_pOwner->OnTextEntered(key == kEnter ? 1 : 0, &m_strText);
        break;
    default:
        break;
    }
    return 0;
}

int CEditName::OnChar(int character)
{
    // Control characters (Backspace, Enter and Escape come as keys) and anything that is no single byte
    // are not typed.
    if (character < 32 || character == 127 || character > 255)
        return 0;
    if (static_cast<int>(m_strText.size()) < m_nMaxLength)
        m_strText += static_cast<char>(character);
    return 0;
}
