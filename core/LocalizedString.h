#pragma once
// Texts shown to the player: each has a built-in English default and may be replaced by the value of its
// key in its section of "Strings.ini" in the application folder. The result is text, not a format:
// callers that hand it to a printf-style function check its conversions first.
//
// The file is read once, at the first lookup, and every text is then looked up in memory; it is read
// again only when the application folder is pointed elsewhere or ForgetLocalizedStrings is called. A file
// that is missing, cannot be read or is damaged (core/TextFileDamage.h, or a line that is neither a
// section, a name=value pair nor a comment) is named once in the log; the texts it does hold still count.

#include <string>

// Replaces text with the localized value of key in section (text unchanged when there is none; an empty
// text becomes the key), cut to 1023 characters, then expands the escapes. Returns the number of
// characters the lookup delivered, counted before the escapes were expanded.
int GetLocalizedString(std::string& text, const char* section, const char* key);

// Drops the texts read so far: the next lookup reads "Strings.ini" again (for a file rewritten in place).
void ForgetLocalizedStrings();

// Turns backslash-n into a line feed and backslash-t into a tab; every other backslash stays.
void ExpandEscapes(std::string& text);
