#pragma once
// Turning a texture's kept image into a device surface (TextureContainer::Restore and its two copies,
// see TextureManager.h), and the pieces of it the bitmap font builds its atlas with.
//
// A restore sizes the surface from the device's texture limits, picks the first pixel format the
// device offers that fits the image's wishes, creates the surface through the display behind the
// device's render target, and copies the image in through a staging surface in system memory. The
// image's colours go into the texel format channel by channel (TexelPacker_t); the staging surface is
// then stretched onto the texture by a blit, so an image larger than the device allows is shrunk.
#include <cstdint>

#include "platform/gfx/Caps.h"
#include "platform/gfx/Device.h"
#include "platform/gfx/PixelFormat.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/Surface.h"
#include "platform/gfx/SurfaceDesc.h"
#include "platform/gfx/System.h"

// What a restore looks for among the device's texture formats.
struct TextureFormatSearch_t
{
    uint32_t wantedBits = 0;        // bits per pixel asked for
    bool alphaWanted = false;       // the format must carry alpha (true) or must not (false)
    bool paletteWanted = false;     // an 8-bit palettised format is asked for
    bool found = false;             // a format was taken
    gfx::PixelFormat_t* result = nullptr; // where the taken format is copied
    // Targa pixels are copied as two- or four-byte texels: formats of other sizes are passed over.
    bool twoOrFourBytes = false;
};

// The wishes of an image: its depth (8 bits or fewer ask for a palette), its alpha, and the load
// flags (TextureLoadFlags): 16 or 32 bits forced, a transparent colour asking for alpha in a palette,
// which stays wanted only when the device supports alpha palettes (textureCaps).
TextureFormatSearch_t TextureFormatWish(uint32_t bitsPerPixel, bool hasAlpha, uint32_t flags, uint32_t textureCaps);

// Called once per format the device offers, in its order: ENUM_CANCEL once a format is taken.
// Luminance and bump formats are passed over; with a palette wanted the first 8-bit palettised format
// is taken; otherwise the first format of the wanted bit count whose alpha matches the wish, leaving
// out formats below 16 bits, FourCC formats and the 4-4-4-4 layout (alpha mask 0xF000).
gfx::EnumResult_e EnumTextureFormatsCallback(const gfx::PixelFormat_t* format, TextureFormatSearch_t* search);

// The surface size for an image: powers of two when the device demands them (0 becomes 1), each side
// limited to the device's maximum (a maximum of 0 counts as 256), then square when demanded (the
// smaller side takes the larger side's value).
void ChooseTextureSize(const gfx::DeviceDesc_t& device, uint32_t& width, uint32_t& height);

// One colour channel of a texel format. A channel byte goes into the texel as
// ((byte >> right) << widen << left) & mask: masks of up to eight bits keep the byte's top bits,
// wider masks move the byte to their top bits.
struct ChannelShift_t
{
    uint32_t mask = 0;
    uint32_t left = 0;  // zero bits below the mask's lowest set bit
    uint32_t right = 8; // 8 minus the mask's width, when the mask is at most eight bits wide
    uint32_t widen = 0; // the mask's width minus 8, when it is wider
};
ChannelShift_t ChannelShiftOf(uint32_t mask);

// Packs 0xRRGGBBAA pixels into the texels of a format.
class TexelPacker_t
{
public:
    explicit TexelPacker_t(const gfx::PixelFormat_t& format);
    uint32_t Pack(uint32_t rgba) const;
    // Bytes one texel takes: 4 for 32-bit formats, 3 for 24-bit ones, 2 for 16-bit ones; 0 for
    // anything else, which cannot be filled.
    uint32_t TexelBytes() const { return m_bytes; }
    // Writes the texel of a pixel at p (TexelBytes bytes, lowest byte first).
    void Write(uint32_t rgba, uint8_t* p) const;

private:
    ChannelShift_t m_red, m_green, m_blue, m_alpha;
    uint32_t m_bytes = 0;
};

// True for the two hardware device kinds: their textures are managed by the device; every other
// device (the software rasterizer among them) keeps its textures in system memory.
bool IsHardwareDevice(const gfx::Guid_t& deviceGuid);
// Sets a texture description's memory caps for a device: the managed-texture bit for a hardware
// device, system memory for any other.
void SetTextureMemoryCaps(const gfx::DeviceDesc_t& device, gfx::SurfaceDesc_t& desc);
// Creates a surface through the display that owns the device's render target. E_INVALIDARG for a
// null device, E_FAIL when the device has no render target or display, else the creation's result.
gfx::Result_t CreateSurfaceForDevice(gfx::Device_t* device, const gfx::SurfaceDesc_t& desc,
                                     gfx::Ref<gfx::Surface_t>& out);
// Locks the whole surface, trying again (a bounded number of times) while it reports that it is
// still drawing. On failure nothing is locked and the locked description must not be used.
gfx::Result_t LockSurface(gfx::Surface_t& surface, gfx::SurfaceDesc_t& locked);
