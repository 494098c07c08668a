// The board's numbers over the score background: the score, in Story Mode the journey target, and the
// level as the player counts it (level 0 is shown as 1). Read at drawing time, never cached.
#include "elements/Element.h"

#include "game/Game.h"
#include "game/GameOptions.h"
#include "render/BitmapFont.h"
#include "screens/ColumnE.h"
#include "screens/Desk.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kTutorialMode = 5;
constexpr uint32_t kNumberColour = 0xFFFFCC4Du;
constexpr float kScale = 0.04f;
constexpr float kNumbersRight = 0.872f;
constexpr float kScoreY = -0.5f;
constexpr float kTargetY = -0.29f;
constexpr float kLevelX = -0.675f;

// A target outside the int range (a hand-made journey file can hold any number) shows as the nearest
// int instead of an undefined conversion.
int TargetAsInt(double target)
{
    if (std::isnan(target))
        return 0;
    if (target >= 2147483647.0)
        return 2147483647;
    if (target <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(target);
}

} // namespace

void CElement::DrawScoreDisplay()
{
    CGame* game = g_pGame;
    BitmapFont* font = game ? game->m_pFontMono.get() : nullptr;
    const CDesk* desk = m_pColumn ? m_pColumn->m_pDesk : nullptr;
    if (!font || (desk && desk->m_nMode == kTutorialMode))
        return;
    constexpr uint32_t kRight = TextDrawFlags::AlignRight | TextDrawFlags::CenterY | TextDrawFlags::Filtered;
    constexpr uint32_t kCentred = TextDrawFlags::CenterX | TextDrawFlags::CenterY | TextDrawFlags::Filtered;
    char text[32];
    std::snprintf(text, sizeof text, "% 9d", game->GetScore());
    font->DrawText(kNumbersRight, kScoreY, 0.0f, kScale, kScale, kNumberColour, text, kRight, nullptr);
    if (g_StoryMode != 0) {
        std::snprintf(text, sizeof text, " % 7d", TargetAsInt(game->m_DeskMap.m_dTarget));
        font->DrawText(kNumbersRight, kTargetY, 0.0f, kScale, kScale, kNumberColour, text, kRight, nullptr);
    }
    std::snprintf(text, sizeof text, "%d", game->m_nLevel + 1);
    font->DrawText(kLevelX, kScoreY, 0.0f, kScale, kScale, kNumberColour, text, kCentred, nullptr);
}
