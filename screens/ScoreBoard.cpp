#include "screens/ScoreBoard.h"

#include "core/LocalizedString.h"
#include "game/Game.h"
#include "game/ScreenState.h"
#include "platform/gfx/Device.h"
#include "render/BitmapFont.h"
#include "screens/EditName.h"
#include "screens/ScoreCode.h"
#include "screens/ScoreStorage.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

VELMORA_REGISTER_CLASS(CScoreBoard, 0)

CScoreBoard* g_pScoreBoard = nullptr;

namespace {

constexpr int kPressAnyKeyText = 9;
constexpr size_t kLineWidth = 22;
constexpr size_t kTitleWidth = 20;
constexpr int kNameLength = 12;

// Layout in viewport units.
constexpr float kLeft = -0.26790845f;
const float kTop = -0.43518519f * 0.83f;
const float kPitch = 0.12916666f * 0.83f;
// Half a pitch higher than the table's own place for it, which set the prompt on the board's bottom
// edge: the picture, which ends there, could give it no margin below.
constexpr float kPromptRow = 10.0f;
constexpr float kShadowDx = -0.004f;
constexpr float kShadowDy = 0.004f;
constexpr uint32_t kTextColour = 0xFFFFCC4Du;
constexpr uint32_t kShadowColour = 0xFF190C03u;

// A stored score as a number: the leading decimal number of the text ("%d"-like: blanks, a sign,
// digits), 0 when it starts with none. 64 bits, so that the longest score a code can hold compares.
int64_t ScoreValue(const std::string& text)
{
    return std::strtoll(text.c_str(), nullptr, 10);
}

void DrawShadowed(BitmapFont& font, float x, float y, float scaleX, float scaleY, const std::string& text)
{
    font.DrawText(x + kShadowDx, y + kShadowDy, 0.0f, scaleX, scaleY, kShadowColour, text.c_str(),
                  TextDrawFlags::Filtered);
    font.DrawText(x, y, 0.0f, scaleX, scaleY, kTextColour, text.c_str(), TextDrawFlags::Filtered);
}

} // namespace

CScoreBoard::CScoreBoard(CColumnE* column, int kind) : CElement(column, kind, 0)
{
    LoadScores();
    const struct {
        std::string* text;
        const char* key;
        const char* english;
    } texts[] = {
        {&m_strLoser, "Loser", "Press <Enter> to try again!"},
        {&m_strWinner, "Winner", "Type your name and Press <Enter>!"},
        {&m_strQuickPlay, "Quick Play", "Quick Play"},
        {&m_strReversePlay, "Reverse Play", "Reverse Play"},
    };
    for (const auto& t : texts) {
        *t.text = t.english;
        GetLocalizedString(*t.text, "Scoreboard", t.key);
    }
}

CScoreBoard::~CScoreBoard()
{
    if (g_pScoreBoard == this)
        g_pScoreBoard = nullptr;
}

void CScoreBoard::LoadScores()
{
    LoadScoreTable(m_arrNames, m_arrScores, m_strName);
}

bool CScoreBoard::SaveScores()
{
    return SaveScoreTable(m_arrNames, m_arrScores, m_strName);
}

std::string CScoreBoard::FormatEntry(int row) const
{
    char place[16];
    std::snprintf(place, sizeof place, "% 2d ", row + 1);
    std::string line = place;
    if (row + 1 == 10 && line[0] == ' ')
        line.erase(0, 1);
    const size_t r = static_cast<size_t>(row);
    const std::string& name = r < m_arrNames.size() ? m_arrNames[r] : std::string();
    const std::string& score = r < m_arrScores.size() ? m_arrScores[r] : std::string();
    line += name;
    if (line.size() + score.size() < kLineWidth)
        line.append(kLineWidth - line.size() - score.size(), ' ');
    return line + score;
}

