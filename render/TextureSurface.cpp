/*
 * Creates device textures for kept images and fills them. Restore drops the old surface, asks the
 * device for its caps, sizes the surface with ChooseTextureSize, and picks a format by offering
 * each device format to EnumTextureFormatsCallback with the wishes from TextureFormatWish. It then
 * creates the surface with CreateSurfaceForDevice and copies the bitmap or the RGBA pixels in.
 * Each copy makes a system-memory staging surface of the image's size, packs pixels into it with
 * TexelPacker_t under LockSurface, and blits it onto the texture. A bitmap with a transparent
 * colour then gets its alpha set by ApplyColorKey.
 */
#include "render/TextureSurface.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/Display.h"
#include "platform/gfx/Guid.h"
#include "render/D3DUtil.h"
#include "render/TextureManager.h"

namespace {

constexpr uint32_t kSkippedFormatFlags = gfx::PF_LUMINANCE | gfx::PF_BUMPLUMINANCE | gfx::PF_BUMPDUDV;
// A lock that keeps reporting "still drawing" this often is given up.
constexpr int kLockTries = 1000;

uint32_t RaiseToPowerOfTwo(uint32_t size)
{
    uint32_t p = 1;
    // The cap at 0x80000000 stops the loop before the shift would wrap to 0 and never end; 100
    // becomes 128, 0 becomes 1, and 64 stays 64.
    while (p < size && p < 0x80000000u)
        p <<= 1;
    return p;
}

// A staging surface in system memory with the texture's format and the image's own size.
gfx::Result_t CreateStaging(gfx::Surface_t& texture, uint32_t width, uint32_t height, gfx::Ref<gfx::Surface_t>& staging,
                            gfx::SurfaceDesc_t& textureDesc)
{
    gfx::Ref<gfx::Display_t> display;
    if (gfx::Result_t r = texture.GetDirectDraw(display.Out()); gfx::Failed(r))
        return r;
    texture.GetSurfaceDesc(&textureDesc);
    gfx::SurfaceDesc_t desc = textureDesc;
    // The texture's pixel format is kept but the caps are replaced: caps2 is cleared so a hardware
    // texture's managed bit does not carry over. Width and height are the image's, not the
    // texture's, so the later blit scales.
    desc.flags = gfx::SD_CAPS | gfx::SD_WIDTH | gfx::SD_HEIGHT | gfx::SD_PIXELFORMAT | gfx::SD_TEXTURESTAGE;
    desc.caps.caps = gfx::CAPS_TEXTURE | gfx::CAPS_SYSTEMMEMORY;
    desc.caps.caps2 = 0;
    desc.width = width;
    desc.height = height;
    return display->CreateSurface(desc, staging.Out());
}

// Fills the locked staging surface with packed texels of pixelAt(x, y) (0xRRGGBBAA).
template <class PixelAt>
gfx::Result_t FillStaging(gfx::Surface_t& staging, const gfx::PixelFormat_t& format, uint32_t width, uint32_t height,
                          PixelAt pixelAt)
{
    const TexelPacker_t packer(format);
    // Formats whose bit count is not 16, 24 or 32, palettised 8-bit ones among them, are refused
    // before anything is locked.
    if (packer.TexelBytes() == 0)
        return gfx::DDERR_INVALIDPIXELFORMAT;
    gfx::SurfaceDesc_t locked;
    if (gfx::Result_t r = LockSurface(staging, locked); gfx::Failed(r))
        return r;
    auto* base = static_cast<uint8_t*>(locked.surface);
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are stepped by the lock's pitch, which may be wider than the width times the texel
        // size.
        uint8_t* row = base + static_cast<ptrdiff_t>(y) * locked.pitch;
        for (uint32_t x = 0; x < width; ++x)
            packer.Write(pixelAt(x, y), row + static_cast<size_t>(x) * packer.TexelBytes());
    }
    staging.Unlock(nullptr);
    return gfx::S_OK;
}

