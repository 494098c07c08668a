// The help and about panel: opening and closing from the menu, a game and the instructions, its keys,
// its pages drawn on a recording font in an 800 x 600 viewport, the icons beside the special stones'
// lines and the lasting shrink of a line too wide for the panel.
#include "tests/elements/DrawingFixture.h"

#include "core/ConsoleRegistry.h"
#include "core/ConsoleSettings.h"
#include "core/ConsoleVar.h"
#include "elements/DialogHotSpots.h"
#include "game/GameOptions.h"
#include "platform/fs/AppFolder.h"
#include "platform/window/FakeWindowLayer.h"
#include "screens/Help.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace elementstest {
namespace {

// A recording font whose monospaced text ends one scale x further per character, measured or drawn.
class CellFont : public RecordingFont
{
public:
    CellFont() : RecordingFont("Cells") {}
    gfx::Result_t DrawTextMonospaced(float x, float y, float z, float scaleX, float scaleY, uint32_t colour,
                                     const char* text, uint32_t flags, float* endX) override
    {
        RecordingFont::DrawTextMonospaced(x, y, z, scaleX, scaleY, colour, text, flags, nullptr);
        return MeasureTextMonospaced(x, scaleX, text, endX);
    }
    gfx::Result_t MeasureTextMonospaced(float x, float scaleX, const char* text, float* endX) const override
    {
        ++measures;
        if (endX)
            *endX = x + scaleX * static_cast<float>(std::strlen(text));
        return gfx::S_OK;
    }
    mutable int measures = 0;
};

// The console's log written to a file while it exists.
class LogFile
{
public:
    explicit LogFile(std::string path) : m_path(std::move(path))
    {
        ConsoleSettings();
        ConsoleFindVariable("Console", "LogFile")->SetFromString(m_path.c_str());
    }
    ~LogFile() { ConsoleFindVariable("Console", "LogFile")->SetFromString(nullptr); }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::ifstream in(m_path, std::ios::binary);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    std::string m_path;
};

constexpr uint32_t kGold = 0xFFFFCC4Du;
constexpr int kF1 = 112;

class Help : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        FsSetAppFolder(m_dir);
        previous = SetWindowLayer(&layer);
        ASSERT_TRUE(layer.CreateFrame(FrameCreate_t{}));
        layer.frameRect = {0, 0, 800 + layer.border.cx, 600 + layer.border.cy};
        layer.cursorPos = {799, 599};
        savedScale = g_fHelpTextScale;
        g_fHelpTextScale = 1.0f;
        for (int i = 0; i < 44; ++i)
            game.m_Texts[i] = "text" + std::to_string(i);
        WritePage("Help.txt", "First line\r\n   - Joker\r\nplain\r\n   - Mine\r\n");
        WritePage("About.txt", "About one\r\nAbout two\r\n");
        CColumnE* column = Column(7);
        column->Add(std::make_unique<CHelp>(column, 23));
        help = static_cast<CHelp*>(column->GetAt(0));
        help->m_bVisible = 0;
        g_pHelp = help;
        for (int i = 0; i < 4; ++i) {
            g_pHelpIcons[i] = Add(column, 5 + i);
            g_pHelpIcons[i]->m_bVisible = 0;
            g_pHelpIcons[i]->m_vPos = Vec3{9.0f, 9.0f, -371.0f};
        }
        game.m_nState = 0;
        game.m_nNextState = 0;
    }
    void TearDown() override
    {
        g_pHelp = nullptr;
        for (CElement*& icon : g_pHelpIcons)
            icon = nullptr;
        g_fHelpTextScale = savedScale;
        SetWindowLayer(previous);
        FsSetAppFolder("");
        DrawingTest::TearDown();
    }
    void WritePage(const char* name, const std::string& bytes)
    {
        std::ofstream(m_dir + "/" + name, std::ios::binary) << bytes;
    }
    // What the game's key handling does with the panel: F1 opens it (from the menu or a game over the
    // instructions, remembering where it came from), every key of state 13 goes to it while it is shown.
    void Press(int key)
    {
        const int state = game.GetState();
        if (key == kF1 && (state == 0 || state == 8)) {
            help->PlaySound(1);
            game.m_nState = 17; // the instructions screen, which the game opens under the panel
            help->Show();
            help->m_nSavedState = state;
        } else if (key == kF1 && (state == 17 || state == 18)) {
            help->PlaySound(1);
            help->Show();
        } else if (state == 13 && help->m_bVisible) {
            help->OnKeyDown(key);
        }
    }
    bool IconsVisible(int visible) const
    {
        for (CElement* icon : g_pHelpIcons)
            if (icon->m_bVisible != visible)
                return false;
        return true;
    }
    std::vector<TextCall> MonospacedCalls(const RecordingFont& font) const
    {
        std::vector<TextCall> out;
        for (const TextCall& c : font.calls)
            if (c.monospaced)
                out.push_back(c);
        return out;
    }
    // Puts a measuring font in place of the popup font.
    CellFont* UseCellFont()
    {
        auto font = std::make_unique<CellFont>();
        CellFont* raw = font.get();
        game.m_pFont = std::move(font);
        popupFont = raw;
        return raw;
    }

    FakeWindowLayer_t layer;
    WindowLayer_t* previous = nullptr;
    CHelp* help = nullptr;
    float savedScale = 1.0f;
};

