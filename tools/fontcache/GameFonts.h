#pragma once
// The game's two fonts and their shipped caches.

#include <cstdint>
#include <filesystem>

namespace fontcache {

struct GameFont_t {
    const char* face;
    std::uint32_t height;
    int kind;  // the element kind whose picture is the font's glyph picture
};

// The proportional font of the dialogs and the fixed-cell font of the numbers, both bold.
extern const GameFont_t kGameFonts[2];

// Builds the font's atlas as the game would on the software device and writes its metrics ".ini"
// and its glyph picture ".tga" (white, the glyphs' coverage as alpha) into the stage folder. The
// atlas builder's own ".bmp" stays in the work folder. Throws on failure.
void MakeFontCache(const GameFont_t& font, const std::filesystem::path& stage, const std::filesystem::path& work);

} // namespace fontcache
