/*
 * Builds a font's glyph atlas texture, preferring cached pictures to drawing the glyphs anew. Once
 * the metrics are known, CreateAtlas first takes the .tga surface that the texture manager holds
 * or can restore. Failing that it reads the cached .bmp, and where that is missing or does not fit
 * the metrics it lays out and renders the alphabet and writes fresh .bmp and .ini files. The
 * 32-bit glyph pixels then become a 16-bit 4444 texture, white, with alpha from each pixel's first
 * byte.
 */
#include "render/BitmapFont.h"

#include <bit>
#include <cstring>
#include <optional>

#include "core/AppFolder.h"
#include "core/ConsoleLog.h"
#include "render/D3DUtil.h"
#include "render/DibFile.h"
#include "render/TextureManager.h"
#include "render/TextureSurface.h"

static_assert(std::endian::native == std::endian::little, "glyph pixels are read as little-endian words");

namespace {

// The glyph pixels of a cached ".bmp" when its header describes exactly the atlas of the metrics: a
// 40-byte header, 32 bits per pixel, the atlas width, the negated atlas height (top row first) and all
// of the pixels present. Null otherwise.
const uint8_t* CachedGlyphPixels(const DibBlock_t& block, uint32_t width, uint32_t height)
{
    BitmapInfoHeader_t header;
    if (!ReadBitmapInfoHeader(block, header))
        return nullptr;
    if (header.size != kBitmapInfoHeaderSize || header.bitCount != 32 || header.width < 0 ||
        static_cast<uint32_t>(header.width) != width || header.height != -static_cast<int64_t>(height))
        return nullptr;
    // The block is as long as the file; its content is the file without the 14-byte file header.
    const uint64_t content = block.size() >= kBitmapFileHeaderSize ? block.size() - kBitmapFileHeaderSize : 0;
    // For example, a 256 by 128 atlas needs 40 + 256*128*4 = 131112 bytes after the file header.
    if (content < kBitmapInfoHeaderSize + uint64_t{width} * height * 4)
        return nullptr;
    return block.data() + kBitmapInfoHeaderSize;
}

// Writes the atlas texels from 32-bit glyph pixels (4 bytes each, rows packed, blue first).
gfx::Result_t FillAtlas(gfx::Surface_t& atlas, const uint8_t* pixels, uint32_t width, uint32_t height)
{
    gfx::SurfaceDesc_t desc;
    // The texture must be at least the atlas's size and 16 bits per texel, since each texel below
    // is written as two bytes.
    if (gfx::Failed(atlas.GetSurfaceDesc(&desc)) || desc.width < width || desc.height < height ||
        desc.pixelFormat.bitCount != 16)
        return gfx::E_FAIL;
    gfx::SurfaceDesc_t locked;
    if (gfx::Failed(LockSurface(atlas, locked)))
        return gfx::E_FAIL;
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are stepped by the locked pitch, which may exceed width times 2; the source rows
        // are packed.
        uint8_t* row = static_cast<uint8_t*>(locked.surface) + static_cast<ptrdiff_t>(y) * locked.pitch;
        const uint8_t* src = pixels + static_cast<size_t>(y) * width * 4;
        for (uint32_t x = 0; x < width; ++x) {
            const uint16_t texel = GlyphTexel(src[4 * x]);
            std::memcpy(row + 2 * x, &texel, 2);
        }
    }
    atlas.Unlock(nullptr);
    return gfx::S_OK;
}

} // namespace

uint16_t GlyphTexel(uint32_t pixel)
{
    // Only the top four bits of the low byte survive, as alpha, and the colour is always full: a
    // byte of 0xB7 gives the texel 0xBFFF.
    return static_cast<uint16_t>(((pixel & 0xFFu) >> 4) << 12 | 0x0FFFu);
}

BitmapFont::BitmapFont(const char* face, uint32_t height, uint32_t flags) : m_height(height), m_flags(flags)
{
    // The face name is cut to fit, with a zero after it; a null face gives an empty name.
    const size_t n = face ? strnlen(face, sizeof m_faceName - 1) : 0;
    std::memcpy(m_faceName, face ? face : "", n);
    std::memset(m_faceName + n, 0, sizeof m_faceName - n);
}

BitmapFont::~BitmapFont()
{
    ReleaseStateBlocks();
    ReleaseAtlas();
}

