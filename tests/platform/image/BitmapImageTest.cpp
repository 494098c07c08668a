// Bitmap files of every layout the loader accepts are synthesised here byte by byte and must all come
// out as the same top-down 0x00RRGGBB picture; damaged or absurd files are refused.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/image/BitmapImage.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low `bytes` bytes of v, least significant first, which is the order every BMP field
// uses. For example, PutLe(b, 0x1234, 2) appends 0x34 and then 0x12, and a two-byte field given a
// value above 0xFFFF keeps only its low 16 bits.
void PutLe(Bytes& b, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Describes everything BuildBmp writes into one file. The defaults make a 3 x 2, 24-bit,
// uncompressed file with a 40-byte header, so each case sets only the fields it is about and
// resets with s = {} between groups.
struct BmpSpec
{
    uint32_t headerSize = 40;          // 12 (core), 40, 108 or 124
    int32_t width = 3;
    int32_t height = 2;                // negative: rows stored top-down
    uint16_t bitsPerPixel = 24;
    uint32_t compression = 0;          // 0 RGB, 1 RLE8, 2 RLE4, 3 bit fields
    std::vector<uint32_t> palette;     // 0x00RRGGBB
    std::array<uint32_t, 4> masks{};   // red, green, blue, alpha (bit fields)
    Bytes pixels;                      // as stored in the file
};

// Writes the 14-byte file header, the info header, the colour table and the pixel bytes, in that
// order. The file-size and pixel-offset fields are computed from what was really written. A case
// that needs a damaged file must therefore cut or overwrite the result, not the spec.
Bytes BuildBmp(const BmpSpec& s)
{
    Bytes info;
    PutLe(info, s.headerSize, 4);
    // The 12-byte core header stores width and height in two bytes each and has no compression,
    // size or colour-count fields. A value such as 0xFFFE is stored as it is, and a negative
    // height comes out as its low 16 bits only.
    if (s.headerSize == 12) {
        PutLe(info, static_cast<uint32_t>(s.width), 2);
        PutLe(info, static_cast<uint32_t>(s.height), 2);
        PutLe(info, 1, 2);
        PutLe(info, s.bitsPerPixel, 2);
    } else {
        // Every size other than 12 gets the 40-byte layout, 16 included. The 16-byte case
        // therefore declares a size that no known header has, while 40 bytes follow it.
        PutLe(info, static_cast<uint32_t>(s.width), 4);
        PutLe(info, static_cast<uint32_t>(s.height), 4);
        PutLe(info, 1, 2);
        PutLe(info, s.bitsPerPixel, 2);
        PutLe(info, s.compression, 4);
        // The image-size field is the stored pixel byte count, so it stays right whether the
        // pixels are raw rows or RLE codes.
        PutLe(info, static_cast<uint32_t>(s.pixels.size()), 4);
        PutLe(info, 2835, 4);
        PutLe(info, 2835, 4);
        // The colours-used field tells the reader how many table entries follow. It is zero in the
        // direct-colour cases, which write no table.
        PutLe(info, static_cast<uint32_t>(s.palette.size()), 4);
        PutLe(info, 0, 4);
        // Headers of 108 bytes or more always carry all four masks and are then zero-filled up to
        // headerSize. A 40-byte header takes masks only for bit fields, as three extra words after
        // it, which is why the offset below counts info.size() rather than headerSize.
        if (s.headerSize >= 108) {
            for (uint32_t m : s.masks)
                PutLe(info, m, 4);
            info.resize(s.headerSize, 0);
        } else if (s.compression == 3) {
            for (int i = 0; i < 3; ++i)
                PutLe(info, s.masks[i], 4);
        }
    }
    // Each 0x00RRGGBB entry goes out little-endian as blue, green, red, followed by a zero fourth
    // byte. Only the core header's entries stay three bytes long.
    Bytes table;
    for (uint32_t c : s.palette) {
        PutLe(table, c, 3);
        if (s.headerSize != 12)
            table.push_back(0);
    }
    Bytes file;
    // The pixels start right after the file header, the info block and the table. For example, the
    // default 24-bit spec gives 14 + 40 + 0 = 54, and an 8-bit file with the six-colour table
    // gives 14 + 40 + 24 = 78.
    const uint32_t offset = 14 + static_cast<uint32_t>(info.size() + table.size());
    file.push_back('B');
    file.push_back('M');
    PutLe(file, offset + static_cast<uint32_t>(s.pixels.size()), 4);
    PutLe(file, 0, 4);
    PutLe(file, offset, 4);
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), table.begin(), table.end());
    file.insert(file.end(), s.pixels.begin(), s.pixels.end());
    return file;
}

