// A tutorial figure's speech: the four lines of the tutorial's current message, set above the centre of
// the figure's picture rectangle.
#include "elements/Element.h"

#include "elements/TutorFigures.h"
#include "game/Game.h"
#include "render/BitmapFont.h"
#include "screens/KeyNames.h"

namespace {

constexpr int kLinesPerMessage = 4;
constexpr int kLastMessage = 8;
constexpr uint32_t kSpeechColour = 0xFFFFCC4Du;
constexpr float kScale = 0.022f;
constexpr float kLineStep = -0.1f;

} // namespace

void CElement::DrawTutorFigureLines()
{
    CGame* game = g_pGame;
    BitmapFont* font = game ? game->m_pFontMono.get() : nullptr;
    if (!font || m_nIndex < 0 || m_nIndex >= kTutorFigureCount)
        return;
    // Messages 1 to 8 have lines; none (0) and the closing step (9) have none.
    const int message = game->m_DeskTutor.GetStepMessage();
    if (message < 1 || message > kLastMessage)
        return;
    const WindowRect_t& r = g_TutorFigureRects[static_cast<size_t>(m_nIndex)];
    const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // The block sits 48 virtual pixels above the rectangle's centre.
    const float x = static_cast<float>(cx - 400) / 400.0f;
    const float y = static_cast<float>(cy - 252) / 300.0f;
    constexpr uint32_t kFlags = TextDrawFlags::CenterX | TextDrawFlags::Filtered;
    for (int k = 0; k < kLinesPerMessage; ++k) {
        const size_t line = static_cast<size_t>(kLinesPerMessage * (message - 1) + k);
        if (line >= game->m_TutorLines.size())
            return;
        const float top = (y - 0.005f) + static_cast<float>(2 - k) * kLineStep - kScale;
        font->DrawText(x, top, 0.0f, kScale, kScale, kSpeechColour, NameColumnKeys(game->m_TutorLines[line]).c_str(),
                       kFlags, nullptr);
    }
}
