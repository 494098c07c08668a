#pragma once
// A finished picture, ready to be written to a file.

#include <cstdint>
#include <vector>

namespace artgen {

// Top row first, each pixel 0xRRGGBBAA with straight (not premultiplied) colour.
struct Picture_t {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> rgba;
};

} // namespace artgen