// The picture every case stores: top row red, green, blue; bottom row white, black, a grey.
constexpr std::array<uint32_t, 6> kPicture = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x848484};
// Holds the same six colours in the same order as kPicture, so AsIndex maps picture pixel i to
// palette index i.
const std::vector<uint32_t> kPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x848484};

// Rows of samples, each stored with `bytes` bytes, padded to four bytes; bottom row first unless topDown.
Bytes Rows(const std::vector<std::vector<uint32_t>>& topFirst, int bytes, bool topDown)
{
    // Each row is padded to a multiple of four bytes. Three 24-bit pixels take 9 bytes plus 3
    // zeros, and three 16-bit pixels take 6 bytes plus 2 zeros.
    Bytes out;
    for (size_t i = 0; i < topFirst.size(); ++i) {
        // Bottom-up files store the last row of topFirst first, so the loader must flip them back
        // to match kPicture.
        const auto& row = topFirst[topDown ? i : topFirst.size() - 1 - i];
        size_t start = out.size();
        for (uint32_t v : row)
            PutLe(out, v, bytes);
        while ((out.size() - start) % 4)
            out.push_back(0);
    }
    return out;
}

// Splits kPicture into two rows of three, putting pixel i in row i / 3. Each sample passes through
// encode, so the same picture can be stored in any pixel format.
std::vector<std::vector<uint32_t>> PictureIn(uint32_t (*encode)(uint32_t))
{
    std::vector<std::vector<uint32_t>> rows(2);
    for (int i = 0; i < 6; ++i)
        rows[i / 3].push_back(encode(kPicture[i]));
    return rows;
}

