#pragma once
// The layout of a staged Targa file, checked more strictly than a loader needs: true colour of 32
// bits with eight alpha bits, no colour map, a run-length packet never running past the end of its
// row, the pixels ending exactly at the end of the file. Pixels are not decoded here; the game's
// own loader reads them.

#include <string>

namespace arttest {

struct TargaLayout_t {
    int imageType = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int descriptor = 0;
};

// False with a reason in error when the file breaks a rule above.
bool CheckTargaLayout(const std::string& path, TargaLayout_t& layout, std::string& error);

} // namespace arttest
