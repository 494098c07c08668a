#pragma once
// Helpers for the tests of the staged data set: the staged folder, whole files, and the checks of
// Windows-1252 text with CR LF line ends.

#include <string>
#include <vector>

namespace datatest {

// The staged data folder, with a trailing '/'.
std::string StageFolder();

// The bytes of a staged file; empty when it is missing.
std::string ReadStaged(const std::string& name);

// Splits text on CR LF; a final CR LF ends the last line and adds no empty one.
std::vector<std::string> SplitLines(const std::string& bytes);

// Every byte is a character of Windows-1252 that the bitmap font draws: 32 to 126 and 128 to 255
// except the five codes that Windows-1252 leaves undefined. Returns the first offending offset or -1.
long FirstNonTextByte(const std::string& line);

// The offset of the first CR or LF that is not part of a CR LF pair, or -1.
long FirstLoneLineBreak(const std::string& bytes);

} // namespace datatest
