// The pages the game draws in cells of equal width with its proportional font (the About page, the
// help text and the two story pages) read as words with the shipped atlas: drawn with
// DrawTextMonospaced on the software device at the pages' own positions and scales, no glyph's ink
// meets its neighbour's, and no punctuation mark stands further from the word before it than a blank
// is wide.
//
// The glyphs of one line are told apart by drawing the quads the font made for it twice, the even
// ones and then the odd ones: neighbours always fall into different pictures.

#include "tests/platform/gfx/GfxTestSupport.h"
#include "tools/artgen/ArtPlan.h"

#include "core/AppFolder.h"
#include "platform/fs/AppFolder.h"
#include "platform/gfx/Guid.h"
#include "platform/gfx/States.h"
#include "platform/glyphs/FakeGlyphSource.h"
#include "render/BitmapFont.h"
#include "render/TextureManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kScreenW = 800, kScreenH = 600;
// A screen pixel counts as a glyph's ink from half coverage on; the softer rim is the glyph's edge.
constexpr uint32_t kInk = 128;
// The line is drawn near the top of the screen, within its first rows.
constexpr float kLineY = -0.9f;
constexpr int32_t kLineRows = 100;

std::vector<std::string> StagedLines(const std::string& name)
{
    std::ifstream in(std::string(VELMORA_STAGE_DIR) + "/" + name, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

bool IsPunctuation(unsigned char c)
{
    return c != '\0' && std::strchr(".,;:!?", c) != nullptr;
}

// One glyph the font drew: its character and the six vertices of its quad.
struct Glyph_t {
    unsigned char c;
    size_t at; // its byte in the line
    std::vector<FontVertex> quad;
};

// A grey picture of the screen's rows the line covers.
struct Band_t {
    int32_t top = 0, bottom = 0; // rows, bottom exclusive
    std::vector<uint8_t> grey;   // kScreenW per row
    bool Ink(int32_t x, int32_t y) const
    {
        return x >= 0 && x < kScreenW && y >= top && y < bottom &&
               grey[static_cast<size_t>(y - top) * kScreenW + static_cast<size_t>(x)] >= kInk;
    }
    // The columns of the ink inside [from, to); false when there is none.
    bool InkColumns(int32_t from, int32_t to, int32_t& first, int32_t& last) const
    {
        first = kScreenW;
        last = -1;
        for (int32_t y = top; y < bottom; ++y)
            for (int32_t x = std::max(from, 0); x < std::min(to, kScreenW); ++x)
                if (Ink(x, y)) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return last >= first;
    }
};

class MonospacedText : public ::testing::Test {
protected:
    void SetUp() override
    {
        FsSetAppFolder(VELMORA_STAGE_DIR);
        m_previousGlyphs = SetGlyphSource(&m_glyphs);
        m_system = gfx::System_t::Create();
        m_window.size = {kScreenW, kScreenH};
        m_rig.backFormat = gfx::Format_e::X8R8G8B8;
        ASSERT_EQ(m_rig.Create(*m_system, m_window, gfx::GUID_SoftwareDevice), gfx::S_OK);
        // The game loads the glyph picture with the other pictures of the kind table.
        const std::string picture = GetAppFolder() + artgen::ArtPlan()[134].name;
        ASSERT_EQ(TextureManager_CreateFromFile(picture.c_str(), 0, 0), gfx::S_OK);
        ASSERT_EQ(m_font.CreateAtlas(m_rig.device), gfx::S_OK);
        ASSERT_EQ(m_font.m_fromCache, 1u) << "the shipped atlas";
        ASSERT_EQ(m_font.CreateStateBlocks(), gfx::S_OK);
    }
    void TearDown() override
    {
        m_font.ReleaseStateBlocks();
        m_font.ReleaseAtlas();
        TextureManager_InvalidateAll();
        m_rig.Destroy();
        SetGlyphSource(m_previousGlyphs);
        FsSetAppFolder("");
        EXPECT_TRUE(m_glyphs.fontsCreated.empty()) << "no glyph is rendered: the atlas is the shipped one";
    }

    // Draws the line as the pages do and answers the glyphs the font made of it.
    std::vector<Glyph_t> DrawLine(const std::string& line, float x, float scale)
    {
        gfx::Device_t& d = *m_rig.device;
        d.BeginScene();
        EXPECT_EQ(m_font.DrawTextMonospaced(x, kLineY, 0.0f, scale, scale, 0xFFFFFFFF, line.c_str(),
                                            TextDrawFlags::Filtered),
                  gfx::S_OK);
        d.EndScene();
        // A page line is one batch: the font's vertices still hold it.
        std::vector<Glyph_t> glyphs;
        size_t v = 0;
        for (size_t at = 0; at < line.size(); ++at) {
            const auto c = static_cast<unsigned char>(line[at]);
            if (c <= ' ')
                continue;
            const FontVertex* quad = m_font.m_vertices->data() + v;
            glyphs.push_back({c, at, std::vector<FontVertex>(quad, quad + 6)});
            v += 6;
        }
        EXPECT_LE(v, kFontBatchVertices);
        return glyphs;
    }

    // Draws the chosen glyphs alone, white on black, with the font's states, and reads the line back.
    Band_t DrawGlyphs(const std::vector<Glyph_t>& glyphs, const std::vector<size_t>& which)
    {
        std::vector<FontVertex> batch;
        float top = kScreenH, bottom = 0;
        for (size_t i : which) {
            batch.insert(batch.end(), glyphs[i].quad.begin(), glyphs[i].quad.end());
            for (const FontVertex& v : glyphs[i].quad) {
                top = std::min(top, v.y);
                bottom = std::max(bottom, v.y);
            }
        }
        gfx::Device_t& d = *m_rig.device;
        // Only the top rows, where the line lies, are cleared and read.
        const gfx::Rect_t rows{0, 0, kScreenW, kLineRows};
        d.Clear(1, &rows, gfx::CLEAR_TARGET, 0xFF000000, 1.0f, 0);
        d.BeginScene();
        d.ApplyStateBlock(m_font.m_drawStateBlock);
        d.SetTextureStageState(0, gfx::TSS_MINFILTER, gfx::TFILTER_LINEAR);
        d.SetTextureStageState(0, gfx::TSS_MAGFILTER, gfx::TFILTER_LINEAR);
        d.SetTextureStageState(0, gfx::TSS_MIPFILTER, gfx::TFP_POINT);
        if (!batch.empty())
            d.DrawPrimitive(gfx::PT_TRIANGLELIST, gfx::FVF_SCREEN, batch.data(), static_cast<uint32_t>(batch.size()), 0);
        d.EndScene();

        Band_t band;
        band.top = std::clamp(static_cast<int32_t>(top) - 1, 0, kLineRows);
        band.bottom = std::clamp(static_cast<int32_t>(bottom) + 2, band.top, kLineRows);
        EXPECT_LT(bottom + 2, kLineRows) << "the line lies in the rows cleared";
        band.grey.reserve(static_cast<size_t>(band.bottom - band.top) * kScreenW);
        for (int32_t y = band.top; y < band.bottom; ++y)
            for (int32_t x = 0; x < kScreenW; ++x)
                band.grey.push_back(static_cast<uint8_t>(gfxtest::ReadPixel(*m_rig.back, x, y) >> 8 & 0xFF));
        return band;
    }

    // The screen columns a glyph's quad spans.
    static void QuadColumns(const Glyph_t& g, int32_t& from, int32_t& to)
    {
        float left = kScreenW, right = 0;
        for (const FontVertex& v : g.quad) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
        }
        from = static_cast<int32_t>(left) - 1;
        to = static_cast<int32_t>(right) + 2;
    }

    // Pixels of a blank at the scale: its advance, the cell less the margins.
    double BlankPixels(float scale) const
    {
        const FontCell& blank = m_font.m_texCoords[0];
        const double lineH = (static_cast<double>(blank.bottom) - blank.top) * m_font.m_texHeight;
        const double k = kScreenH * static_cast<double>(scale) / lineH;
        return k * ((static_cast<double>(blank.right) - blank.left) * m_font.m_texWidth - 2.0 * m_font.m_spacing);
    }

    FakeGlyphSource_t m_glyphs;
    GlyphSource_t* m_previousGlyphs = nullptr;
    std::shared_ptr<gfx::System_t> m_system;
    gfxtest::TestWindow m_window;
    gfxtest::Rig m_rig;
    BitmapFont m_font{"Comic Sans MS", 22, BitmapFontStyle::Bold};
};

TEST_F(MonospacedText, ThePagesReadAsWords)
{
    struct Page_t {
        const char* file;
        float x;     // viewport x of every line
        float scale; // the line's scale, across and down
    };
    // The help panel at its size 0.92 (About: text scale 1.5, help: 1.2), the story pages at full size.
    const float panel = 0.92f;
    const Page_t pages[] = {
        {"About.txt", -0.89f * panel, 0.04f * panel * 1.5f},
        {"Help.txt", -0.91f * panel, 0.04f * panel * 1.2f},
        {"History1.txt", -1.0f, 0.04f * 0.9f},
        {"History2.txt", -1.0f, 0.04f * 0.9f},
    };
    int lines = 0;
    for (const Page_t& page : pages) {
        const double blank = BlankPixels(page.scale);
        for (const std::string& line : StagedLines(page.file)) {
            const std::vector<Glyph_t> glyphs = DrawLine(line, page.x, page.scale);
            if (glyphs.empty())
                continue;
            ++lines;
            std::vector<size_t> even, odd;
            for (size_t i = 0; i < glyphs.size(); ++i)
                (i % 2 ? odd : even).push_back(i);
            const Band_t e = DrawGlyphs(glyphs, even);
            const Band_t o = DrawGlyphs(glyphs, odd);

            // Ink of one glyph beside or on ink of its neighbour, in any row.
            std::ostringstream touching;
            for (int32_t y = e.top; y < e.bottom; ++y)
                for (int32_t x = 0; x < kScreenW; ++x)
                    if (e.Ink(x, y) && (o.Ink(x - 1, y) || o.Ink(x, y) || o.Ink(x + 1, y)))
                        touching << " (" << x << "," << y << ")";
            EXPECT_TRUE(touching.str().empty()) << page.file << ": \"" << line << "\": neighbours' ink meets at"
                                                << touching.str();

            // A punctuation mark after a letter: the gap between their ink.
            for (size_t i = 1; i < glyphs.size(); ++i) {
                if (!IsPunctuation(glyphs[i].c) || glyphs[i - 1].at + 1 != glyphs[i].at)
                    continue;
                const Band_t word = DrawGlyphs(glyphs, {i - 1});
                const Band_t mark = DrawGlyphs(glyphs, {i});
                int32_t from, to, first, last, markFirst, markLast;
                QuadColumns(glyphs[i - 1], from, to);
                ASSERT_TRUE(word.InkColumns(from, to, first, last));
                QuadColumns(glyphs[i], from, to);
                ASSERT_TRUE(mark.InkColumns(from, to, markFirst, markLast));
                const int32_t gap = markFirst - last - 1;
                EXPECT_LE(gap, blank) << page.file << ": \"" << line << "\": the gap before '" << glyphs[i].c
                                      << "' after '" << glyphs[i - 1].c << "'";
            }
        }
    }
    EXPECT_GT(lines, 30) << "the pages' texts are staged";
}

} // namespace