TEST_F(Help, OpensOverWhereItWasAskedForAndClosesBackThere)
{
    struct Case
    {
        int from;
        int closeKey;
        int state;     // after closing
        int nextState; // requested after closing, -1 for what the state change left
    } cases[] = {
        {0, 27, 0, -1},   // the menu, through the instructions screen
        {8, 27, 8, -1},   // a game: it resumes
        {17, 27, 17, -1}, // the instructions
        {0, 110, 0, 31}, // the tutorial, from the menu
        {8, 110, 8, 30}, // the tutorial, from anywhere else
        {17, 110, 17, 30},
    };
    for (const Case& c : cases) {
        game.m_nState = c.from;
        game.m_nNextState = 0;
        help->m_nSoundId = 0;
        const int paused = game.GetPauseCount();
        Press(kF1);
        EXPECT_EQ(game.m_nState, 13) << c.from;
        EXPECT_EQ(game.m_nNextState, 13) << c.from;
        // The panel holds one pause level of its own.
        EXPECT_EQ(game.GetPauseCount(), paused + 1) << c.from;
        EXPECT_EQ(help->m_bVisible, 1);
        EXPECT_TRUE(IconsVisible(1));
        EXPECT_EQ(help->m_nSavedState, c.from);
        EXPECT_EQ(help->m_nSoundId, 1);
        // Showing again changes nothing: still one pause level.
        help->Show();
        EXPECT_EQ(game.GetPauseCount(), paused + 1);

        help->m_nSoundId = 0;
        Press(c.closeKey);
        EXPECT_EQ(game.m_nState, c.state) << c.from << " " << c.closeKey;
        if (c.nextState >= 0) {
            EXPECT_EQ(game.m_nNextState, c.nextState) << c.from << " " << c.closeKey;
        }
        EXPECT_EQ(help->m_bVisible, 0);
        EXPECT_TRUE(IconsVisible(0));
        EXPECT_EQ(help->m_nSoundId, 1);
        // Closed, it holds no level (the state set on closing keeps its own); hiding again changes nothing.
        const int closed = game.GetPauseCount();
        help->Hide();
        EXPECT_EQ(game.GetPauseCount(), closed);
        while (game.GetPauseCount() > 0)
            game.Pause(false);
    }
}

