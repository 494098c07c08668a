#pragma once
// A strict reader of the staged Targa pictures: the decoding the game's loader does (true-colour,
// plain or run-length encoded, rows from the top or the bottom), refusing anything the game would
// have to guess at: a colour map, a short file, a run-length packet that runs past its row.

#include <cstdint>
#include <string>
#include <vector>

namespace arttest {

struct TargaImage_t {
    int imageType = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int descriptor = 0;
    bool hasAlpha = false;              // some pixel's alpha is not 255
    std::vector<std::uint32_t> pixels;  // top row first, 0xRRGGBBAA
};

// False with a reason in error when the file cannot be read or breaks a rule above.
bool ReadTarga(const std::string& path, TargaImage_t& image, std::string& error);

} // namespace arttest