// Colour-key transparency on a texture with alpha: every texel's alpha is cleared, and set again on
// every texel that differs from the key.
void ApplyColorKey(gfx::Surface_t& texture, uint32_t flags)
{
    gfx::SurfaceDesc_t locked;
    if (gfx::Failed(LockSurface(texture, locked)))
        return;
    const gfx::PixelFormat_t& pf = locked.pixelFormat;
    const uint32_t colorMask = pf.rMask | pf.gMask | pf.bMask;
    // The key is either all colour bits set (white) or all clear (black); alpha lies outside
    // colorMask, so masking first compares colour alone, whatever alpha the texel held.
    const uint32_t key = (flags & TEXTURE_WHITE_TRANSPARENT) ? colorMask : 0;
    // Only 16- and 32-bit texels are keyed; at other depths the surface is locked and unlocked
    // unchanged.
    if (pf.bitCount == 16 || pf.bitCount == 32) {
        const uint32_t bytes = pf.bitCount / 8;
        auto* base = static_cast<uint8_t*>(locked.surface);
        for (uint32_t y = 0; y < locked.height; ++y) {
            uint8_t* row = base + static_cast<ptrdiff_t>(y) * locked.pitch;
            for (uint32_t x = 0; x < locked.width; ++x) {
                uint8_t* p = row + static_cast<size_t>(x) * bytes;
                uint32_t texel = 0;
                std::memcpy(&texel, p, bytes);
                // Example, 1-5-5-5 format: colorMask is 0x7FFF and the white key is 0x7FFF. Texel
                // 0xFFFF becomes 0x7FFF and stays transparent, while texel 0x1234 becomes 0x9234.
                texel &= colorMask;
                if (texel != key)
                    texel |= pf.aMask;
                std::memcpy(p, &texel, bytes);
            }
        }
    }
    texture.Unlock(nullptr);
}

} // namespace

// Trace: an 8-bit image with black transparent on a device without alpha palettes gives no
// palette, alpha wanted, and 8 bits. No non-palette format passes at 8 bits, so Restore's second
// pass at 16 bits takes a 16-bit alpha format.
TextureFormatSearch_t TextureFormatWish(uint32_t bitsPerPixel, bool hasAlpha, uint32_t flags, uint32_t textureCaps)
{
    TextureFormatSearch_t search;
    search.wantedBits = bitsPerPixel;
    search.paletteWanted = bitsPerPixel <= 8;
    search.alphaWanted = hasAlpha;
    if (flags & TEXTURE_WANT_16BIT)
        search.wantedBits = 16;
    else if (flags & TEXTURE_WANT_32BIT)
        search.wantedBits = 32;
    if ((flags & (TEXTURE_WHITE_TRANSPARENT | TEXTURE_BLACK_TRANSPARENT)) && search.paletteWanted) {
        search.alphaWanted = true;
        search.paletteWanted = (textureCaps & gfx::TEXTURECAPS_ALPHAPALETTE) != 0;
    }
    return search;
}

gfx::EnumResult_e EnumTextureFormatsCallback(const gfx::PixelFormat_t* format, TextureFormatSearch_t* search)
{
    // Null arguments let the enumeration go on without taking anything.
    if (!format || !search)
        return gfx::ENUM_CONTINUE;
    if (format->flags & kSkippedFormatFlags)
        return gfx::ENUM_CONTINUE;
    bool take = false;
    if (search->paletteWanted) {
        take = (format->flags & gfx::PF_PALETTEINDEXED8) != 0;
    } else {
        const bool hasAlpha = (format->flags & gfx::PF_ALPHAPIXELS) != 0;
        // Alpha must match the wish both ways, so a wish without alpha passes over alpha formats
        // as well.
        const bool skip = format->bitCount < 16 || (format->flags & gfx::PF_FOURCC) || format->aMask == 0xF000 ||
                          hasAlpha != search->alphaWanted ||
                          (search->twoOrFourBytes && format->bitCount != 16 && format->bitCount != 32);
        take = !skip && format->bitCount == search->wantedBits;
    }
    if (!take)
        return gfx::ENUM_CONTINUE;
    if (search->result)
        *search->result = *format;
    search->found = true;
    return gfx::ENUM_CANCEL;
}

void ChooseTextureSize(const gfx::DeviceDesc_t& device, uint32_t& width, uint32_t& height)
{
    const uint32_t textureCaps = device.triCaps.textureCaps;
    if (textureCaps & gfx::TEXTURECAPS_POW2) {
        width = RaiseToPowerOfTwo(width);
        height = RaiseToPowerOfTwo(height);
    }
    // Example on a device demanding powers of two and squares with a 256 maximum: 300 by 100
    // becomes 512 by 128, then 256 by 128, then 256 by 256.
    const uint32_t maxWidth = device.maxTextureWidth ? device.maxTextureWidth : 256;
    const uint32_t maxHeight = device.maxTextureHeight ? device.maxTextureHeight : 256;
    width = std::min(width, maxWidth);
    height = std::min(height, maxHeight);
    if (textureCaps & gfx::TEXTURECAPS_SQUAREONLY)
        width = height = std::max(width, height);
}

