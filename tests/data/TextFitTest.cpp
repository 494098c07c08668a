// The texts measured with the shipped font metrics at the scales their screens draw them: each fits
// its box, and no line of the help, about and story pages starts those pages' text shrink.

#include "tests/data/FontMetrics.h"
#include "tests/data/StagedText.h"

#include "core/LocalizedString.h"
#include "platform/fs/AppFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using datatest::FontMetrics_t;

// Pixels of the 800 × 600 screen from a width in viewport units, and back.
constexpr double kPixelsPerUnit = FontMetrics_t::kViewportWidth / 2.0;

class TextFit : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        s_loaded = s_popup.Load(datatest::StageFolder() + "Comic Sans MS22.ini") &&
                   s_text.Load(datatest::StageFolder() + "Lucida Console24.ini");
    }

protected:
    void SetUp() override
    {
        if (!s_loaded)
            GTEST_SKIP() << "the font metrics are not staged";
        FsSetAppFolder(datatest::StageFolder());
    }
    void TearDown() override { FsSetAppFolder(""); }

    static std::string Text(const char* section, const std::string& key)
    {
        std::string text;
        GetLocalizedString(text, section, key.c_str());
        return text;
    }

    // The proportional face of the pages and paragraphs, and the fixed-cell face of the dialogs.
    static FontMetrics_t s_popup;
    static FontMetrics_t s_text;
    static bool s_loaded;
};

FontMetrics_t TextFit::s_popup;
FontMetrics_t TextFit::s_text;
bool TextFit::s_loaded = false;

TEST_F(TextFit, PageLinesNeverStartTheShrink)
{
    struct Page_t {
        const char* file;
        double left;   // viewport x of every line
        double scale;  // horizontal text scale
        double limit;  // the pen may end at most here
    };
    const float fx = 0.92f;
    const std::vector<Page_t> pages = {
        // The help page: the shrink starts where a line ends right of the mirror of its left edge.
        {"Help.txt", -0.91 * fx, 0.04 * fx * 1.2, 0.91 * fx},
        {"About.txt", -0.89 * fx, 0.04 * fx * 1.5, 0.89 * fx},
        // The story pages shrink past the right edge; the page's button begins at x 660.
        {"History1.txt", -1.0, 0.04 * 0.9, 660.0 / kPixelsPerUnit - 1.0},
        {"History2.txt", -1.0, 0.04 * 0.9, 660.0 / kPixelsPerUnit - 1.0},
    };
    for (const Page_t& page : pages)
        for (const std::string& line : datatest::SplitLines(datatest::ReadStaged(page.file)))
            EXPECT_LE(s_popup.MonospacedEndX(page.left, line, page.scale), page.limit) << page.file << ": \"" << line << "\"";
}

TEST_F(TextFit, TutorialLinesFitTheGuidesSpeechPanel)
{
    // Lines at scale 0.022 centred over the 320-pixel guide, whose panel's inner rim runs from x 20 to
    // 300; the panel holds the first three lines and ends above the stones, so the fourth stays empty.
    for (int page = 1; page <= 8; ++page)
        for (int line = 1; line <= 4; ++line) {
            const std::string key = "t" + std::to_string(page) + "_" + std::to_string(line);
            const std::string text = Text("Tutor_Pages", key);
            EXPECT_LE(s_text.LineWidth(text, 0.022), 272.0) << key << ": \"" << text << "\"";
            if (line == 4) {
                EXPECT_EQ(text, "") << key;
            }
        }
}

TEST_F(TextFit, QuestionBoxTextsFitTheBox)
{
    struct Line_t {
        const char* section;
        const char* key;
        double scale;
        double maxPixels;
    };
    // The box is 440 pixels wide (660 when it shows the first-time hint). The hint's two labels
    // stand centred 0.3 left and right of the middle, so each keeps within 0.6 units.
    const std::vector<Line_t> lines = {
        {"Question", "Do you want to quit?", 0.03, 420},
        {"Question", "Do you want new game?", 0.03, 420},
        {"Question", "Pause", 0.04, 420},
        {"Question", "Press any key to continue", 0.028, 420},
        {"Question", "Try Again", 0.04, 420},
        {"TutorialEnd", "t1", 0.026, 420},
        {"TutorialEnd", "t2", 0.026, 420},
        {"TutorialEnd", "t3", 0.026, 420},
        {"TutorialEnd", "t4", 0.026, 420},
        {"Tutor_Stage_5", "t1", 0.026, 420},
        {"Tutor_Stage_5", "t2", 0.026, 420},
        {"Tutor_Stage_5", "t3", 0.026, 420},
        {"Tutor_Stage_5", "t4", 0.026, 420},
        {"Hint", "h1", 0.039, 640},
        {"Hint", "h2", 0.039, 640},
        {"Hint", "h3", 0.039, 640},
        {"Hint", "h4", 0.039, 640},
        {"Hint", "chekbox", 0.026, 0.6 * kPixelsPerUnit},
        {"Help", "Close", 0.026, 0.6 * kPixelsPerUnit},
    };
    for (const Line_t& l : lines)
        EXPECT_LE(s_text.LineWidth(Text(l.section, l.key), l.scale), l.maxPixels) << "[" << l.section << "] " << l.key;
}

TEST_F(TextFit, InstructionLinesFitTheirStrip)
{
    // A page's text strip is its quarter of the screen less 9 design units each side: 198 of 512.
    const double strip = 198.0 / 256.0 * kPixelsPerUnit;
    const double scale = 50.0 / 256.0 / 5.4;
    for (int page = 1; page <= 2; ++page)
        for (int line = 1; line <= 4; ++line) {
            const std::string key = "i" + std::to_string(page) + "_" + std::to_string(line);
            const std::string text = Text("Instructions", key);
            // A line with a label is drawn in fixed cells, any other proportionally.
            const double width = text.find(':') != std::string::npos ? s_popup.MonospacedWidth(text, scale)
                                                                     : s_popup.LineWidth(text, scale);
            EXPECT_LE(width, strip) << key << ": \"" << text << "\"";
        }
}

} // namespace
