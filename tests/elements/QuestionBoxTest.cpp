// The question box's texts and answer buttons by state, on recording fonts (10 x 20 texels a character)
// in an 800 x 600 viewport, with the plates drawn on the fake device.
#include "DrawingFixture.h"

#include "elements/DialogHotSpots.h"
#include "elements/DialogItemPlates.h"
#include "elements/QuestionBox.h"
#include "game/GameOptions.h"
#include "platform/window/FakeWindowLayer.h"

namespace elementstest {
namespace {

// The colours are ARGB; kDimmed is the same gold as kGold with its alpha cut from 0xFF to 0x80.
constexpr uint32_t kGold = 0xFFFFCC4Du;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kDimmed = 0x80FFCC4Du;
// Flags for centred text: kCentred centres only across, and kCentredBoth also centres vertically.
constexpr uint32_t kCentred = TextDrawFlags::CenterX | TextDrawFlags::Filtered;
constexpr uint32_t kCentredBoth = kCentred | TextDrawFlags::CenterY;

// A text as it was drawn: which, where, how large.
struct Drawn
{
    // One recorded text, copied from the font's call log so that whole draws can be compared in
    // order.
    std::string text;
    float x, y, scaleX, scaleY;
    uint32_t flags;
};

// The fixture builds a box element and three hidden answer plates in column 7, draws through a
// fake window layer and device, and keeps the globals it touches so TearDown can put them back.
class QuestionBox : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        // The layer in use is kept in previous, and TearDown installs it again.
        previous = SetWindowLayer(&layer);
        ASSERT_TRUE(layer.CreateFrame(FrameCreate_t{}));
        // The frame adds the layer's border, which leaves the area inside it at 800 x 600 to match
        // the device.
        layer.frameRect = {0, 0, 800 + layer.border.cx, 600 + layer.border.cy};
        // The pointer starts on the bottom-right pixel, which equals design x 511 in the hint
        // test's cases.
        layer.cursorPos = {799, 599};
        MakeDevice(gfx::GUID_FakeDevice, 800, 600);
        LoadPictures(25);
        // Each text slot holds its own index, e.g. slot 19 holds "text19", so a drawn string shows
        // which slot the box used.
        for (int i = 0; i < 44; ++i)
            game.m_Texts[i] = "text" + std::to_string(i);
        CColumnE* column = Column(7);
        box = Add(column, 23);
        g_pQuestionBox = box;
        // The yes, no and escape plates are kept hidden with their geometry built; the first hint
        // draws them through their own matrices.
        CElement** plates[3] = {&g_pYesBack, &g_pNoBack, &g_pEscBack};
        for (CElement** plate : plates) {
            *plate = Add(column, 25);
            (*plate)->m_bVisible = 0;
            (*plate)->BuildGeometry();
        }
        // g_FirstHint is a global, so its value is saved here and restored in TearDown.
        savedHint = g_FirstHint;
    }
    void TearDown() override
    {
        g_FirstHint = savedHint;
        // The globals are cleared so that no later test reaches these elements through them.
        g_pQuestionBox = nullptr;
        g_pYesBack = g_pNoBack = g_pEscBack = nullptr;
        SetWindowLayer(previous);
        DrawingTest::TearDown();
    }
    // Draws the box's texts in a state, the hot spots set to a mark first.
    void DrawIn(int state)
    {
        // Each hot spot is set to kMark first; a spot that differs afterwards was written by this
        // draw, even if it was written as an empty rectangle.
        game.m_nState = state;
        g_rcYes = g_rcNo = g_rcEscape = kMark;
        // The log is cleared so that Texts returns only the calls from this draw.
        monoFont->calls.clear();
        box->DrawQuestionBoxTexts();
    }
    std::vector<Drawn> Texts() const
    {
        std::vector<Drawn> out;
        for (const TextCall& c : monoFont->calls)
            out.push_back({c.text, c.x, c.y, c.scaleX, c.scaleY, c.flags});
        return out;
    }
    void ExpectTexts(const std::vector<Drawn>& expected, int state) const
    {
        const auto texts = Texts();
        // The count is asserted first so the loop below indexes only entries that exist in both
        // lists.
        ASSERT_EQ(texts.size(), expected.size()) << state;
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, expected[i].text) << state << " " << i;
            // Positions and scales are float results, so they are compared within gtest's few-ULP
            // tolerance; text and flags must match exactly.
            EXPECT_FLOAT_EQ(texts[i].x, expected[i].x) << state << " " << i;
            EXPECT_FLOAT_EQ(texts[i].y, expected[i].y) << state << " " << i;
            EXPECT_FLOAT_EQ(texts[i].scaleX, expected[i].scaleX) << state << " " << i;
            EXPECT_FLOAT_EQ(texts[i].scaleY, expected[i].scaleY) << state << " " << i;
            EXPECT_EQ(texts[i].flags, expected[i].flags) << state << " " << i;
        }
    }

    // This marker rectangle is written into all three hot spots before each draw.
    static constexpr WindowRect_t kMark{1, 2, 3, 4};
    FakeWindowLayer_t layer;
    WindowLayer_t* previous = nullptr;
    CElement* box = nullptr;
    int savedHint = 0;
};

