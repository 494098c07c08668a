// Drawing text, checked on the vertices a fake device records: positions and texture coordinates, the
// placement flags, batching, skipped bytes, the monospaced cells and end x, text extents, and the
// device states around a draw. The font has hand-made metrics with one atlas texel per pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FontTestSupport.h"
#include "platform/gfx/FakeDriver.h"
#include "render/BitmapFont.h"

using namespace fonttest;
using texturetest::DeviceRig;

namespace {

constexpr double kW = 800.0; // viewport
constexpr double kH = 600.0;
constexpr float kScale = 16.0f / 600.0f; // lines of 16 pixels: one texel per pixel
constexpr uint32_t kColour = 0xFF336699;

// Cell widths in texels, margins of 2 included.
int32_t CellWidth(unsigned char c)
{
    switch (c) {
    case 'W': return 20;
    case 'i': return 6;
    case ' ': return 10;
    default: return 12;
    }
}

// Viewport units of a pixel position.
float UnitX(double px) { return static_cast<float>(px / kW * 2.0 - 1.0); }
float UnitY(double py) { return static_cast<float>(py / kH * 2.0 - 1.0); }

class FontDraw : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        dev.window.size = {800, 600};
        dev.Create();
        glyphs.metrics = Uniform(6, 10);
        font = std::make_unique<BitmapFont>("Face", 16, 0);
        ASSERT_EQ(font->CreateAtlas(dev.Device()), gfx::S_OK);
        // Cells 32 texels apart in a 512 x 256 atlas, 16 texels high, margins of 2.
        font->m_texWidth = 512;
        font->m_texHeight = 256;
        font->m_spacing = 2;
        font->m_maxW = 14.0f / 512.0f;
        for (uint32_t c = 32; c < 256; ++c) {
            const float left = ((c - 32) % 16) * 32.0f;
            const float top = ((c - 32) / 16) * 16.0f;
            font->m_texCoords[c - 32] = FontCell{left / 512.0f, top / 256.0f,
                                                 (left + CellWidth(static_cast<unsigned char>(c))) / 512.0f,
                                                 (top + 16.0f) / 256.0f};
        }
        ASSERT_EQ(font->CreateStateBlocks(), gfx::S_OK);
        ASSERT_EQ(dev.Device()->BeginScene(), gfx::S_OK);
        dev.fake->calls.clear();
    }
    void TearDown() override
    {
        font.reset();
        FontTest::TearDown();
    }

    // The vertices of every draw call since the last look, one vector per call.
    std::vector<std::vector<FontVertex>> Batches()
    {
        std::vector<std::vector<FontVertex>> batches;
        for (const gfx::FakeCall_t& call : dev.fake->calls) {
            if (call.kind != gfx::FakeCall_t::Draw)
                continue;
            EXPECT_EQ(call.type, gfx::PT_TRIANGLELIST);
            EXPECT_EQ(call.fvf, 0x144u);
            std::vector<FontVertex> v(call.count);
            EXPECT_EQ(call.vertices.size(), call.count * sizeof(FontVertex));
            std::memcpy(v.data(), call.vertices.data(), call.vertices.size());
            batches.push_back(std::move(v));
        }
        dev.fake->calls.clear();
        return batches;
    }
    std::vector<FontVertex> Vertices()
    {
        std::vector<FontVertex> all;
        for (const auto& b : Batches())
            all.insert(all.end(), b.begin(), b.end());
        return all;
    }
    // The top-left corner (pixels) of each glyph drawn: the second vertex of its six.
    static std::vector<std::pair<float, float>> Corners(const std::vector<FontVertex>& v)
    {
        std::vector<std::pair<float, float>> corners;
        for (size_t i = 1; i < v.size(); i += 6)
            corners.emplace_back(v[i].x + 0.5f, v[i].y + 0.5f);
        return corners;
    }
    const FontCell& Cell(unsigned char c) const { return font->m_texCoords[c - 32]; }

    DeviceRig dev;
    std::unique_ptr<BitmapFont> font;
};

