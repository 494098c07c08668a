#pragma once
// Renders the title animation and its sound track into the intro's AVI file.

#include <string>

namespace mediagen {

void WriteIntroVideo(const std::string& path);

} // namespace mediagen
