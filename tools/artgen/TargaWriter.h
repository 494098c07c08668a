#pragma once
// Writes a picture as a 32-bit Truevision Targa file, top row first, with 8 alpha bits, plain
// (image type 2) or run-length encoded (type 10). Packets never run past the end of a row, so a
// reader that decodes row by row reads them.

#include "tools/artgen/Picture.h"

#include <string>

namespace artgen {

std::string EncodeTarga(const Picture_t& picture, bool runLength);

} // namespace artgen
