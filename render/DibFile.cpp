/*
 * Writes and reads Windows bitmap files one byte at a time in little-endian order, so the host's
 * struct layout plays no part. SaveDibFile opens the file and passes it to WriteBmpFile, which
 * checks the header, sizes the pixels with DibImageSize and writes 54 header bytes and then the
 * rows. LoadDibFile opens the file and passes it to ReadDibFile, and ReadBitmapInfoHeader then
 * decodes the first 40 bytes of the block. A FileError_e thrown inside the writer or reader is
 * caught only by the two path-level routines, which abandon the file.
 */
#include "render/DibFile.h"

#include <cstring>

#include "platform/image/FileBytes.h"
#include "platform/window/WindowLayer.h"
#include "platform/window/WindowMessages.h"

namespace {

// The caption a message box gets when its caller names none.
constexpr const char* kDefaultCaption = "Error";

// Stores the low bytes of v, least significant first, and leaves p just past them: 0x12345678 with
// 2 bytes gives 0x78, then 0x34.
void PutLe(uint8_t*& p, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        *p++ = static_cast<uint8_t>(v >> (8 * i));
}

// Advances p past the bytes it reads; the caller must make sure that many bytes remain.
uint32_t GetLe(const uint8_t*& p, int bytes)
{
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= uint32_t{*p++} << (8 * i);
    return v;
}

void ShowInformation(const char* text)
{
    GetWindowLayer().MessageBox(text, kDefaultCaption, MB_OK | MB_ICONINFORMATION);
}

} // namespace

bool DibImageSize(const BitmapInfoHeader_t& header, uint32_t& bytes)
{
    if (header.width < 0)
        return false;
    // Each row is rounded up to whole 32-bit words: 24 bits per pixel and width 3 give (72 + 31) /
    // 32 * 4 = 12 bytes.
    const uint64_t rowBytes = (uint64_t{header.bitCount} * static_cast<uint64_t>(header.width) + 31) / 32 * 4;
    // Negating after widening to 64 bits keeps the most negative height in range; heights -2 and 2
    // both give 2 rows.
    const uint64_t rows = header.height < 0 ? -static_cast<int64_t>(header.height) : header.height;
    const uint64_t total = rowBytes * rows;
    if (total > UINT32_MAX)
        return false;
    bytes = static_cast<uint32_t>(total);
    return true;
}

bool ReadBitmapInfoHeader(const DibBlock_t& block, BitmapInfoHeader_t& header)
{
    // Nine 4-byte fields and two 2-byte fields make up the 40 bytes decoded below.
    if (block.size() < kBitmapInfoHeaderSize)
        return false;
    const uint8_t* p = block.data();
    header.size = GetLe(p, 4);
    header.width = static_cast<int32_t>(GetLe(p, 4));
    header.height = static_cast<int32_t>(GetLe(p, 4));
    header.planes = static_cast<uint16_t>(GetLe(p, 2));
    header.bitCount = static_cast<uint16_t>(GetLe(p, 2));
    header.compression = GetLe(p, 4);
    header.sizeImage = GetLe(p, 4);
    header.xPelsPerMeter = static_cast<int32_t>(GetLe(p, 4));
    header.yPelsPerMeter = static_cast<int32_t>(GetLe(p, 4));
    header.clrUsed = GetLe(p, 4);
    header.clrImportant = GetLe(p, 4);
    return true;
}

int WriteBmpFile(BitmapInfoHeader_t* header, const void* pixels, BinaryFile_t& file)
{
    if (!header)
        return 0;
    // Only the 40-byte header is written, so the offsets in the file are only right for that size.
    uint32_t imageSize = 0;
    // Null pixels pass only when the image has no bytes, for example width 0.
    if (header->size != kBitmapInfoHeaderSize || !DibImageSize(*header, imageSize) || (imageSize && !pixels))
        return 0;
    header->sizeImage = imageSize;

    uint8_t head[kBitmapFileHeaderSize + kBitmapInfoHeaderSize];
    uint8_t* p = head;
    *p++ = 'B';
    *p++ = 'M';
    // File size, two reserved words, then the pixel offset, which is 54 for the 40-byte header; 24
    // bytes of pixels give a file size of 78.
    PutLe(p, kBitmapFileHeaderSize + header->size + imageSize, 4);
    PutLe(p, 0, 2);
    PutLe(p, 0, 2);
    PutLe(p, kBitmapFileHeaderSize + header->size, 4);
    PutLe(p, header->size, 4);
    PutLe(p, static_cast<uint32_t>(header->width), 4);
    PutLe(p, static_cast<uint32_t>(header->height), 4);
    PutLe(p, header->planes, 2);
    PutLe(p, header->bitCount, 2);
    PutLe(p, header->compression, 4);
    PutLe(p, header->sizeImage, 4);
    PutLe(p, static_cast<uint32_t>(header->xPelsPerMeter), 4);
    PutLe(p, static_cast<uint32_t>(header->yPelsPerMeter), 4);
    PutLe(p, header->clrUsed, 4);
    PutLe(p, header->clrImportant, 4);
    file.Write(head, sizeof head);
    file.Write(pixels, imageSize);
    return 1;
}

int SaveDibFile(const char* path, BitmapInfoHeader_t* header, const void* pixels)
{
    if (!path || std::strlen(path) > kDibPathMax)
        return 0;
    BinaryFile_t file;
    BinaryFile_t::OpenError_e why = BinaryFile_t::OpenError_e::None;
    // Only a denied access gets a message; any other open failure returns 0 without one.
    if (!file.Open(path, BinaryFile_t::Mode_e::Create, &why)) {
        if (why == BinaryFile_t::OpenError_e::AccessDenied)
            ShowInformation("Font bmp is read only!");
        return 0;
    }
    try {
        // A refused header returns 0 but still closes the file normally, so the created, empty
        // file stays behind.
        const int written = WriteBmpFile(header, pixels, file);
        file.Close();
        return written;
    } catch (const FileError_e&) {
        file.Abort();
        return 0;
    }
}

std::optional<DibBlock_t> ReadDibFile(BinaryFile_t& file)
{
    const uint64_t length = file.GetLength();
    uint8_t head[kBitmapFileHeaderSize];
    if (file.Read(head, sizeof head) < sizeof head || head[0] != 'B' || head[1] != 'M')
        return std::nullopt;
    // The cap on the length bounds the allocation below.
    if (length < sizeof head || length > kMaxImageFileBytes)
        return std::nullopt;
    DibBlock_t block;
    try {
        // The block is as long as the whole file, but only the bytes after the 14-byte file header
        // are read into its front, so its last 14 bytes stay zero.
        block.assign(static_cast<size_t>(length), 0);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    const size_t rest = block.size() - sizeof head;
    if (file.Read(block.data(), rest) < rest)
        return std::nullopt;
    return block;
}

std::optional<DibBlock_t> LoadDibFile(const char* path)
{
    if (!path || std::strlen(path) > kDibPathMax)
        return std::nullopt;
    BinaryFile_t file;
    if (!file.Open(path, BinaryFile_t::Mode_e::Read))
        return std::nullopt;
    std::optional<DibBlock_t> block;
    try {
        block = ReadDibFile(file);
    } catch (const FileError_e&) {
        file.Abort();
        return std::nullopt;
    }
    if (!block) {
        ShowInformation("Couldn't load DIB!");
        return std::nullopt;
    }
    file.Abort(); // read only: nothing can be lost in closing
    return block;
}
