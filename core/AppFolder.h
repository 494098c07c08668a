#pragma once
// The application folder: the executable's folder with a trailing '/'. Every data file of the game
// ("Strings.ini", pictures, fonts, the "Sound" and "SoundDescr" folders) is named relative to it.

#include <string>

std::string GetAppFolder();
