// The game's fonts through the real glyph layer (FreeType with the installed faces): the caches the
// data generator writes, read back by the game without rendering a glyph, and text drawn by the
// software rasterizer. FreeType versions move single pixels, so the picture is compared with the
// atlas it was drawn from, within a tolerance, and checked for its shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "FontTestSupport.h"
#include "platform/fs/AppFolder.h"
#include "platform/gfx/States.h"
#include "render/BitmapFont.h"

using namespace fonttest;
using texturetest::DeviceRig;

namespace {

class FontGolden : public texturetest::TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        m_previousWindow = SetWindowLayer(&window);
        FsSetAppFolder(m_dir);
    }
    void TearDown() override
    {
        FsSetAppFolder("");
        SetWindowLayer(m_previousWindow);
        TextureTest::TearDown();
    }

    FakeWindowLayer_t window;
    WindowLayer_t* m_previousWindow = nullptr;
};

TEST_F(FontGolden, GeneratedCachesAreWhatTheGameReadsWithoutRenderingAGlyph)
{
    struct Case
    {
        const char* face;
        uint32_t height;
    } cases[] = {{"Comic Sans MS", 22}, {"Lucida Console", 24}};
    for (const Case& c : cases) {
        std::unique_ptr<GlyphBitmap_t> pixels;
        ASSERT_EQ(BuildBitmapFontCache(c.face, c.height, BitmapFontStyle::Bold, 2048, m_dir + "/", &pixels), gfx::S_OK)
            << c.face;
        ASSERT_NE(pixels, nullptr);
        const std::string stem = m_dir + "/" + c.face + std::to_string(c.height);
        ASSERT_TRUE(std::filesystem::exists(stem + ".ini"));
        EXPECT_EQ(std::filesystem::file_size(stem + ".bmp"),
                  54u + static_cast<uint64_t>(pixels->Width()) * pixels->Height() * 4u);

        // The game on a device, with a glyph layer that would notice any use.
        FakeGlyphSource_t watch;
        GlyphSource_t* previous = SetGlyphSource(&watch);
        {
            DeviceRig dev;
            dev.Create(gfx::GUID_SoftwareDevice);
            BitmapFont font(c.face, c.height, BitmapFontStyle::Bold);
            ASSERT_EQ(font.CreateAtlas(dev.Device()), gfx::S_OK) << c.face;
            EXPECT_TRUE(watch.fontsCreated.empty()) << c.face;
            EXPECT_EQ(font.m_texWidth, static_cast<uint32_t>(pixels->Width()));
            EXPECT_EQ(font.m_textScale, 1.0f);
            // The line is taller than the em and the mean cell narrower than it, margins included.
            const float lineH = (font.m_texCoords[0].bottom - font.m_texCoords[0].top) * font.m_texHeight;
            EXPECT_GT(lineH, c.height) << c.face;
            EXPECT_LT(lineH, c.height * 1.5f) << c.face;
            EXPECT_GT(font.m_maxW * font.m_texWidth, c.height * 0.5f) << c.face;
            EXPECT_LT(font.m_maxW * font.m_texWidth, c.height * 1.5f) << c.face;
            // The atlas holds the generator's pixels.
            gfx::Surface_t& atlas = *font.m_atlas;
            int differ = 0;
            for (int32_t y = 0; y < pixels->Height(); ++y)
                for (int32_t x = 0; x < pixels->Width(); ++x) {
                    uint16_t t;
                    std::memcpy(&t, atlas.Row(y) + 2 * x, 2);
                    differ += t != GlyphTexel(pixels->At(x, y));
                }
            EXPECT_EQ(differ, 0) << c.face;
        }
        SetGlyphSource(previous);
        EXPECT_TRUE(window.messageBoxes.empty());
    }
}

// A picture of the drawn text, written beside the test for a look at it.
void WritePicture(const std::string& path, const std::vector<uint8_t>& grey, int32_t w, int32_t h)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "P5\n%d %d\n255\n", w, h);
    std::fwrite(grey.data(), 1, grey.size(), f);
    std::fclose(f);
}

