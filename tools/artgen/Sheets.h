#pragma once
// Pictures for looking at the art: a contact sheet of every picture and composites of the
// screens, each element laid out at its screen rectangle, written as PNG files.

#include <filesystem>

namespace artgen {

// stage: the staged data folder, for the story texts laid over the story pages.
void WriteSheets(const std::filesystem::path& folder, const std::filesystem::path& stage);

} // namespace artgen
