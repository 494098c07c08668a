#pragma once
// The pictures of the element kinds: the file name of each kind 0 to 135, and the paths of the pictures
// loaded so far, by kind (the game loads them in kind order at start-up, from the application folder
// or its parent).
#include <array>
#include <string>
#include <vector>

inline constexpr int kKindCount = 136;

extern const std::array<const char*, kKindCount> g_KindTextureNames;

// Path of the picture of kind k at position k, one entry per kind that has had its turn; a picture that
// could not be loaded has an empty path.
extern std::vector<std::string> g_LoadedTextures;

// The listed path of a kind's picture, or null when the kind has none (negative, past the last kind, at
// or past the end of the list, or a picture that could not be loaded). Every lookup of a kind's picture
// goes through here.
const char* KindTexturePath(int kind);