void CScoreBoard::AddScore(int score)
{
    const size_t rows = std::min<size_t>(std::min(m_arrNames.size(), m_arrScores.size()), kScorePlaces);
    size_t i = 0;
    for (; i < rows; ++i) {
        const int64_t v = ScoreValue(m_arrScores[i]);
        if (score > v || v == 0)
            break;
    }
    if (i == rows) {
        m_nSelected = -1;
        return;
    }
    for (size_t j = rows - 1; j > i; --j) {
        m_arrNames[j] = m_arrNames[j - 1];
        m_arrScores[j] = m_arrScores[j - 1];
    }
    m_arrNames[i].clear();
    m_arrScores[i] = std::to_string(score);
    m_nSelected = g_pEditName ? static_cast<int>(i) : -1;
}

void CScoreBoard::StoreEntry(bool accepted, const std::string& text)
{
    if (accepted)
        m_strName = text;
    if (m_nSelected >= 0 && m_nSelected < kScorePlaces && static_cast<size_t>(m_nSelected) < m_arrNames.size())
        m_arrNames[static_cast<size_t>(m_nSelected)] = m_strName;
    SaveScores();
}

int CScoreBoard::OnTextEntered(int accepted, std::string* text)
{
    StoreEntry(accepted != 0, text ? *text : std::string());
    if (g_pGame)
        g_pGame->SetState(Playing);
    return 0;
}

int CScoreBoard::Render()
{
    const int result = CElement::Render();
    if (!m_bVisible || !g_pGame || !g_pGame->m_pFontMono)
        return result;
    BitmapFont& font = *g_pGame->m_pFontMono;
    gfx::Viewport_t viewport;
    if (gfx::Device_t* device = g_pGame->GetRenderDevice())
        device->GetViewport(&viewport);
    const float W = static_cast<float>(viewport.width);
    const float H = static_cast<float>(viewport.height);

    // The scale that makes the line of place 1 span from kLeft to -kLeft. A font that measures nothing
    // (no atlas) or a viewport without size gives none: the texts are then left out.
    gfx::Size_t first{};
    font.GetTextExtent(FormatEntry(0).c_str(), &first);
    if (first.width == 0 || first.height == 0 || W == 0.0f || H == 0.0f)
        return result;
    const float s = std::fabs(kLeft) * W * static_cast<float>(first.height) / (H * static_cast<float>(first.width));

    for (size_t row = 0; row < m_arrNames.size(); ++row) {
        const std::string line = FormatEntry(static_cast<int>(row));
        const float y = kTop + static_cast<float>(row) * kPitch;
        if (static_cast<int>(row) == m_nSelected && g_pEditName && !g_pEditName->m_bVisible) {
            gfx::Size_t extent{};
            font.GetTextExtent(line.c_str(), &extent);
            if (extent.height != 0) {
                const float cell = 2.0f * (H * s * static_cast<float>(extent.width) /
                                           static_cast<float>(extent.height) / W) /
                                   static_cast<float>(line.size());
                // The entry starts right after the three-character place field.
                g_pEditName->Setup(this, &font, m_strName, kNameLength, s, s, kLeft + 3.0f * cell, y, cell, 2.0f * s);
                g_pGame->SetState(NameEntry);
            }
        }
        DrawShadowed(font, kLeft, y, s, s, line);
    }

    const int state = g_pGame->GetState();
    const std::string& prompt = state != QuickGameOver && state != NameEntry
                                    ? g_pGame->m_Texts[kPressAnyKeyText]
                                    : (m_nSelected != -1 ? m_strWinner : m_strLoser);
    // An empty prompt has no length to fit to the line width: it is left out. It stands one pitch under
    // the tenth line, where the board's rule divides them, with the board's rim a margin below it.
    if (!prompt.empty())
        DrawShadowed(font, kLeft, kTop + kPromptRow * kPitch, s * static_cast<float>(kLineWidth) / static_cast<float>(prompt.size()),
                     s, prompt);

    std::string title = ScoreStyle() == 1 ? m_strReversePlay : m_strQuickPlay;
    while (title.size() < kTitleWidth)
        title = " " + title + " ";
    DrawShadowed(font, kLeft, kTop - 0.65f * kPitch, s * static_cast<float>(kLineWidth) / static_cast<float>(title.size()),
                 s, title);
    return result;
}
