// Building the atlas for a device: the rasteriser path and the files it writes, the cached paths
// (metrics with the texture manager's Targa, metrics with the font's own bitmap) that render nothing,
// the caches that count as absent and are rebuilt, and the failures of each step.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "FontTestSupport.h"
#include "platform/gfx/FakeDriver.h"
#include "platform/profile/PrivateProfile.h"
#include "render/BitmapFont.h"
#include "render/TextureManager.h"

using namespace fonttest;
using texturetest::Bytes;
using texturetest::DeviceRig;

namespace {

// The atlas surface's 16-bit texels, row by row.
std::vector<uint16_t> AtlasTexels(gfx::Surface_t& atlas)
{
    // Texels are collected row by row through Row(y) rather than as one block, so the vector
    // always holds Width() * Height() entries, in the same order for every atlas compared.
    std::vector<uint16_t> texels;
    for (uint32_t y = 0; y < atlas.Height(); ++y)
        for (uint32_t x = 0; x < atlas.Width(); ++x) {
            uint16_t t;
            // Each texel is two bytes at 2 * x within its row; memcpy reads them without assuming
            // the row pointer is aligned for uint16_t.
            std::memcpy(&t, atlas.Row(y) + 2 * x, 2);
            texels.push_back(t);
        }
    return texels;
}

// Each test gets its own device rig and fixed glyph extents. MakeCache builds one font to leave
// Face20.ini and Face20.bmp behind and records the texels it rasterised, so later tests can check
// that a cached or rebuilt atlas matches them exactly.
class FontAtlas : public FontTest
{
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        // Cells of 6 + 2 * 3 texels, 10 high: the alphabet fits 256 x 128.
        glyphs.metrics = Uniform(6, 10);
        dev.Create();
    }
    void TearDown() override
    {
        // An empty hook replaces whatever fault hook a test installed, before the base fixture's
        // teardown runs.
        dev.system->SetFaultHook({});
        FontTest::TearDown();
    }

    // Cache files are named by face and height, so "Face" at 20 gives Face20.*, and "Round Trip"
    // at 31 gives "Round Trip31.ini".
    std::string Ini() const { return Path("Face20.ini"); }
    std::string Bmp() const { return Path("Face20.bmp"); }
    std::string Tga() const { return Path("Face20.tga"); }

    // Writes the cache files through a first font and forgets what the glyph layer was asked.
    void MakeCache(uint32_t flags = 0)
    {
        // The flags reach the metrics file, so MakeCache(Bold | ZEnable) leaves a style that a
        // later font with other flags picks up.
        BitmapFont first("Face", 20, flags);
        ASSERT_EQ(first.CreateAtlas(dev.Device()), gfx::S_OK);
        // Recorded from the rasterised atlas, so tests can show that loading or rebuilding gives
        // the same texels.
        m_builtTexels = AtlasTexels(*first.m_atlas);
        // Cleared so that Rasterised() afterwards reflects only the font under test, not the build
        // that wrote the cache.
        ForgetGlyphCalls();
    }
    void ForgetGlyphCalls()
    {
        glyphs.fontsCreated.clear();
        glyphs.measures = glyphs.draws = glyphs.bitmapsCreated = 0;
    }
    // A build counts as rasterised if it made a glyph font or measured any glyph; the cached paths
    // must do neither.
    bool Rasterised() const { return !glyphs.fontsCreated.empty() || glyphs.measures > 0; }

    DeviceRig dev;
    std::vector<uint16_t> m_builtTexels;
};

