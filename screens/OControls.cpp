#include "screens/OControls.h"

#include "core/LocalizedString.h"
#include "elements/DialogCursor.h"
#include "elements/DialogHotSpots.h"
#include "elements/DialogItemPlates.h"
#include "elements/QuadWriter.h"
#include "game/FullscreenState.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/ScreenState.h"
#include "platform/gfx/Device.h"
#include "render/BitmapFont.h"
#include "render/Timer.h"
#include "screens/Help.h"
#include "screens/KeyNames.h"

#include <cmath>

VELMORA_REGISTER_CLASS(COControls, 0)

COControls* g_pOptions = nullptr;

namespace {

// Full screen as the window is in it, whatever was asked before: a window manager may not have done
// what the program asked (a minimise after leaving full screen that never came leaves a window). The
// dialog shows this and switches from it.
int ShownFullScreen()
{
    return GetWindowLayer().IsWindowVisible(kPopupWindow) ? 1 : 0;
}

constexpr int kClickSound = 1;

constexpr int kKeyClick = 1;      // a click beside every item
constexpr int kKeyUnnamed = 2;    // what a click over a column row becomes: a code without a name
constexpr int kKeyYes = 121;
constexpr int kKeyNo = 110;
constexpr int kKeyEnter = 13;
constexpr int kKeyEscape = 27;
constexpr int kKeyDigit0 = 48;
constexpr int kKeyDigit1 = 49;
constexpr int kKeyDigit9 = 57;

struct RowText_t
{
    const char* key;
    const char* label;
};

constexpr RowText_t kRows[COControls::kRowCount] = {
    {"Game Mode", "Game Mode"},     {"Game Style", "Game Style"},   {"Start Level", "Start Level"},
    {"Start Position", "Start Position"}, {"1-st column", "1-st column"}, {"2-st column", "2-st column"},
    {"3-st column", "3-st column"}, {"4-st column", "4-st column"}, {"Music", "Music      "},
    {"Sound FX", "Sound FX   "},    {"FullScreen", "Full Screen"},
};

// The layout, in the font's viewport units.
constexpr float kLeft = -0.4583333f;
constexpr float kTop = -0.43f;
constexpr float kBaseStep = 0.12916666f;
constexpr float kBaseScale = 0.04f;
constexpr float kItemScale = 0.026f;
// The text the rows are fitted to: it spans kLeft to -kLeft exactly.
constexpr const char* kTemplate = "1-st column     =           1-st column";
constexpr int kTemplateLength = 39;
constexpr size_t kLabelWidth = 15;
constexpr size_t kValueWidth = 20;

constexpr uint32_t kGold = 0xFFFFCC4Du;
constexpr uint32_t kGrey = 0xFF808080u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

int Plain(int value)
{
    return value < 0 ? -1 - value : value;
}

std::string Localized(const char* section, const char* key, const char* text)
{
    std::string s = text;
    GetLocalizedString(s, section, key);
    return s;
}

void ClickSound()
{
    if (g_pHelp)
        g_pHelp->PlaySound(kClickSound);
}

// The value text of v in a list; empty past either end.
std::string At(const std::vector<std::string>& list, int v)
{
    return v >= 0 && static_cast<size_t>(v) < list.size() ? list[static_cast<size_t>(v)] : std::string();
}

// The row step, and a row's base line.
constexpr float kRowStep = kBaseStep * 5.0f / 10.23f;

float RowY(int row)
{
    return kTop + static_cast<float>(row) * kRowStep;
}

// The rectangle of a row in the design space, for the text scale s: it spans the template's width and
// one row step around the row's middle.
WindowRect_t RowRect(int row, float s)
{
    const int cx = 256;
    const int cy = static_cast<int>((1.0f + RowY(row) + s) * 256.0f);
    const int dx = static_cast<int>(std::fabs(kLeft) * 256.0f + 256.0f * s);
    const int dy = static_cast<int>(256.0f * kRowStep / 2.0f);
    return WindowRect_t{cx - dx, cy - dy, cx + dx, cy + dy};
}

} // namespace

