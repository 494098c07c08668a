// Dialog answer items on a recording font (10 x 20 texels a character) and an 800 x 600 viewport.
#include "DrawingFixture.h"

#include "platform/window/FakeWindowLayer.h"

namespace elementstest {
namespace {

// Scales of 1/16: a three-character text is 0.0703125 wide each side of its centre (600 x 0.0625 x 30
// / 20 / 800), 18 design units; the margin is 8.
constexpr float kScale = 0.0625f;
constexpr uint32_t kItemFlags = TextDrawFlags::CenterX | TextDrawFlags::CenterY | TextDrawFlags::Filtered;

class TextItem : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        previous = SetWindowLayer(&layer);
        ASSERT_TRUE(layer.CreateFrame(FrameCreate_t{}));
        layer.frameRect = {0, 0, 800 + layer.border.cx, 600 + layer.border.cy};
        layer.cursorPos = {799, 599}; // design (511, 511): on no item
        MakeDevice(gfx::GUID_FakeDevice, 800, 600);
        item = Add(Column(23), 23);
    }
    void TearDown() override
    {
        SetWindowLayer(previous);
        DrawingTest::TearDown();
    }

    WindowRect_t Draw(CElement* plate, int mode, float x, float y, const std::string& text = "Yes")
    {
        WindowRect_t rect{-1, -1, -1, -1};
        EXPECT_EQ(item->DrawTextItem(&rect, plate, &text, mode, kScale, kScale, x, y), &rect);
        return rect;
    }

    FakeWindowLayer_t layer;
    WindowLayer_t* previous = nullptr;
    CElement* item = nullptr;
};

TEST_F(TextItem, RectangleReachesTheTextAndMarginOrThePlate)
{
    // Without a plate: 256 x hw + 128 x sy across (26), 384 x sy up and down (24).
    EXPECT_EQ(Draw(nullptr, 0, 0.0f, 0.0f), (WindowRect_t{230, 232, 282, 280}));
    EXPECT_EQ(Draw(nullptr, 0, 0.25f, -0.5f), (WindowRect_t{294, 104, 346, 152}));
    ASSERT_EQ(monoFont->calls.size(), 2u);
    const TextCall& text = monoFont->calls[1];
    EXPECT_FALSE(text.monospaced);
    EXPECT_EQ(text.text, "Yes");
    EXPECT_EQ(text.x, 0.25f);
    EXPECT_EQ(text.y, -0.5f);
    EXPECT_EQ(text.z, 0.0f);
    EXPECT_EQ(text.scaleX, kScale);
    EXPECT_EQ(text.scaleY, kScale);
    EXPECT_EQ(text.colour, 0xFFFFCC4Du);
    EXPECT_EQ(text.flags, kItemFlags);

    // With a plate: 256 x (sx + hw + sy / 2) across (42), 512 x sy up and down (32). The plate is drawn
    // once through its own matrix and is hidden again.
    LoadPictures(25);
    CElement* plate = Add(Column(23), 25);
    plate->m_bVisible = 0;
    plate->BuildGeometry();
    plate->m_matWorld._12 = 0.5f; // not the plate's to change
    const size_t drawsBefore = Draws().size();
    EXPECT_EQ(Draw(plate, 0, 0.25f, -0.5f), (WindowRect_t{278, 96, 362, 160}));
    EXPECT_EQ(Draws().size(), drawsBefore + 1);
    EXPECT_EQ(plate->m_bVisible, 0);
    EXPECT_FLOAT_EQ(plate->m_matWorld._41, 0.33333334f);
    EXPECT_EQ(plate->m_matWorld._42, 0.5f);
    EXPECT_EQ(plate->m_matWorld._11, 0.1640625f);
    EXPECT_EQ(plate->m_matWorld._22, 0.125f);
    EXPECT_EQ(plate->m_matWorld._12, 0.5f);
}

TEST_F(TextItem, ModeAndPointerChooseTheColour)
{
    const struct {
        const char* what;
        WindowPoint_t cursor; // client pixels; design = pixel x 512 / 800, pixel y x 512 / 600
        int mode;
        bool emptyRect;
        uint32_t colour;
    } cases[] = {
        {"normal, pointer away", {799, 599}, 0, false, 0xFFFFCC4Du},
        {"normal, pointer over the centre", {400, 300}, 0, false, 0xFFFFFFFFu},
        {"normal, pointer on the last column inside", {440, 300}, 0, false, 0xFFFFFFFFu}, // x 281
        {"normal, pointer on the right edge", {441, 300}, 0, false, 0xFFFFCC4Du},        // x 282
        {"lit, pointer away", {799, 599}, 1, false, 0xFFFFFFFFu},
        {"disabled, pointer over it", {400, 300}, -1, true, 0x80FFCC4Du},
    };
    for (const auto& c : cases) {
        layer.cursorPos = c.cursor;
        monoFont->calls.clear();
        const WindowRect_t rect = Draw(nullptr, c.mode, 0.0f, 0.0f);
        EXPECT_EQ(rect == WindowRect_t{}, c.emptyRect) << c.what;
        ASSERT_EQ(monoFont->calls.size(), 1u) << c.what;
        EXPECT_EQ(monoFont->calls[0].colour, c.colour) << c.what;
    }

    // A window without a client area has no pointer over any item.
    layer.frameRect = {0, 0, layer.border.cx, layer.border.cy};
    layer.cursorPos = {0, 0};
    monoFont->calls.clear();
    Draw(nullptr, 0, 0.0f, 0.0f);
    EXPECT_EQ(monoFont->calls.at(0).colour, 0xFFFFCC4Du);
}

TEST_F(TextItem, TextMeasuringNothingGivesAnEmptyItemAndIsNotDrawn)
{
    auto font = std::make_unique<UnmeasuredFont>();
    UnmeasuredFont* unmeasured = font.get();
    game.m_pFontMono = std::move(font);
    LoadPictures(25);
    CElement* plate = Add(Column(23), 25);
    plate->m_bVisible = 0;

    layer.cursorPos = {400, 300};
    EXPECT_EQ(Draw(nullptr, 0, 0.0f, 0.0f), WindowRect_t{});
    EXPECT_EQ(Draw(plate, 1, 0.0f, 0.0f), WindowRect_t{});
    EXPECT_TRUE(unmeasured->calls.empty());
    EXPECT_EQ(plate->m_bVisible, 0);
}

} // namespace
} // namespace elementstest