TEST_F(FontGolden, TextOnTheSoftwareDeviceIsTheAtlasGlyphsSideBySide)
{
    constexpr int32_t kW = 360, kH = 80;
    DeviceRig dev;
    dev.window.size = {kW, kH};
    dev.Create(gfx::GUID_SoftwareDevice);
    BitmapFont font("Comic Sans MS", 22, BitmapFontStyle::Bold);
    ASSERT_EQ(font.CreateAtlas(dev.Device()), gfx::S_OK);
    ASSERT_EQ(font.CreateStateBlocks(), gfx::S_OK);

    // One atlas texel per pixel: the line height as the scale.
    const FontCell blank = font.m_texCoords[0];
    const float lineH = (blank.bottom - blank.top) * font.m_texHeight;
    const float scale = lineH / kH;
    const char text[] = "Velmora: Jewels \xE9\x80 1998";
    const int32_t penX0 = 12, penY = 20;
    gfx::Device_t& d = *dev.Device();
    ASSERT_EQ(d.Clear(0, nullptr, gfx::CLEAR_TARGET, 0xFF000000, 1.0f, 0), gfx::S_OK);
    ASSERT_EQ(d.BeginScene(), gfx::S_OK);
    ASSERT_EQ(font.DrawText(2.0f * (penX0 + font.m_spacing) / kW - 1.0f, 2.0f * penY / kH - 1.0f, 0.5f, scale, scale,
                            0xFFFFFFFF, text),
              gfx::S_OK);
    ASSERT_EQ(d.EndScene(), gfx::S_OK);

    // What the text should look like: each glyph's cell of the atlas laid over black at the pen,
    // white with the texel's alpha, blended in drawing order.
    const std::vector<uint32_t> atlas = texturetest::ReadTexels(*font.m_atlas);
    std::vector<double> expected(kW * kH, 0.0);
    struct Glyph
    {
        int32_t left, right; // pixels of its cell
        bool blank;
    };
    std::vector<Glyph> drawn;
    int32_t pen = penX0;
    for (const char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        const FontCell& cell = font.m_texCoords[c - 32];
        const int32_t u0 = static_cast<int32_t>(std::lround(cell.left * font.m_texWidth));
        const int32_t v0 = static_cast<int32_t>(std::lround(cell.top * font.m_texHeight));
        const int32_t gw = static_cast<int32_t>(std::lround((cell.right - cell.left) * font.m_texWidth));
        const int32_t gh = static_cast<int32_t>(std::lround((cell.bottom - cell.top) * font.m_texHeight));
        if (c != ' ') {
            for (int32_t y = 0; y < gh; ++y)
                for (int32_t x = 0; x < gw; ++x) {
                    const uint32_t alpha = atlas[(v0 + y) * font.m_texWidth + u0 + x] >> 24;
                    if (alpha < 8)
                        continue;
                    double& px = expected[(penY + y) * kW + pen + x];
                    px = 255.0 * alpha / 255.0 + px * (1.0 - alpha / 255.0);
                }
        }
        drawn.push_back({pen, pen + gw, c == ' '});
        pen += gw - 2 * static_cast<int32_t>(font.m_spacing);
    }
    ASSERT_LT(pen, kW);

    std::vector<uint8_t> grey(kW * kH);
    int off = 0, lit = 0;
    int32_t inkTop = kH, inkBottom = -1, inkLeft = kW, inkRight = -1;
    for (int32_t y = 0; y < kH; ++y)
        for (int32_t x = 0; x < kW; ++x) {
            const uint32_t rgb = gfxtest::ReadPixel(*dev.rig.back, x, y);
            const int32_t r = rgb >> 16 & 0xFF, g = rgb >> 8 & 0xFF, b = rgb & 0xFF;
            ASSERT_TRUE(r == g && g == b) << "white text on black stays grey at " << x << "," << y;
            grey[y * kW + x] = static_cast<uint8_t>(r);
            off += std::abs(r - expected[y * kW + x]) > 2.0;
            if (r > 64) {
                ++lit;
                inkTop = std::min(inkTop, y);
                inkBottom = std::max(inkBottom, y);
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
        }
    WritePicture("font_golden.pgm", grey, kW, kH);
    EXPECT_EQ(off, 0) << "pixels that differ from the atlas glyphs (see font_golden.pgm)";

    // The shape of the text: ink on one line inside the extent the font reports, in every glyph.
    gfx::Size_t extent;
    ASSERT_EQ(font.GetTextExtent(text, &extent), gfx::S_OK);
    EXPECT_GE(inkLeft, penX0);
    EXPECT_LE(inkRight, penX0 + 2 * static_cast<int32_t>(font.m_spacing) + extent.width);
    EXPECT_GE(inkTop, penY);
    EXPECT_LT(inkBottom, penY + extent.height);
    EXPECT_GT(inkBottom - inkTop, 22 * 2 / 3) << "capitals and descenders span most of a line";
    EXPECT_GT(lit, 600);
    const int32_t margin = static_cast<int32_t>(font.m_spacing);
    for (const Glyph& g : drawn) {
        int ink = 0;
        for (int32_t y = penY; y < penY + extent.height; ++y)
            for (int32_t x = g.left + margin; x < g.right - margin; ++x)
                ink += grey[y * kW + x] > 64;
        if (g.blank)
            EXPECT_EQ(ink, 0) << "blank at " << g.left;
        else
            EXPECT_GT(ink, 3) << "glyph at " << g.left;
    }
}

} // namespace
