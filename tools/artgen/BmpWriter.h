#pragma once
// Writes a picture as an uncompressed 24-bit Windows bitmap (bottom row first, rows padded to four
// bytes); alpha is dropped.

#include "tools/artgen/Picture.h"

#include <string>

namespace artgen {

std::string EncodeBitmap24(const Picture_t& picture);

} // namespace artgen