gfx::Result_t BitmapFont::ReleaseAtlas()
{
    // The texture manager's surface is only forgotten, ours released: the counted reference does both.
    m_atlas.Reset();
    m_device = nullptr;
    return gfx::S_OK;
}

bool BitmapFont::WriteCacheFiles(const std::string& folder, GlyphBitmap_t& bitmap)
{
    BitmapInfoHeader_t header;
    header.width = bitmap.Width();
    // A negative height marks the rows top first, as CachedGlyphPixels demands when reading them
    // back.
    header.height = -bitmap.Height();
    header.bitCount = 32;
    const bool written = SaveDibFile(CachePath(folder, ".bmp").c_str(), &header, bitmap.Pixels()) == 1;
    SaveMetrics(CachePath(folder, ".ini"));
    return written;
}

gfx::Result_t BitmapFont::CreateAtlas(gfx::Device_t* device)
{
    m_device = device;
    const std::string folder = GetAppFolder();
    const std::string bmpPath = CachePath(folder, ".bmp");
    const std::string tgaPath = CachePath(folder, ".tga");

    // The cached pictures, tried only when the metrics are known.
    std::optional<DibBlock_t> dib;
    const uint8_t* pixels = nullptr;
    // m_fromCache is set only once the metrics were in hand, so LoadMetrics is skipped then.
    if (m_fromCache || LoadMetrics()) {
        if (gfx::Ref<gfx::Surface_t> surface = TextureManager_GetSurface(tgaPath.c_str())) {
            m_atlas = surface;
            m_fromCache = 1;
            return gfx::S_OK;
        }
        if (gfx::Succeeded(TextureManager_Restore(tgaPath.c_str(), device))) {
            if (gfx::Ref<gfx::Surface_t> surface = TextureManager_GetSurface(tgaPath.c_str())) {
                m_atlas = surface;
                m_fromCache = 1;
                return gfx::S_OK;
            }
        }
        m_fromCache = 0;
        dib = LoadDibFile(bmpPath.c_str());
        if (dib) {
            pixels = CachedGlyphPixels(*dib, m_texWidth, m_texHeight);
            if (!pixels)
                ConsoleWarningF("Font picture \"%s\" does not match its metrics; the glyphs are drawn again",
                                bmpPath.c_str());
        }
    }
    // Checked only here, because a cached surface needs no device, but creating and filling a
    // texture does.
    if (!device)
        return gfx::E_INVALIDARG;

    gfx::DeviceDesc_t caps;
    if (gfx::Result_t r = device->GetCaps(&caps); gfx::Failed(r))
        return r;

    GlyphContext dc;
    std::unique_ptr<GlyphFont_t> font;
    // Without fitting cached pixels, the alphabet is laid out against the device's widest texture
    // before the surface below is made at m_texWidth by m_texHeight.
    if (!pixels) {
        if (gfx::Result_t r = LayOutAlphabet(dc, font, caps.maxTextureWidth); gfx::Failed(r))
            return r;
    }

    gfx::SurfaceDesc_t desc;
    InitSurfaceDesc(desc, gfx::SD_CAPS | gfx::SD_HEIGHT | gfx::SD_WIDTH | gfx::SD_PIXELFORMAT | gfx::SD_TEXTURESTAGE,
                    gfx::CAPS_TEXTURE);
    desc.width = m_texWidth;
    desc.height = m_texHeight;
    desc.textureStage = 0;
    desc.pixelFormat.flags = gfx::PF_RGB | gfx::PF_ALPHAPIXELS;
    desc.pixelFormat.bitCount = 16;
    desc.pixelFormat.rMask = 0x0F00;
    desc.pixelFormat.gMask = 0x00F0;
    desc.pixelFormat.bMask = 0x000F;
    desc.pixelFormat.aMask = 0xF000;
    SetTextureMemoryCaps(caps, desc);
    if (gfx::Result_t r = CreateSurfaceForDevice(device, desc, m_atlas); gfx::Failed(r))
        return r;

    std::unique_ptr<GlyphBitmap_t> bitmap;
    if (!pixels) {
        if (gfx::Result_t r = RenderAlphabet(dc, bitmap); gfx::Failed(r))
            return r;
        // The cache is written on each fresh drawing; a failed write is ignored and the atlas is
        // still filled.
        WriteCacheFiles(folder, *bitmap);
        pixels = reinterpret_cast<const uint8_t*>(bitmap->Pixels());
    }
    return FillAtlas(*m_atlas, pixels, m_texWidth, m_texHeight);
}