COControls::COControls(CColumnE* column, int kind) : CElement(column, kind, 0)
{
    for (const RowText_t& row : kRows)
        m_Labels.push_back(Localized("Controls", row.key, row.label));
    m_strHint = Localized("Controls", "Hint", "Point the cursor at key definition and press new key!");
    m_strWarn = Localized("Controls", "Warn", "Please, select DIFFERENT keys for every column!");
    m_strOk = Localized("Controls", "Ok", "Ok");
    m_strCancel = Localized("Controls", "Cancel", "Cancel");
    FillKeyNames();
    m_ModeNames = {Localized("Controls", "Quick Start", "Quick Start"),
                   Localized("Controls", "Story Mode", "Story Mode")};
    m_StyleNames = {Localized("Controls", "Collect Gems", "Collect Gems"),
                    Localized("Controls", "Spread Gems", "Spread Gems")};
    for (int key = kKeyDigit1; key <= kKeyDigit9; ++key)
        m_LevelNames.push_back(KeyName(key));
    m_LevelNames.push_back(KeyName(kKeyDigit1) + KeyName(kKeyDigit0));
    LoadWorkingCopy();
    m_Values.resize(kRowCount);
    for (int row = 0; row < kRowCount; ++row)
        m_Values[static_cast<size_t>(row)] = ValueText(row, m_Options[row]);
    m_nSoundId = 0;
}

COControls::~COControls()
{
    if (g_pOptions == this)
        g_pOptions = nullptr;
}

void COControls::LoadWorkingCopy()
{
    m_Options[RowMode] = Plain(g_StoryMode);
    m_Options[RowStyle] = Plain(g_PushPull);
    m_Options[RowSpeed] = Plain(g_Speed);
    m_Options[RowStartPos] = Plain(g_StartPos);
    for (int i = 0; i < 4; ++i)
        m_Options[RowColumn1 + i] = g_KeyCodeColumn[i];
    m_Options[RowMusic] = Plain(g_Music);
    m_Options[RowSoundFX] = Plain(g_SoundFX);
    m_Options[RowFullScreen] = ShownFullScreen();
    m_nRow = -1;
}

void COControls::Open()
{
    if (m_bVisible)
        return;
    LoadWorkingCopy();
    m_bVisible = 1;
}

std::string COControls::ValueText(int row, int value) const
{
    switch (row) {
    case RowMode: return At(m_ModeNames, value);
    case RowStyle: return At(m_StyleNames, value);
    case RowSpeed:
    case RowStartPos: return At(m_LevelNames, value);
    default: return KeyName(value);
    }
}

bool COControls::IsRowEnabled(int row) const
{
    const CGame* game = g_pGame;
    if (row <= RowStartPos && game && game->GetState() == OptionsOverGame)
        return false;
    // Story Mode plays the journey from its own level and place.
    if ((row == RowSpeed || row == RowStartPos) && m_Options[RowMode] > 0)
        return false;
    return true;
}

bool COControls::KeysDiffer() const
{
    for (int i = RowColumn1; i <= RowColumn4; ++i)
        for (int j = i + 1; j <= RowColumn4; ++j)
            if (m_Options[i] == m_Options[j])
                return false;
    return true;
}

int COControls::BuildGeometry()
{
    const float w = 133.3333f * 0.5f * 0.01f;
    const float h = 100.0f * 0.5f * 0.01f;
    WriteQuad(EnsureVertices(4), CRectF(-w, h, w, -h), CRectF(0.0f, 0.0f, 1.0f, 1.0f), 0.99f * g_fCameraZ,
              m_dwDiffuse);
    return 0;
}

