// Element drawing on the fake device's call log: which elements draw, the picture each shows, the stage
// states and vertex count of its strip, the two-pass kinds, the question box's matrix and state request,
// and what a failed validation leaves out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "elements/BoardElements.h"
#include "elements/QuestionBox.h"
#include "game/KindTextures.h"
#include "render/Timer.h"

using namespace elementstest;

namespace {

// An element that logs which of the texts it carries over its quad are asked for.
class TextProbe : public CElement
{
public:
    using CElement::CElement;
    void DrawScoreDisplay() override { texts.push_back("score"); }
    void DrawTutorFigureLines() override { texts.push_back("figure"); }
    void DrawQuestionBoxTexts() override { texts.push_back("question"); }
    std::vector<std::string> texts;
};

class Drawing : public DrawingTest
{
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        MakeDevice();
        LoadPictures(100);
    }
    void TearDown() override
    {
        g_pQuestionBox = nullptr;
        TimerSetClock({});
        DrawingTest::TearDown();
    }

    // A built element, drawn once; the draw calls it made.
    std::vector<gfx::FakeCall_t> DrawOnce(CElement* e)
    {
        dev.fake->calls.clear();
        e->Render();
        return Draws();
    }
    TextProbe* Probe(CColumnE* column, int kind)
    {
        auto probe = std::make_unique<TextProbe>(column, kind, 0);
        TextProbe* raw = probe.get();
        column->Add(std::move(probe));
        raw->BuildGeometry();
        return raw;
    }
};

TEST_F(Drawing, HiddenAndFinishedElementsDrawNothing)
{
    CElement* text = Add(Column(6, 7), -1);
    text->m_strCaption = "+12";
    TextProbe* figure = Probe(Column(24), 76);
    TextProbe* box = Probe(Column(7), 23);
    g_pQuestionBox = box;
    CElement* stone = Add(Column(6), 2);
    stone->BuildGeometry();
    for (CElement* e : std::vector<CElement*>{text, figure, box, stone}) {
        for (auto hide : {+[](CElement& x) { x.m_nPhase = 2; }, +[](CElement& x) { x.m_nPhase = 7; },
                          +[](CElement& x) { x.m_bVisible = 0; }}) {
            e->m_nPhase = 0;
            e->m_bVisible = 1;
            hide(*e);
            EXPECT_TRUE(DrawOnce(e).empty());
        }
    }
    EXPECT_TRUE(popupFont->calls.empty());
    EXPECT_TRUE(figure->texts.empty());
    EXPECT_TRUE(box->texts.empty());
}

TEST_F(Drawing, HelpPanelLeavesOnlyTheFirstMenuElement)
{
    CColumnE* menu = Column(1);
    CColumnE* options = Column(2);
    std::vector<CElement*> items{Add(menu, 9), Add(menu, 30), Add(menu, 31), Add(options, 34)};
    for (CElement* e : items)
        e->BuildGeometry();
    struct Case
    {
        int state;
        std::vector<size_t> drawn;
    };
    for (const Case& c : {Case{13, {1, 0, 0, 1}}, Case{0, {1, 1, 1, 1}}}) {
        game.m_nState = c.state;
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(DrawOnce(items[i]).size(), c.drawn[i]) << "state " << c.state << " element " << i;
    }
}

// The picture an opaque stone of the board shows: the joker's while the board lies under a pause, a
// question, the first hint or the options; its own in play and wherever it is not opaque or not on the
// board.
TEST_F(Drawing, BoardStonesHideUnderTheJokerPicture)
{
    CColumnE* gems = Column(6, 3);
    CColumnE* extra = Column(6, 7);
    CColumnE* dialogs = Column(7);
    struct Case
    {
        CColumnE* column;
        int kind, alpha, state;
        bool joker;
    };
    const Case cases[] = {
        {gems, 2, 255, 4, true},    {gems, 0, 255, 6, true},     {gems, 8, 255, 15, true},
        {gems, 6, 255, 16, true},   {gems, 7, 255, 2, true},     {extra, 1, 255, 15, true},
        {gems, 2, 255, 8, false},   {gems, 4, 255, 12, false},   {gems, 3, 254, 15, false},
        {gems, 3, 1, 4, false},     {extra, 1, 200, 16, false},  {dialogs, 7, 255, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " alpha " << c.alpha << " state " << c.state
                                        << " column type " << c.column->m_nType << "/" << c.column->m_nKey);
        CElement* stone = Add(c.column, c.kind);
        stone->BuildGeometry();
        stone->m_nAlpha = c.alpha;
        game.m_nState = c.state;
        const auto draws = DrawOnce(stone);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].state.texture[0], SurfaceOf(c.joker ? 5 : c.kind));
    }
}

