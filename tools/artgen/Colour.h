#pragma once
// Colours of the art and the palette the pictures share: deep night blues and violets for the
// grounds, warm gold for frames and lettering (the colour of the game's own texts), parchment for
// pages, and the five gem colours.

#include <algorithm>
#include <cstdint>

namespace artgen {

struct Rgb_t {
    double r = 0, g = 0, b = 0;
};

constexpr Rgb_t Hex(std::uint32_t rgb)
{
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0};
}

inline Rgb_t Mix(Rgb_t a, Rgb_t b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// k > 0 moves toward white, k < 0 toward black.
inline Rgb_t Shade(Rgb_t c, double k)
{
    return k >= 0 ? Mix(c, {1, 1, 1}, std::min(k, 1.0)) : Mix(c, {0, 0, 0}, std::min(-k, 1.0));
}

inline Rgb_t Scale(Rgb_t c, double k)
{
    return {std::clamp(c.r * k, 0.0, 1.0), std::clamp(c.g * k, 0.0, 1.0), std::clamp(c.b * k, 0.0, 1.0)};
}

namespace palette {
constexpr Rgb_t kNight = Hex(0x141830);      // deepest ground
constexpr Rgb_t kDusk = Hex(0x262b4f);       // mid ground
constexpr Rgb_t kSlate = Hex(0x3b3f66);      // carved stone
constexpr Rgb_t kSlateLight = Hex(0x6a6f9c);
constexpr Rgb_t kGold = Hex(0xffcc4d);       // the texts' gold
constexpr Rgb_t kGoldDeep = Hex(0xb07a1c);
constexpr Rgb_t kGoldDark = Hex(0x5a3a0c);
constexpr Rgb_t kAmber = Hex(0xf29a2e);
constexpr Rgb_t kParchment = Hex(0xf3e6c8);
constexpr Rgb_t kParchmentDark = Hex(0xd9c39a);
constexpr Rgb_t kInk = Hex(0x2a1d14);
constexpr Rgb_t kWood = Hex(0x5b3a22);
constexpr Rgb_t kWoodDark = Hex(0x2e1c10);
constexpr Rgb_t kTeal = Hex(0x1f6f78);
constexpr Rgb_t kWater = Hex(0x3f8fb0);
constexpr Rgb_t kSand = Hex(0xd8b878);
constexpr Rgb_t kGrass = Hex(0x5f8f3e);
constexpr Rgb_t kRust = Hex(0xa0482a);
} // namespace palette

} // namespace artgen
