#pragma once
// Keys by name. Every virtual-key code 0 to 255 has a display name, empty for a key that cannot be
// given to a column. The names come from the built-in table and can be replaced one by one in section
// "Key Table" of "Strings.ini" (key: the code in decimal). Entries 0 and 1 double as the Off and On of
// the options' switch rows, entries 48 to 57 as the digits of their level texts.
#include <string>
#include <vector>

inline constexpr int kKeyNameCount = 256;
inline constexpr int kKeyNameSize = 20; // up to 19 characters and the terminating zero

// The built-in names by code; 163 of them are not empty.
extern const char (&KeyNameTable)[kKeyNameCount][kKeyNameSize];

// The names in use: empty until the options dialog is made, then one entry per code.
extern std::vector<std::string> g_KeyNames;

// Appends the 256 names: the built-in one, or its "Key Table" replacement. A name that reads as the
// code's own number is made empty, so an override whose value is the code takes the name away.
void FillKeyNames();

// The name of a code: empty for a code outside 0 to 255 or while the names are not filled.
const std::string& KeyName(int code);

// The name the options show for the key of a column (1 to 4) now; the default key's name when the
// column has no key the options can name. Before the names are filled, the built-in names stand in.
std::string ColumnKeyName(int column);

// A shown text with its column-key placeholders filled in: "{key1}" to "{key4}" become the names of
// the keys of columns 1 to 4, so that the data files never name a key the player may have changed.
// Anything else, any other brace among it, stays as it is.
std::string NameColumnKeys(const std::string& text);