TEST_F(Help, EnterAndTheClickOnThePageItemSwitchPagesOtherKeysDoNothing)
{
    Press(kF1);
    for (int key : {13, 121}) {
        Press(key);
        EXPECT_EQ(help->m_nPage, 1) << key;
        EXPECT_TRUE(IconsVisible(0));
        Press(key);
        EXPECT_EQ(help->m_nPage, 0) << key;
        EXPECT_TRUE(IconsVisible(1));
    }
    // The Y and N keys and any other key are no answers here.
    for (int key : {89, 78, 32, 1}) {
        Press(key);
        EXPECT_EQ(help->m_nPage, 0) << key;
        EXPECT_EQ(help->m_bVisible, 1) << key;
        EXPECT_EQ(game.m_nState, 13) << key;
    }
    // Closing on the About page opens on the Help page next time.
    Press(13);
    Press(27);
    EXPECT_EQ(help->m_nPage, 0);
}

TEST_F(Help, PagesAreDrawnLineByLineWithTheirItemsAndHotSpots)
{
    MakeDevice(gfx::GUID_FakeDevice, 800, 600);
    LoadPictures(25);
    help->BuildGeometry();
    Press(kF1);
    const size_t drawsBefore = Draws().size();
    help->Render();
    // The Help page draws no frame; its lines start at 0.03 below the centre.
    EXPECT_EQ(Draws().size(), drawsBefore);
    const auto lines = MonospacedCalls(*popupFont);
    ASSERT_EQ(lines.size(), 4u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_FLOAT_EQ(lines[i].x, -0.91f * 0.92f);
        EXPECT_FLOAT_EQ(lines[i].y, 0.03f + static_cast<float>(i) * 0.066f * 0.92f);
        EXPECT_FLOAT_EQ(lines[i].scaleX, 0.04f * 0.92f * 1.2f);
        EXPECT_FLOAT_EQ(lines[i].scaleY, 0.04f * 0.92f * 1.2f);
        EXPECT_EQ(lines[i].colour, kGold);
        EXPECT_EQ(lines[i].flags, TextDrawFlags::Filtered);
    }
    EXPECT_EQ(lines[1].text, "   - Joker");
    // The items: About in the centre, Tutorial left, Close right, all at 0.82 x 0.92.
    ASSERT_EQ(monoFont->calls.size(), 3u);
    const char* items[] = {"text21", "text23", "text22"};
    const float itemX[] = {0.0f, -0.46f, 0.46f};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(monoFont->calls[i].text, items[i]);
        EXPECT_FLOAT_EQ(monoFont->calls[i].x, itemX[i]);
        EXPECT_FLOAT_EQ(monoFont->calls[i].y, 0.82f * 0.92f);
        EXPECT_EQ(monoFont->calls[i].scaleX, 0.03f);
    }
    EXPECT_GT(g_rcYes.Width(), 0);
    EXPECT_GT(g_rcNo.Width(), 0);
    EXPECT_GT(g_rcEscape.Width(), 0);
    EXPECT_LT(g_rcNo.right, g_rcYes.left);
    EXPECT_LT(g_rcYes.right, g_rcEscape.left);

    // The About page: the framed panel, larger lines from the top, and the centre item reads Help.
    Press(13);
    popupFont->calls.clear();
    monoFont->calls.clear();
    help->Render();
    EXPECT_EQ(Draws().size(), drawsBefore + 1);
    const auto about = MonospacedCalls(*popupFont);
    ASSERT_EQ(about.size(), 2u);
    EXPECT_FLOAT_EQ(about[1].x, -0.89f * 0.92f);
    EXPECT_FLOAT_EQ(about[1].y, -0.85f * 0.92f + 0.105f * 0.92f);
    EXPECT_FLOAT_EQ(about[1].scaleX, 0.04f * 0.92f * 1.5f);
    EXPECT_EQ(about[1].text, "About two");
    EXPECT_EQ(monoFont->calls[0].text, "text20");

    // Hidden, it draws nothing.
    Press(27);
    popupFont->calls.clear();
    help->Render();
    EXPECT_TRUE(popupFont->calls.empty());
}