// Each case lists the texts in draw order, then which of yes, no and escape the draw wrote. No
// state here writes the escape spot.
TEST_F(QuestionBox, EachStateDrawsItsTextsAndButtons)
{
    struct Case
    {
        int state;
        std::vector<Drawn> texts;
        bool yes, no, escape; // hot spots written
    } cases[] = {
        {4, {{"text6", -0.16f, 0.1f, 0.03f, 0.03f, kCentredBoth}, {"text7", 0.16f, 0.1f, 0.03f, 0.03f, kCentredBoth},
             {"text5", 0.0f, -0.1f, 0.03f, 0.03f, kCentredBoth}}, true, true, false},
        {5, {{"text6", -0.16f, 0.1f, 0.03f, 0.03f, kCentredBoth}, {"text7", 0.16f, 0.1f, 0.03f, 0.03f, kCentredBoth},
             {"text4", 0.0f, -0.1f, 0.03f, 0.03f, kCentredBoth}}, true, true, false},
        {6, {{"text6", -0.16f, 0.1f, 0.03f, 0.03f, kCentredBoth}, {"text7", 0.16f, 0.1f, 0.03f, 0.03f, kCentredBoth},
             {"text4", 0.0f, -0.1f, 0.03f, 0.03f, kCentredBoth}}, true, true, false},
        // Any other state that shows the box: the quit question without buttons.
        {3, {{"text4", 0.0f, -0.1f, 0.03f, 0.03f, kCentredBoth}}, false, false, false},
        {15, {{"text8", 0.0f, -0.14f, 0.04f, 0.04f, kCentred}, {"text9", 0.0f, 0.06f, 0.028f, 0.04f, kCentred}},
         false, false, false},
        {28, {{"text13", 0.0f, 0.0f, 0.04f, 0.04f, kCentredBoth}}, false, false, false},
        {29, {{"text13", 0.0f, -0.1f, 0.03f, 0.03f, kCentredBoth}, {"text14", 0.0f, 0.1f, 0.03f, 0.03f, kCentredBoth}},
         true, true, false},
        {32, {{"text33", -0.2f, 0.2f, 0.026f, 0.026f, kCentredBoth}, {"text34", 0.2f, 0.2f, 0.026f, 0.026f, kCentredBoth},
              {"text29", 0.0f, -0.231f, 0.026f, 0.026f, kCentred}, {"text30", 0.0f, -0.131f, 0.026f, 0.026f, kCentred},
              {"text31", 0.0f, -0.031f, 0.026f, 0.026f, kCentred}, {"text32", 0.0f, 0.069f, 0.026f, 0.026f, kCentred}},
         true, true, false},
        // The tutorial's question writes only the yes spot.
        {33, {{"text39", 0.0f, 0.2f, 0.026f, 0.026f, kCentredBoth},
              {"text35", 0.0f, -0.231f, 0.026f, 0.026f, kCentred}, {"text36", 0.0f, -0.131f, 0.026f, 0.026f, kCentred},
              {"text37", 0.0f, -0.031f, 0.026f, 0.026f, kCentred}, {"text38", 0.0f, 0.069f, 0.026f, 0.026f, kCentred}},
         true, false, false},
    };
    for (const Case& c : cases) {
        DrawIn(c.state);
        ExpectTexts(c.texts, c.state);
        EXPECT_EQ(g_rcYes != kMark, c.yes) << c.state;
        EXPECT_EQ(g_rcNo != kMark, c.no) << c.state;
        EXPECT_EQ(g_rcEscape != kMark, c.escape) << c.state;
        // With the pointer in the corner, every text in these states is drawn in gold.
        for (const TextCall& t : monoFont->calls)
            EXPECT_EQ(t.colour, kGold) << c.state << " " << t.text;
    }
    // The buttons stand where they are drawn: yes left of no in the questions.
    DrawIn(4);
    EXPECT_EQ(g_rcYes.top, g_rcNo.top);
    EXPECT_LT(g_rcYes.right, g_rcNo.left);
    EXPECT_FALSE(g_pYesBack->m_bVisible);
}