// Keeps the top five bits of each channel. The grey 0x84 = 132 keeps 132 >> 3 = 16; scaled back to
// 0..255 as 16 * 255 / 31, that is 131.6, which is within the tolerance of 2. A plain shift back
// would give 128, which is not.
uint32_t As555(uint32_t c)
{
    return ((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31);
}
// Green keeps six bits, taken from bit 10 upward. Full green 0xFF therefore becomes 63 in bits 5
// to 10, which is the 0x07E0 mask of the 5-6-5 case.
uint32_t As565(uint32_t c)
{
    return ((c >> 19) & 31) << 11 | ((c >> 10) & 63) << 5 | ((c >> 3) & 31);
}
// The 0x7F lands in the fourth stored byte. Near compares top bytes exactly, so the loader must
// output 0 there, even in the case whose header names that byte as alpha.
uint32_t AsBgrx(uint32_t c) { return c | 0x7F000000; }  // a stray top byte must not show
// Swaps red and blue so that red lies in the low byte, matching the masks of the red-lowest case;
// for example, 0xFF0000 becomes 0x0000FF.
uint32_t AsRgbx(uint32_t c) { return (c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16; }
// Returns the position of c in kPalette, or 0 when c is absent. The second outcome does not occur
// for kPicture's colours.
uint32_t AsIndex(uint32_t c)
{
    for (uint32_t i = 0; i < kPalette.size(); ++i)
        if (kPalette[i] == c)
            return i;
    return 0;
}

// Packs indices of `bits` bits each into rows, leftmost pixel in the high bits.
Bytes PackedRows(int bits, bool topDown)
{
    Bytes out;
    for (int r = 0; r < 2; ++r) {
        const int row = topDown ? r : 1 - r;
        uint32_t acc = 0;
        int used = 0;
        Bytes line;
        for (int x = 0; x < 3; ++x) {
            acc = (acc << bits) | AsIndex(kPicture[row * 3 + x]);
            used += bits;
            // A byte is written each time exactly eight bits have gathered. For 4 bits, the top
            // row's indices 0, 1, 2 give 0x01, and the leftover 2 gives 0x20 below, so the row is
            // 01 20 00 00 after padding.
            if (used == 8) {
                line.push_back(static_cast<uint8_t>(acc));
                acc = 0;
                used = 0;
            }
        }
        // Shifts a partial last byte so its pixels sit in the high bits, with the low bits left as
        // zero padding.
        if (used)
            line.push_back(static_cast<uint8_t>(acc << (8 - used)));
        while (line.size() % 4)
            line.push_back(0);
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

struct LayoutCase
{
    const char* name;
    BmpSpec spec;
    std::array<uint32_t, 6> expected;
    int tolerance = 0; // per channel: 16-bit layouts scale their 5- and 6-bit channels to 0..255
};

// Compares red, green and blue separately within the tolerance, but the top byte exactly. A loader
// that lets a stray or alpha byte through fails even at tolerance 2.
bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return (a >> 24) == (b >> 24);
}

std::vector<LayoutCase> Layouts()
{
    std::vector<LayoutCase> cases;
    // Plain cases expect kPicture unchanged, with the tolerance of 2 given only to 16-bit files.
    auto add = [&](const char* name, BmpSpec s) { cases.push_back({name, s, kPicture, s.bitsPerPixel == 16 ? 2 : 0}); };
    // The RLE cases store the top row as a run of two red pixels and one blue pixel.
    auto addRle = [&](const char* name, BmpSpec s) {
        cases.push_back({name, s, {0xFF0000, 0xFF0000, 0x0000FF, 0xFFFFFF, 0x000000, 0x848484}});
    };
    BmpSpec s;
    s.pixels = Rows(PictureIn([](uint32_t c) { return c; }), 3, false);
    add("24-bit bottom-up, padded rows", s);
    // Only the height sign and the row order change here; every other field keeps the previous
    // case's value.
    s.height = -2;
    s.pixels = Rows(PictureIn([](uint32_t c) { return c; }), 3, true);
    add("24-bit top-down", s);
    // Resets to the defaults so that masks, compression or a palette set for an earlier case
    // cannot leak into the next one.
    s = {};
    s.bitsPerPixel = 32;
    s.pixels = Rows(PictureIn(AsBgrx), 4, false);
    add("32-bit with a stray top byte", s);
    s = {};
    s.bitsPerPixel = 16;
    s.pixels = Rows(PictureIn(As555), 2, false);
    add("16-bit 5-5-5", s);
    // Keeps 16 bits per pixel from the 5-5-5 case, so only compression, masks and encoding change.
    s.compression = 3;
    s.masks = {0xF800, 0x07E0, 0x001F, 0};
    s.pixels = Rows(PictureIn(As565), 2, false);
    add("16-bit bit fields 5-6-5", s);
    s = {};
    s.bitsPerPixel = 32;
    s.compression = 3;
    s.masks = {0x000000FF, 0x0000FF00, 0x00FF0000, 0};
    s.pixels = Rows(PictureIn(AsRgbx), 4, false);
    add("32-bit bit fields, red lowest", s);
    s = {};
    s.headerSize = 124;
    s.bitsPerPixel = 32;
    s.compression = 3;
    s.masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    s.pixels = Rows(PictureIn(AsBgrx), 4, false);
    add("32-bit extended header with an alpha mask", s);
    s = {};
    s.bitsPerPixel = 8;
    s.palette = kPalette;
    s.pixels = Rows(PictureIn(AsIndex), 1, false);
    add("8-bit colour table", s);
    // Keeps the 8-bit case's palette and swaps in packed four-bit indices.
    s.bitsPerPixel = 4;
    s.pixels = PackedRows(4, false);
    add("4-bit colour table", s);
    s = {};
    s.bitsPerPixel = 8;
    s.compression = 1;
    s.palette = kPalette;
    // Bottom row as an absolute run (3 indices, padded to a word), top row as two encoded runs.
    s.pixels = {0, 3, 3, 4, 5, 0, 0, 0, 2, 0, 1, 2, 0, 1};
    addRle("RLE8", s);
    s.bitsPerPixel = 4;
    s.compression = 2;
    s.pixels = {0, 3, 0x34, 0x50, 0, 0, 2, 0x00, 1, 0x22, 0, 1};
    addRle("RLE4", s);
    s = {};
    // This group keeps headerSize 12, so BuildBmp writes the 8-bit case's table with three-byte
    // entries.
    s.headerSize = 12;
    s.pixels = Rows(PictureIn([](uint32_t c) { return c; }), 3, false);
    add("core header, 24-bit", s);
    s.bitsPerPixel = 8;
    s.palette = kPalette;
    s.pixels = Rows(PictureIn(AsIndex), 1, false);
    add("core header, 8-bit with three-byte table", s);
    return cases;
}

// Each layout must give width 3, height 2, the file's own bits per pixel, and six top-down pixels
// within the case's tolerance.
TEST(BitmapImage, EveryLayoutGivesTheSameTopDownPicture)
{
    for (const LayoutCase& c : Layouts()) {
        SCOPED_TRACE(c.name);
        const Bytes file = BuildBmp(c.spec);
        BitmapImage_t image;
        ASSERT_TRUE(ImageLoadBmpMemory(file.data(), file.size(), image));
        EXPECT_EQ(image.width, 3u);
        EXPECT_EQ(image.height, 2u);
        EXPECT_EQ(image.bitsPerPixel, c.spec.bitsPerPixel);
        ASSERT_EQ(image.pixels.size(), 6u);
        for (int i = 0; i < 6; ++i)
            EXPECT_PRED3(Near, image.pixels[i], c.expected[i], c.tolerance) << "pixel " << i;
    }
}

TEST(BitmapImage, OneBitPicture)
{
    BmpSpec s;
    s.width = 10;  // two bytes of bits per row, padded to four
    s.height = 2;
    s.bitsPerPixel = 1;
    s.palette = {0x102030, 0xF0E0D0};
    s.pixels = {0b10100000, 0b01000000, 0, 0, 0b01111111, 0b11000000, 0, 0};  // bottom row first
    const Bytes file = BuildBmp(s);
    BitmapImage_t image;
    ASSERT_TRUE(ImageLoadBmpMemory(file.data(), file.size(), image));
    EXPECT_EQ(image.bitsPerPixel, 1u);
    // Bit value 1 picks the second palette entry. A row's ten pixels are the first ten bits of its
    // two bytes, high bit first.
    const char* top = "0111111111";
    const char* bottom = "1010000001";
    for (uint32_t x = 0; x < 10; ++x) {
        EXPECT_EQ(image.At(x, 0), top[x] == '1' ? 0xF0E0D0u : 0x102030u) << x;
        EXPECT_EQ(image.At(x, 1), bottom[x] == '1' ? 0xF0E0D0u : 0x102030u) << x;
    }
}

TEST(BitmapImage, DamagedOrAbsurdFilesAreRefused)
{
    BmpSpec good;
    good.pixels = Rows(PictureIn([](uint32_t c) { return c; }), 3, false);
    const Bytes file = BuildBmp(good);

    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    std::vector<Case> cases;
    Bytes b = file;
    b[0] = 'M';
    b[1] = 'B';
    cases.push_back({"signature MB", b});
    cases.push_back({"empty", {}});
    cases.push_back({"file header only", Bytes(file.begin(), file.begin() + 14)});
    // Drops the last five pixel bytes, so the headers promise more data than the file holds.
    cases.push_back({"pixels cut short", Bytes(file.begin(), file.end() - 5)});
    BmpSpec s = good;
    s.width = 0;
    cases.push_back({"zero width", BuildBmp(s)});
    s = good;
    s.height = 0;
    cases.push_back({"zero height", BuildBmp(s)});
    s = good;
    s.width = 100000;
    s.height = 100000;
    // 100000 x 100000 is ten billion pixels, more than a 32-bit count can hold.
    cases.push_back({"ten billion pixels", BuildBmp(s)});
    s = good;
    s.bitsPerPixel = 7;
    cases.push_back({"7 bits per pixel", BuildBmp(s)});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapImage_t image;
        // A width no case could produce, used to show that a refused load leaves the output
        // unchanged.
        image.width = 77;
        EXPECT_FALSE(ImageLoadBmpMemory(c.bytes.data(), c.bytes.size(), image));
        EXPECT_EQ(image.width, 77u) << "a refused file leaves the bitmap untouched";
    }
    BitmapImage_t image;
    // A null buffer with a nonzero size must be refused.
    EXPECT_FALSE(ImageLoadBmpMemory(nullptr, 10, image));
}

// Files whose headers ask for far more than their bytes can hold are refused before any pixel memory is
// spent on them, whatever the header form.
TEST(BitmapImage, ForgedSizesAreRefusedBeforeDecoding)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        const char* why;
    };
    std::vector<Case> cases;
    // Core header: SDL reads the height 0xFCFE as 64766, not as -770, so this asks for 4.2 billion pixels.
    BmpSpec s;
    s.headerSize = 12;
    s.width = 0xFFFE;
    s.height = 0xFCFE;
    cases.push_back({"core header, 65534 x 64766", BuildBmp(s), "picture too large"});
    // 64 bytes of RLE8 data cannot cover 8192 x 8192 pixels (one run covers at most 255).
    s = {};
    s.width = 8192;
    s.height = 8192;
    s.bitsPerPixel = 8;
    s.compression = 1;
    s.palette = {0xFF0000};
    // 64 - 14 - 40 - 4 = 6 pixel bytes. Together with the file header, the info header and one
    // four-byte table entry, the whole file is exactly 64 bytes.
    s.pixels = Bytes(64 - 14 - 40 - 4, 0);
    cases.push_back({"RLE8, 8192 x 8192 in 64 bytes", BuildBmp(s), "pixel data too short for the picture"});
    // Keeps the 8192 x 8192 size, the palette and the six bytes, changing only the encoding to
    // RLE4.
    s.compression = 2;
    s.bitsPerPixel = 4;
    cases.push_back({"RLE4, 8192 x 8192 in 64 bytes", BuildBmp(s), "pixel data too short for the picture"});
    s = {};
    s.width = 8192;
    // A top-down 32-bit picture of 8192 x 8192 needs 8192 * 8192 * 4 bytes, and the file has none.
    s.height = -8192;
    s.bitsPerPixel = 32;
    cases.push_back({"32-bit, 8192 x 8192 without pixels", BuildBmp(s), "pixel data too short for the picture"});
    s = {};
    s.headerSize = 16;
    s.pixels = Rows(PictureIn([](uint32_t c) { return c; }), 3, false);
    cases.push_back({"16-byte header", BuildBmp(s), "unknown or cut header"});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitmapImage_t image;
        std::string why;
        EXPECT_FALSE(ImageLoadBmpMemory(c.bytes.data(), c.bytes.size(), image, &why));
        EXPECT_EQ(why, c.why);
        // An empty pixel vector shows that nothing was allocated for the refused picture.
        EXPECT_TRUE(image.pixels.empty());
    }

    // Compressed data just long enough to cover its picture is still read: 255 pixels a run.
    s = {};
    // 510 = 2 * 255, so two maximal runs cover the row exactly. Data that just suffices must not
    // be taken for a forged size, and pixel 509, the last one, comes from the second run.
    s.width = 510;
    s.height = 1;
    s.bitsPerPixel = 8;
    s.compression = 1;
    s.palette = {0x000000, 0x00FF00};
    s.pixels = {255, 1, 255, 1, 0, 1};
    const Bytes file = BuildBmp(s);
    BitmapImage_t image;
    ASSERT_TRUE(ImageLoadBmpMemory(file.data(), file.size(), image));
    EXPECT_EQ(image.At(509, 0), 0x00FF00u);
}

TEST(BitmapImage, FilesAreFoundInAnyLetterCase)
{
    namespace fs = std::filesystem;
    // The folder is made under the working directory, and create_directories leaves an existing
    // one alone.
    const fs::path dir = fs::current_path() / "bitmap-files";
    fs::create_directories(dir);
    BmpSpec s;
    s.pixels = Rows(PictureIn([](uint32_t c) { return c; }), 3, false);
    const Bytes file = BuildBmp(s);
    FILE* f = std::fopen((dir / "Logo.BMP").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    BitmapImage_t image;
    // The file was written as Logo.BMP, so this call finds it only if name matching ignores letter
    // case.
    ASSERT_TRUE(ImageLoadBmpFile((dir / "logo.bmp").string(), image));
    EXPECT_EQ(image.At(2, 1), 0x848484u);
    EXPECT_FALSE(ImageLoadBmpFile((dir / "missing.bmp").string(), image));
    // A path that names a directory must fail like a missing file.
    EXPECT_FALSE(ImageLoadBmpFile(dir.string(), image)) << "a folder is no bitmap";
}

} // namespace