#define EXPECT_PIXEL(actual, expected) EXPECT_NEAR(actual, expected, 1e-3)

TEST_F(FontDraw, ShortTextBecomesTwoClockwiseTrianglesPerGlyph)
{
    ASSERT_EQ(font->DrawText(UnitX(100), UnitY(50), 0.25f, kScale, kScale, kColour, "Wi"), gfx::S_OK);
    const auto batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    const std::vector<FontVertex>& v = batches[0];
    ASSERT_EQ(v.size(), 12u);
    // The pen starts a margin left of x; 'W' is 20 wide and advances 16, 'i' is 6 wide.
    struct Expected
    {
        double x, y;
        float u, v;
    };
    const FontCell& w = Cell('W');
    const FontCell& i = Cell('i');
    const Expected expected[12] = {
        {97.5, 65.5, w.left, w.bottom},   {97.5, 49.5, w.left, w.top},     {117.5, 65.5, w.right, w.bottom},
        {117.5, 49.5, w.right, w.top},    {117.5, 65.5, w.right, w.bottom}, {97.5, 49.5, w.left, w.top},
        {113.5, 65.5, i.left, i.bottom},  {113.5, 49.5, i.left, i.top},     {119.5, 65.5, i.right, i.bottom},
        {119.5, 49.5, i.right, i.top},    {119.5, 65.5, i.right, i.bottom}, {113.5, 49.5, i.left, i.top},
    };
    for (size_t k = 0; k < 12; ++k) {
        EXPECT_PIXEL(v[k].x, expected[k].x) << k;
        EXPECT_PIXEL(v[k].y, expected[k].y) << k;
        EXPECT_EQ(v[k].u, expected[k].u) << k;
        EXPECT_EQ(v[k].v, expected[k].v) << k;
        EXPECT_EQ(v[k].z, 0.25f);
        EXPECT_EQ(v[k].rhw, 1.0f);
        EXPECT_EQ(v[k].colour, kColour);
    }
    // Clockwise on a screen whose y runs down: the cross product of the edges is positive.
    for (size_t t = 0; t < 12; t += 3) {
        const double cross =
            (v[t + 1].x - v[t].x) * (v[t + 2].y - v[t].y) - (v[t + 1].y - v[t].y) * (v[t + 2].x - v[t].x);
        EXPECT_GT(cross, 0.0) << "triangle " << t / 3;
    }

    // The vertex helper fills the fields in order.
    FontVertex one{};
    EXPECT_EQ(&InitFontVertex(one, {1, 2, 3, 4}, 5, 6, 7), &one);
    EXPECT_EQ(one.x, 1);
    EXPECT_EQ(one.rhw, 4);
    EXPECT_EQ(one.colour, 5u);
    EXPECT_EQ(one.v, 7);
}