float COControls::FittedScale() const
{
    const CGame* game = g_pGame;
    const BitmapFont* font = game ? game->m_pFontMono.get() : nullptr;
    gfx::Device_t* device = game ? game->GetRenderDevice() : nullptr;
    if (!font || !device)
        return kBaseScale;
    gfx::Viewport_t viewport;
    device->GetViewport(&viewport);
    gfx::Size_t extent{};
    font->GetTextExtent(kTemplate, &extent);
    // A font without its atlas measures nothing: the base scale stays rather than an infinite one.
    if (extent.width <= 0 || extent.height <= 0 || viewport.width == 0 || viewport.height == 0)
        return kBaseScale;
    const float k = (static_cast<float>(viewport.height) * kBaseScale * static_cast<float>(extent.width) /
                     static_cast<float>(extent.height)) /
                    static_cast<float>(viewport.width);
    return kBaseScale * std::fabs(kLeft) / k;
}

int COControls::Render()
{
    const int result = CElement::Render();
    CGame* game = g_pGame;
    BitmapFont* font = game ? game->m_pFontMono.get() : nullptr;
    if (!m_bVisible || !font)
        return result;

    const float s = FittedScale();
    const uint32_t flags = TextDrawFlags::Filtered;

    // The hint, or the warning while two columns share a key, squeezed or stretched to the template's
    // width. An empty text has no width to fit and is left out.
    const std::string& hint = KeysDiffer() ? m_strHint : m_strWarn;
    if (!hint.empty())
        font->DrawText(kLeft, -kTop - kBaseStep / 4.0f, 0.0f, s * kTemplateLength / static_cast<float>(hint.size()),
                       s, kGold, hint.c_str(), flags);

    float f = std::fmod(std::fabs(Timer(TimerCommand::AbsoluteTime)), 1.0f);
    if (f > 0.5f)
        f = 1.0f - f;
    const int c = 128 + static_cast<int>(255.0f * f);
    const uint32_t pulse = 0xFF000000u | static_cast<uint32_t>(c) << 16 | static_cast<uint32_t>(c) << 8 |
                           static_cast<uint32_t>(c);

    m_Values.resize(kRowCount);
    for (int i = 0; i < kRowCount; ++i) {
        const float y = RowY(i);
        std::string value = ValueText(i, m_Options[i]);
        if (i >= RowColumn1 && i <= RowColumn4)
            value = "<" + value + ">";
        m_Values[static_cast<size_t>(i)] = value;

        std::string label = m_Labels[static_cast<size_t>(i)];
        if (label.size() < kLabelWidth)
            label.resize(kLabelWidth, ' ');
        label += i == m_nRow ? " = " : "   ";
        if (value.size() < kValueWidth)
            label.append((kValueWidth - value.size() + 1) / 2, ' ');
        const std::string padded = std::string(label.size(), ' ') + value;

        const bool enabled = IsRowEnabled(i);
        const uint32_t labelColour = !enabled ? kGrey : i == m_nRow ? kWhite : kGold;
        const uint32_t valueColour = !enabled ? kGrey : i == m_nRow ? pulse : kGold;
        font->DrawText(kLeft, y, 0.0f, s, s, labelColour, label.c_str(), flags);
        font->DrawText(kLeft, y, 0.0f, s, s, valueColour, padded.c_str(), flags);
    }
    WindowPoint_t cursor;
    m_nRow = GetDialogCursor(&cursor) ? RowAt(cursor.x, cursor.y) : -1;

    const float itemY = RowY(11) + kItemScale + kRowStep / 2.0f;
    DrawTextItem(&g_rcYes, g_pYesBack, &m_strOk, 0, kItemScale, kItemScale, -0.2f, itemY);
    DrawTextItem(&g_rcNo, g_pNoBack, &m_strCancel, 0, kItemScale, kItemScale, 0.2f, itemY);
    return result;
}

int COControls::RowAt(int x, int y) const
{
    // The pointer picks a row only while the help panel is not over the dialog.
    if (!m_bVisible || (g_pHelp && g_pHelp->m_bVisible))
        return -1;
    const float s = FittedScale();
    int row = -1;
    // Where two rectangles overlap, the lower row's wins.
    for (int i = 0; i < kRowCount; ++i)
        if (IsRowEnabled(i) && HotSpotContains(RowRect(i, s), x, y))
            row = i;
    return row;
}