// In state 27 the first line is dimmed, and its yes spot is written empty rather than left at
// kMark, only when the map point is 0 and the track is 0 or 1. Track 2 at point 0 and track 1 at
// point 1 draw it gold.
TEST_F(QuestionBox, ContinuingASavedJourneyIsDimmedAtItsVeryStart)
{
    struct Case
    {
        int track, point;
        bool dimmed;
    } cases[] = {{1, 0, true}, {0, 0, true}, {1, 1, false}, {2, 0, false}};
    for (const Case& c : cases) {
        game.m_DeskMap.m_nTrack = c.track;
        game.m_DeskMap.m_nPoint = c.point;
        DrawIn(27);
        ExpectTexts({{"text10", 0.0f, -0.17f, 0.03f, 0.03f, kCentredBoth},
                     {"text11", 0.0f, 0.0f, 0.03f, 0.03f, kCentredBoth},
                     {"text12", 0.0f, 0.17f, 0.03f, 0.03f, kCentredBoth}},
                    27);
        EXPECT_EQ(monoFont->calls[0].colour, c.dimmed ? kDimmed : kGold) << c.track << " " << c.point;
        EXPECT_EQ(g_rcYes == WindowRect_t{}, c.dimmed) << c.track << " " << c.point;
        EXPECT_GT(g_rcNo.Width(), 0);
        EXPECT_GT(g_rcEscape.Width(), 0);
    }
}

