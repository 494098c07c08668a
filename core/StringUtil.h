#pragma once
// Small text helpers shared by the engine: heap copies, blank trimming and the ASCII
// case-insensitive comparison that every name registry of the engine uses.

#include <memory>
#include <string_view>

// A heap copy of text (its length plus one byte, ending in a zero byte), or null for a null
// text. The copy is made with new[]: its owner releases it with delete[] (or holds it in an
// OwnedText_t).
char* DupString(const char* text);

// Owner of a text made by DupString.
using OwnedText_t = std::unique_ptr<char[]>;

// Cuts blanks (the blank character only; tabs and other white space stay) off both ends of
// text in place: trailing blanks are overwritten with zero bytes, and the result points at the
// first character that is not a blank. A text of blanks only yields an empty text; an empty text
// yields itself; a null text yields null.
char* TrimBlanks(char* text);

// Compares two texts byte by byte as unsigned values with the letters A to Z folded to a to z.
// Negative, zero or positive, like strcmp; a null text sorts before every other text.
int CompareNoCase(const char* a, const char* b);

// Whether two texts are the same with the letters A to Z folded to a to z (CompareNoCase giving 0).
// Compared from their ends: paths in one folder differ in their file names, so a lookup among them
// rejects most names after a byte or two.
bool EqualNoCase(std::string_view a, std::string_view b);
