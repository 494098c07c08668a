/*
 * Runs the help and about panel. Show and Hide pair one pause level with a saved game state. Each
 * frame, Render draws the current page's lines and the three dialog items, and OnKeyDown switches
 * pages or closes the panel. While it draws the Help page, DrawPage moves the stone icons beside
 * the marked lines, so the icons follow that frame's layout. SetIconsVisible keeps the icons shown
 * only on that page.
 */
#include "screens/Help.h"

#include "elements/DialogHotSpots.h"
#include "elements/DialogItemPlates.h"
#include "elements/QuadWriter.h"
#include "game/Game.h"
#include "game/ScreenState.h"
#include "render/BitmapFont.h"
#include "screens/KeyNames.h"
#include "screens/TextPages.h"
#include "screens/TextShrink.h"

#include <cstring>

VELMORA_REGISTER_CLASS(CHelp, 0)

CHelp* g_pHelp = nullptr;
CElement* g_pHelpIcons[4] = {};
float g_fHelpTextScale = 1.0f;

namespace {

constexpr int kClickSound = 1;

constexpr int kKeyYes = 121;
constexpr int kKeyNo = 110;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;

// The interface texts of the items.
constexpr int kTextHelp = 20;
constexpr int kTextAbout = 21;
constexpr int kTextClose = 22;
constexpr int kTextTutorial = 23;

constexpr uint32_t kGold = 0xFFFFCC4Du;
constexpr float kBaseScale = 0.04f;
constexpr float kItemScale = 0.03f;
// A line that names a special stone, and so gets the next icon beside it.
constexpr const char* kIconMark = "   -";

void SetIconsVisible(int visible)
{
    for (CElement* icon : g_pHelpIcons)
        if (icon)
            icon->m_bVisible = visible;
}

} // namespace

CHelp::CHelp(CColumnE* column, int kind) : CElement(column, kind, 0)
{
    // The texts are read here and again at every Show, so a panel that was never opened still has
    // its pages.
    LoadTexts();
}

CHelp::~CHelp()
{
    if (g_pHelp == this)
        g_pHelp = nullptr;
}

void CHelp::LoadTexts()
{
    m_HelpLines.clear();
    m_AboutLines.clear();
    LoadTextLines("Help.txt", m_HelpLines);
    LoadTextLines("About.txt", m_AboutLines);
}

void CHelp::Show()
{
    // Without this guard a second Show would overwrite the saved state with the panel's own state
    // and add a second pause level.
    if (m_bVisible)
        return;
    LoadTexts();
    CGame* game = g_pGame;
    if (game) {
        // The state is saved before it is overwritten, so Hide can return to it.
        m_nSavedState = game->m_nState;
        game->m_nNextState = HelpPanel;
        game->m_nState = HelpPanel;
    }
    m_nPage = 0;
    if (game)
        game->Pause(true);
    m_bVisible = 1;
    SetIconsVisible(1);
}

void CHelp::Hide()
{
    if (!m_bVisible)
        return;
    m_nPage = 0;
    CGame* game = g_pGame;
    if (game)
        game->Pause(false);
    m_bVisible = 0;
    SetIconsVisible(0);
    // The saved state is set only after the panel and icons are hidden and the pause is released.
    if (game)
        game->SetState(m_nSavedState);
}

int CHelp::BuildGeometry()
{
    // At the origin, in the near layer, so that it shows at its nominal size in front of everything.
    const float w = 133.3333f * m_fScaleX * 0.01f;
    const float h = 100.0f * m_fScaleY * 0.01f;
    WriteQuad(EnsureVertices(4), CRectF(-w, h, w, -h), CRectF(0.0f, 0.0f, 1.0f, 1.0f), 0.99f * g_fCameraZ,
              m_dwDiffuse);
    return 0;
}

int CHelp::Render()
{
    // The framed panel shows on the About page only.
    const int result = m_nPage == 1 ? CElement::Render() : 0;
    if (!m_bVisible)
        return result;
    DrawPage();
    DrawItems();
    return result;
}

