// The staged "logo.bmp": an uncompressed 24-bit bitmap of 800x600 with a consistent layout.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads four bytes from `at` as a little-endian value, the byte order of the bitmap's header
// fields; each byte passes through unsigned char first so bytes above 127 do not sign-extend.
std::uint32_t U32(const std::string& b, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) | (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}

TEST(LogoBitmap, IsAnUncompressed24BitPictureOf800By600)
{
    std::ifstream in(std::string(VELMORA_STAGE_DIR) + "/logo.bmp", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 54 bytes are the 14-byte file header plus the 40-byte information header, which holds the
    // furthest field read below.
    ASSERT_GE(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(U32(bytes, 2), bytes.size());
    const std::uint32_t offset = U32(bytes, 10);
    EXPECT_EQ(U32(bytes, 14), 40u) << "information header";
    EXPECT_EQ(U32(bytes, 18), 800u);
    EXPECT_EQ(U32(bytes, 22), 600u);
    EXPECT_EQ(U32(bytes, 28) & 0xFFFF, 24u) << "bits per pixel";
    EXPECT_EQ(U32(bytes, 30), 0u) << "no compression";
    // A row of 800 pixels at 3 bytes is 2400 bytes, a multiple of four, so no row padding enters
    // the expected size.
    EXPECT_EQ(bytes.size(), offset + 800u * 3u * 600u);
    // Not a blank picture: the title's gold stands out from the ground.
    std::uint32_t bright = 0;
    for (std::size_t i = offset; i + 2 < bytes.size(); i += 3)
        bright += static_cast<unsigned char>(bytes[i + 2]) > 200;
    EXPECT_GT(bright, 5000u);
}

} // namespace