TEST_F(Help, IconsStandBesideTheLinesThatNameASpecialStone)
{
    MakeDevice(gfx::GUID_FakeDevice, 800, 600);
    Press(kF1);
    help->Render();
    const float b = 0.04f * 0.92f;
    const float sy = 1.2f;
    for (int k = 0; k < 2; ++k) {
        const int line = k == 0 ? 1 : 3;
        const float y = 0.03f + static_cast<float>(line) * 0.066f * 0.92f;
        const CElement* icon = g_pHelpIcons[k];
        EXPECT_FLOAT_EQ(icon->m_vPos.x, -0.535f) << k;
        EXPECT_FLOAT_EQ(icon->m_vPos.y, (-y - b * sy) * 0.5f - 0.2f * b * sy) << k;
        EXPECT_EQ(icon->m_vPos.z, -371.0f);
        EXPECT_EQ(icon->m_matWorld._41, icon->m_vPos.x);
        EXPECT_EQ(icon->m_matWorld._42, icon->m_vPos.y);
    }
    // Only two lines name a stone: the other two icons keep their places.
    EXPECT_EQ(g_pHelpIcons[2]->m_vPos.x, 9.0f);
    EXPECT_EQ(g_pHelpIcons[3]->m_vPos.y, 9.0f);
}

// The shipped help page: its four stone pictures, each as tall as a stone, stand one below the other
// without touching (their lines lie far enough apart).
TEST_F(Help, TheShippedPagesStonePicturesDoNotOverlap)
{
    FsSetAppFolder(VELMORA_STAGE_DIR);
    MakeDevice(gfx::GUID_FakeDevice, 800, 600);
    Press(kF1);
    help->Render();
    float top[4], bottom[4];
    for (int k = 0; k < 4; ++k) {
        CElement* icon = g_pHelpIcons[k];
        ASSERT_NE(icon->m_vPos.x, 9.0f) << "no line for icon " << k;
        icon->BuildGeometry();
        ASSERT_NE(icon->m_pVertices, nullptr);
        float low = 1e9f, high = -1e9f;
        for (int v = 0; v < 4; ++v) {
            low = std::min(low, icon->m_pVertices[v].y);
            high = std::max(high, icon->m_pVertices[v].y);
        }
        ASSERT_GT(high - low, 0.0f);
        top[k] = icon->m_vPos.y + high;
        bottom[k] = icon->m_vPos.y + low;
    }
    for (int k = 0; k + 1 < 4; ++k)
        EXPECT_LT(top[k + 1], bottom[k]) << "icons " << k << " and " << k + 1 << " overlap";
}

TEST_F(Help, TheShippedPageNamesTheColumnKeysTheOptionsHold)
{
    FsSetAppFolder(VELMORA_STAGE_DIR);
    MakeDevice(gfx::GUID_FakeDevice, 800, 600);
    struct KeysBack
    {
        std::array<int, 4> saved{g_KeyCodeColumn[0], g_KeyCodeColumn[1], g_KeyCodeColumn[2], g_KeyCodeColumn[3]};
        ~KeysBack()
        {
            for (size_t i = 0; i < 4; ++i)
                g_KeyCodeColumn[i] = saved[i];
        }
    } keysBack;
    const struct {
        std::array<int, 4> codes;
        const char* line;
    } cases[] = {
        {{'Z', 'X', 'C', 'V'}, "Z X C V move a bottom stone between its column"},
        // ";", Left, keypad +, and a column without a key, which keeps its default.
        {{186, 37, 107, 0}, ";: Left ADD V move a bottom stone between its column"},
    };
    for (const auto& c : cases) {
        for (int i = 0; i < 4; ++i)
            g_KeyCodeColumn[i] = c.codes[static_cast<size_t>(i)];
        Press(kF1);
        monoFont->calls.clear();
        popupFont->calls.clear();
        help->Render();
        const std::vector<TextCall> lines = MonospacedCalls(*popupFont);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0].text, c.line);
        Press(27);
    }
}