TEST_F(FontAtlas, RasteriserBuildsTheAtlasAndWritesBothCacheFiles)
{
    BitmapFont font("Face", 20, BitmapFontStyle::Bold);
    ASSERT_EQ(font.CreateAtlas(dev.Device()), gfx::S_OK);
    EXPECT_EQ(font.m_device, dev.Device());
    EXPECT_EQ(font.m_fromCache, 0u);
    EXPECT_EQ(font.m_texWidth, 256u);
    EXPECT_EQ(font.m_texHeight, 128u);
    EXPECT_EQ(font.m_textScale, 1.0f);
    EXPECT_EQ(font.m_spacing, 3u);
    // There is one draw for each of the 224 cells, codes 32 to 255, which is why m_texCoords is
    // indexed by code minus 32.
    EXPECT_EQ(glyphs.draws, 224);
    EXPECT_EQ(glyphs.liveFonts, 0) << "the glyph font is let go after the build";

    ASSERT_TRUE(font.m_atlas);
    gfx::SurfaceDesc_t desc;
    ASSERT_EQ(font.m_atlas->GetSurfaceDesc(&desc), gfx::S_OK);
    EXPECT_EQ(desc.width, 256u);
    EXPECT_EQ(desc.height, 128u);
    EXPECT_EQ(font.m_atlas->Format(), gfx::Format_e::A4R4G4B4);
    EXPECT_TRUE(desc.caps.caps & gfx::CAPS_TEXTURE);
    // The default rig's device is not a hardware kind, so the atlas lives in system memory; the
    // HAL test below gets a managed texture.
    EXPECT_TRUE(desc.caps.caps & gfx::CAPS_SYSTEMMEMORY) << "a device other than the hardware kinds";

    // Texels: white, with the glyph's coverage as alpha; the margins transparent.
    const std::vector<uint16_t> texels = AtlasTexels(*font.m_atlas);
    const FontCell& a = font.m_texCoords['A' - 32];
    // Cell coordinates are fractions of the atlas; scaling by 256 and 128 and rounding gives texel
    // positions, so a left of 0.5 is texel 128.
    const uint32_t left = static_cast<uint32_t>(a.left * 256 + 0.5f);
    const uint32_t top = static_cast<uint32_t>(a.top * 128 + 0.5f);
    // In A4R4G4B4 the alpha nibble is the top of the coverage, so 0x41 gives 4, and the three
    // colour nibbles are all F (white): 0x4FFF.
    EXPECT_EQ(texels[(top + 5) * 256 + left + 6], 0x4FFF) << "coverage 0x41 of the fake 'A'";
    // Texel left + 1 has no coverage in the fake glyph: white with zero alpha.
    EXPECT_EQ(texels[(top + 5) * 256 + left + 1], 0x0FFF);

    // The glyph picture: 32-bit, top row first, and the metrics file in the platform's text form.
    EXPECT_EQ(std::filesystem::file_size(Bmp()), 54u + 256u * 128u * 4u);
    const std::string ini = ReadText(Ini());
    const size_t texCoord = ini.find("TexCoord=");
    ASSERT_NE(texCoord, std::string::npos);
    // Flags=1 is the Bold passed in. MaxW is the widest cell as a fraction of the atlas: (6 + 2 *
    // 3) / 256 = 0.046875.
    EXPECT_EQ(ini.substr(0, texCoord), "[font]\nName=Face\nHeight=20\nFlags=1\nTexWidth=256\nTexHeight=128\n"
                                       "TextScale=1.000000\nSpacing=3\nMaxW=0.046875\n");
    // The cell table is written as hex text. 224 cells of four 4-byte floats make 3584 bytes at
    // two digits each, then two more characters and the line end.
    EXPECT_EQ(ini.size() - texCoord, std::string("TexCoord=").size() + 2 * 3584 + 2 + 1);
}

TEST_F(FontAtlas, HardwareDevicesGetAManagedTexture)
{
    DeviceRig hal;
    // The fake reports the hardware GUID, so the font treats the device as a hardware kind and
    // asks for a texture the system manages.
    hal.fake->info.desc.deviceGuid = gfx::GUID_HalDevice;
    hal.Create(gfx::GUID_HalDevice);
    BitmapFont font("Face", 20, 0);
    ASSERT_EQ(font.CreateAtlas(hal.Device()), gfx::S_OK);
    gfx::SurfaceDesc_t desc;
    ASSERT_EQ(font.m_atlas->GetSurfaceDesc(&desc), gfx::S_OK);
    EXPECT_TRUE(desc.caps.caps2 & gfx::CAPS2_TEXTUREMANAGE);
}