ChannelShift_t ChannelShiftOf(uint32_t mask)
{
    ChannelShift_t s;
    s.mask = mask;
    if (mask == 0)
        return s;
    uint32_t low = 0;
    // These loops find the lowest and highest set bits; mask 0 was returned above because they
    // would not end on it.
    while (!(mask >> low & 1u))
        ++low;
    uint32_t high = 31;
    while (!(mask >> high & 1u))
        --high;
    const uint32_t bits = high - low + 1;
    s.left = low;
    // Examples: mask 0xF800 gives left 11, right 3 and widen 0, so byte 0xFF packs to 0xF800. A
    // ten-bit mask 0x3FF00000 gives left 20, right 0 and widen 2, so 0xFF packs to 0x3FC00000 and
    // the two lowest bits stay zero.
    s.right = bits <= 8 ? 8 - bits : 0;
    s.widen = bits > 8 ? bits - 8 : 0;
    return s;
}

TexelPacker_t::TexelPacker_t(const gfx::PixelFormat_t& format)
    : m_red(ChannelShiftOf(format.rMask)),
      m_green(ChannelShiftOf(format.gMask)),
      m_blue(ChannelShiftOf(format.bMask)),
      m_alpha(ChannelShiftOf(format.aMask))
{
    // Bit counts other than 16, 24 and 32 leave m_bytes at 0, which FillStaging treats as a format
    // it cannot fill.
    switch (format.bitCount) {
    case 16: m_bytes = 2; break;
    case 24: m_bytes = 3; break;
    case 32: m_bytes = 4; break;
    default: m_bytes = 0; break;
    }
}

uint32_t TexelPacker_t::Pack(uint32_t rgba) const
{
    auto channel = [](uint32_t byte, const ChannelShift_t& s) {
        // A mask of 0 yields 0 whatever the byte, so a format without alpha drops the pixel's
        // alpha.
        return ((byte >> s.right) << s.widen << s.left) & s.mask;
    };
    // The four channels are added together; with masks that do not overlap, the sum equals
    // combining them bit by bit.
    return channel(rgba >> 24, m_red) + channel(rgba >> 16 & 0xFFu, m_green) + channel(rgba >> 8 & 0xFFu, m_blue) +
           channel(rgba & 0xFFu, m_alpha);
}

void TexelPacker_t::Write(uint32_t rgba, uint8_t* p) const
{
    const uint32_t texel = Pack(rgba);
    // Bytes are written lowest first; for a 24-bit format the texel's top byte is never written.
    for (uint32_t i = 0; i < m_bytes; ++i)
        p[i] = static_cast<uint8_t>(texel >> (8 * i));
}

bool IsHardwareDevice(const gfx::Guid_t& deviceGuid)
{
    return deviceGuid == gfx::GUID_HalDevice || deviceGuid == gfx::GUID_TnLHalDevice;
}

void SetTextureMemoryCaps(const gfx::DeviceDesc_t& device, gfx::SurfaceDesc_t& desc)
{
    if (IsHardwareDevice(device.deviceGuid))
        desc.caps.caps2 |= gfx::CAPS2_TEXTUREMANAGE;
    else
        desc.caps.caps |= gfx::CAPS_SYSTEMMEMORY;
}

gfx::Result_t CreateSurfaceForDevice(gfx::Device_t* device, const gfx::SurfaceDesc_t& desc,
                                     gfx::Ref<gfx::Surface_t>& out)
{
    // out is emptied first, so every failure leaves it empty.
    out.Reset();
    if (!device)
        return gfx::E_INVALIDARG;
    gfx::Ref<gfx::Surface_t> target;
    gfx::Ref<gfx::Display_t> display;
    if (gfx::Failed(device->GetRenderTarget(target.Out())) || !target ||
        gfx::Failed(target->GetDirectDraw(display.Out())) || !display)
        return gfx::E_FAIL;
    return display->CreateSurface(desc, out.Out());
}

gfx::Result_t LockSurface(gfx::Surface_t& surface, gfx::SurfaceDesc_t& locked)
{
    gfx::Result_t r = gfx::DDERR_WASSTILLDRAWING;
    // Tries up to kLockTries times, going on only while the lock reports still drawing; any other
    // failure is returned at once.
    for (int i = 0; i < kLockTries && r == gfx::DDERR_WASSTILLDRAWING; ++i)
        r = surface.Lock(nullptr, &locked, 0);
    // A lock that succeeds without a memory pointer is undone and reported as a failed lock, so
    // after a success callers can write through locked.surface.
    if (gfx::Succeeded(r) && !locked.surface) {
        surface.Unlock(nullptr);
        return gfx::DDERR_CANTLOCKSURFACE;
    }
    return r;
}

