// The texts measured with the shipped font metrics at the scales their screens draw them, the column
// keys named as a new player's are: each fits its box, and no line of the help, about and story pages
// starts those pages' text shrink.

#include "tests/data/FontMetrics.h"
#include "tests/data/StagedText.h"

#include "core/LocalizedString.h"
#include "platform/fs/AppFolder.h"
#include "screens/KeyNames.h"
#include "tools/artgen/BoardLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
            EXPECT_LE(s_popup.MonospacedEndX(page.left, NameColumnKeys(line), page.scale), page.limit)
                << page.file << ": \"" << line << "\"";
}

TEST_F(TextFit, TutorialLinesFitTheGuidesSpeechPanel)
{
    // Lines at scale 0.022 centred over the 320-pixel guide, whose panel's inner rim runs from x 20 to
    // 300; the panel holds the first three lines and ends above the stones, so the fourth stays empty.
    for (int page = 1; page <= 8; ++page)
        for (int line = 1; line <= 4; ++line) {
            const std::string key = "t" + std::to_string(page) + "_" + std::to_string(line);
            const std::string text = NameColumnKeys(Text("Tutor_Pages", key));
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
        EXPECT_LE(s_text.LineWidth(NameColumnKeys(Text(l.section, l.key)), l.scale), l.maxPixels)
            << "[" << l.section << "] " << l.key;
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

TEST_F(TextFit, InstructionCaptionsLieBetweenTheMiniatureBoardAndTheFrame)
{
    // A page's caption is centred on the strip of its bottom 50 design units less 9 (screen y 230.9
    // to 289.5), at the scale S = strip / 5.4, one line every 1.8 S, each line a cell of S × 600
    // pixels. The miniature board above ends at y 233 (and the cursor resting on its key stays on
    // it), the frame's band below begins at y 294: the lines keep 4 pixels from either.
    const double scale = 50.0 / 256.0 / 5.4;
    const double stripTop = 300.0 - (256.0 - 197.0) / 256.0 * 300.0, stripBottom = 300.0 - 9.0 / 256.0 * 300.0;
    const double cell = scale * FontMetrics_t::kViewportHeight, pitch = 1.8 * scale * FontMetrics_t::kViewportHeight / 2.0;
    for (int page = 1; page <= 2; ++page) {
        int lines = 0;
        for (int line = 1; line <= 4; ++line) {
            // As the frame reads them: a missing key or "_" gives no line.
            std::string text = "_";
            if (GetLocalizedString(text, "Instructions", ("i" + std::to_string(page) + "_" + std::to_string(line)).c_str()) != 0 &&
                text != "_")
                ++lines;
        }
        ASSERT_GT(lines, 0) << "page " << page;
        const double middle = (stripTop + stripBottom) / 2.0;
        const double top = middle - pitch * (lines - 1) / 2.0 - cell / 2.0;
        const double bottom = middle + pitch * (lines - 1) / 2.0 + cell / 2.0;
        EXPECT_GE(top, 233.0 + 4.0) << "page " << page << ": " << lines << " lines";
        EXPECT_LE(bottom, 294.0 - 4.0) << "page " << page << ": " << lines << " lines";
    }
}

TEST_F(TextFit, CornerHintsKeepClearOfTheBoardsArt)
{
    // A hint grows to scale 0.068, centred on its corner's point, over the board: the title plate
    // and the key-socket bar run from x 202 to 596 in the top and bottom 39 pixels, and a quarter
    // rosette with its gold ring fills the 45 pixels round each corner. Each hint's cell, which
    // reaches past its letters' ink, keeps 4 pixels from all of them.
    namespace board = artgen::board;
    const double scale = 0.068, margin = 4.0;
    const double half = scale * FontMetrics_t::kViewportHeight / 2.0;
    const struct {
        const char* key;
        double x, y;
    } hints[] = {{"Instructions", 140, 24}, {"Menu", 140, 576}, {"Exit", 700, 24}, {"Options", 700, 576}};
    const double bandLeft = board::kWellLeft - 10, bandRight = board::kWellRight + 10;
    for (const auto& h : hints) {
        const std::string text = Text("DeskHint", h.key);
        const double w = s_popup.LineWidth(text, scale) / 2.0;
        const double l = h.x - w, r = h.x + w, t = h.y - half, b = h.y + half;
        // The bands: the hint stays beside them.
        const bool top = h.y < 300;
        const double bandTop = top ? 0 : board::kBottomBand, bandBottom = top ? board::kTopBand : 600;
        if (b + margin > bandTop && t - margin < bandBottom) {
            EXPECT_TRUE(r + margin <= bandLeft || l - margin >= bandRight)
                << h.key << " \"" << text << "\" spans x " << l << " to " << r;
        }
        // The rosette: the nearest point of the cell to the corner.
        const double cx = h.x < 400 ? 0 : 800, cy = top ? 0 : 600;
        const double nx = std::clamp(cx, l, r), ny = std::clamp(cy, t, b);
        EXPECT_GE(std::hypot(nx - cx, ny - cy), 45.0 + margin) << h.key << " \"" << text << "\" spans x " << l << " to " << r;
    }
}

} // namespace
