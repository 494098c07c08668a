#pragma once
// Conversion between UTF-8 (what SDL types and shows) and the single-byte Windows-1252 text the game
// keeps (its bitmap font covers the characters 32-255).
#include <string>
#include <string_view>

// Each UTF-8 character that Windows-1252 holds becomes its byte; others, and malformed sequences, are
// dropped.
std::string Utf8ToCp1252(std::string_view utf8);

// Every byte becomes its character; the five bytes Windows-1252 leaves undefined become U+FFFD.
std::string Cp1252ToUtf8(std::string_view text);

// The character a byte stands for: the byte's own value, except 0x80-0x9F, which hold Windows-1252's
// typographic characters; the five bytes it leaves undefined keep their value (a control character
// that no face draws).
char32_t Cp1252ToCodePoint(unsigned char byte);