TEST_F(FontDraw, FlagsPlaceTheFirstLineAndTheRestFollow)
{
    // "Wi" is 16 + 2 = 18 pixels wide; lines are 16 high. x = 0, y = 0 is pixel (400, 300).
    struct Case
    {
        uint32_t flags;
        double penX, top;
    } cases[] = {
        {0, 398, 300},
        {TextDrawFlags::CenterX, 389, 300},
        {TextDrawFlags::AlignRight, 380, 300},
        {TextDrawFlags::CenterX | TextDrawFlags::AlignRight, 389, 300},
        {TextDrawFlags::CenterY, 398, 292},
        {TextDrawFlags::AlignBottom, 398, 284},
        {TextDrawFlags::CenterY | TextDrawFlags::AlignBottom, 398, 292},
        {TextDrawFlags::Filtered, 398, 300},
        {TextDrawFlags::CenterX | TextDrawFlags::CenterY | TextDrawFlags::Filtered, 389, 292},
        {TextDrawFlags::AlignRight | TextDrawFlags::Filtered | TextDrawFlags::AlignBottom, 380, 284},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(font->DrawText(0.0f, 0.0f, 0.5f, kScale, kScale, kColour, "Wi\nW", c.flags), gfx::S_OK);
        ASSERT_EQ(dev.fake->Count(gfx::FakeCall_t::Draw), 1);
        const gfx::DrawState_t state = dev.fake->calls.back().state;
        const auto corners = Corners(Vertices());
        ASSERT_EQ(corners.size(), 3u);
        EXPECT_PIXEL(corners[0].first, c.penX) << c.flags;
        EXPECT_PIXEL(corners[0].second, c.top) << c.flags;
        EXPECT_PIXEL(corners[1].first, c.penX + 16) << c.flags;
        // The second line starts where the first did, one line lower.
        EXPECT_PIXEL(corners[2].first, c.penX) << c.flags;
        EXPECT_PIXEL(corners[2].second, c.top + 16) << c.flags;

        const bool filtered = c.flags & TextDrawFlags::Filtered;
        EXPECT_EQ(state.Stage(0, gfx::TSS_MINFILTER), filtered ? 2u : 1u) << c.flags;
        EXPECT_EQ(state.Stage(0, gfx::TSS_MAGFILTER), filtered ? 2u : 1u) << c.flags;
        EXPECT_EQ(state.Stage(0, gfx::TSS_MIPFILTER), filtered ? 2u : 1u) << c.flags;
    }
}

TEST_F(FontDraw, LongTextIsDrawnInFullBatchesFromTheStartOfTheArray)
{
    const std::string text(300, 'i');
    ASSERT_EQ(font->DrawText(-1.0f, 0.0f, 0.0f, kScale, kScale, kColour, text.c_str()), gfx::S_OK);
    const auto batches = Batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].size(), 1536u);
    EXPECT_EQ(batches[1].size(), 264u);
    // Each 'i' advances 6 - 4 = 2 pixels from -2: the second batch begins with glyph 256.
    EXPECT_PIXEL(batches[0][1].x + 0.5, -2.0);
    EXPECT_PIXEL(batches[1][1].x + 0.5, -2.0 + 256 * 2);
    EXPECT_PIXEL(batches[1][263].x + 0.5, -2.0 + 299 * 2);

    // Exactly 256 glyphs fill one batch; 255 leave it for the end.
    ASSERT_EQ(font->DrawText(-1.0f, 0.0f, 0.0f, kScale, kScale, kColour, text.substr(0, 256).c_str()), gfx::S_OK);
    EXPECT_EQ(Batches().size(), 1u);
}

TEST_F(FontDraw, BlanksAdvanceControlBytesAreSkippedHighBytesHaveGlyphs)
{
    ASSERT_EQ(font->DrawText(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, "ab"), gfx::S_OK);
    const std::vector<FontVertex> plain = Vertices();
    ASSERT_EQ(font->DrawText(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, "a\x01\t\x1f\r" "b"), gfx::S_OK);
    const std::vector<FontVertex> controls = Vertices();
    ASSERT_EQ(controls.size(), plain.size());
    EXPECT_EQ(std::memcmp(controls.data(), plain.data(), plain.size() * sizeof(FontVertex)), 0);

    ASSERT_EQ(font->DrawText(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, "a b"), gfx::S_OK);
    const auto corners = Corners(Vertices());
    ASSERT_EQ(corners.size(), 2u) << "the blank draws nothing";
    EXPECT_PIXEL(corners[1].first, 398 + 8 + 6);

    ASSERT_EQ(font->DrawText(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, "\xE9\x80\xFF"), gfx::S_OK);
    const std::vector<FontVertex> high = Vertices();
    ASSERT_EQ(high.size(), 18u);
    EXPECT_EQ(high[1].u, Cell(0xE9).left);
    EXPECT_EQ(high[1].v, Cell(0xE9).top);
    EXPECT_EQ(high[7].u, Cell(0x80).left);
    EXPECT_EQ(high[13].v, Cell(0xFF).top);

    // Nothing to draw: no draw call, still S_OK.
    ASSERT_EQ(font->DrawText(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, ""), gfx::S_OK);
    ASSERT_EQ(font->DrawText(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, "  \n "), gfx::S_OK);
    EXPECT_TRUE(Batches().empty());
}

