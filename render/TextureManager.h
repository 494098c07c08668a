#pragma once
// Named textures. Every picture the game draws is a TextureContainer: created once from an image
// file, found again by its name (letter case does not matter), and owner of both the image, kept in
// memory for the life of the program, and the device surface made from it. The surface can be
// released (invalidated) and rebuilt (restored) at any time from the kept image, so a lost or
// re-created device never makes the program read a file again.
//
// The containers form one list, newest first; a container links itself in when it is constructed
// and unlinks itself when it is destroyed. The list owns its containers: they are destroyed by
// TextureManager_Destroy / TextureManager_DestroyAll, and at program exit by g_TextureList.
//
// Reading the image files: ImageFile.cpp and TargaImage.h. Building the surface: TextureSurface.h.
// Everything here runs on the user-interface thread; the list has no lock.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Device.h"
#include "platform/gfx/RefCounted.h"
#include "platform/gfx/Result.h"
#include "platform/gfx/Surface.h"
#include "platform/image/BitmapImage.h"

// Bits of TextureContainer::m_flags, given at creation (the game itself always passes 0).
enum TextureLoadFlags : uint32_t
{
    TEXTURE_WHITE_TRANSPARENT = 1, // white texels (and palette entries) get alpha 0, all others full alpha
    TEXTURE_BLACK_TRANSPARENT = 2, // the same for black
    TEXTURE_WANT_32BIT = 4,        // ask for a 32-bit texture format
    TEXTURE_WANT_16BIT = 8,        // ask for a 16-bit texture format (wins over 32)
};

// Longest texture name (usually a full path) a container keeps; longer names are refused.
inline constexpr size_t kTextureNameMax = 511;

class TextureContainer
{
public:
    // Copies the name (at most kTextureNameMax characters: callers check), stores stage and flags and
    // links the container at the head of the list.
    TextureContainer(const char* name, uint32_t stage, uint32_t flags);
    // Releases the surface and the image and unlinks the container.
    ~TextureContainer();
    TextureContainer(const TextureContainer&) = delete;
    TextureContainer& operator=(const TextureContainer&) = delete;

    // Finds the image file and loads it (ImageFile.cpp): S_OK, DDERR_NOTFOUND when the file is in no
    // place looked at, E_NOTIMPL for a name whose extension is neither ".bmp" nor ".tga", or the
    // format loader's failure.
    gfx::Result_t LoadImageData();
    // S_OK, or DDERR_NOTFOUND when the file is no readable bitmap.
    gfx::Result_t LoadBitmapFile(const std::string& path);
    // S_OK, or E_FAIL when the file cannot be read or is no acceptable Targa picture (TargaImage.h).
    gfx::Result_t LoadTargaFile(const std::string& path);

    // Releases the surface, then builds a new one for the device from the kept image
    // (TextureSurface.cpp).
    gfx::Result_t Restore(gfx::Device_t* device);
    gfx::Result_t CopyBitmapToSurface();
    gfx::Result_t CopyRGBADataToSurface();

    TextureContainer* m_next = nullptr; // next older container, null at the end
    std::string m_fileName;             // the name given at creation; the key of every lookup
    uint32_t m_width = 0;               // size of the loaded image in pixels
    uint32_t m_height = 0;
    uint32_t m_stage = 0;               // texture stage the surface is created for
    uint32_t m_bitsPerPixel = 0;        // depth of the loaded image
    uint32_t m_flags = 0;               // TextureLoadFlags
    bool m_hasAlpha = false;            // some Targa pixel has an alpha below 255
    gfx::Ref<gfx::Surface_t> m_surface; // null while invalidated
    // The image: a bitmap (".bmp") or Targa pixels (".tga"), never both.
    std::unique_ptr<BitmapImage_t> m_bitmap;
    // Targa pixels, m_width * m_height values 0xRRGGBBAA, top row first; empty for a bitmap.
    std::vector<uint32_t> m_pixels;
};

// Newest container of the list, or null.
extern TextureContainer* g_TextureListHead;

// The owner of the list: its destruction at program exit destroys every container.
class TextureList
{
public:
    TextureList() = default;
    ~TextureList();
    TextureList(const TextureList&) = delete;
    TextureList& operator=(const TextureList&) = delete;
};
extern TextureList g_TextureList;

// Creates and loads the named texture unless one of that name exists (then S_OK and nothing changes).
// E_INVALIDARG for a null name or one longer than kTextureNameMax; E_OUTOFMEMORY; E_FAIL when the
// image cannot be found or read, and the list is then as it was. No surface exists yet afterwards:
// the first restore builds it.
gfx::Result_t TextureManager_CreateFromFile(const char* name, uint32_t stage, uint32_t flags);
// The newest container whose name equals the name without regard to case, or null.
TextureContainer* TextureManager_Find(const char* name);
// A counted reference to the surface of the named texture: empty when no texture has that name or
// it is invalidated. The reference keeps the surface alive after an invalidation, a restore or a
// destruction of the texture, but the texture no longer draws through it then: ask again.
gfx::Ref<gfx::Surface_t> TextureManager_GetSurface(const char* name);
// DDERR_NOTFOUND when no texture has that name; otherwise the result of its restore.
gfx::Result_t TextureManager_Restore(const char* name, gfx::Device_t* device);
// Restores every texture, from the newest; single failures are ignored. S_OK.
gfx::Result_t TextureManager_RestoreAll(gfx::Device_t* device);
// DDERR_NOTFOUND when no texture has that name; otherwise releases its surface: S_OK.
gfx::Result_t TextureManager_Invalidate(const char* name);
// Releases the surface of every texture. S_OK.
gfx::Result_t TextureManager_InvalidateAll();
// Destroys the named texture if there is one. S_OK in every case.
gfx::Result_t TextureManager_Destroy(const char* name);
// Destroys every texture.
void TextureManager_DestroyAll();