TEST_F(Drawing, StageStatesAndStripLengthByKind)
{
    CColumnE* menu = Column(1);
    CColumnE* hud = Column(3);
    CColumnE* gems = Column(6);
    struct Case
    {
        const char* what;
        CElement* element;
        int alpha;
        uint32_t count, colourOp, alphaOp;
    };
    CElement* lid = Add(menu, 9);
    CElement* marker = Add(menu, 9);
    CElement* backdrop = Add(hud, 10);
    CElement* firework = Add(hud, 11);
    CElement* flare = Add(gems, 26);
    CElement* stone = Add(gems, 1);
    CElement* fading = Add(gems, 4);
    const Case cases[] = {
        {"lid", lid, 255, 4, gfx::TOP_MODULATE4X, gfx::TOP_MODULATE},
        {"option marker", marker, 255, 7, gfx::TOP_MODULATE4X, gfx::TOP_MODULATE},
        {"firework", firework, 255, 7, gfx::TOP_MODULATE4X, gfx::TOP_MODULATE},
        {"backdrop", backdrop, 255, 4, gfx::TOP_SELECTARG1, gfx::TOP_SELECTARG1},
        {"flare", flare, 255, 4, gfx::TOP_SELECTARG1, gfx::TOP_MODULATE},
        {"opaque stone", stone, 255, 4, gfx::TOP_SELECTARG1, gfx::TOP_SELECTARG1},
        {"fading stone", fading, 100, 4, gfx::TOP_SELECTARG1, gfx::TOP_MODULATE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.element->BuildGeometry();
        c.element->m_nAlpha = c.alpha;
        c.element->m_wMinFilter[0] = 1;
        const auto draws = DrawOnce(c.element);
        ASSERT_EQ(draws.size(), 1u);
        const gfx::FakeCall_t& d = draws[0];
        EXPECT_EQ(d.type, gfx::PT_TRIANGLESTRIP);
        EXPECT_EQ(d.fvf, 0x342u);
        EXPECT_EQ(d.count, c.count);
        EXPECT_EQ(d.state.Stage(0, gfx::TSS_COLOROP), c.colourOp);
        EXPECT_EQ(d.state.Stage(0, gfx::TSS_ALPHAOP), c.alphaOp);
        EXPECT_EQ(d.state.Stage(0, gfx::TSS_COLORARG1), gfx::TA_TEXTURE);
        EXPECT_EQ(d.state.Stage(0, gfx::TSS_COLORARG2), gfx::TA_DIFFUSE);
        EXPECT_EQ(d.state.Stage(0, gfx::TSS_ALPHAARG1), gfx::TA_TEXTURE);
        EXPECT_EQ(d.state.Stage(0, gfx::TSS_ALPHAARG2), gfx::TA_DIFFUSE);
        EXPECT_EQ(d.state.Stage(0, gfx::TSS_TEXCOORDINDEX), 0u);
        EXPECT_EQ(d.state.Stage(0, gfx::TSS_MAGFILTER), gfx::TFILTER_LINEAR);
        EXPECT_EQ(d.state.Stage(0, gfx::TSS_MINFILTER), gfx::TFILTER_POINT);
        EXPECT_EQ(d.state.Stage(0, gfx::TSS_MIPFILTER), gfx::TFP_LINEAR);
        EXPECT_EQ(d.state.Render(gfx::RS_TEXTUREFACTOR), 0x80808080u);
        EXPECT_EQ(d.state.Stage(1, gfx::TSS_COLOROP), gfx::TOP_DISABLE);
        EXPECT_EQ(d.state.world, static_cast<const gfx::Matrix_t&>(c.element->m_matWorld));
    }
}

TEST_F(Drawing, VertexAlphaFollowsTheElementOnlyWhenItChanged)
{
    CElement* stone = Add(Column(6), 2);
    stone->BuildGeometry();
    // Unchanged alpha: the vertices are not touched (a mark left in one shows it).
    stone->m_pVertices[1].diffuse = 0xFF123456u;
    EXPECT_EQ(DiffuseAt(DrawOnce(stone)[0], 1), 0xFF123456u);

    stone->m_nAlpha = 200;
    const auto faded = DrawOnce(stone);
    EXPECT_EQ(stone->m_dwDiffuse, 0xC8808080u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(DiffuseAt(faded[0], i), 0xC8808080u) << i;

    // A spotlight's alpha goes into its first four vertices only: the last three keep their colours.
    CColumnE* menu = Column(1);
    Add(menu, 9);
    CElement* marker = Add(menu, 9);
    marker->BuildGeometry();
    marker->m_nAlpha = 128;
    const auto spot = DrawOnce(marker);
    ASSERT_EQ(spot[0].count, 7u);
    const uint32_t expected[7] = {0x80404040u, 0x80404040u, 0x80404040u, 0x80404040u,
                                  0xFFFFFFFFu, 0x00404040u, 0x00404040u};
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(DiffuseAt(spot[0], i), expected[i]) << i;
}

TEST_F(Drawing, WatchHandOverItsDial)
{
    CElement* hand = Add(Column(6, 7), 20);
    hand->BuildGeometry();
    hand->m_vPos = {12, -30, 4};
    Mat4 turned;
    turned._11 = turned._22 = std::cos(0.5f);
    turned._12 = std::sin(0.5f);
    turned._21 = -turned._12;
    turned._41 = 12;
    turned._42 = -30;
    turned._43 = 4;
    hand->m_matWorld = turned;
    Mat4 upright;
    upright._41 = 12;
    upright._42 = -30;
    upright._43 = 4;
    struct Case
    {
        int alpha, dialAlpha;
    };
    for (const Case c : {Case{255, 127}, Case{1, 1}, Case{3, 1}}) {
        SCOPED_TRACE(c.alpha);
        hand->m_nAlpha = c.alpha;
        const auto draws = DrawOnce(hand);
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].state.texture[0], SurfaceOf(19));
        EXPECT_EQ(draws[0].state.world, static_cast<const gfx::Matrix_t&>(upright));
        EXPECT_EQ(DiffuseAt(draws[0], 0) >> 24, static_cast<uint32_t>(c.dialAlpha));
        EXPECT_EQ(draws[1].state.texture[0], SurfaceOf(20));
        EXPECT_EQ(draws[1].state.world, static_cast<const gfx::Matrix_t&>(turned));
        EXPECT_EQ(DiffuseAt(draws[1], 0) >> 24, static_cast<uint32_t>(c.alpha));
        EXPECT_EQ(hand->m_nKind, 20);
        EXPECT_EQ(hand->m_nAlpha, c.alpha);
        EXPECT_EQ(hand->m_matWorld, turned);
    }
}

