#pragma once
// Device-independent bitmaps stored as Windows bitmap files (signature "BM"): the bitmap font keeps
// its rendered glyph atlas this way. Writing stores a 14-byte file header, the 40-byte information
// header and the caller's pixel rows as they are in memory, without a colour table; reading gives the
// file's bytes from its information header on as one memory block (a DibBlock_t that knows its
// length). User-interface thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "render/BinaryFile.h"

// The bitmap information header (40 bytes in a file, little-endian, in this order).
struct BitmapInfoHeader_t
{
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;        // negative: rows stored top row first
    uint16_t planes = 1;
    uint16_t bitCount = 0;
    uint32_t compression = 0;  // 0: uncompressed RGB
    uint32_t sizeImage = 0;    // bytes of pixels; filled in by WriteBmpFile
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
};
inline constexpr uint32_t kBitmapInfoHeaderSize = 40;
inline constexpr uint32_t kBitmapFileHeaderSize = 14;

// A memory DIB: as long as the whole file, holding the file's bytes from offset 14 on (the
// information header first, then everything after it); its last 14 bytes are zero.
using DibBlock_t = std::vector<uint8_t>;

// Longest path the routines accept; longer ones fail (SaveDibFile: 0, LoadDibFile: nothing).
inline constexpr size_t kDibPathMax = 255;

// Bytes of pixels a header describes: rows padded to four bytes, as many rows as |height|. False when
// the header describes no storable picture (negative width, or more than 32 bits of bytes).
bool DibImageSize(const BitmapInfoHeader_t& header, uint32_t& bytes);

// Reads the information header at the start of a memory DIB; false when the block is too short.
bool ReadBitmapInfoHeader(const DibBlock_t& block, BitmapInfoHeader_t& header);

// Writes a bitmap file to an open file and stores the image size in the header: 1 when written, 0 for
// a null header or one that cannot be stored (not 40 bytes, no storable size, no pixels for it).
// Errors of the file are passed on as FileError_e.
int WriteBmpFile(BitmapInfoHeader_t* header, const void* pixels, BinaryFile_t& file);

// Creates (or truncates) the file and writes the bitmap: 1 when written; 0 when the file cannot be
// created (when access is denied the box "Font bmp is read only!" says so), when a write fails (the
// file is abandoned as far as it was written), or when WriteBmpFile refuses the header.
int SaveDibFile(const char* path, BitmapInfoHeader_t* header, const void* pixels);

// The memory DIB of an open file: nothing when the file is shorter than 14 bytes, does not start with
// "BM", or is shorter than its length says. Read errors are passed on as FileError_e.
std::optional<DibBlock_t> ReadDibFile(BinaryFile_t& file);

// The memory DIB of a file: nothing, without a message, when it cannot be opened or a read fails;
// nothing, with the box "Couldn't load DIB!", when ReadDibFile refuses it.
std::optional<DibBlock_t> LoadDibFile(const char* path);
