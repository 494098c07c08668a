#pragma once
// Reading a whole picture file into memory, through the file-name layer (backslashes, letter case).
#include <cstdint>
#include <string>
#include <vector>

// Files longer than this are refused: no picture of the program comes near it.
inline constexpr size_t kMaxImageFileBytes = size_t{1} << 30;

// The file's bytes; false (out untouched) when it cannot be opened or read, is too long or finds no memory.
bool ImageReadFile(const std::string& name, std::vector<uint8_t>& out);
