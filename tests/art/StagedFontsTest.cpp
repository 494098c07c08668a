// The shipped font caches: each of the game's two fonts builds its atlas from the staged metrics
// ".ini" and glyph picture ".tga" on the software device, without rendering a single glyph, and the
// picture is white glyphs whose coverage is their alpha, of the atlas size the metrics give.

#include "tests/platform/gfx/GfxTestSupport.h"
#include "tools/artgen/ArtPlan.h"

#include "core/AppFolder.h"
#include "platform/fs/AppFolder.h"
#include "platform/gfx/Guid.h"
#include "platform/glyphs/FakeGlyphSource.h"
#include "render/BitmapFont.h"
#include "render/TextureManager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StagedFonts, BothFontsBuildTheirAtlasesFromTheShippedCachesWithoutRenderingAGlyph)
{
    FsSetAppFolder(VELMORA_STAGE_DIR);
    FakeGlyphSource_t glyphs;
    GlyphSource_t* const previous = SetGlyphSource(&glyphs);
    auto system = gfx::System_t::Create();
    gfxtest::TestWindow window{64, 48};
    gfxtest::Rig rig;
    ASSERT_EQ(rig.Create(*system, window, gfx::GUID_SoftwareDevice), gfx::S_OK);

    const struct {
        int kind;
        const char* face;
        uint32_t height;
    } fonts[] = {{134, "Comic Sans MS", 22}, {135, "Lucida Console", 24}};
    for (const auto& f : fonts) {
        SCOPED_TRACE(f.face);
        // The game loads the glyph pictures with the other pictures of the kind table.
        const std::string picture = GetAppFolder() + artgen::ArtPlan()[static_cast<std::size_t>(f.kind)].name;
        ASSERT_EQ(TextureManager_CreateFromFile(picture.c_str(), 0, 0), gfx::S_OK);
        const TextureContainer* t = TextureManager_Find(picture.c_str());
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->m_hasAlpha);
        std::uint32_t coloured = 0, covered = 0;
        for (std::uint32_t p : t->m_pixels) {
            coloured += (p >> 8) != 0xFFFFFFu;
            covered += (p & 0xFF) > 0;
        }
        EXPECT_EQ(coloured, 0u) << "the glyphs are white";
        EXPECT_GT(covered, t->m_pixels.size() / 50) << "the glyphs cover part of the picture";

        BitmapFont font(f.face, f.height, BitmapFontStyle::Bold);
        ASSERT_EQ(font.CreateAtlas(rig.device), gfx::S_OK);
        EXPECT_EQ(font.m_fromCache, 1u);
        EXPECT_TRUE(font.m_atlas);
        EXPECT_EQ(font.m_texWidth, t->m_width);
        EXPECT_EQ(font.m_texHeight, t->m_height);
        EXPECT_FLOAT_EQ(font.m_textScale, 1.0f) << "the atlas fits the device at the requested size";
        gfx::Size_t extent;
        ASSERT_EQ(font.GetTextExtent("Velmora", &extent), gfx::S_OK);
        EXPECT_GT(extent.width, 0);
        EXPECT_GT(extent.height, 0);
        font.ReleaseAtlas();
    }
    EXPECT_TRUE(glyphs.fontsCreated.empty());
    EXPECT_EQ(glyphs.measures, 0);
    EXPECT_EQ(glyphs.draws, 0);

    TextureManager_InvalidateAll();
    rig.Destroy();
    SetGlyphSource(previous);
    FsSetAppFolder("");
}

} // namespace
