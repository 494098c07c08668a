#include "tools/fontcache/GameFonts.h"

#include "platform/gfx/SoftwareDriver.h"
#include "render/BitmapFont.h"
#include "tools/artgen/ArtPlan.h"
#include "tools/artgen/FileOut.h"
#include "tools/artgen/TargaWriter.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace fontcache {

const GameFont_t kGameFonts[2] = {{"Comic Sans MS", 22, 134}, {"Lucida Console", 24, 135}};

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

void MakeFontCache(const GameFont_t& font, const std::filesystem::path& stage, const std::filesystem::path& work)
{
    std::filesystem::create_directories(work);
    const std::string workFolder = work.string() + "/";
    // The atlas as the software device would get it: no wider than its largest texture.
    const std::uint32_t maxTextureWidth = gfx::SoftwareDeviceInfo().desc.maxTextureWidth;
    std::unique_ptr<GlyphBitmap_t> atlas;
    const gfx::Result_t r =
        BuildBitmapFontCache(font.face, font.height, BitmapFontStyle::Bold, maxTextureWidth, workFolder, &atlas);
    if (gfx::Failed(r) || !atlas)
        throw std::runtime_error(std::string("cannot build the atlas of ") + font.face);

    // The cache's names must be the ones the game loads as the font's picture.
    const BitmapFont named(font.face, font.height, BitmapFontStyle::Bold);
    const std::string picture = artgen::ArtPlan()[static_cast<std::size_t>(font.kind)].name;
    if (named.CachePath("", ".tga") != picture)
        throw std::logic_error("the font cache's name differs from the picture of kind " + std::to_string(font.kind));

    // White glyphs whose alpha is their coverage (the rendered atlas is white on black).
    artgen::Picture_t glyphs;
    glyphs.width = atlas->Width();
    glyphs.height = atlas->Height();
    glyphs.rgba.reserve(static_cast<std::size_t>(glyphs.width) * static_cast<std::size_t>(glyphs.height));
    for (int y = 0; y < glyphs.height; ++y)
        for (int x = 0; x < glyphs.width; ++x)
            glyphs.rgba.push_back(0xFFFFFF00u | (atlas->At(x, y) & 0xFFu));
    artgen::WriteFileAtomically(stage / picture, artgen::EncodeTarga(glyphs, true));
    const std::string metrics = named.CachePath("", ".ini");
    artgen::WriteFileAtomically(stage / metrics, ReadFile(work / metrics));
}

} // namespace fontcache
