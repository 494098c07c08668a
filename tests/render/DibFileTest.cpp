// Bitmap files of the glyph atlas: the bytes written, the memory DIB read back, and the messages and
// results of every failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TextureTestSupport.h"
#include "platform/window/FakeWindowLayer.h"
#include "platform/window/WindowMessages.h"
#include "render/DibFile.h"

using namespace texturetest;

namespace {

// Returns every byte of the file at path; a file that cannot be opened gives an empty result,
// because the stream iterators then meet at once.
Bytes ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Reads four bytes at offset at as a little-endian unsigned 32-bit value, the byte order of BMP
// headers; at + 3 must lie inside b.
uint32_t Le32(const Bytes& b, size_t at)
{
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

// The font's glyph picture header: 32 bits, rows stored top row first.
BitmapInfoHeader_t GlyphHeader(int32_t width, int32_t height)
{
    BitmapInfoHeader_t h;
    h.width = width;
    h.height = -height;
    h.bitCount = 32;
    return h;
}

// Installs a fake window layer for each test so message boxes are recorded in m_window rather than
// shown; the layer in place before is put back in TearDown ahead of the base teardown, the reverse
// of SetUp.
class DibFile : public TextureTest
{
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        m_previous = SetWindowLayer(&m_window);
    }
    void TearDown() override
    {
        SetWindowLayer(m_previous);
        TextureTest::TearDown();
    }
    // Text of each recorded message box in the order shown, so a test can compare the whole list
    // at once.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_window.messageBoxes)
            texts.push_back(box.text);
        return texts;
    }

    FakeWindowLayer_t m_window;
    WindowLayer_t* m_previous = nullptr;
};