void COControls::PressAt(int x, int y)
{
    m_nRow = HotSpotContains(g_rcYes, x, y) || HotSpotContains(g_rcNo, x, y) ? -1 : RowAt(x, y);
}

int COControls::OnKeyDown(int key)
{
    if (m_nRow >= 0 && m_nRow < kRowCount) {
        EditRow(m_nRow, key);
    } else if (key == kKeyYes || key == kKeyEnter) {
        // Two columns on one key would make one of them unreachable: Ok waits until they differ.
        if (KeysDiffer())
            Apply();
    } else if (key == kKeyNo || key == kKeyEscape) {
        Cancel();
    }
    return 0;
}

void COControls::EditRow(int row, int key)
{
    const bool columnRow = row >= RowColumn1 && row <= RowColumn4;
    int v;
    if (row == RowSpeed || row == RowStartPos) {
        if (key == kKeyDigit0)
            v = 9;
        else if (key >= kKeyDigit1 && key <= kKeyDigit9)
            v = key - kKeyDigit1;
        else
            v = (m_Options[row] + 1) % 10;
    } else if (columnRow) {
        v = key == kKeyClick ? kKeyUnnamed : key;
    } else {
        v = 1 - m_Options[row];
    }
    // A value without a name (Esc, a click, a key the table leaves empty) cannot be chosen.
    if (ValueText(row, v).empty())
        return;
    // A switch or level row clicks twice for its change, a column row once.
    ClickSound();
    if (!columnRow)
        ClickSound();
    if (row == RowMusic) {
        if (m_Options[row] == 1 && v == 0)
            StopSound();
        else if (m_Options[row] == 0 && v == 1)
            PlaySound(-1);
    }
    m_Options[row] = v;
}

void COControls::Apply()
{
    CGame* game = g_pGame;
    g_PushPull = -1 - m_Options[RowStyle];
    // The high scores and journey of the chosen style, on every Ok.
    if (game)
        game->LoadStyleRecords();
    g_Speed = -1 - m_Options[RowSpeed];
    g_StartPos = -1 - m_Options[RowStartPos];
    for (int i = 0; i < 4; ++i)
        g_KeyCodeColumn[i] = m_Options[RowColumn1 + i];
    g_Music = -1 - m_Options[RowMusic];
    g_SoundFX = -1 - m_Options[RowSoundFX];
    // The saved choice is the one shown, and the switch is asked for from the mode the game is in.
    g_FullScreen = m_Options[RowFullScreen];
    if (ShownFullScreen() != m_Options[RowFullScreen]) {
        g_FullscreenActive = m_Options[RowFullScreen];
        GetWindowLayer().PostMessage(kFrameWindow, WM_COMMAND, kToggleFullscreenCommand, 0);
    }
    m_nRow = -1;
    if (game)
        game->SaveOptions();
    Close();
}

void COControls::Cancel()
{
    ClickSound();
    for (int i = 0; i < 4; ++i)
        m_Options[RowColumn1 + i] = g_KeyCodeColumn[i];
    if (m_Options[RowMusic] == 1 && (g_Music == 0 || g_Music == -1))
        StopSound();
    else if (m_Options[RowMusic] == 0 && (g_Music == 1 || g_Music == -2))
        PlaySound(-1);
    m_Options[RowMusic] = Plain(g_Music);
    m_Options[RowSoundFX] = Plain(g_SoundFX);
    m_Options[RowFullScreen] = ShownFullScreen();
    m_nRow = -1;
    Close();
}

void COControls::Close()
{
    CGame* game = g_pGame;
    if (!game)
        return;
    if (game->GetState() == OptionsFromMenu)
        game->SetState(MainMenu);
    else if (game->GetState() == OptionsOverGame)
        game->SetState(Playing);
}

int COControls::OnChar(int character)
{
    (void)character;
    return 0;
}

SoundHandle_t COControls::PlaySound(int soundId)
{
    (void)soundId;
    return kNoSound;
}