TEST_F(Help, TextsAreReadAgainAtEveryOpeningAndAMissingPageIsEmpty)
{
    const LogFile log(m_dir + "/console.log");
    Press(kF1);
    EXPECT_EQ(help->m_HelpLines.size(), 4u);
    Press(27);
    WritePage("Help.txt", "Edited\r\n");
    std::filesystem::remove(m_dir + "/About.txt");
    Press(kF1);
    EXPECT_EQ(help->m_HelpLines, std::vector<std::string>{"Edited"});
    EXPECT_TRUE(help->m_AboutLines.empty());

    // The missing page is named once in the log; turning to it and back, or opening help again, adds
    // nothing.
    Press(13);
    Press(13);
    const std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].starts_with("? Data file \"")) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("/About.txt\": missing")) << lines[0];
    Press(27);
    Press(kF1);
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(Help, ALineTooWideNarrowsLaterLinesAndFramesOfBothPagesForGood)
{
    MakeDevice(gfx::GUID_FakeDevice, 800, 600);
    CellFont* font = UseCellFont();
    // 0.04416 a character from -0.8372: 37 fit before 0.8372, 60 do not.
    WritePage("Help.txt", "short\r\n" + std::string(60, 'w') + "\r\nafter\r\n");
    Press(kF1);
    help->Render();
    auto lines = MonospacedCalls(*font);
    ASSERT_EQ(lines.size(), 3u);
    const float full = 0.04f * 0.92f * 1.2f;
    EXPECT_FLOAT_EQ(lines[0].scaleX, full);
    EXPECT_FLOAT_EQ(lines[1].scaleX, full); // the long line keeps the width it was drawn at
    const float shrunk = g_fHelpTextScale;
    EXPECT_LT(shrunk, 1.0f);
    EXPECT_LE(-0.91f * 0.92f + full * shrunk * 60.0f, 0.91f * 0.92f + 1e-5f);
    EXPECT_GT(-0.91f * 0.92f + full * (shrunk / 0.999f) * 60.0f, 0.91f * 0.92f);
    // The line's own factor took the same steps from 1.2: equal but for the rounding of each step.
    EXPECT_NEAR(lines[2].scaleX, 0.04f * 0.92f * (1.2f * shrunk), 1e-6f);
    // Measured a handful of times, not once per step.
    EXPECT_LT(font->measures, 20);

    // The next frame and the About page use the smaller factor; reopening does not restore it.
    Press(27);
    Press(kF1);
    Press(13);
    font->calls.clear();
    help->Render();
    lines = MonospacedCalls(*font);
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR(lines[0].scaleX, 0.04f * 0.92f * (1.5f * shrunk), 1e-6f);
    EXPECT_EQ(g_fHelpTextScale, shrunk);
}

TEST_F(Help, AFontThatCannotMeasureEndsTheShrink)
{
    // A real font without a device: it neither draws nor measures, so nothing can be narrowed.
    game.m_pFont = std::make_unique<BitmapFont>("Comic Sans MS", 22, BitmapFontStyle::Bold);
    popupFont = nullptr;
    WritePage("Help.txt", std::string(2000, 'w') + "\r\n");
    Press(kF1);
    help->Render();
    EXPECT_EQ(g_fHelpTextScale, 1.0f);
}

TEST_F(Help, ThePanelCoversTheMiddleOfTheScreenInTheNearLayer)
{
    help->BuildGeometry();
    ASSERT_NE(help->m_pVertices, nullptr);
    const ElementVertex* v = help->m_pVertices.get();
    const float w = 133.3333f * 0.92f * 0.01f;
    EXPECT_FLOAT_EQ(v[0].x, -w);
    EXPECT_FLOAT_EQ(v[0].y, -0.92f);
    EXPECT_FLOAT_EQ(v[3].x, w);
    EXPECT_FLOAT_EQ(v[3].y, 0.92f);
    EXPECT_FLOAT_EQ(v[0].z, -369.4730225f);
    EXPECT_EQ(v[0].tu0, 0.0f);
    EXPECT_EQ(v[0].tv0, 1.0f);
    EXPECT_EQ(v[0].tu1, 1.0f);
    EXPECT_EQ(v[2].tu0, 1.0f);
    EXPECT_EQ(v[2].tu2, 0.0f);
}

} // namespace
} // namespace elementstest
