// The page frames of the instruction pages: a picture frame over a quarter of the screen, or the page's
// text frame, which draws the page's paragraph and over it the page's cover.
#include "screens/InstrElements.h"

#include "core/LocalizedString.h"
#include "elements/QuadWriter.h"
#include "elements/RectF.h"
#include "game/Game.h"
#include "render/BitmapFont.h"
#include "screens/ColumnE.h"
#include "screens/DeskInstr.h"

#include <initializer_list>

namespace {

// The four quarters of the screen in the design square, 40 units in from the left and right edges and
// 43 from the top and bottom.
constexpr WindowRect_t kPageRects[kInstrPages] = {
    {40, 43, 256, 256}, {256, 43, 472, 256}, {40, 256, 256, 469}, {256, 256, 472, 469}};

struct Paragraph_t
{
    int id;
    int page;
    std::initializer_list<const char*> keys;
};
// The text frames read their paragraph; the picture frames only know their page.
const Paragraph_t kParagraphs[] = {
    {8, 0, {"i1_1", "i1_2", "i1_3", "i1_4"}}, {14, 1, {"i2_1", "i2_2", "i2_3", "i2_4"}},
    {20, 2, {"i3_1", "i3_2", "i3_3"}},        {26, 3, {"i4_1", "i4_2", "i4_3"}},
    {1, 0, {}}, {9, 1, {}}, {15, 2, {}}, {21, 3, {}},
};

constexpr uint32_t kTextColour = 0xFFFFCC4Du;
constexpr uint32_t kLabelColour = 0xFFFFFFFFu;
// The paragraph's strip: the page rectangle less a margin, its bottom 50 units.
constexpr int kMargin = 9;
constexpr int kStripHeight = 50;

bool IsTextFrame(int id)
{
    return id == 8 || id == 14 || id == 20 || id == 26;
}

bool HasPage(int page)
{
    return page >= 0 && page < kInstrPages;
}

float ToViewport(int design)
{
    return static_cast<float>(design - 256) / 256.0f;
}

} // namespace

CElIFrame::~CElIFrame() = default;

int CElIFrame::Place()
{
    return 0;
}

int CElIFrame::BuildGeometry()
{
    if (m_saLines.empty()) {
        for (const Paragraph_t& p : kParagraphs) {
            if (p.id != m_nParam)
                continue;
            m_nPage = p.page;
            // There are no built-in texts: a key that is missing, empty or "_" gives no line.
            for (const char* key : p.keys) {
                std::string line = "_";
                if (GetLocalizedString(line, "Instructions", key) != 0 && line != "_")
                    m_saLines.push_back(line);
            }
        }
    }
    // A frame of no page has no rectangle and so no quad.
    if (!HasPage(m_nPage))
        return 0;
    const WindowRect_t& r = kPageRects[m_nPage];
    const CRectF world(DesignToWorldX(static_cast<float>(r.left - 256)), DesignToWorldY(static_cast<float>(256 - r.top)),
                       DesignToWorldX(static_cast<float>(r.right - 256)),
                       DesignToWorldY(static_cast<float>(256 - r.bottom)));
    EnsureVertices(4);
    WriteQuad(m_pVertices.get(), world, CRectF(0.0f, 0.0f, 1.0f, 1.0f), 0.0f, m_dwDiffuse);
    return 0;
}

int CElIFrame::FrameMove()
{
    const auto* desk = m_pColumn ? dynamic_cast<const CDeskInstr*>(m_pColumn->m_pDesk) : nullptr;
    if (desk && IsTextFrame(m_nParam) && HasPage(m_nPage))
        m_nAlpha = desk->m_nPageShade[m_nPage];
    return 0;
}

int CElIFrame::Render()
{
    if (!m_bVisible || !HasPage(m_nPage))
        return 0;
    if (!m_saLines.empty())
        DrawParagraph();
    // For a text frame the quad drawn over its text is the page's cover.
    return CElement::Render();
}

void CElIFrame::DrawParagraph()
{
    CGame* game = g_pGame;
    BitmapFont* font = game ? game->m_pFont.get() : nullptr;
    if (!font)
        return;
    const WindowRect_t& page = kPageRects[m_nPage];
    const int bottom = page.bottom - kMargin;
    const float left = ToViewport(page.left + kMargin), right = ToViewport(page.right - kMargin);
    const float top = ToViewport(bottom - kStripHeight), low = ToViewport(bottom);
    const float scale = (low - top) / 5.4f;
    const float x = (left + right) / 2.0f;
    const size_t n = m_saLines.size();
    float y = (top + low) / 2.0f - 0.9f * scale * static_cast<float>(n - 1);
    constexpr uint32_t kFlags = TextDrawFlags::CenterX | TextDrawFlags::CenterY | TextDrawFlags::Filtered;
    for (const std::string& line : m_saLines) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            font->DrawText(x, y, 0.0f, scale, scale, kTextColour, line.c_str(), kFlags, nullptr);
        } else {
            // A white label up to and including the colon in front of the yellow rest, cell by cell.
            std::string label = line, rest = line;
            for (size_t i = colon + 1; i < label.size(); ++i)
                label[i] = ' ';
            for (size_t i = 0; i <= colon; ++i)
                rest[i] = ' ';
            font->DrawTextMonospaced(x, y, 0.0f, scale, scale, kLabelColour, label.c_str(), kFlags, nullptr);
            font->DrawTextMonospaced(x, y, 0.0f, scale, scale, kTextColour, rest.c_str(), kFlags, nullptr);
        }
        y += 1.8f * scale;
    }
}