gfx::Result_t TextureContainer::Restore(gfx::Device_t* device)
{
    // The old surface is released first, so any failure below leaves the container without a
    // surface.
    m_surface.Reset();
    if (!device)
        return gfx::E_INVALIDARG;
    gfx::DeviceDesc_t caps;
    if (gfx::Failed(device->GetCaps(&caps)))
        return gfx::E_FAIL;

    gfx::SurfaceDesc_t desc;
    InitSurfaceDesc(desc, gfx::SD_CAPS | gfx::SD_HEIGHT | gfx::SD_WIDTH | gfx::SD_PIXELFORMAT | gfx::SD_TEXTURESTAGE,
                    gfx::CAPS_TEXTURE);
    desc.width = m_width;
    desc.height = m_height;
    desc.textureStage = m_stage;
    SetTextureMemoryCaps(caps, desc);
    ChooseTextureSize(caps, desc.width, desc.height);

    TextureFormatSearch_t search = TextureFormatWish(m_bitsPerPixel, m_hasAlpha, m_flags, caps.triCaps.textureCaps);
    search.result = &desc.pixelFormat;
    // Set only when RGBA pixels are kept; an image held only as a bitmap may also take a 24-bit
    // format.
    search.twoOrFourBytes = !m_pixels.empty();
    auto offer = [&search](const gfx::PixelFormat_t& f) { return EnumTextureFormatsCallback(&f, &search); };
    device->EnumTextureFormats(offer);
    // The second pass drops the palette and asks for 16 bits, keeping the alpha wish.
    if (!search.found) {
        search.paletteWanted = false;
        search.wantedBits = 16;
        device->EnumTextureFormats(offer);
    }
    if (!search.found)
        return gfx::E_FAIL;

    if (gfx::Result_t r = CreateSurfaceForDevice(device, desc, m_surface); gfx::Failed(r))
        return r;
    // A bitmap is copied in preference to RGBA pixels; with neither, the surface is left as
    // created.
    if (m_bitmap)
        return CopyBitmapToSurface();
    if (!m_pixels.empty())
        return CopyRGBADataToSurface();
    return gfx::S_OK;
}

gfx::Result_t TextureContainer::CopyBitmapToSurface()
{
    if (!m_surface || !m_bitmap)
        return gfx::E_FAIL;
    const BitmapImage_t& bitmap = *m_bitmap;
    gfx::SurfaceDesc_t textureDesc;
    gfx::Ref<gfx::Surface_t> staging;
    if (gfx::Result_t r = CreateStaging(*m_surface, bitmap.width, bitmap.height, staging, textureDesc); gfx::Failed(r))
        return r;
    // The bitmap is opaque: its pixels take full alpha. A staging surface that cannot be filled leaves
    // the texture's content undefined, as a failed copy of the bitmap would.
    FillStaging(*staging, textureDesc.pixelFormat, bitmap.width, bitmap.height,
                [&bitmap](uint32_t x, uint32_t y) { return bitmap.At(x, y) << 8 | 0xFFu; });
    // The blit stretches the image-sized staging surface over the whole texture; its result is not
    // examined.
    m_surface->Blt(nullptr, staging.Get(), nullptr, gfx::BLT_WAIT, nullptr);
    staging.Reset();
    // Keying needs an alpha channel in the chosen format; in a format without alpha the
    // transparent colour stays opaque.
    if (textureDesc.pixelFormat.aMask != 0 && (m_flags & (TEXTURE_WHITE_TRANSPARENT | TEXTURE_BLACK_TRANSPARENT)))
        ApplyColorKey(*m_surface, m_flags);
    return gfx::S_OK;
}

gfx::Result_t TextureContainer::CopyRGBADataToSurface()
{
    // One pixel per texel is required: a 64 by 32 image needs exactly 2048 pixels.
    if (!m_surface || m_pixels.size() != static_cast<size_t>(m_width) * m_height)
        return gfx::E_FAIL;
    gfx::SurfaceDesc_t textureDesc;
    gfx::Ref<gfx::Surface_t> staging;
    if (gfx::Result_t r = CreateStaging(*m_surface, m_width, m_height, staging, textureDesc); gfx::Failed(r))
        return r;
    const uint32_t width = m_width;
    const uint32_t* pixels = m_pixels.data();
    // The lambda captures the pointer and width by value and reads pixels row by row at y * width
    // + x.
    if (gfx::Result_t r = FillStaging(*staging, textureDesc.pixelFormat, m_width, m_height,
                                      [=](uint32_t x, uint32_t y) { return pixels[static_cast<size_t>(y) * width + x]; });
        gfx::Failed(r))
        return r;
    m_surface->Blt(nullptr, staging.Get(), nullptr, gfx::BLT_WAIT, nullptr);
    return gfx::S_OK;
}
