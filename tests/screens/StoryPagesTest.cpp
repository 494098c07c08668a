// The story pages: their texts, their keys on the story desk and their drawing on a recording font in an
// 800 x 600 viewport, with the lasting shrink of a line too wide for the page.
#include "tests/elements/DrawingFixture.h"

#include "platform/fs/AppFolder.h"
#include "screens/DeskHist.h"
#include "screens/Help.h"
#include "screens/Hist.h"

#include <cstring>
#include <filesystem>
#include <fstream>

namespace elementstest {
namespace {

// A recording font whose monospaced text ends one scale x further per character.
class CellFont : public RecordingFont
{
public:
    gfx::Result_t MeasureTextMonospaced(float x, float scaleX, const char* text, float* endX) const override
    {
        ++measures;
        *endX = x + scaleX * static_cast<float>(std::strlen(text));
        return gfx::S_OK;
    }
    mutable int measures = 0;
};

class StoryPages : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        FsSetAppFolder(m_dir);
        savedScale = g_fStoryTextScale;
        g_fStoryTextScale = 1.0f;
        CColumnE* dialogs = Column(7);
        dialogs->Add(std::make_unique<CHelp>(dialogs, 23));
        g_pHelp = static_cast<CHelp*>(dialogs->GetAt(0));
        game.GetSound().m_OnPlay = [this](const std::string& name, float, float, float) {
            played.push_back(name);
            return SoundHandle_t{0};
        };
    }
    void TearDown() override
    {
        story.DeleteColumns();
        game.GetSound().m_OnPlay = nullptr;
        g_pHelp = nullptr;
        g_fStoryTextScale = savedScale;
        FsSetAppFolder("");
        DrawingTest::TearDown();
    }
    void Write(const char* name, const std::string& bytes)
    {
        std::ofstream(m_dir + "/" + name, std::ios::binary) << bytes;
    }
    // The story desk with its two pages, made after the texts are written.
    void BuildStory()
    {
        story.m_nMode = 6;
        story.Build();
        if (story.GetAt(0)->GetSize() == 0) {
            // The pages, where the builder does not make them yet.
            CColumnE* column = story.GetAt(0);
            for (int kind : {77, 78}) {
                auto page = std::make_unique<CHist>(column, kind);
                CHist* raw = page.get();
                raw->m_nIndex = column->Add(std::move(page));
            }
        }
        first = static_cast<CHist*>(story.GetAt(0)->GetAt(0));
        second = static_cast<CHist*>(story.GetAt(0)->GetAt(1));
        story.ShowFirstPage();
    }

    CDeskHist& story = game.m_DeskHist;
    CHist* first = nullptr;
    CHist* second = nullptr;
    float savedScale = 1.0f;
    std::vector<std::string> played;
};

TEST_F(StoryPages, EachPageReadsItsFileLineByLine)
{
    Write("History1.txt", "A\r\nB\r\n\r\nC");
    Write("History2.txt", "A\n\nB\r\ntail");
    BuildStory();
    EXPECT_EQ(first->m_Lines, (std::vector<std::string>{"A", "B", "", "C"}));
    EXPECT_EQ(second->m_Lines, (std::vector<std::string>{"A", "B", "tail"}));
    EXPECT_EQ(first->m_fScaleX, 1.0f);

    // An empty first file and a missing second one: pages without text.
    Write("History1.txt", "");
    std::filesystem::remove(m_dir + "/History2.txt");
    first->LoadText();
    second->LoadText();
    EXPECT_TRUE(first->m_Lines.empty());
    EXPECT_TRUE(second->m_Lines.empty());
}

