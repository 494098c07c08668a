/*
 * Shows a page of story text. The element's kind chooses the file it loads when it is built.
 * Render draws the lines in black from the left edge of the element's scaled area, one line step
 * apart, and measures each line against the right edge. Every story page shares g_fStoryTextScale.
 */
#include "screens/Hist.h"

#include "game/Game.h"
#include "render/BitmapFont.h"
#include "screens/TextPages.h"
#include "screens/TextShrink.h"

VELMORA_REGISTER_CLASS(CHist, 0)

float g_fStoryTextScale = 1.0f;

namespace {

constexpr int kFirstPageKind = 77;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr float kLineStep = 0.08f;
constexpr float kTextScale = 0.04f * 0.9f;

} // namespace

CHist::CHist(CColumnE* column, int kind) : CElement(column, kind, 0)
{
    LoadText();
}

CHist::~CHist() = default;

void CHist::LoadText()
{
    m_Lines.clear();
    // Kind 77 reads the first history file; any other kind reads the second.
    LoadTextLines(m_nKind == kFirstPageKind ? "History1.txt" : "History2.txt", m_Lines);
}

int CHist::BuildGeometry()
{
    return CElement::BuildGeometry();
}

int CHist::Render()
{
    const int result = CElement::Render();
    CGame* game = g_pGame;
    BitmapFont* font = game ? game->m_pFont.get() : nullptr;
    if (!m_bVisible || !font)
        return result;
    const float a = m_fScaleX;
    const float b = m_fScaleY;
    // The text spans from -a to a, which is also the right edge ShrinkLineToFit is given.
    const float x = -a;
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        const char* line = m_Lines[i].c_str();
        // The line is drawn with the shared scale as it stands before this line is measured.
        float factor = g_fStoryTextScale;
        font->DrawTextMonospaced(x, -b + kLineStep * b * static_cast<float>(i), 0.0f, kTextScale * a * factor,
                                 kTextScale * b, kBlack, line, TextDrawFlags::Filtered);
        // A line past the right edge narrows the lines after it and every later frame.
        ShrinkLineToFit(factor, g_fStoryTextScale, x, a, [&](float f) -> std::optional<float> {
            float end = 0.0f;
            if (gfx::Failed(font->MeasureTextMonospaced(x, kTextScale * a * f, line, &end)))
                return std::nullopt;
            return end;
        });
    }
    return result;
}