TEST_F(DibFile, WritesTheGlyphPicture)
{
    BitmapInfoHeader_t header = GlyphHeader(256, 128);
    // 256 by 128 pixels at 4 bytes each makes 131072 image bytes.
    std::vector<uint32_t> pixels(256 * 128);
    // Each index gets its own value, wrapping modulo 2^32, so a shifted or cut-short copy shows up
    // in the first and last pixel checks.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint32_t>(i * 2654435761u);
    const std::string path = Path("Comic Sans MS22.bmp");
    ASSERT_EQ(SaveDibFile(path.c_str(), &header, pixels.data()), 1);
    EXPECT_EQ(header.sizeImage, 131072u) << "the caller's header carries the image size afterwards";

    const Bytes file = ReadAll(path);
    // A 14-byte file header plus a 40-byte information header put the pixels at offset 54, so
    // 131126 bytes in all.
    ASSERT_EQ(file.size(), 54u + 131072u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // Offsets 2, 6 and 10 hold the file size, the reserved field and the pixel offset; 14 starts
    // the information header with its own size, then width at 18 and height at 22, still negative
    // for top-down rows.
    EXPECT_EQ(Le32(file, 2), 54u + 131072u);
    EXPECT_EQ(Le32(file, 6), 0u);
    EXPECT_EQ(Le32(file, 10), 54u);
    EXPECT_EQ(Le32(file, 14), 40u);
    EXPECT_EQ(Le32(file, 18), 256u);
    EXPECT_EQ(static_cast<int32_t>(Le32(file, 22)), -128);
    // Planes and bit count are 16-bit fields side by side, so one 32-bit read sees 1 in the low
    // half and 32 in the high half.
    EXPECT_EQ(Le32(file, 26), 1u | 32u << 16); // planes, bits per pixel
    // Offset 30 is the compression field, 0 here; offset 34 is the image size.
    EXPECT_EQ(Le32(file, 30), 0u);
    EXPECT_EQ(Le32(file, 34), 131072u);
    EXPECT_EQ(Le32(file, 54), pixels[0]);
    EXPECT_EQ(Le32(file, file.size() - 4), pixels.back());

    // Read back: the file's bytes from its information header on, then 14 zero bytes.
    const std::optional<DibBlock_t> block = LoadDibFile(path.c_str());
    // The block is as long as the file: the 14-byte file header is dropped from the front and as
    // many zero bytes are added at the end, so the information header starts at block offset 0.
    ASSERT_TRUE(block);
    ASSERT_EQ(block->size(), file.size());
    EXPECT_TRUE(std::equal(file.begin() + 14, file.end(), block->begin()));
    EXPECT_TRUE(std::all_of(block->end() - 14, block->end(), [](uint8_t b) { return b == 0; }));
    BitmapInfoHeader_t read;
    ASSERT_TRUE(ReadBitmapInfoHeader(*block, read));
    EXPECT_EQ(read.size, 40u);
    EXPECT_EQ(read.width, 256);
    EXPECT_EQ(read.height, -128);
    EXPECT_EQ(read.bitCount, 32);
    EXPECT_EQ(read.sizeImage, 131072u);
    // A 39-byte block is one byte short of the 40-byte information header, so reading fails.
    EXPECT_FALSE(ReadBitmapInfoHeader(DibBlock_t(39), read));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DibFile, ImageSizePadsRowsToFourBytes)
{
    struct Case
    {
        int32_t width, height;
        uint16_t bits;
        uint32_t bytes;
    };
    // Rows round up to whole 4-byte units and height counts by its absolute value: 3 pixels at 24
    // bits is 9 bytes, padded to 12, times 2 rows is 24; 10 pixels at 1 bit is 2 bytes, padded to
    // 4, times 3 is 12; 5 bytes pad to 8, times 4 is 32; zero width or height gives 0 and still
    // succeeds.
    const Case cases[] = {
        {3, 2, 24, 24}, {10, 3, 1, 12}, {5, -4, 8, 32}, {256, -128, 32, 131072}, {0, 10, 32, 0}, {7, 0, 32, 0},
    };
    for (const Case& c : cases) {
        BitmapInfoHeader_t h;
        h.width = c.width;
        h.height = c.height;
        h.bitCount = c.bits;
        uint32_t bytes = 0;
        ASSERT_TRUE(DibImageSize(h, bytes));
        EXPECT_EQ(bytes, c.bytes) << c.width << "x" << c.height << "x" << c.bits;
    }
    BitmapInfoHeader_t h;
    h.width = -1;
    h.bitCount = 32;
    uint32_t bytes = 0;
    EXPECT_FALSE(DibImageSize(h, bytes));
    h.width = 65536;
    h.height = -65536;
    // 65536 by 65536 at 4 bytes is 2^34, beyond a 32-bit image size, so DibImageSize returns
    // false.
    EXPECT_FALSE(DibImageSize(h, bytes)) << "more bytes than the header can say";
}

TEST_F(DibFile, HeadersThatCannotBeWritten)
{
    const std::vector<uint32_t> pixels(4, 0);
    // Each refused header returns 0 without a message: a null header, an information header size
    // of 124 instead of 40, a negative width, and null pixels.
    EXPECT_EQ(SaveDibFile(Path("null.bmp").c_str(), nullptr, pixels.data()), 0);
    BitmapInfoHeader_t v5 = GlyphHeader(2, 2);
    v5.size = 124;
    EXPECT_EQ(SaveDibFile(Path("v5.bmp").c_str(), &v5, pixels.data()), 0);
    BitmapInfoHeader_t negative = GlyphHeader(-2, 2);
    EXPECT_EQ(SaveDibFile(Path("negative.bmp").c_str(), &negative, pixels.data()), 0);
    BitmapInfoHeader_t noPixels = GlyphHeader(2, 2);
    EXPECT_EQ(SaveDibFile(Path("nopixels.bmp").c_str(), &noPixels, nullptr), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DibFile, FilesThatCannotBeRead)
{
    // "BM" padded with 0xAB to exactly 14 bytes: a file header with nothing after it.
    Bytes exact = {'B', 'M'};
    exact.resize(14, 0xAB);
    Put("exact.bmp", exact);
    Bytes swapped = {'M', 'B'};
    swapped.resize(100, 0);
    Put("swapped.bmp", swapped);
    Put("short.bmp", Bytes{'B', 'M', 1, 2, 3});
    Put("empty.bmp", Bytes{});
    std::filesystem::create_directories(Path("folder.bmp"));

    const std::optional<DibBlock_t> block = LoadDibFile(Path("exact.bmp").c_str());
    ASSERT_TRUE(block) << "\"BM\" and nothing else";
    // Nothing follows the file header, so the block is just the 14 appended zeros; the bytes after
    // "BM" do not stop the load.
    EXPECT_EQ(*block, DibBlock_t(14, 0));
    EXPECT_TRUE(Messages().empty());

    // A wrong signature, a file shorter than the 14-byte header and an empty file each give one
    // "Error" box with the information icon; clearing the list first keeps each file's count
    // apart.
    for (const char* name : {"swapped.bmp", "short.bmp", "empty.bmp"}) {
        m_window.messageBoxes.clear();
        EXPECT_FALSE(LoadDibFile(Path(name).c_str())) << name;
        ASSERT_EQ(m_window.messageBoxes.size(), 1u) << name;
        EXPECT_EQ(m_window.messageBoxes[0].text, "Couldn't load DIB!");
        EXPECT_EQ(m_window.messageBoxes[0].caption, "Error");
        EXPECT_EQ(m_window.messageBoxes[0].flags & MB_ICONMASK, MB_ICONINFORMATION);
    }
    m_window.messageBoxes.clear();
    // A missing file, a directory, a null path and a path longer than kDibPathMax all fail with no
    // message.
    EXPECT_FALSE(LoadDibFile(Path("missing.bmp").c_str()));
    EXPECT_FALSE(LoadDibFile(Path("folder.bmp").c_str()));
    EXPECT_FALSE(LoadDibFile(nullptr));
    const std::string longPath = Path(std::string(kDibPathMax, 'a') + ".bmp");
    EXPECT_FALSE(LoadDibFile(longPath.c_str()));
    EXPECT_TRUE(Messages().empty()) << "a missing file is the common case: no message";
}

TEST_F(DibFile, NamesAreFoundInAnyLetterCase)
{
    BitmapInfoHeader_t header = GlyphHeader(1, 1);
    const uint32_t pixel = 0x00FFFFFF;
    // Saving into a folder that does not exist returns 0 and shows no message.
    ASSERT_EQ(SaveDibFile(Path("Fonts/Lucida Console24.bmp").c_str(), &header, &pixel), 0)
        << "the folder does not exist yet";
    std::filesystem::create_directories(Path("Fonts"));
    ASSERT_EQ(SaveDibFile(Path("Fonts/Lucida Console24.bmp").c_str(), &header, &pixel), 1);
    // Upper-case folder, backslash separator, lower-case name and upper-case extension still find
    // the file written above.
    const std::optional<DibBlock_t> block = LoadDibFile(Path("FONTS\\lucida console24.BMP").c_str());
    ASSERT_TRUE(block);
    // One 32-bit pixel: 54 header bytes plus 4 is 58.
    EXPECT_EQ(block->size(), 58u);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(DibFile, WritesThatFail)
{
    BitmapInfoHeader_t header = GlyphHeader(16, 16);
    const std::vector<uint32_t> pixels(256, 0x12345678);

    // A file that may not be written: the message, and nothing written.
    const std::string locked = Put("locked.bmp", Bytes{'o', 'l', 'd'});
    // 0444 leaves the file readable by all and writable by none.
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    {
        // Permission checks do not apply to root: check them as another user while the file is opened.
        const bool root = ::geteuid() == 0;
        // setfsuid changes only the user ID used for file access checks and returns the previous
        // one, which is put back straight after the save; 65534 is simply a user other than root.
        const int previous = root ? ::setfsuid(65534) : -1;
        EXPECT_EQ(SaveDibFile(locked.c_str(), &header, pixels.data()), 0);
        if (root)
            ::setfsuid(static_cast<uid_t>(previous));
    }
    ASSERT_EQ(Messages(), std::vector<std::string>{"Font bmp is read only!"});
    EXPECT_EQ(m_window.messageBoxes[0].caption, "Error");
    EXPECT_EQ(m_window.messageBoxes[0].flags & MB_ICONMASK, MB_ICONINFORMATION);
    // The refused save leaves the old three bytes as they were.
    EXPECT_EQ(ReadAll(locked), (Bytes{'o', 'l', 'd'}));

    // A device that takes no bytes: the write fails, no message.
    m_window.messageBoxes.clear();
    // Writes to /dev/full fail for lack of space; the check is skipped where that device does not
    // exist.
    if (std::filesystem::exists("/dev/full")) {
        EXPECT_EQ(SaveDibFile("/dev/full", &header, pixels.data()), 0);
    }
    // An overlong path and a null path also return 0, and none of these failures shows a message.
    const std::string longPath = Path(std::string(kDibPathMax, 'b') + ".bmp");
    EXPECT_EQ(SaveDibFile(longPath.c_str(), &header, pixels.data()), 0);
    EXPECT_EQ(SaveDibFile(nullptr, &header, pixels.data()), 0);
    EXPECT_TRUE(Messages().empty());
}

} // namespace