TEST_F(StoryPages, EnterTurnsThePagesAndEscGoesToTheMapAtOnce)
{
    BuildStory();
    game.m_nNextState = 36;
    EXPECT_EQ(story.GetCurrentPage(), 0);
    for (int key : {0x59, 0x4E, 0x20}) {
        story.OnKeyDown(key);
        EXPECT_EQ(story.GetCurrentPage(), 0) << key;
        EXPECT_EQ(game.m_nNextState, 36) << key;
    }
    EXPECT_TRUE(played.empty());
    story.OnKeyDown(0x0D);
    EXPECT_EQ(story.GetCurrentPage(), 1);
    EXPECT_EQ(first->m_bVisible, 0);
    EXPECT_EQ(second->m_bVisible, 1);
    EXPECT_EQ(game.m_nNextState, 36);
    EXPECT_EQ(played.size(), 1u);
    story.OnKeyDown(0x79);
    EXPECT_EQ(game.m_nNextState, 19);
    EXPECT_EQ(played.size(), 2u);

    // Esc (or the click on no) on page 1: the map, without a sound.
    for (int key : {0x1B, 0x6E}) {
        story.ShowFirstPage();
        game.m_nNextState = 36;
        played.clear();
        story.OnKeyDown(key);
        EXPECT_EQ(game.m_nNextState, 19);
        EXPECT_TRUE(played.empty());
        EXPECT_EQ(story.GetCurrentPage(), 0);
    }
}

TEST_F(StoryPages, LinesAreDrawnInBlackFromTheTopLeft)
{
    Write("History1.txt", "one\r\ntwo\r\nthree");
    BuildStory();
    first->Render();
    ASSERT_EQ(popupFont->calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const TextCall& c = popupFont->calls[i];
        EXPECT_TRUE(c.monospaced);
        EXPECT_EQ(c.x, -1.0f);
        EXPECT_FLOAT_EQ(c.y, -1.0f + 0.08f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(c.scaleX, 0.036f);
        EXPECT_FLOAT_EQ(c.scaleY, 0.036f);
        EXPECT_EQ(c.colour, 0xFF000000u);
        EXPECT_EQ(c.flags, TextDrawFlags::Filtered);
        EXPECT_EQ(c.z, 0.0f);
    }
    EXPECT_EQ(popupFont->calls[2].text, "three");
    // A hidden page draws no text.
    popupFont->calls.clear();
    second->Render();
    EXPECT_TRUE(popupFont->calls.empty());
}

TEST_F(StoryPages, ALineTooWideNarrowsTheStoryForGood)
{
    auto owned = std::make_unique<CellFont>();
    CellFont* font = owned.get();
    game.m_pFont = std::move(owned);
    // 0.036 a character from -1: 55 fit before 1, 60 do not.
    Write("History1.txt", "short\r\n" + std::string(60, 'w') + "\r\nafter");
    Write("History2.txt", "second");
    BuildStory();
    first->Render();
    ASSERT_EQ(font->calls.size(), 3u);
    EXPECT_FLOAT_EQ(font->calls[1].scaleX, 0.036f); // drawn before it was measured
    const float shrunk = g_fStoryTextScale;
    EXPECT_LT(shrunk, 1.0f);
    EXPECT_LE(-1.0f + 0.036f * shrunk * 60.0f, 1.0f + 1e-5f);
    EXPECT_GT(-1.0f + 0.036f * (shrunk / 0.999f) * 60.0f, 1.0f);
    EXPECT_FLOAT_EQ(font->calls[2].scaleX, 0.036f * shrunk);
    EXPECT_LT(font->measures, 20);

    // The other page and later frames keep the smaller factor.
    story.OnKeyDown(0x0D);
    font->calls.clear();
    second->Render();
    ASSERT_EQ(font->calls.size(), 1u);
    EXPECT_FLOAT_EQ(font->calls[0].scaleX, 0.036f * shrunk);
    EXPECT_EQ(g_fStoryTextScale, shrunk);
}

TEST_F(StoryPages, AFontThatCannotMeasureEndsTheShrink)
{
    game.m_pFont = std::make_unique<BitmapFont>("Comic Sans MS", 22, BitmapFontStyle::Bold);
    popupFont = nullptr;
    Write("History1.txt", std::string(3000, 'w'));
    BuildStory();
    first->Render();
    EXPECT_EQ(g_fStoryTextScale, 1.0f);
}

} // namespace
} // namespace elementstest
