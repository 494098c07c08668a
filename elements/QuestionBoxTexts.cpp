// The question box's texts and answer buttons, drawn over its frame by state: the tutorial's questions,
// the first hint, the pause, "try again", the journey's questions and the yes/no questions. Each button
// is a text item on one of the three plates, and its rectangle becomes the hot spot a click must hit.
#include "elements/DialogCursor.h"
#include "elements/DialogHotSpots.h"
#include "elements/DialogItemPlates.h"
#include "elements/Element.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/ScreenState.h"
#include "platform/gfx/Device.h"
#include "render/BitmapFont.h"
#include "screens/KeyNames.h"

#include <optional>

namespace {

constexpr uint32_t kGold = 0xFFFFCC4Du;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kCentred = TextDrawFlags::CenterX | TextDrawFlags::Filtered;
constexpr uint32_t kCentredBoth = TextDrawFlags::CenterX | TextDrawFlags::CenterY | TextDrawFlags::Filtered;

// Interface texts by number.
enum Text_e
{
    kQuit = 4,
    kNewGame = 5,
    kYes = 6,
    kNo = 7,
    kPause = 8,
    kPressAnyKey = 9,
    kContinueSaved = 10,
    kStartNew = 11,
    kCancel = 12,
    kTryAgain = 13,
    kReturnToMenu = 14,
    kHintLine1 = 15,
    kHintCheckbox = 19,
    kClose = 22,
    kTutorEndLine1 = 29,
    kPlay = 33,
    kMenu = 34,
    kStage5Line1 = 35,
    kStage5Yes = 39,
};

class QuestionBoxTexts_t
{
public:
    QuestionBoxTexts_t(CElement& box, CGame& game, BitmapFont& font) : m_Box(box), m_Game(game), m_Font(font) {}

    void Draw();

private:
    const std::string& Text(int number) const { return m_Game.m_Texts[number]; }
    void Line(int number, float x, float y, float scaleX, float scaleY, uint32_t flags, uint32_t colour = kGold)
    {
        m_Font.DrawText(x, y, 0.0f, scaleX, scaleY, colour, NameColumnKeys(Text(number)).c_str(), flags);
    }
    void Button(WindowRect_t* rect, CElement* plate, int number, int mode, float scale, float x, float y)
    {
        m_Box.DrawTextItem(rect, plate, &Text(number), mode, scale, scale, x, y);
    }
    // The four lines of a tutorial question, upwards from just above the centre.
    void TutorLines(int first);
    void FirstHint();
    // Half a text's width in viewport units at a scale; nothing when it cannot be measured (an empty
    // text, a font without its atlas, no viewport).
    std::optional<float> HalfWidth(const std::string& text, float scale) const;

