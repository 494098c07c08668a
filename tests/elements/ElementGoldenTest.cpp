// Elements drawn by the software rasterizer and compared with golden images
// (tests/platform/gfx/golden/elements_*.ppm; regenerate with --update after checking a change by eye):
// a short stone column with a fading joker beside a watch hand over its dial, and a menu marker's
// spotlight over its lid. The pictures are made here.
#include <gtest/gtest.h>

#include <cmath>

#include "DrawingFixture.h"

using namespace elementstest;

namespace {

uint32_t Rgba(uint32_t rgb, uint32_t alpha)
{
    return rgb << 8 | alpha;
}

// A 16 x 16 picture: for each texel centre (x, y) in -1..1 (y down), the shader gives 0xRRGGBBAA.
template <typename Shader>
Picture Paint(Shader shader, uint16_t size = 16)
{
    Picture p{size, size, {}};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            p.rgba.push_back(shader((x + 0.5f) / size * 2 - 1, (y + 0.5f) / size * 2 - 1));
    return p;
}

// A gem: a disc of the colour with a lighter upper left, transparent outside.
Picture Gem(uint32_t rgb)
{
    return Paint([rgb](float x, float y) {
        const float r = std::hypot(x, y);
        if (r > 0.95f)
            return Rgba(0, 0);
        const bool light = x + y < -0.6f;
        return Rgba(light ? (rgb | 0x404040u) : rgb, 255);
    });
}

class ElementGolden : public DrawingTest
{
protected:
    static void PlaceAt(CElement* e, float x, float y)
    {
        e->m_vPos = {x, y, 0};
        e->m_matWorld._41 = x;
        e->m_matWorld._42 = y;
    }
};

TEST_F(ElementGolden, StoneColumnWithFadingJokerAndWatch)
{
    pictures.resize(21);
    pictures[0] = Gem(0x303848);
    pictures[2] = Gem(0xC02020);
    pictures[3] = Gem(0x20A040);
    // The joker: a white disc with a purple diagonal band.
    pictures[5] = Paint([](float x, float y) {
        if (std::hypot(x, y) > 0.95f)
            return Rgba(0, 0);
        return Rgba(std::fabs(x - y) < 0.45f ? 0x8030C0u : 0xF0F0F0u, 255);
    });
    // The dial: a pale face with a dark rim and four dark ticks.
    pictures[19] = Paint([](float x, float y) {
        const float r = std::hypot(x, y);
        if (r > 0.95f)
            return Rgba(0, 0);
        const bool tick = r > 0.6f && (std::fabs(x) < 0.12f || std::fabs(y) < 0.12f);
        return Rgba(r > 0.82f || tick ? 0x202020u : 0xE8E0C0u, 255);
    });
    // The hand: a red bar from the centre upwards, transparent elsewhere.
    pictures[20] = Paint([](float x, float y) { return std::fabs(x) < 0.12f && y < 0.1f && y > -0.85f ? Rgba(0xD01010, 255) : Rgba(0, 0); });
    SetUpScene(128, 128, -60.0f, 1.0f);
    LoadPictures(20);

    CColumnE* gems = Column(6, 1);
    const int kinds[3] = {0, 2, 5};
    for (int i = 0; i < 3; ++i) {
        CElement* stone = Add(gems, kinds[i]);
        stone->BuildGeometry();
        PlaceAt(stone, -4.0f, -10.0f + 10.0f * i);
    }
    // The top stone is a joker half-way into green.
    CElement* joker = gems->GetAt(2);
    joker->m_nAlpha = 128;
    joker->m_nTryKind = 3;

    CElement* hand = Add(Column(6, 7), 20);
    hand->BuildGeometry();
    PlaceAt(hand, 9.0f, 2.0f);
    const float a = 0.7f;
    hand->m_matWorld._11 = hand->m_matWorld._22 = std::cos(a);
    hand->m_matWorld._12 = -std::sin(a);
    hand->m_matWorld._21 = std::sin(a);

    game.m_nState = 8;
    desk.m_bActive = 1;
    desk.Render();
    CompareGolden("elements_stone_column");
}

TEST_F(ElementGolden, MenuSpotlightOverItsLid)
{
    pictures.resize(10);
    // The lid: dark bronze stripes, bright enough to show the four-times light of the spotlight.
    pictures[9] = Paint(
        [](float x, float y) {
            const bool stripe = static_cast<int>(std::floor((x + y) * 4)) % 2 == 0;
            const uint32_t base = stripe ? 0x3A2C18u : 0x24303Cu;
            return Rgba(std::fabs(y) > 0.9f ? 0x101010u : base, 255);
        },
        32);
    SetUpScene(160, 120, -373.205078125f, 0.75f);
    LoadPictures(9);

    CColumnE* menu = Column(1);
    Add(menu, 9)->BuildGeometry();
    CElement* marker = Add(menu, 9);
    marker->m_vAnimPos = {300, 280, 0};
    marker->m_vAnimSize = {96, 64, 0};
    marker->BuildGeometry();

    game.m_nState = 0;
    desk.m_bActive = 1;
    desk.Render();
    CompareGolden("elements_menu_spotlight");
}

} // namespace
