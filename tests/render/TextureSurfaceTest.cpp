// Building a texture's surface: the size rules, the format choice against the formats and caps a
// device reports, the texel packing (the 5-6-5 worked example, masks wider than a byte), colour-key
// alpha, memory placement, and failures of the device, of locks and of the staging surface.
#include <gtest/gtest.h>

#include <cstring>

#include "TextureTestSupport.h"
#include "render/TextureManager.h"
#include "render/TextureSurface.h"

using namespace texturetest;
using gfx::Format_e;
using gfx::MakeFormat;

namespace {

// 24-bit RGB with no alpha mask, for cases where a device offers a three-byte format.
gfx::PixelFormat_t Rgb24()
{
    return {gfx::PF_RGB, 0, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0};
}

// Copies out a surface's description; the call's result is not checked.
gfx::SurfaceDesc_t DescOf(gfx::Surface_t& s)
{
    gfx::SurfaceDesc_t d;
    s.GetSurfaceDesc(&d);
    return d;
}

// Reads a 16-bit texel's raw bits without the format conversion ReadTexels applies, so packed
// values such as 0xFC08 compare bit for bit; memcpy reads the row bytes without an unaligned
// 16-bit access.
uint16_t RawTexel16(gfx::Surface_t& s, uint32_t x, uint32_t y)
{
    uint16_t v = 0;
    std::memcpy(&v, s.Row(y) + static_cast<size_t>(x) * 2, 2);
    return v;
}

// Fixture adding one helper that writes an image into the scratch folder and creates its texture.
class TextureSurface : public TextureTest
{
protected:
    // Creates the texture of a file and answers its container.
    TextureContainer& Texture(const std::string& name, const Bytes& bytes, uint32_t flags = 0, uint32_t stage = 0)
    {
        const std::string path = Put(name, bytes);
        // The stage is stored with the texture; the flags choose bit depth and transparent
        // colours.
        EXPECT_EQ(TextureManager_CreateFromFile(path.c_str(), stage, flags), gfx::S_OK);
        // Looked up by the same path string the texture was created from.
        TextureContainer* c = TextureManager_Find(path.c_str());
        EXPECT_NE(c, nullptr);
        return *c;
    }
};

// ChooseTextureSize adjusts width and height in place from the device's caps and maximum sizes.
TEST(TextureSize, FollowsTheDeviceLimits)
{
    struct Case
    {
        uint32_t w, h, caps, maxW, maxH, wantW, wantH;
    };
    constexpr uint32_t P = gfx::TEXTURECAPS_POW2, S = gfx::TEXTURECAPS_SQUAREONLY;
    // Fields are w, h, caps, maxW, maxH, wantW, wantH. 100x60 under POW2 rounds each side up to
    // 128x64, and square-only then takes the larger side, 128x128; maximums of 0 still cap 512x512
    // at 256x256; 0x0 becomes 1x1; 300x20 with no caps clamps only the width, to 256; 64x256
    // square-only becomes 256x256 and is clamped to 128x128.
    const Case cases[] = {
        {100, 60, P, 256, 256, 128, 64},   {100, 60, P | S, 256, 256, 128, 128}, {512, 512, 0, 0, 0, 256, 256},
        {0, 0, P, 256, 256, 1, 1},         {300, 20, 0, 256, 1024, 256, 20},     {64, 256, S, 128, 128, 128, 128},
        {1000, 3, P, 2048, 2048, 1024, 4}, {64, 64, P | S, 64, 64, 64, 64},      {200, 100, S, 0, 0, 200, 200},
    };
    for (const Case& c : cases) {
        gfx::DeviceDesc_t device;
        device.triCaps.textureCaps = c.caps;
        device.maxTextureWidth = c.maxW;
        device.maxTextureHeight = c.maxH;
        uint32_t w = c.w, h = c.h;
        ChooseTextureSize(device, w, h);
        EXPECT_EQ(w, c.wantW) << c.w << "x" << c.h << " caps " << c.caps;
        EXPECT_EQ(h, c.wantH) << c.w << "x" << c.h << " caps " << c.caps;
    }
}

// TextureFormatWish turns an image's bit depth, alpha and flags into the wanted bits, palette and
// alpha before any device format is looked at.
TEST(TextureFormat, WishesOfAnImage)
{
    struct Case
    {
        uint32_t bits;
        bool alpha;
        uint32_t flags;
        uint32_t caps;
        uint32_t wantBits;
        bool wantPalette, wantAlpha;
    };
    // Fields are bits, alpha, flags, caps, wantBits, wantPalette, wantAlpha. 8- and 4-bit images
    // ask for a palette unless a transparent colour is wanted on a device without ALPHAPALETTE;
    // then alpha replaces the palette. When both bit-depth flags are set, 16 bits wins.
    const Case cases[] = {
        {24, false, 0, 0, 24, false, false},
        {32, true, 0, 0, 32, false, true},
        {8, false, 0, 0, 8, true, false},
        {4, false, 0, 0, 4, true, false},
        {8, false, TEXTURE_BLACK_TRANSPARENT, 0, 8, false, true},
        {8, false, TEXTURE_WHITE_TRANSPARENT, gfx::TEXTURECAPS_ALPHAPALETTE, 8, true, true},
        {24, false, TEXTURE_BLACK_TRANSPARENT, 0, 24, false, false}, // no palette: no alpha asked for
        {32, true, TEXTURE_WANT_16BIT | TEXTURE_WANT_32BIT, 0, 16, false, true},
        {24, false, TEXTURE_WANT_32BIT, 0, 32, false, false},
        {8, false, TEXTURE_WANT_16BIT, 0, 16, true, false}, // the palette is decided before the flags
    };
    for (const Case& c : cases) {
        const TextureFormatSearch_t s = TextureFormatWish(c.bits, c.alpha, c.flags, c.caps);
        EXPECT_EQ(s.wantedBits, c.wantBits) << c.bits << " flags " << c.flags;
        EXPECT_EQ(s.paletteWanted, c.wantPalette) << c.bits << " flags " << c.flags;
        EXPECT_EQ(s.alphaWanted, c.wantAlpha) << c.bits << " flags " << c.flags;
    }
}

// Feeds formats to EnumTextureFormatsCallback in order, as a device enumeration would; the
// callback answers ENUM_CANCEL on the first format it accepts, copies it to *result and sets
// found.
TEST(TextureFormat, TheFirstFittingFormatIsTaken)
{
    const gfx::PixelFormat_t pal8{gfx::PF_RGB | gfx::PF_PALETTEINDEXED8, 0, 8, 0, 0, 0, 0};
    const gfx::PixelFormat_t lum16{gfx::PF_LUMINANCE, 0, 16, 0xFFFF, 0, 0, 0};
    const gfx::PixelFormat_t bump16{gfx::PF_BUMPDUDV, 0, 16, 0xFF, 0xFF00, 0, 0};
    const gfx::PixelFormat_t fourcc16{gfx::PF_FOURCC, 0x31545844, 16, 0, 0, 0, 0};
    const gfx::PixelFormat_t rgb8{gfx::PF_RGB, 0, 8, 0xE0, 0x1C, 0x03, 0};
    const gfx::PixelFormat_t a4 = MakeFormat(Format_e::A4R4G4B4), a1 = MakeFormat(Format_e::A1R5G5B5),
                             r565 = MakeFormat(Format_e::R5G6B5), a8 = MakeFormat(Format_e::A8R8G8B8),
                             x8 = MakeFormat(Format_e::X8R8G8B8), rgb24 = Rgb24();
    struct Case
    {
        const char* name;
        uint32_t bits;
        bool alpha, palette, twoOrFour;
        std::vector<gfx::PixelFormat_t> formats;
        int taken; // index, -1 none
    };
    // A wanted palette accepts only palettised formats; luminance, bump and FourCC formats are
    // skipped, as is any format under 16 bits or 4-4-4-4; alpha presence and bit count must match;
    // a 24-bit format is refused when twoOrFourBytes is set.
    const Case cases[] = {
        {"a palette takes the first palettised format", 8, false, true, false, {r565, pal8}, 1},
        {"a palette takes nothing else", 8, false, true, false, {r565, a8}, -1},
        {"luminance, bump and FourCC are passed over", 16, false, false, false, {lum16, bump16, fourcc16, r565}, 3},
        {"fewer than 16 bits", 8, false, false, false, {rgb8}, -1},
        {"4-4-4-4 never", 16, true, false, false, {a4, a1}, 1},
        {"alpha must match: wanted", 32, true, false, false, {x8, a8}, 1},
        {"alpha must match: not wanted", 32, false, false, false, {a8, x8}, 1},
        {"bit count must match", 16, false, false, false, {x8, r565}, 1},
        {"a bitmap may take 24 bits", 24, false, false, false, {rgb24, x8}, 0},
        {"Targa pixels never take 24 bits", 24, false, false, true, {rgb24, x8}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gfx::PixelFormat_t result;
        TextureFormatSearch_t s;
        s.wantedBits = c.bits;
        s.alphaWanted = c.alpha;
        s.paletteWanted = c.palette;
        s.twoOrFourBytes = c.twoOrFour;
        s.result = &result;
        int taken = -1;
        for (size_t i = 0; i < c.formats.size(); ++i) {
            if (EnumTextureFormatsCallback(&c.formats[i], &s) == gfx::ENUM_CANCEL) {
                taken = static_cast<int>(i);
                break;
            }
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(s.found, c.taken >= 0);
        if (c.taken >= 0) {
            EXPECT_EQ(result, c.formats[static_cast<size_t>(c.taken)]);
        }
    }
    // With a null format or a null search the callback declines and asks for the next format.
    TextureFormatSearch_t s;
    EXPECT_EQ(EnumTextureFormatsCallback(nullptr, &s), gfx::ENUM_CONTINUE);
    EXPECT_EQ(EnumTextureFormatsCallback(&a8, nullptr), gfx::ENUM_CONTINUE);
}

// Restore runs the whole path: it loads the file, forms the wish, enumerates the fake device's
// formats and creates the surface, so each case checks the format finally picked.
TEST_F(TextureSurface, FormatChosenOnTheDevice)
{
    const std::vector<gfx::PixelFormat_t> software = {MakeFormat(Format_e::A8R8G8B8), MakeFormat(Format_e::X8R8G8B8),
                                                      MakeFormat(Format_e::R5G6B5), MakeFormat(Format_e::A1R5G5B5),
                                                      MakeFormat(Format_e::A4R4G4B4)};
    const std::vector<gfx::PixelFormat_t> only4444And8888 = {MakeFormat(Format_e::A4R4G4B4),
                                                             MakeFormat(Format_e::A8R8G8B8)};
    const std::vector<gfx::PixelFormat_t> with24 = {Rgb24(), MakeFormat(Format_e::X8R8G8B8),
                                                    MakeFormat(Format_e::R5G6B5)};
    const Bytes opaque32 = Targa32(2, 2, {0x102030FF, 0x405060FF, 0x708090FF, 0xA0B0C0FF});
    const Bytes translucent32 = Targa32(2, 2, {0x102030FF, 0x40506080, 0x708090FF, 0xA0B0C000});
    // A 24-bit Targa is built by hand because Targa32 writes only four-byte pixels; PutPixel with
    // 3 drops the alpha byte.
    TargaSpec s24;
    s24.depth = 24;
    for (int i = 0; i < 4; ++i)
        PutPixel(s24.data, 0x11223300, 3);
    const Bytes opaque24 = BuildTarga(s24);
    const Bytes bitmap24 = Bitmap24(2, 2, {0, 0xFFFFFF, 0xFF0000, 0x00FF00});
    const Bytes bitmap8 = Bitmap8(2, 2, {0, 0xFFFFFF}, {0, 1, 1, 0});

    struct Case
    {
        const char* name;
        const Bytes* file;
        const char* extension;
        uint32_t flags;
        const std::vector<gfx::PixelFormat_t>* formats;
        gfx::Result_t result;
        Format_e format;
    };
    // A translucent image forced to 16 bits gets A1R5G5B5 because 4-4-4-4 is never taken; with
    // only 4-4-4-4 and 8-8-8-8 on offer that leaves nothing, so Restore fails and keeps no
    // surface. The opaque 24-bit Targa passes the 24-bit format by, as Targa pixels need two or
    // four bytes.
    const Case cases[] = {
        {"opaque 24-bit bitmap: the first 16-bit format without alpha", &bitmap24, ".bmp", 0, &software, gfx::S_OK,
         Format_e::R5G6B5},
        {"opaque 32-bit Targa", &opaque32, ".tga", 0, &software, gfx::S_OK, Format_e::X8R8G8B8},
        {"translucent 32-bit Targa", &translucent32, ".tga", 0, &software, gfx::S_OK, Format_e::A8R8G8B8},
        {"translucent, 16 bits forced", &translucent32, ".tga", TEXTURE_WANT_16BIT, &software, gfx::S_OK,
         Format_e::A1R5G5B5},
        {"only 4-4-4-4 and 8-8-8-8: the 32-bit one", &translucent32, ".tga", 0, &only4444And8888, gfx::S_OK,
         Format_e::A8R8G8B8},
        {"only 4-4-4-4 and 8-8-8-8, 16 bits forced: nothing", &translucent32, ".tga", TEXTURE_WANT_16BIT,
         &only4444And8888, gfx::E_FAIL, Format_e::Unknown},
        {"opaque 24-bit Targa passes a 24-bit format by", &opaque24, ".tga", 0, &with24, gfx::S_OK, Format_e::R5G6B5},
        {"opaque 24-bit Targa on the software list", &opaque24, ".tga", 0, &software, gfx::S_OK, Format_e::R5G6B5},
        {"8-bit bitmap without palettes", &bitmap8, ".bmp", 0, &software, gfx::S_OK, Format_e::R5G6B5},
        {"8-bit bitmap with black transparent", &bitmap8, ".bmp", TEXTURE_BLACK_TRANSPARENT, &software, gfx::S_OK,
         Format_e::A1R5G5B5},
        {"24-bit bitmap, 32 bits forced", &bitmap24, ".bmp", TEXTURE_WANT_32BIT, &software, gfx::S_OK,
         Format_e::X8R8G8B8},
    };
    // Gives every case its own file name, since all cases share the fixture's scratch folder.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceRig device;
        // Set before Create so the rig's device reports this list of formats.
        device.fake->info.textureFormats = *c.formats;
        device.Create();
        TextureContainer& t = Texture("case" + std::to_string(n++) + c.extension, *c.file, c.flags);
        EXPECT_EQ(t.Restore(device.Device()), c.result);
        if (c.result == gfx::S_OK) {
            ASSERT_TRUE(t.m_surface);
            EXPECT_EQ(t.m_surface->Format(), c.format);
        } else {
            EXPECT_FALSE(t.m_surface);
        }
    }
}

// The 512-pixel image is halved to 256x256, so source column 255, the last red one, lands on texel
// 127 and column 256 on texel 128. The Targa pixels are given as 0xRRGGBBAA while ReadTexels
// answers 0xAARRGGBB, hence 0xFF0000FF reads back as 0xFFFF0000.
TEST_F(TextureSurface, SizeOnTheDeviceAndTheImageStretchedIntoIt)
{
    // 512 x 512, left half red, right half blue, on a device that reports no maximum: 256 x 256.
    std::vector<uint32_t> big(512 * 512);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = (i % 512) < 256 ? 0xFF0000FF : 0x0000FFFF;
    {
        DeviceRig device;
        device.fake->info.desc.maxTextureWidth = 0;
        device.fake->info.desc.maxTextureHeight = 0;
        device.Create();
        TextureContainer& t = Texture("big.tga", Targa32(512, 512, big));
        ASSERT_EQ(t.Restore(device.Device()), gfx::S_OK);
        EXPECT_EQ(t.m_surface->Width(), 256u);
        EXPECT_EQ(t.m_surface->Height(), 256u);
        const std::vector<uint32_t> texels = ReadTexels(*t.m_surface);
        EXPECT_EQ(texels[0], 0xFFFF0000u);
        EXPECT_EQ(texels[127], 0xFFFF0000u);
        EXPECT_EQ(texels[128], 0xFF0000FFu);
        EXPECT_EQ(texels[255 * 256 + 255], 0xFF0000FFu);
    }
    // 100 x 60 on a device demanding powers of two (and then square ones).
    std::vector<uint32_t> small(100 * 60, 0x00FF00FF);
    // Both cap sets round the width 100 up to 128; the height 60 becomes 64, or 128 when only
    // square textures are allowed.
    for (uint32_t caps : {gfx::TEXTURECAPS_POW2, gfx::TEXTURECAPS_POW2 | gfx::TEXTURECAPS_SQUAREONLY}) {
        DeviceRig device;
        device.fake->info.desc.triCaps.textureCaps = caps;
        device.fake->info.desc.maxTextureWidth = device.fake->info.desc.maxTextureHeight = 256;
        device.Create();
        TextureContainer& t = Texture("small" + std::to_string(caps) + ".tga", Targa32(100, 60, small));
        ASSERT_EQ(t.Restore(device.Device()), gfx::S_OK);
        EXPECT_EQ(t.m_surface->Width(), 128u);
        EXPECT_EQ(t.m_surface->Height(), (caps & gfx::TEXTURECAPS_SQUAREONLY) ? 128u : 64u);
        EXPECT_EQ(ReadTexels(*t.m_surface).back(), 0xFF00FF00u) << "stretched over the whole surface";
    }
}

// ChannelShiftOf places a mask's lowest set bit in left; for masks up to 8 bits wide right is 8
// minus the width, and wider masks put the excess in widen. Worked: 0xF800 starts at bit 11 and is
// 5 wide, so left 11 and right 3; 0x3FF00000 is 10 wide, so right 0 and widen 2.
TEST(TexelPacking, ShiftsOfTheChannelMasks)
{
    struct Case
    {
        uint32_t mask, left, right, widen;
    };
    const Case cases[] = {
        {0xF800, 11, 3, 0},     {0x07E0, 5, 2, 0},      {0x001F, 0, 3, 0},  {0, 0, 8, 0},
        {0xFF000000, 24, 0, 0}, {0x8000, 15, 7, 0},     {0xF000, 12, 4, 0}, {0x3FF00000, 20, 0, 2},
        {0x000FFC00, 10, 0, 2}, {0xFFFFFFFF, 0, 0, 24},
    };
    for (const Case& c : cases) {
        const ChannelShift_t s = ChannelShiftOf(c.mask);
        EXPECT_EQ(s.left, c.left) << std::hex << c.mask;
        EXPECT_EQ(s.right, c.right) << std::hex << c.mask;
        EXPECT_EQ(s.widen, c.widen) << std::hex << c.mask;
    }
}

// Pack takes 0xRRGGBBAA, shifts each byte right by right and then left by left plus widen. Worked
// 5-6-5: red 0xFF >> 3 = 0x1F << 11 = 0xF800, green 0x80 >> 2 = 0x20 << 5 = 0x400, blue 0x40 >> 3
// = 8, total 0xFC08.
TEST(TexelPacking, WorkedExamplesAndWideMasks)
{
    // 5-6-5: red 255, green 128, blue 64, alpha 32 gives 0xFC08 (the alpha has no bits).
    EXPECT_EQ(TexelPacker_t(MakeFormat(Format_e::R5G6B5)).Pack(0xFF804020), 0xFC08u);
    // One alpha bit takes alpha >> 7, so alpha 0x80 sets it (0xFE08) and 0x7F clears it (0x7E08).
    EXPECT_EQ(TexelPacker_t(MakeFormat(Format_e::A1R5G5B5)).Pack(0xFF804080), 0xFE08u);
    EXPECT_EQ(TexelPacker_t(MakeFormat(Format_e::A1R5G5B5)).Pack(0xFF80407F), 0x7E08u);
    EXPECT_EQ(TexelPacker_t(MakeFormat(Format_e::A8R8G8B8)).Pack(0x11223344), 0x44112233u);
    // 4-4-4-4 keeps each byte's top nibble: alpha C, red F, green E, blue D gives 0xCFED.
    EXPECT_EQ(TexelPacker_t(MakeFormat(Format_e::A4R4G4B4)).Pack(0xF0E0D0C0), 0xCFEDu);
    // Ten bits a channel: each byte goes to the top of its mask.
    const gfx::PixelFormat_t tenBits{gfx::PF_RGB | gfx::PF_ALPHAPIXELS, 0, 32, 0x3FF00000, 0x000FFC00, 0x000003FF,
                                     0xC0000000};
    const TexelPacker_t wide(tenBits);
    // Red 0xFF shifted left by 20 + 2 gives 0x3FC00000, the top eight of its ten bits.
    EXPECT_EQ(wide.Pack(0xFF000000), 0x3FC00000u);
    EXPECT_EQ(wide.Pack(0x00FF0000), 0x000FF000u);
    EXPECT_EQ(wide.Pack(0x0000FF00), 0x000003FCu);
    // The 2-bit alpha mask keeps 0xFF >> 6 = 3 at bit 30: 0xC0000000.
    EXPECT_EQ(wide.Pack(0x000000FF), 0xC0000000u);
    EXPECT_EQ(wide.TexelBytes(), 4u);
    EXPECT_EQ(TexelPacker_t(Rgb24()).TexelBytes(), 3u);
    // An 8-bit format gets a texel size of 0.
    EXPECT_EQ(TexelPacker_t(gfx::PixelFormat_t{gfx::PF_RGB, 0, 8, 0xE0, 0x1C, 3, 0}).TexelBytes(), 0u);
}

// 0xFF8040FF packs to 0xFC08 as in the worked example, and pure blue to 0x001F, the full 5-bit
// blue field.
TEST_F(TextureSurface, TargaPixelsReachTheTexels)
{
    DeviceRig device;
    device.fake->info.textureFormats = {MakeFormat(Format_e::R5G6B5)};
    device.Create();
    TextureContainer& t = Texture("565.tga", Targa32(2, 1, {0xFF8040FF, 0x0000FFFF}), TEXTURE_WANT_16BIT);
    ASSERT_EQ(t.Restore(device.Device()), gfx::S_OK);
    EXPECT_EQ(RawTexel16(*t.m_surface, 0, 0), 0xFC08u);
    EXPECT_EQ(RawTexel16(*t.m_surface, 1, 0), 0x001Fu);
}

// An 8-bit bitmap with a transparent colour wants alpha instead of a palette, so it gets one-bit
// alpha; texels matching the key get alpha 0 and the rest get 1.
TEST_F(TextureSurface, ColourKeyAlphaOfBitmaps)
{
    const Bytes bitmap = Bitmap8(3, 1, {0x000000, 0xFFFFFF, 0xFF0000}, {0, 1, 2});
    struct Case
    {
        uint32_t flags;
        uint32_t alphaOf[3]; // alpha bit of black, white, red
    };
    const Case cases[] = {
        {TEXTURE_BLACK_TRANSPARENT, {0, 1, 1}},
        {TEXTURE_WHITE_TRANSPARENT, {1, 0, 1}},
        {TEXTURE_BLACK_TRANSPARENT | TEXTURE_WHITE_TRANSPARENT, {1, 0, 1}}, // white wins in the pass
    };
    int n = 0;
    for (const Case& c : cases) {
        DeviceRig device;
        device.Create();
        TextureContainer& t = Texture("key" + std::to_string(n++) + ".bmp", bitmap, c.flags);
        ASSERT_EQ(t.Restore(device.Device()), gfx::S_OK);
        ASSERT_EQ(t.m_surface->Format(), Format_e::A1R5G5B5);
        // Black, white and red in 1-5-5-5 with the alpha bit clear; the expected alpha is shifted
        // into bit 15.
        const uint16_t colours[3] = {0x0000, 0x7FFF, 0x7C00};
        for (uint32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(RawTexel16(*t.m_surface, x, 0), (c.alphaOf[x] << 15) | colours[x])
                << "flags " << c.flags << " texel " << x;
        }
    }
    // Without a transparent colour an opaque bitmap takes a format without alpha: no pass.
    DeviceRig device;
    device.Create();
    TextureContainer& t = Texture("nokey.bmp", bitmap);
    ASSERT_EQ(t.Restore(device.Device()), gfx::S_OK);
    EXPECT_EQ(t.m_surface->Format(), Format_e::R5G6B5);
    // Read back as 0xAARRGGBB with full alpha, since R5G6B5 has no alpha bits.
    EXPECT_EQ(ReadTexels(*t.m_surface), (std::vector<uint32_t>{0xFF000000, 0xFFFFFFFF, 0xFFFF0000}));
}

// The rig's default device gives a system-memory texture that is not managed and keeps the stage
// it was created for; the hardware device GUIDs give a driver-managed texture instead.
TEST_F(TextureSurface, MemoryPlacementAndStageFollowTheDevice)
{
    const Bytes file = Targa32(1, 1, {0xFFFFFFFF});
    {
        DeviceRig device;
        device.Create();
        TextureContainer& t = Texture("soft.tga", file, 0, 2);
        ASSERT_EQ(t.Restore(device.Device()), gfx::S_OK);
        const gfx::SurfaceDesc_t d = DescOf(*t.m_surface);
        EXPECT_TRUE(d.caps.caps & gfx::CAPS_TEXTURE);
        EXPECT_TRUE(d.caps.caps & gfx::CAPS_SYSTEMMEMORY);
        EXPECT_EQ(d.caps.caps2 & gfx::CAPS2_TEXTUREMANAGE, 0u);
        EXPECT_EQ(d.textureStage, 2u);
    }
    for (const gfx::Guid_t& hardware : {gfx::GUID_HalDevice, gfx::GUID_TnLHalDevice}) {
        DeviceRig device;
        device.fake->info.desc.deviceGuid = hardware;
        device.Create(hardware);
        TextureContainer& t = Texture("hard.tga", file);
        ASSERT_EQ(t.Restore(device.Device()), gfx::S_OK);
        const gfx::SurfaceDesc_t d = DescOf(*t.m_surface);
        EXPECT_TRUE(d.caps.caps2 & gfx::CAPS2_TEXTUREMANAGE);
        EXPECT_EQ(d.caps.caps & gfx::CAPS_SYSTEMMEMORY, 0u);
        // Destroyed each pass so the next pass creates hard.tga anew on its own device.
        TextureManager_DestroyAll();
    }
}

// Each failure is injected through a fault plan on the rig's system, and the texture is restored
// after each one to see what Restore answers and whether it keeps a surface.
TEST_F(TextureSurface, FailuresOfTheDeviceLocksAndStaging)
{
    DeviceRig device;
    device.Create();
    TextureContainer& t = Texture("pic.tga", Targa32(2, 1, {0x123456FF, 0x654321FF}));
    TextureContainer& b = Texture("pic.bmp", Bitmap24(2, 1, {0x123456, 0x654321}));
    gfx::FaultPlan_t plan;
    device.system->SetFaultHook(plan.Hook());

    // A null device releases the surface there was.
    ASSERT_EQ(t.Restore(device.Device()), gfx::S_OK);
    // A null device answers E_INVALIDARG and leaves the texture with no surface.
    EXPECT_EQ(t.Restore(nullptr), gfx::E_INVALIDARG);
    EXPECT_FALSE(t.m_surface);

    // A lock that is refused is never written through: the texture exists, still zero.
    plan.Fail(gfx::Op_e::Lock, gfx::DDERR_SURFACEBUSY);
    // Restore answers the lock's error but keeps the created surface, whose texels were never
    // written.
    EXPECT_EQ(t.Restore(device.Device()), gfx::DDERR_SURFACEBUSY);
    ASSERT_TRUE(t.m_surface);
    EXPECT_EQ(ReadTexels(*t.m_surface), (std::vector<uint32_t>{0xFF000000, 0xFF000000}));
    plan.Fail(gfx::Op_e::Lock, gfx::DDERR_SURFACEBUSY);
    // The bitmap path ignores the refused lock and answers S_OK.
    EXPECT_EQ(b.Restore(device.Device()), gfx::S_OK) << "a bitmap that cannot be copied leaves its content undefined";
    ASSERT_TRUE(b.m_surface);

    // "Still drawing" is waited out; for ever is given up.
    plan.Fail(gfx::Op_e::Lock, gfx::DDERR_WASSTILLDRAWING, 0, 3);
    EXPECT_EQ(t.Restore(device.Device()), gfx::S_OK);
    EXPECT_EQ(ReadTexels(*t.m_surface), (std::vector<uint32_t>{0xFF123456, 0xFF654321}));
    plan.Fail(gfx::Op_e::Lock, gfx::DDERR_WASSTILLDRAWING, 0, -1);
    EXPECT_EQ(t.Restore(device.Device()), gfx::DDERR_WASSTILLDRAWING);
    plan.Clear();

    // No staging surface: its failure, the texture created.
    plan.Fail(gfx::Op_e::CreateSurface, gfx::DDERR_OUTOFVIDEOMEMORY, 1);
    EXPECT_EQ(t.Restore(device.Device()), gfx::DDERR_OUTOFVIDEOMEMORY);
    EXPECT_TRUE(t.m_surface);
    // No texture surface: its failure, no surface.
    plan.Fail(gfx::Op_e::CreateSurface, gfx::E_OUTOFMEMORY);
    EXPECT_EQ(t.Restore(device.Device()), gfx::E_OUTOFMEMORY);
    EXPECT_FALSE(t.m_surface);
    // Removes the hook before the plan goes out of scope.
    device.system->SetFaultHook({});
}

} // namespace