TEST_F(FontDraw, MonospacedGlyphsSitInCellsOfTheMeanWidth)
{
    // Cells of 14 texels; glyphs 'i' 6, 'W' 20, others 12. From pixel 400 the pen starts at 398 and
    // moves 10 per character; d is the glyph's offset in its cell.
    struct Case
    {
        const char* text;
        std::vector<double> glyphX; // left edge of each glyph drawn
        double endX;                // pen after the text, in pixels
    } cases[] = {
        // First at 0, 'W' between equal neighbours centred (-3), last at cw - gt = 8.
        {"iWi", {398, 398 + 10 - 3, 398 + 20 + 8}, 398 + 30},
        // 'W' between 'a' (12) and 'i' (6): (12 - 6) / 4 - 3 = -1.5; 'i' between 'W' and 'b':
        // (20 - 12) / 4 + 4 = 6; 'b' last: 2.
        {"aWib", {398, 398 + 10 - 1.5, 398 + 20 + 6, 398 + 30 + 2}, 398 + 40},
        // A single character is the first: offset 0.
        {"W", {398}, 398 + 10},
        // Neighbours without a cell (a line break, a control byte): centred.
        {"a\nWb", {398, 398 - 3, 398 + 10 + 2}, 398 + 20},
        {"a\x01Wb", {398, 398 + 10 - 3, 398 + 20 + 2}, 398 + 30},
        // Blanks take their cell and draw nothing.
        {"a  b", {398, 398 + 30 + 2}, 398 + 40},
    };
    for (const Case& c : cases) {
        float endX = -99.0f;
        ASSERT_EQ(font->DrawTextMonospaced(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, c.text, 0, &endX), gfx::S_OK);
        const auto corners = Corners(Vertices());
        ASSERT_EQ(corners.size(), c.glyphX.size()) << c.text;
        for (size_t k = 0; k < corners.size(); ++k)
            EXPECT_PIXEL(corners[k].first, c.glyphX[k]) << c.text << " glyph " << k;
        EXPECT_NEAR(endX, UnitX(c.endX), 1e-6) << c.text;
        // Measuring without drawing ends where the drawing did, and draws nothing.
        const int draws = dev.fake->Count(gfx::FakeCall_t::Draw);
        float measured = -99.0f;
        ASSERT_EQ(font->MeasureTextMonospaced(0.0f, kScale, c.text, &measured), gfx::S_OK);
        EXPECT_NEAR(measured, endX, 1e-6) << c.text;
        EXPECT_EQ(dev.fake->Count(gfx::FakeCall_t::Draw), draws);
    }

    // The end x of n characters: x - 2 k s / W + n 2 k (cw - 2 s) / W.
    const float x = -0.25f;
    float endX = 0.0f;
    ASSERT_EQ(font->DrawTextMonospaced(x, 0.0f, 0.0f, kScale, kScale, kColour, "abcdefg", 0, &endX), gfx::S_OK);
    EXPECT_NEAR(endX, x - 2 * 2 / kW + 7 * 2 * (14 - 4) / kW, 1e-6);
    float measured = 0.0f;
    ASSERT_EQ(font->MeasureTextMonospaced(x, kScale, "abcdefg", &measured), gfx::S_OK);
    EXPECT_NEAR(measured, endX, 1e-6);
    Batches();
    // Without the out-parameter nothing is written anywhere; with CenterX the line is centred.
    ASSERT_EQ(font->DrawTextMonospaced(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, "iWi", TextDrawFlags::CenterX),
              gfx::S_OK);
    EXPECT_PIXEL(Corners(Vertices())[0].first, 400 - 15 - 2);
    // Alignment flags are not known to monospaced text.
    ASSERT_EQ(font->DrawTextMonospaced(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, "iWi",
                                       TextDrawFlags::AlignRight | TextDrawFlags::AlignBottom),
              gfx::S_OK);
    const auto corners = Corners(Vertices());
    EXPECT_PIXEL(corners[0].first, 398);
    EXPECT_PIXEL(corners[0].second, 300);
}