TEST_F(Drawing, FadingJokerCrossFadesWithTheKindItTries)
{
    CColumnE* gems = Column(6);
    struct Case
    {
        int tried, rejected;
        int under; // -1: only the joker is drawn
    };
    for (const Case c : {Case{3, -1, 3}, Case{-1, 2, 2}, Case{3, 2, 3}, Case{-1, -1, -1}, Case{5, 1, -1}}) {
        SCOPED_TRACE(testing::Message() << "tried " << c.tried << " rejected " << c.rejected);
        CElement* joker = Add(gems, 5);
        joker->BuildGeometry();
        joker->m_nAlpha = 200;
        joker->m_nTryKind = c.tried;
        joker->m_nRejectedKind = c.rejected;
        const auto draws = DrawOnce(joker);
        ASSERT_EQ(draws.size(), c.under < 0 ? 1u : 2u);
        if (c.under >= 0) {
            EXPECT_EQ(draws[0].state.texture[0], SurfaceOf(c.under));
            EXPECT_EQ(DiffuseAt(draws[0], 0) >> 24, 55u);
        }
        EXPECT_EQ(draws.back().state.texture[0], SurfaceOf(5));
        EXPECT_EQ(DiffuseAt(draws.back(), 0) >> 24, 200u);
        EXPECT_EQ(joker->m_nKind, 5);
        EXPECT_EQ(joker->m_nAlpha, 200);
    }
    // An opaque joker is drawn once, as itself.
    CElement* whole = Add(gems, 5);
    whole->BuildGeometry();
    whole->m_nTryKind = 3;
    EXPECT_EQ(DrawOnce(whole).size(), 1u);
}

