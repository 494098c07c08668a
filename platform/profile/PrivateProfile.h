#pragma once
// Private profile files: ini files named by the caller (the text table, font metrics). File names are
// resolved through the file layer, so a Windows-style name in another letter case finds its file. Every
// call reads the file afresh; every write replaces the file atomically. The reading rules are IniDocument_t's.

#include <cstddef>
#include <string>

// Copies the value of name in section into buffer, or defaultValue (null: empty) when the file, the section
// or the name is missing; the text ends at a zero byte, is cut to size - 1 characters and always terminated.
// Returns the number of characters copied, without the terminator (0 when size is 0). defaultValue may
// point into buffer.
// A null section or name finds nothing.
unsigned PrivateProfileGetString(const char* section, const char* name, const char* defaultValue, char* buffer,
                                 unsigned size, const std::string& path);

// The value read as a decimal integer: an optional sign and the digits it begins with (no digits: 0),
// clamped to the int range; defaultValue when the name is missing.
int PrivateProfileGetInt(const char* section, const char* name, int defaultValue, const std::string& path);

// Reads a value written with "%f" in the C locale, whatever the process's locale. Returns false and leaves
// value as it was when the name is missing or its text does not begin with a number.
bool PrivateProfileGetFloat(const char* section, const char* name, double& value, const std::string& path);

// Writes value under name in section. A null value removes the name, a null name removes the whole section.
// Returns false, leaving the file as it was, when a name or value cannot be stored (a line break, '=' in a
// name, ']' in a section name) or the file cannot be read or replaced.
bool PrivateProfileWriteString(const char* section, const char* name, const char* value, const std::string& path);

// Writes "%d" and "%f" (six decimals, C locale).
bool PrivateProfileWriteInt(const char* section, const char* name, int value, const std::string& path);
bool PrivateProfileWriteFloat(const char* section, const char* name, double value, const std::string& path);

// A block of bytes as text: two upper-case hexadecimal digits per byte, then two for the checksum (the
// sum of the bytes modulo 256).
bool PrivateProfileWriteStruct(const char* section, const char* name, const void* data, size_t size,
                               const std::string& path);
// Reads a block written by PrivateProfileWriteStruct (digits in either case). Returns false, leaving data
// untouched, when the name is missing or the text has the wrong length, a character that is not a
// hexadecimal digit, or a wrong checksum.
bool PrivateProfileGetStruct(const char* section, const char* name, void* data, size_t size,
                             const std::string& path);
