#pragma once
// Files are written under a temporary name and renamed when complete, so an interrupted run never
// leaves a file that looks finished.

#include <filesystem>
#include <string_view>

namespace artgen {

void WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

} // namespace artgen