TEST_F(Drawing, FirstHintEnlargesTheQuestionBoxForTheDrawOnly)
{
    CElement* box = Add(Column(7), 23);
    box->BuildGeometry();
    g_pQuestionBox = box;
    box->m_matWorld._11 = 0.5f;
    box->m_matWorld._22 = 0.25f;
    box->m_matWorld._33 = 2.0f;
    box->m_matWorld._41 = 7.0f;
    box->m_matWorld._42 = 9.0f;
    const Mat4 own = box->m_matWorld;

    game.m_nState = 16;
    auto draws = DrawOnce(box);
    ASSERT_EQ(draws.size(), 1u);
    gfx::Matrix_t hint = own;
    hint._11 = 1.5f;
    hint._22 = 1.6f;
    hint._42 = -0.3f;
    EXPECT_EQ(draws[0].state.world, hint);
    EXPECT_EQ(box->m_matWorld, own);

    for (int state : {4, 6, 15}) {
        game.m_nState = state;
        draws = DrawOnce(box);
        EXPECT_EQ(draws.at(0).state.world, static_cast<const gfx::Matrix_t&>(own)) << state;
    }
    // The same hint matrix is only for the question box.
    CElement* other = Add(Column(7), 23);
    other->BuildGeometry();
    game.m_nState = 16;
    EXPECT_EQ(DrawOnce(other).at(0).state.world, static_cast<const gfx::Matrix_t&>(other->m_matWorld));
}

TEST_F(Drawing, TryAgainBannerEndsWhenItsTimeIsUp)
{
    // The application timer on a counter the test moves: one tick a millisecond.
    int64_t ticks = 0;
    TimerSetClock({[](int64_t& f) { f = 1000; return true; }, [&ticks] { return ticks; }, {}});
    CElement* box = Add(Column(7), 23);
    box->BuildGeometry();
    g_pQuestionBox = box;
    game.m_nState = 28;
    game.m_nNextState = 28;

    box->m_fStartTime = 0.0f;
    box->m_fDuration = 0.0f;
    DrawOnce(box);
    EXPECT_EQ(game.m_nNextState, 8);

    game.m_nNextState = 28;
    ticks = 10000; // 10 s
    box->m_fStartTime = 9.0f;
    box->m_fDuration = 2.0f;
    DrawOnce(box);
    EXPECT_EQ(game.m_nNextState, 28);
    ticks = 11000;
    DrawOnce(box);
    EXPECT_EQ(game.m_nNextState, 8);

    // Only state 28 ends that way.
    game.m_nState = game.m_nNextState = 4;
    DrawOnce(box);
    EXPECT_EQ(game.m_nNextState, 4);
}

TEST_F(Drawing, FailedValidationSkipsTheQuadAndTheScoreButNotTheOtherTexts)
{
    // The score display belongs to the backdrop column's element at the score background's index.
    CColumnE* backdrops = Column(4);
    while (backdrops->GetSize() < g_nHudBackIndex)
        Add(backdrops, 10)->BuildGeometry();
    TextProbe* backdrop = Probe(backdrops, 10);
    TextProbe* otherBackdrop = Probe(backdrops, 10);
    TextProbe* figure = Probe(Column(24), 76);
    TextProbe* box = Probe(Column(7), 23);
    g_pQuestionBox = box;

    for (TextProbe* e : {backdrop, otherBackdrop, figure, box})
        EXPECT_EQ(DrawOnce(e).size(), 1u);
    EXPECT_EQ(backdrop->texts, (std::vector<std::string>{"score"}));
    EXPECT_TRUE(otherBackdrop->texts.empty());
    EXPECT_EQ(figure->texts, (std::vector<std::string>{"figure"}));
    EXPECT_EQ(box->texts, (std::vector<std::string>{"question"}));

    const gfx::Result_t refused = gfx::Code(0x887602A2);
    dev.fake->validateResult = refused;
    for (TextProbe* e : {backdrop, figure, box}) {
        e->texts.clear();
        dev.fake->calls.clear();
        EXPECT_EQ(e->Render(), refused);
        EXPECT_TRUE(Draws().empty());
    }
    EXPECT_TRUE(backdrop->texts.empty());
    EXPECT_EQ(figure->texts, (std::vector<std::string>{"figure"}));
    EXPECT_EQ(box->texts, (std::vector<std::string>{"question"}));
}