TEST_F(FontAtlas, MetricsWithTheTargaRenderNothing)
{
    MakeCache();
    // This is a 2 x 2 Targa under the cache's name. The font takes it as its atlas while
    // m_texWidth stays the metrics' 256, so the picture's size is not checked against the metrics.
    Put("Face20.tga", texturetest::Targa32(2, 2, {0xFFFFFFFF, 0xFFFFFF00, 0xFFFFFF80, 0xFFFFFFFF}));
    // It is loaded into the texture manager first, so the build takes the manager's surface rather
    // than reading the bitmap.
    ASSERT_EQ(TextureManager_CreateFromFile(Tga().c_str(), 0, 0), gfx::S_OK);
    const std::string iniBefore = ReadText(Ini());

    BitmapFont font("Face", 20, 0);
    ASSERT_EQ(font.CreateAtlas(dev.Device()), gfx::S_OK);
    EXPECT_FALSE(Rasterised());
    // m_fromCache is 1 only on the texture-manager path; the bitmap path leaves it 0.
    EXPECT_EQ(font.m_fromCache, 1u);
    EXPECT_EQ(font.m_atlas, TextureManager_GetSurface(Tga().c_str()));
    EXPECT_EQ(font.m_texWidth, 256u) << "the metrics come from the file";
    EXPECT_EQ(ReadText(Ini()), iniBefore);

    // Once taken from the texture manager, the next build asks it at once, without the metrics file.
    ASSERT_EQ(font.ReleaseAtlas(), gfx::S_OK);
    EXPECT_FALSE(font.m_atlas);
    EXPECT_EQ(font.m_device, nullptr);
    EXPECT_EQ(font.m_fromCache, 1u);
    // With the metrics gone and the manager invalidated, a rebuild that went through the metrics
    // file would have to rasterise; it does not, because it asks the manager first.
    std::filesystem::remove(Ini());
    TextureManager_InvalidateAll();
    ASSERT_EQ(font.CreateAtlas(dev.Device()), gfx::S_OK);
    EXPECT_EQ(font.m_fromCache, 1u);
    EXPECT_EQ(font.m_atlas, TextureManager_GetSurface(Tga().c_str()));
    EXPECT_FALSE(Rasterised());
}

