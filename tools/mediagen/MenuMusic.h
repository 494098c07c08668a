#pragma once
// Renders the menu theme and writes it as the game's MP3 music.

#include <string>

namespace mediagen {

void WriteMenuMusic(const std::string& path);

} // namespace mediagen