    CElement& m_Box;
    CGame& m_Game;
    BitmapFont& m_Font;
};

void QuestionBoxTexts_t::Draw()
{
    constexpr float kButtonScale = 0.03f;
    constexpr float kTutorScale = 0.026f;
    const int state = m_Game.GetState();
    switch (state) {
    case TutorialStageMessage:
        Button(&g_rcYes, g_pYesBack, kStage5Yes, 0, kTutorScale, 0.0f, 0.2f);
        TutorLines(kStage5Line1);
        break;
    case TutorialEndQuestion:
        Button(&g_rcYes, g_pYesBack, kPlay, 0, kTutorScale, -0.2f, 0.2f);
        Button(&g_rcNo, g_pNoBack, kMenu, 0, kTutorScale, 0.2f, 0.2f);
        TutorLines(kTutorEndLine1);
        break;
    case FirstHintQuestion:
        FirstHint();
        break;
    case Paused:
        Line(kPause, 0.0f, -0.14f, 0.04f, 0.04f, kCentred);
        Line(kPressAnyKey, 0.0f, 0.06f, 0.7f * 0.04f, 0.04f, kCentred);
        break;
    case Reserved28:
        Line(kTryAgain, 0.0f, 0.0f, 0.04f, 0.04f, kCentredBoth);
        break;
    case StoryGameOver:
        Button(&g_rcYes, g_pYesBack, kTryAgain, 0, kButtonScale, 0.0f, -0.1f);
        Button(&g_rcNo, g_pNoBack, kReturnToMenu, 0, kButtonScale, 0.0f, 0.1f);
        break;
    case StoryQuestion: {
        // Nothing saved to continue while the journey stands at its very start.
        const CDeskMap& map = m_Game.m_DeskMap;
        const int mode = map.m_nTrack < 2 && map.m_nPoint == 0 ? -1 : 0;
        Button(&g_rcYes, g_pYesBack, kContinueSaved, mode, kButtonScale, 0.0f, -0.17f);
        Button(&g_rcNo, g_pNoBack, kStartNew, 0, kButtonScale, 0.0f, 0.0f);
        Button(&g_rcEscape, g_pEscBack, kCancel, 0, kButtonScale, 0.0f, 0.17f);
        break;
    }
    default:
        if (state == NewGameQuestion || state == QuitQuestionFromMenu || state == QuitQuestionOverGame) {
            Button(&g_rcYes, g_pYesBack, kYes, 0, kButtonScale, -0.16f, 0.1f);
            Button(&g_rcNo, g_pNoBack, kNo, 0, kButtonScale, 0.16f, 0.1f);
        }
        Line(state == NewGameQuestion ? kNewGame : kQuit, 0.0f, -0.1f, kButtonScale, kButtonScale, kCentredBoth);
        break;
    }
}

void QuestionBoxTexts_t::TutorLines(int first)
{
    constexpr float kScale = 0.026f;
    for (int m = 2; m >= -1; --m)
        Line(first + 2 - m, 0.0f, (0.0f - 0.005f) + static_cast<float>(m) * -0.1f - kScale, kScale, kScale, kCentred);
}

std::optional<float> QuestionBoxTexts_t::HalfWidth(const std::string& text, float scale) const
{
    gfx::Device_t* device = m_Game.GetRenderDevice();
    if (!device || text.empty())
        return std::nullopt;
    gfx::Viewport_t viewport;
    device->GetViewport(&viewport);
    gfx::Size_t extent{};
    m_Font.GetTextExtent(text.c_str(), &extent);
    if (extent.width <= 0 || extent.height <= 0 || viewport.width == 0)
        return std::nullopt;
    return static_cast<float>(viewport.height) * scale * static_cast<float>(extent.width) /
           static_cast<float>(extent.height) / static_cast<float>(viewport.width);
}

void QuestionBoxTexts_t::FirstHint()
{
    constexpr float s = 0.026f;
    constexpr float kOffset = 0.3f;
    constexpr float kStep = 0.1f;
    constexpr float kBaseY = 0.24f;
    const std::optional<float> hwYes = HalfWidth(Text(kHintCheckbox), s);
    const std::optional<float> hwNo = HalfWidth(Text(kClose), s);

    // The hot spots are computed here, not by text items; a label without a width has none.
    const int cy = static_cast<int>(256.0f * ((1.0f + kBaseY) - 2.0f * kStep));
    const int dy = static_cast<int>(256.0f * s + 256.0f * s);
    auto spot = [&](float x, const std::optional<float>& hw) {
        if (!hw)
            return WindowRect_t{};
        const int cx = static_cast<int>(256.0f * (1.0f + x));
        const int dx = static_cast<int>(256.0f * *hw + 256.0f * s);
        return WindowRect_t{cx - dx, cy - dy, cx + dx, cy + dy};
    };
    g_rcYes = spot(-kOffset, hwYes);
    g_rcNo = spot(kOffset, hwNo);

    // The checkbox answer is lit for good once the hint is switched off.
    bool yesLit = g_FirstHint == 0;
    bool noLit = false;
    WindowPoint_t cursor;
    if (GetDialogCursor(&cursor)) {
        if (HotSpotContains(g_rcYes, cursor.x, cursor.y))
            yesLit = true;
        else if (HotSpotContains(g_rcNo, cursor.x, cursor.y))
            noLit = true;
    }

    auto plate = [&](CElement* element, float x, const std::optional<float>& hw) {
        if (!element || !hw)
            return;
        element->m_bVisible = 1;
        element->m_matWorld._41 = x * 4.0f / 3.0f;
        element->m_matWorld._42 = -(kBaseY - 2.0f * kStep);
        element->m_matWorld._11 = s + *hw + s;
        element->m_matWorld._22 = s + s;
        element->Render();
        element->m_bVisible = 0;
    };
    plate(g_pYesBack, -kOffset, hwYes);
    plate(g_pNoBack, kOffset, hwNo);

    const float labelY = kBaseY - 2.0f * kStep - s;
    if (hwYes)
        Line(kHintCheckbox, -kOffset - *hwYes, labelY, s, s, TextDrawFlags::Filtered, yesLit ? kWhite : kGold);
    if (hwNo)
        Line(kClose, kOffset - *hwNo, labelY, s, s, TextDrawFlags::Filtered, noLit ? kWhite : kGold);

    for (int m = -1; m <= 2; ++m)
        Line(kHintLine1 + m + 1, 0.0f, (kBaseY + 0.05f) + static_cast<float>(m) * kStep - s, 1.5f * s, 1.5f * s,
             kCentred);
}

} // namespace

void CElement::DrawQuestionBoxTexts()
{
    CGame* game = g_pGame;
    BitmapFont* font = game ? game->m_pFontMono.get() : nullptr;
    if (!game || !font)
        return;
    QuestionBoxTexts_t(*this, *game, *font).Draw();
}