TEST_F(FontAtlas, MetricsWithTheBitmapRenderNothingAndWriteNothing)
{
    MakeCache();
    const std::string iniBefore = ReadText(Ini());
    const std::string bmpBefore = ReadText(Bmp());
    // The write time is set back to the epoch so that the check at the end proves the file was not
    // rewritten, even with the same content.
    std::filesystem::last_write_time(Ini(), std::filesystem::file_time_type{});

    // A device whose textures are narrower than the cached atlas: the metrics' size is kept.
    DeviceRig narrow;
    // At 64 wide the device is narrower than the cached 256; the metrics are taken as they stand,
    // with no scaling and no rebuild.
    narrow.fake->info.desc.maxTextureWidth = 64;
    narrow.Create();
    BitmapFont font("Face", 20, 0);
    ASSERT_EQ(font.CreateAtlas(narrow.Device()), gfx::S_OK);
    EXPECT_FALSE(Rasterised());
    // The bitmap path does not even create a glyph bitmap; it copies the cached picture in.
    EXPECT_EQ(glyphs.bitmapsCreated, 0);
    EXPECT_EQ(font.m_fromCache, 0u);
    EXPECT_EQ(font.m_texWidth, 256u);
    EXPECT_EQ(AtlasTexels(*font.m_atlas), m_builtTexels);
    EXPECT_EQ(ReadText(Ini()), iniBefore);
    EXPECT_EQ(ReadText(Bmp()), bmpBefore);
    EXPECT_EQ(std::filesystem::last_write_time(Ini()), std::filesystem::file_time_type{});
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FontAtlas, UnreadableBitmapIsReportedThenRebuilt)
{
    MakeCache();
    // Sixteen bytes that open with "MB" rather than BMP's "BM". The picture cannot be read, so a
    // message is logged, the atlas is rasterised, and the full-size picture is written again.
    Put("Face20.bmp", Bytes{'M', 'B', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    BitmapFont font("Face", 20, 0);
    ASSERT_EQ(font.CreateAtlas(dev.Device()), gfx::S_OK);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Couldn't load DIB!"});
    EXPECT_TRUE(Rasterised());
    EXPECT_EQ(std::filesystem::file_size(Bmp()), 54u + 256u * 128u * 4u) << "written again";
    EXPECT_EQ(AtlasTexels(*font.m_atlas), m_builtTexels);
}

TEST_F(FontAtlas, BitmapThatDoesNotMatchTheMetricsIsRebuiltQuietly)
{
    MakeCache();
    const Bytes good = [&] {
        const std::string text = ReadText(Bmp());
        return Bytes(text.begin(), text.end());
    }();
    // Writes a little-endian 32-bit value, the byte order of BMP header fields.
    auto put32 = [](Bytes& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    struct Case
    {
        const char* what;
        std::function<void(Bytes&)> damage;
    } cases[] = {
        {"header of another size", [&](Bytes& b) { put32(b, 14, 108); }},
        {"narrower", [&](Bytes& b) { put32(b, 18, 255); }},
        {"bottom row first", [&](Bytes& b) { put32(b, 22, 128); }},
        {"taller", [&](Bytes& b) { put32(b, 22, static_cast<uint32_t>(-256)); }},
        {"24 bits", [](Bytes& b) { b[28] = 24; }},
        {"pixels cut short", [](Bytes& b) { b.resize(b.size() - 4); }},
    };
    for (const Case& c : cases) {
        Bytes damaged = good;
        c.damage(damaged);
        Put("Face20.bmp", damaged);
        ForgetGlyphCalls();
        BitmapFont font("Face", 20, 0);
        ASSERT_EQ(font.CreateAtlas(dev.Device()), gfx::S_OK) << c.what;
        EXPECT_TRUE(Rasterised()) << c.what;
        EXPECT_TRUE(Messages().empty()) << c.what;
        // After each rebuild the picture is back at its full size.
        EXPECT_EQ(ReadText(Bmp()).size(), good.size()) << c.what;
        EXPECT_EQ(AtlasTexels(*font.m_atlas), m_builtTexels) << c.what;
    }
}

TEST_F(FontAtlas, MetricsNamingTheFaceInAnotherCaseAreAbsent)
{
    MakeCache();
    // Only the name's case differs. Because the face comparison is case-sensitive, the metrics
    // count as absent, and the TexWidth of 512 must not leak into the rebuilt font.
    ASSERT_TRUE(PrivateProfileWriteString("font", "Name", "face", Ini()));
    ASSERT_TRUE(PrivateProfileWriteInt("font", "TexWidth", 512, Ini()));
    BitmapFont font("Face", 20, 0);
    ASSERT_EQ(font.CreateAtlas(dev.Device()), gfx::S_OK);
    EXPECT_TRUE(Rasterised());
    EXPECT_EQ(font.m_texWidth, 256u);
    char name[80];
    PrivateProfileGetString("font", "Name", "", name, sizeof name, Ini());
    EXPECT_STREQ(name, "Face");
    EXPECT_EQ(PrivateProfileGetInt("font", "TexWidth", 0, Ini()), 256);
}

TEST_F(FontAtlas, DamagedMetricsAreAbsentAndChangeNothing)
{
    MakeCache();
    const std::string good = ReadText(Ini());
    // The cell table is read as raw bytes; the first 16 are the cell for code 32, four floats
    // (left, top, right, bottom).
    std::array<uint8_t, kFontMetricsBlockSize> flatBlank{};
    ASSERT_TRUE(PrivateProfileGetStruct("font", "TexCoord", flatBlank.data(), flatBlank.size(), Ini()));
    std::memcpy(&flatBlank[12], &flatBlank[4], 4); // the blank's bottom = its top

    struct Case
    {
        const char* key;
        std::string value; // written as it stands; the struct key gets flatBlank when empty
    } cases[] = {
        {"TexWidth", "0"}, {"TexWidth", "99999"}, {"TexHeight", "-128"}, {"Height", "0"},
        {"Spacing", "256"}, {"MaxW", "nan"}, {"TexCoord", "00"},
        {"TextScale", "1e300"}, {"MaxW", "-1e39"}, // beyond what a float holds
        {"TexCoord", ""}, // the blank's cell has no height
    };
    // Each case starts from the good file, so exactly one key is damaged. LoadMetrics must reject
    // it without touching any field, and a build must rasterise and write the good file back byte
    // for byte.
    for (const Case& c : cases) {
        Put("Face20.ini", Bytes(good.begin(), good.end()));
        if (std::string(c.key) == "TexCoord" && c.value.empty())
            ASSERT_TRUE(PrivateProfileWriteStruct("font", "TexCoord", flatBlank.data(), flatBlank.size(), Ini()));
        else
            ASSERT_TRUE(PrivateProfileWriteString("font", c.key, c.value.c_str(), Ini()));
        BitmapFont probe("Face", 20, 0);
        // These are values no metrics file holds, so any field LoadMetrics wrote before rejecting
        // would show.
        probe.m_texWidth = 7;
        probe.m_spacing = 5;
        EXPECT_EQ(probe.LoadMetrics(), 0) << c.key << "=" << c.value;
        EXPECT_EQ(probe.m_texWidth, 7u) << c.key;
        EXPECT_EQ(probe.m_spacing, 5u) << c.key;

        ForgetGlyphCalls();
        BitmapFont font("Face", 20, 0);
        ASSERT_EQ(font.CreateAtlas(dev.Device()), gfx::S_OK) << c.key;
        EXPECT_TRUE(Rasterised()) << c.key << "=" << c.value;
        EXPECT_EQ(ReadText(Ini()), good) << "written again: " << c.key;
    }
    // Without the key the cell table cannot be read either.
    ASSERT_TRUE(PrivateProfileWriteString("font", "TexCoord", nullptr, Ini()));
    BitmapFont font("Face", 20, 0);
    EXPECT_EQ(font.LoadMetrics(), 0);
}

TEST_F(FontAtlas, MetricsReplaceTheStyleAndKeepWhatTheyLack)
{
    // The cache holds Bold | ZEnable while the font asks for Italic; the loaded flags replace the
    // requested ones outright.
    MakeCache(BitmapFontStyle::Bold | BitmapFontStyle::ZEnable);
    BitmapFont font("Face", 20, BitmapFontStyle::Italic);
    ASSERT_EQ(font.CreateAtlas(dev.Device()), gfx::S_OK);
    EXPECT_FALSE(Rasterised());
    EXPECT_EQ(font.m_flags, BitmapFontStyle::Bold | BitmapFontStyle::ZEnable);

    // Keys that are missing or empty leave their fields as they were.
    for (const char* key : {"Height", "Flags", "TextScale", "Spacing", "MaxW"})
        ASSERT_TRUE(PrivateProfileWriteString("font", key, nullptr, Ini()));
    // An empty value counts like a missing one.
    ASSERT_TRUE(PrivateProfileWriteString("font", "TextScale", "", Ini()));
    BitmapFont partial("Face", 20, 2);
    partial.m_textScale = 0.5f;
    partial.m_spacing = 2;
    partial.m_maxW = 0.25f;
    // With TexWidth, TexHeight and TexCoord still present the metrics load; each missing key
    // leaves the value set above.
    ASSERT_EQ(partial.LoadMetrics(), 1);
    EXPECT_EQ(partial.m_height, 20u);
    EXPECT_EQ(partial.m_flags, 2u);
    EXPECT_EQ(partial.m_textScale, 0.5f);
    EXPECT_EQ(partial.m_spacing, 2u);
    EXPECT_EQ(partial.m_maxW, 0.25f);
    EXPECT_EQ(partial.m_texWidth, 256u);
}

TEST_F(FontAtlas, MetricsRoundTripBitForBit)
{
    // Each cell's floats differ and carry many fraction bits, so the memcmp below proves the table
    // survives bit for bit.
    BitmapFont font("Round Trip", 31, 6);
    font.m_texWidth = 512;
    font.m_texHeight = 256;
    font.m_textScale = 0.729f;
    font.m_spacing = 10;
    font.m_maxW = 1.0f / 3.0f;
    for (uint32_t i = 0; i < kFontCharCount; ++i)
        font.m_texCoords[i] = FontCell{i / 1000.0f, i / 999.0f, i / 300.0f, 1.0f - i / 7777.0f};
    font.SaveMetrics();
    const std::string ini = ReadText(Path("Round Trip31.ini"));
    // Floats are written with six decimals, so the scale is compared with EXPECT_FLOAT_EQ while
    // the hex cell table is compared exactly.
    EXPECT_NE(ini.find("TextScale=0.729000\n"), std::string::npos);
    EXPECT_NE(ini.find("MaxW=0.333333\n"), std::string::npos);

    BitmapFont back("Round Trip", 31, 0);
    ASSERT_EQ(back.LoadMetrics(), 1);
    EXPECT_EQ(back.m_flags, 6u);
    EXPECT_EQ(back.m_texWidth, 512u);
    EXPECT_EQ(back.m_texHeight, 256u);
    EXPECT_EQ(back.m_spacing, 10u);
    EXPECT_FLOAT_EQ(back.m_textScale, 0.729f);
    EXPECT_EQ(std::memcmp(back.m_texCoords.data(), font.m_texCoords.data(), sizeof font.m_texCoords), 0);
}

TEST_F(FontAtlas, AlphabetWiderThanTheDeviceIsScaledDown)
{
    DeviceRig narrow;
    narrow.fake->info.desc.maxTextureWidth = 128;
    narrow.Create();
    // The extents follow the em asked for, so scaling the em down shrinks the cells, which a fixed
    // extent would not.
    glyphs.metrics = [](char32_t, int32_t em) { return GlyphExtent_t{em / 3, em / 2}; };
    BitmapFont font("Face", 20, 0);
    ASSERT_EQ(font.CreateAtlas(narrow.Device()), gfx::S_OK);
    EXPECT_EQ(font.m_texWidth, 128u);
    EXPECT_EQ(font.m_texHeight, 128u);
    EXPECT_LT(font.m_textScale, 1.0f);
    EXPECT_EQ(font.m_atlas->Width(), 128u);
    double scale = 0;
    ASSERT_TRUE(PrivateProfileGetFloat("font", "TextScale", scale, Ini()));
    // The saved TextScale is text with six decimals, so it matches the font's scale only within
    // 1e-6.
    EXPECT_NEAR(scale, font.m_textScale, 1e-6);
}

TEST_F(FontAtlas, EachFailingStepEndsTheBuild)
{
    // The glyph font cannot be made: nothing is created or written.
    glyphs.failCreateFont = true;
    {
        BitmapFont font("Face", 20, 0);
        EXPECT_EQ(font.CreateAtlas(dev.Device()), gfx::E_FAIL);
        EXPECT_FALSE(font.m_atlas);
        // Failing to make the glyph font stops the build before any surface or file is made.
        EXPECT_FALSE(std::filesystem::exists(Ini()));
    }
    glyphs.failCreateFont = false;

    // The surface cannot be created: its own code, nothing written.
    gfx::FaultPlan_t plan;
    dev.system->SetFaultHook(plan.Hook());
    // The surface's own failure code is passed through rather than turned into E_FAIL.
    plan.Fail(gfx::Op_e::CreateSurface, gfx::DDERR_OUTOFVIDEOMEMORY);
    {
        BitmapFont font("Face", 20, 0);
        EXPECT_EQ(font.CreateAtlas(dev.Device()), gfx::DDERR_OUTOFVIDEOMEMORY);
        EXPECT_FALSE(std::filesystem::exists(Ini()));
    }

    // The glyph bitmap cannot be made: E_FAIL; the surface made before stays until released.
    glyphs.failCreateBitmap = true;
    {
        BitmapFont font("Face", 20, 0);
        EXPECT_EQ(font.CreateAtlas(dev.Device()), gfx::E_FAIL);
        // The surface made before the bitmap failure stays until ReleaseAtlas is called.
        EXPECT_TRUE(font.m_atlas);
        EXPECT_FALSE(std::filesystem::exists(Ini()));
        font.ReleaseAtlas();
        EXPECT_FALSE(font.m_atlas);
    }
    glyphs.failCreateBitmap = false;

    // The atlas cannot be locked: E_FAIL after the cache files were written.
    plan.Clear();
    plan.Fail(gfx::Op_e::Lock, gfx::DDERR_SURFACELOST, 0, -1);
    {
        BitmapFont font("Face", 20, 0);
        EXPECT_EQ(font.CreateAtlas(dev.Device()), gfx::E_FAIL);
        // The cache files are written before the atlas is locked, so they exist even though the
        // build failed.
        EXPECT_TRUE(std::filesystem::exists(Ini()));
        EXPECT_TRUE(std::filesystem::exists(Bmp()));
    }
    plan.Clear();

    // A glyph that cannot be drawn.
    std::filesystem::remove(Ini());
    glyphs.failDrawOf = U'Q';
    BitmapFont font("Face", 20, 0);
    EXPECT_EQ(font.CreateAtlas(dev.Device()), gfx::E_FAIL);
}

TEST_F(FontAtlas, PictureThatCannotBeWrittenStillGivesTheAtlasAndTheMetrics)
{
    // A directory in the picture's place makes writing it fail; the build still succeeds and the
    // metrics are written.
    std::filesystem::create_directory(Bmp());
    BitmapFont font("Face", 20, 0);
    ASSERT_EQ(font.CreateAtlas(dev.Device()), gfx::S_OK);
    EXPECT_TRUE(font.m_atlas);
    EXPECT_TRUE(std::filesystem::exists(Ini()));
}

} // namespace