TEST_F(FontDraw, ExtentsInTexels)
{
    struct Case
    {
        const char* text;
        int32_t width, height;
    } cases[] = {
        {"a\n", 8, 32},      // the width of "a", two lines
        {"", 0, 16},         // no width, one line
        {"Wi\nW", 18, 32},   // the widest line
        {"W\nWiW\n\n", 34, 64},
        {"\x01\x02", 0, 16}, // control bytes measure nothing
        {"\xE9 ", 14, 16},   // a high byte and a blank
    };
    for (const Case& c : cases) {
        gfx::Size_t size{-1, -1};
        ASSERT_EQ(font->GetTextExtent(c.text, &size), gfx::S_OK) << c.text;
        EXPECT_EQ(size.width, c.width) << c.text;
        EXPECT_EQ(size.height, c.height) << c.text;
    }
    gfx::Size_t size;
    EXPECT_EQ(font->GetTextExtent(nullptr, &size), gfx::E_FAIL);
    EXPECT_EQ(font->GetTextExtent("a", nullptr), gfx::E_FAIL);
}

TEST_F(FontDraw, DeviceStatesAreAsBeforeAfterEveryDraw)
{
    gfx::Device_t& d = *dev.Device();
    // States a frame might leave behind, among them some the font sets.
    gfx::Surface_t* other = gfxtest::MakeTexture(*dev.rig.display, 2, 2, {0xFF0000FF, 0, 0, 0xFF00FF00});
    ASSERT_EQ(d.SetTexture(0, other), gfx::S_OK);
    ASSERT_EQ(d.SetRenderState(gfx::RS_ALPHABLENDENABLE, 0), gfx::S_OK);
    ASSERT_EQ(d.SetRenderState(gfx::RS_CULLMODE, gfx::CULL_NONE), gfx::S_OK);
    ASSERT_EQ(d.SetRenderState(gfx::RS_ZENABLE, 1), gfx::S_OK);
    ASSERT_EQ(d.SetTextureStageState(0, gfx::TSS_MINFILTER, gfx::TFILTER_LINEAR), gfx::S_OK);
    ASSERT_EQ(d.SetTextureStageState(1, gfx::TSS_COLOROP, gfx::TOP_MODULATE), gfx::S_OK);
    const gfx::DrawState_t before = d.State();

    ASSERT_EQ(font->DrawText(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, "Wi", TextDrawFlags::Filtered), gfx::S_OK);
    ASSERT_EQ(dev.fake->Count(gfx::FakeCall_t::Draw), 1);
    const gfx::DrawState_t during = dev.fake->calls.back().state;
    ASSERT_EQ(font->DrawTextMonospaced(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, "Wi", TextDrawFlags::Filtered),
              gfx::S_OK);
    ASSERT_EQ(font->DrawText(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, ""), gfx::S_OK);

    const gfx::DrawState_t& after = d.State();
    EXPECT_EQ(after.render, before.render);
    EXPECT_EQ(after.stage, before.stage);
    EXPECT_EQ(after.texture, before.texture);

    // What the text was drawn with.
    EXPECT_EQ(during.texture[0], font->m_atlas.Get());
    EXPECT_EQ(during.Render(gfx::RS_ZENABLE), 0u);
    EXPECT_EQ(during.Render(gfx::RS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(during.Render(gfx::RS_SRCBLEND), gfx::BLEND_SRCALPHA);
    EXPECT_EQ(during.Render(gfx::RS_DESTBLEND), gfx::BLEND_INVSRCALPHA);
    EXPECT_EQ(during.Render(gfx::RS_ALPHATESTENABLE), 1u);
    EXPECT_EQ(during.Render(gfx::RS_ALPHAREF), 8u);
    EXPECT_EQ(during.Render(gfx::RS_ALPHAFUNC), gfx::CMP_GREATEREQUAL);
    EXPECT_EQ(during.Render(gfx::RS_CULLMODE), gfx::CULL_CCW);
    EXPECT_EQ(during.Stage(0, gfx::TSS_COLOROP), gfx::TOP_MODULATE);
    EXPECT_EQ(during.Stage(0, gfx::TSS_ALPHAARG1), gfx::TA_TEXTURE);
    EXPECT_EQ(during.Stage(1, gfx::TSS_COLOROP), gfx::TOP_DISABLE);
    EXPECT_EQ(during.Stage(1, gfx::TSS_ALPHAOP), gfx::TOP_DISABLE);
    d.SetTexture(0, nullptr);
    other->Release();
}

TEST_F(FontDraw, DepthTestFollowsTheStyle)
{
    font->ReleaseStateBlocks();
    font->m_flags = BitmapFontStyle::ZEnable;
    ASSERT_EQ(font->CreateStateBlocks(), gfx::S_OK);
    ASSERT_EQ(dev.Device()->SetRenderState(gfx::RS_ZENABLE, 0), gfx::S_OK);
    ASSERT_EQ(font->DrawText(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, "W"), gfx::S_OK);
    EXPECT_EQ(dev.fake->calls.back().state.Render(gfx::RS_ZENABLE), 1u);
    EXPECT_EQ(dev.Device()->State().Render(gfx::RS_ZENABLE), 0u);
}

TEST_F(FontDraw, WithoutDeviceStateBlocksOrBatchNothingIsDrawn)
{
    gfx::Device_t& d = *dev.Device();
    const size_t blocks = d.StateBlockCount();
    ASSERT_EQ(font->ReleaseStateBlocks(), gfx::S_OK);
    EXPECT_EQ(d.StateBlockCount(), blocks - 2);
    EXPECT_EQ(font->m_vertices, nullptr);
    EXPECT_EQ(font->m_savedStateBlock, 0u);
    const gfx::DrawState_t before = d.State();
    float endX = 7.0f;
    EXPECT_EQ(font->DrawText(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, "Wi"), gfx::E_FAIL);
    EXPECT_EQ(font->DrawTextMonospaced(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, "Wi", 0, &endX), gfx::E_FAIL);
    EXPECT_EQ(endX, 7.0f);
    EXPECT_EQ(dev.fake->Count(gfx::FakeCall_t::Draw), 0);
    EXPECT_EQ(d.State().render, before.render);

    // Blocks again, then the atlas released: the font has no device.
    ASSERT_EQ(font->CreateStateBlocks(), gfx::S_OK);
    EXPECT_EQ(d.StateBlockCount(), blocks);
    font->ReleaseAtlas();
    EXPECT_EQ(font->DrawText(0.0f, 0.0f, 0.0f, kScale, kScale, kColour, "Wi"), gfx::E_FAIL);
    // Nor can it measure.
    EXPECT_EQ(font->MeasureTextMonospaced(0.0f, kScale, "Wi", &endX), gfx::E_FAIL);
    EXPECT_EQ(endX, 7.0f);
    EXPECT_EQ(dev.fake->Count(gfx::FakeCall_t::Draw), 0);
    // Without the device the handles cannot be deleted and stay; the batch goes.
    const uint32_t saved = font->m_savedStateBlock;
    font->ReleaseStateBlocks();
    EXPECT_EQ(font->m_savedStateBlock, saved);
    EXPECT_EQ(font->m_vertices, nullptr);
}

} // namespace