void CHelp::DrawPage()
{
    CGame* game = g_pGame;
    BitmapFont* font = game ? game->m_pFont.get() : nullptr;
    if (!font)
        return;
    const bool about = m_nPage == 1;
    const float a = kBaseScale * m_fScaleX;
    const float b = kBaseScale * m_fScaleY;
    const float x = about ? -0.89f * m_fScaleX : -0.91f * m_fScaleX;
    const float y0 = about ? -0.85f * m_fScaleY : 0.03f;
    const float d = about ? 0.105f * m_fScaleY : 0.066f * m_fScaleY;
    float sx = about ? 1.5f : 1.2f;
    const float sy = sx;
    // Only the horizontal size takes the shared shrink; sy keeps the page's base factor.
    sx *= g_fHelpTextScale;

    const std::vector<std::string>& lines = about ? m_AboutLines : m_HelpLines;
    int icon = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string named = NameColumnKeys(lines[i]);
        const char* line = named.c_str();
        const float y = y0 + static_cast<float>(i) * d;
        font->DrawTextMonospaced(x, y, 0.0f, a * sx, b * sy, kGold, line, TextDrawFlags::Filtered);
        // A line past the mirror of the left edge narrows this line's successors and every later frame.
        ShrinkLineToFit(sx, g_fHelpTextScale, x, -x, [&](float factor) -> std::optional<float> {
            float end = 0.0f;
            if (gfx::Failed(font->MeasureTextMonospaced(x, a * factor, line, &end)))
                return std::nullopt;
            return end;
        });
        // Icons go to the marked lines in order; a fifth or later mark gets none.
        if (!about && icon < 4 && std::strstr(line, kIconMark)) {
            CElement* element = g_pHelpIcons[icon++];
            if (element) {
                element->m_vPos.x = -0.535f;
                element->m_vPos.y = (-y - b * sy) * 0.5f - 0.2f * b * sy;
                element->m_matWorld._41 = element->m_vPos.x;
                element->m_matWorld._42 = element->m_vPos.y;
                element->m_matWorld._43 = element->m_vPos.z;
            }
        }
    }
}

void CHelp::DrawItems()
{
    CGame* game = g_pGame;
    if (!game)
        return;
    const float y = 0.82f * m_fScaleY;
    // The switch item names the other page: About while Help is shown, Help while About is shown.
    const std::string& page = game->m_Texts[m_nPage == 0 ? kTextAbout : kTextHelp];
    DrawTextItem(&g_rcYes, g_pYesBack, &page, 0, kItemScale, kItemScale, 0.0f, y);
    DrawTextItem(&g_rcNo, g_pNoBack, &game->m_Texts[kTextTutorial], 0, kItemScale, kItemScale, -0.5f * m_fScaleX, y);
    DrawTextItem(&g_rcEscape, g_pEscBack, &game->m_Texts[kTextClose], 0, kItemScale, kItemScale, 0.5f * m_fScaleX, y);
}

int CHelp::OnKeyDown(int key)
{
    switch (key) {
    case kKeyYes:
    case kKeyEnter:
        // The page toggles between 0 and 1, and the icons follow it.
        m_nPage = 1 - m_nPage;
        PlaySound(kClickSound);
        SetIconsVisible(m_nPage == 0 ? 1 : 0);
        break;
    case kKeyNo: {
        // Hide first sets the saved state; the request that follows then moves on to the tutorial,
        // through the menu state when the panel was opened from the main menu.
        Hide();
        CGame* game = g_pGame;
        if (game)
            game->m_nNextState = m_nSavedState == MainMenu ? MenuOpensToTutorial : Tutorial;
        PlaySound(kClickSound);
        break;
    }
    case kKeyEscape:
        Hide();
        PlaySound(kClickSound);
        break;
    default:
        break;
    }
    return 0;
}
