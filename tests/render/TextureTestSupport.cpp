/*
 * Supports the texture tests: it writes Targa and bitmap images byte by byte into a scratch folder
 * of their own per test, and resets the texture manager, the stage settings, the blend-stage count
 * and the sample-folder provider both before and after each test. DeviceRig wraps the display a
 * test draws on and drops texture surfaces before that display is destroyed. ReadTexels turns a
 * surface back into 0xAARRGGBB values for comparison.
 */
#include "TextureTestSupport.h"

#include <cstdio>
#include <filesystem>

#include "render/ImageFile.h"
#include "render/TextureManager.h"
#include "render/TextureStageSettings.h"

namespace texturetest {

namespace {

// Appends the low bytes of v, least significant first: PutLe(b, 0x1234, 2) appends 0x34 then 0x12.
void PutLe(Bytes& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A bitmap file around rows already stored bottom-up and padded.
Bytes BitmapFile(int32_t width, int32_t height, uint16_t bits, const std::vector<uint32_t>& palette, const Bytes& rows)
{
    // A 14-byte file header and a 40-byte info header precede the palette of four bytes per entry,
    // so two palette entries put the rows at offset 14 + 40 + 8 = 62.
    Bytes b = {'B', 'M'};
    const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
    // Total file size: header and palette plus the row bytes.
    PutLe(b, offset + static_cast<uint32_t>(rows.size()), 4);
    PutLe(b, 0, 4);
    PutLe(b, offset, 4);
    PutLe(b, 40, 4);
    PutLe(b, static_cast<uint32_t>(width), 4);
    // A positive height marks the rows as stored bottom-up.
    PutLe(b, static_cast<uint32_t>(height), 4);
    PutLe(b, 1, 2);
    PutLe(b, bits, 2);
    // Compression 0, uncompressed rows; the image size follows, and the two resolutions are left
    // at 0.
    PutLe(b, 0, 4);
    PutLe(b, static_cast<uint32_t>(rows.size()), 4);
    PutLe(b, 0, 4);
    PutLe(b, 0, 4);
    PutLe(b, static_cast<uint32_t>(palette.size()), 4);
    PutLe(b, 0, 4);
    // Each 0x00RRGGBB entry is stored little-endian, so its bytes come out blue, green, red, 0.
    for (uint32_t c : palette)
        PutLe(b, c, 4);
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

} // namespace

// Creates missing parent folders first; a failed open ends the helper through ASSERT_NE before
// anything is written, and empty bytes still leave an empty file.
void WriteFile(const std::string& path, const Bytes& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty())
        std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// The 18-byte Targa header: id length, colour map type, image type, nine zero bytes, width and
// height as little-endian 16-bit values, depth and descriptor, followed by the id and the pixel
// data.
Bytes BuildTarga(const TargaSpec& s)
{
    Bytes b;
    b.push_back(static_cast<uint8_t>(s.id.size()));
    b.push_back(s.colorMapType);
    b.push_back(s.imageType);
    b.insert(b.end(), 9, 0); // colour map fields and picture origin
    PutLe(b, s.width, 2);
    PutLe(b, s.height, 2);
    b.push_back(s.depth);
    b.push_back(s.descriptor);
    b.insert(b.end(), s.id.begin(), s.id.end());
    b.insert(b.end(), s.data.begin(), s.data.end());
    return b;
}

// Writes Targa byte order from 0xRRGGBBAA: blue, green, red, then alpha only for four-byte pixels.
// Worked: 0x11223344 becomes 33 22 11 44.
void PutPixel(Bytes& out, uint32_t rgba, int bytes)
{
    out.push_back(static_cast<uint8_t>(rgba >> 8));
    out.push_back(static_cast<uint8_t>(rgba >> 16));
    out.push_back(static_cast<uint8_t>(rgba >> 24));
    if (bytes == 4)
        out.push_back(static_cast<uint8_t>(rgba));
}

// rgba holds width × height pixels in row order, each as 0xRRGGBBAA.
Bytes Targa32(uint16_t width, uint16_t height, const std::vector<uint32_t>& rgba)
{
    TargaSpec s;
    s.width = width;
    s.height = height;
    for (uint32_t p : rgba)
        PutPixel(s.data, p, 4);
    return BuildTarga(s);
}

Bytes Bitmap8(int32_t width, int32_t height, const std::vector<uint32_t>& palette, const std::vector<uint8_t>& indices)
{
    Bytes rows;
    // Rows are written from the last one up, and each is padded to four bytes: a row of 3 indices
    // gets 1 pad byte. The padding can test the total size because every earlier row already ends
    // on a multiple of four.
    for (int32_t y = height - 1; y >= 0; --y) {
        for (int32_t x = 0; x < width; ++x)
            rows.push_back(indices[static_cast<size_t>(y * width + x)]);
        while (rows.size() % 4)
            rows.push_back(0);
    }
    return BitmapFile(width, height, 8, palette, rows);
}

Bytes Bitmap24(int32_t width, int32_t height, const std::vector<uint32_t>& rgb)
{
    Bytes rows;
    // Pads per row counted from the row's start: width 2 gives 6 pixel bytes and 2 pad bytes. Each
    // 0xRRGGBB is written blue, green, red.
    for (int32_t y = height - 1; y >= 0; --y) {
        const size_t start = rows.size();
        for (int32_t x = 0; x < width; ++x)
            PutLe(rows, rgb[static_cast<size_t>(y * width + x)], 3);
        while ((rows.size() - start) % 4)
            rows.push_back(0);
    }
    return BitmapFile(width, height, 24, {}, rows);
}

// Clears textures and stage settings and allows one blend stage, then gives each test an empty
// folder under scratch named after its suite and test, so files from earlier runs cannot be
// loaded.
void TextureTest::SetUp()
{
    TextureManager_DestroyAll();
    ResetTextureStageSettings();
    g_MaxBlendStages = 1;
    SetSdkSampleFolderProvider({});
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = (std::filesystem::current_path() / "scratch" / info->test_suite_name() / info->name()).string();
    std::filesystem::remove_all(m_dir);
    std::filesystem::create_directories(m_dir);
}

// Repeats the reset so that state set by a fixture test does not reach tests that run without the
// fixture.
void TextureTest::TearDown()
{
    TextureManager_DestroyAll();
    ResetTextureStageSettings();
    g_MaxBlendStages = 1;
    SetSdkSampleFolderProvider({});
}

std::string TextureTest::Path(const std::string& name) const
{
    return m_dir + "/" + name;
}

std::string TextureTest::Put(const std::string& name, const Bytes& bytes) const
{
    const std::string path = Path(name);
    WriteFile(path, bytes);
    return path;
}

void DeviceRig::Create(const gfx::Guid_t& device)
{
    // A failed create is fatal only inside this helper; the calling test continues.
    ASSERT_EQ(rig.Create(*system, window, device), gfx::S_OK);
}

DeviceRig::~DeviceRig()
{
    // Textures hold surfaces of this rig's display: release them before the display goes.
    TextureManager_InvalidateAll();
    // Runs after the textures are invalidated, so no texture still holds a surface of the display
    // being destroyed.
    rig.Destroy();
}

// Reads row by row through gfx::ReadArgb, which turns each texel of the surface's format into
// 0xAARRGGBB; the result holds width × height values in row order.
std::vector<uint32_t> ReadTexels(gfx::Surface_t& surface)
{
    std::vector<uint32_t> texels;
    const gfx::Format_e f = surface.Format();
    for (uint32_t y = 0; y < surface.Height(); ++y)
        for (uint32_t x = 0; x < surface.Width(); ++x)
            texels.push_back(gfx::ReadArgb(f, surface.Row(y) + static_cast<size_t>(x) * gfx::BytesPerPixel(f)));
    return texels;
}

} // namespace texturetest
