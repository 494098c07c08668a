#pragma once
// Numbers at the start of a text, read the way the C library's "%d" and "%f" conversions read them but
// without regard to the process's locale: white space, an optional sign, then the number. What follows
// the number is ignored ("12abc" gives 12); a text that does not start with a number gives nothing.
#include <cstdint>
#include <optional>

// The integer the text starts with, saturated to the 64-bit range (callers decide what a value beyond 32
// bits means to them).
std::optional<int64_t> ScanLeadingInt(const char* text);

// The decimal number the text starts with ("1.5", "-2e3", ".5"; also "inf" and "nan"). A number too large
// for a double gives infinity with its sign, one too small gives 0; callers that need a finite value
// check it.
std::optional<double> ScanLeadingFloat(const char* text);