TEST_F(Drawing, WhatCannotBeDrawnIsLeftOut)
{
    CColumnE* gems = Column(6);
    // No vertices: validated, but no strip.
    CElement* bare = Add(gems, 2);
    EXPECT_EQ(bare->Render(), 0);
    EXPECT_TRUE(DrawOnce(bare).empty());

    // A kind without a listed picture draws no quad: it would show whatever texture the element before
    // it left set. Kinds past the list, past the last kind and below 0 alike.
    CElement* stone = Add(gems, 3);
    stone->BuildGeometry();
    EXPECT_EQ(DrawOnce(stone).size(), 1u);
    for (int kind : {110, 135, 2000000, -2}) {
        CElement* unlisted = Add(Column(5), kind);
        unlisted->BuildGeometry();
        EXPECT_TRUE(DrawOnce(unlisted).empty()) << kind;
    }

    // A picture that could not be loaded is listed empty: what shows it is left out, a stone under the
    // pause too when the joker's picture is the one missing; in play the stone shows its own.
    g_LoadedTextures[5].clear();
    CElement* joker = Add(gems, 5);
    joker->BuildGeometry();
    EXPECT_TRUE(DrawOnce(joker).empty());
    game.m_nState = 4;
    EXPECT_TRUE(DrawOnce(stone).empty());
    game.m_nState = 8;
    EXPECT_EQ(DrawOnce(stone).size(), 1u);

    // Without a device nothing is drawn, and nothing breaks.
    game.device = nullptr;
    EXPECT_TRUE(DrawOnce(stone).empty());
}

TEST_F(Drawing, TextElementWithItsRedShadow)
{
    CElement* text = Add(Column(6, 7), -1);
    text->m_strCaption = "+300";
    text->m_vPos = {40, -30, 0};
    text->m_nAlpha = 0x180; // only the low byte counts
    const gfx::Matrix_t world = dev.Device()->State().world;
    dev.fake->calls.clear();
    EXPECT_EQ(text->Render(), 0);
    ASSERT_EQ(popupFont->calls.size(), 5u);
    const float dx[5] = {-0.001f, -0.001f, 0.001f, 0.001f, 0}, dy[5] = {-0.001f, 0.001f, -0.001f, 0.001f, 0};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const TextCall& c = popupFont->calls[i];
        EXPECT_FALSE(c.monospaced);
        EXPECT_FLOAT_EQ(c.x, 0.3f + dx[i]);
        EXPECT_FLOAT_EQ(c.y, 0.3f + dy[i]);
        EXPECT_EQ(c.z, 0.0f);
        EXPECT_FLOAT_EQ(c.scaleX, 0.017f);
        EXPECT_FLOAT_EQ(c.scaleY, 0.017f);
        EXPECT_EQ(c.colour, i < 4 ? 0x80FF0000u : 0x80FFFF96u);
        EXPECT_EQ(c.text, "+300");
        EXPECT_EQ(c.flags, 0xBu);
    }
    EXPECT_TRUE(monoFont->calls.empty());
    // No quad, no world transform, no texture.
    EXPECT_TRUE(dev.fake->calls.empty());
    EXPECT_EQ(dev.Device()->State().world, world);

    // The depth carries the size: 6.8 % of the viewport's height at z 1.
    popupFont->calls.clear();
    text->m_vPos.z = 1.0f;
    text->m_nAlpha = 255;
    text->Render();
    ASSERT_EQ(popupFont->calls.size(), 5u);
    EXPECT_FLOAT_EQ(popupFont->calls[4].scaleY, 0.068f);
    EXPECT_EQ(popupFont->calls[4].colour, 0xFFFFFF96u);
}

} // namespace