TEST_F(QuestionBox, TheFirstHintPlacesItsOwnHotSpotsAndLightsThem)
{
    // "text19" and "text22" measure 60 x 20: half width 600 x 0.026 x 3 / 800 = 0.0585, so the spots
    // reach trunc(256 x 0.0585 + 256 x 0.026) = 21 to each side and 13 up and down.
    g_FirstHint = 1;
    const size_t drawsBefore = Draws().size();
    DrawIn(16);
    // These spots are in 512-unit design coordinates. Yes spans 158 to 200 across and 253 to 279
    // down.
    EXPECT_EQ(g_rcYes, (WindowRect_t{179 - 21, 266 - 13, 179 + 21, 266 + 13}));
    EXPECT_EQ(g_rcNo, (WindowRect_t{332 - 21, 266 - 13, 332 + 21, 266 + 13}));
    // hw works out to 0.0585. The labels are drawn only with Filtered, not centred, so each one
    // starts hw left of its centre at -0.3 or 0.3. Their y is 0.24 - 0.2 - 0.026 = 0.014.
    const float hw = 600.0f * 0.026f * 60.0f / 20.0f / 800.0f;
    ExpectTexts({{"text19", -0.3f - hw, 0.24f - 2.0f * 0.1f - 0.026f, 0.026f, 0.026f, TextDrawFlags::Filtered},
                 {"text22", 0.3f - hw, 0.24f - 2.0f * 0.1f - 0.026f, 0.026f, 0.026f, TextDrawFlags::Filtered},
                 {"text15", 0.0f, 0.164f, 0.039f, 0.039f, kCentred},
                 {"text16", 0.0f, 0.264f, 0.039f, 0.039f, kCentred},
                 {"text17", 0.0f, 0.364f, 0.039f, 0.039f, kCentred},
                 {"text18", 0.0f, 0.464f, 0.039f, 0.039f, kCentred}},
                16);
    EXPECT_EQ(monoFont->calls[0].colour, kGold);
    EXPECT_EQ(monoFont->calls[1].colour, kGold);
    // Both plates drawn once through their own matrices, hidden again.
    EXPECT_EQ(Draws().size(), drawsBefore + 2);
    EXPECT_FLOAT_EQ(g_pYesBack->m_matWorld._41, -0.4f);
    EXPECT_FLOAT_EQ(g_pNoBack->m_matWorld._41, 0.4f);
    EXPECT_FLOAT_EQ(g_pYesBack->m_matWorld._42, -0.04f);
    EXPECT_FLOAT_EQ(g_pYesBack->m_matWorld._11, 0.026f + hw + 0.026f);
    EXPECT_FLOAT_EQ(g_pYesBack->m_matWorld._22, 0.052f);
    EXPECT_FALSE(g_pYesBack->m_bVisible);
    EXPECT_FALSE(g_pNoBack->m_bVisible);

    struct Case
    {
        int firstHint;
        int designX; // the pointer, 512 units across
        uint32_t yes, no;
    } cases[] = {{0, 511, kWhite, kGold}, {1, 511, kGold, kGold}, {1, 179, kWhite, kGold},
                 {1, 332, kGold, kWhite}, {0, 332, kWhite, kWhite}};
    for (const Case& c : cases) {
        g_FirstHint = c.firstHint;
        // The pointer's design units are turned into pixels by rounding up. Design x 179 gives
        // pixel 280, and y 266 gives 312.
        layer.cursorPos = {(c.designX * 800 + 511) / 512, (266 * 600 + 511) / 512};
        DrawIn(16);
        // With the hint at 0, yes is white wherever the pointer is. With it at 1, only the label
        // under the pointer turns white.
        EXPECT_EQ(monoFont->calls[0].colour, c.yes) << c.firstHint << " " << c.designX;
        EXPECT_EQ(monoFont->calls[1].colour, c.no) << c.firstHint << " " << c.designX;
    }
}

TEST_F(QuestionBox, AFirstHintLabelWithoutWidthHasNoHotSpotNorPlate)
{
    // An empty yes label has no width. The yes spot is written empty, only the no plate is drawn,
    // and five texts remain, starting with "text22".
    game.m_Texts[19].clear();
    const size_t drawsBefore = Draws().size();
    DrawIn(16);
    EXPECT_EQ(g_rcYes, WindowRect_t{});
    EXPECT_GT(g_rcNo.Width(), 0);
    EXPECT_EQ(Draws().size(), drawsBefore + 1);
    ASSERT_EQ(monoFont->calls.size(), 5u);
    EXPECT_EQ(monoFont->calls[0].text, "text22");

    // A font without its atlas measures nothing: no spot, no plate, no label, and no infinite scale.
    game.m_Texts[19] = "text19";
    game.m_pFontMono = std::make_unique<UnmeasuredFont>();
    // monoFont is pointed at the new font so that Texts reads that font's log. The four centred
    // lines are still drawn, but neither label is.
    monoFont = static_cast<RecordingFont*>(game.m_pFontMono.get());
    DrawIn(16);
    EXPECT_EQ(g_rcYes, WindowRect_t{});
    EXPECT_EQ(g_rcNo, WindowRect_t{});
    EXPECT_EQ(monoFont->calls.size(), 4u);
}

} // namespace
} // namespace elementstest
