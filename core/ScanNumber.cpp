#include "core/ScanNumber.h"

#include <cstdlib>
#include <locale.h>

std::optional<int64_t> ScanLeadingInt(const char* text)
{
    if (!text)
        return std::nullopt;
    // strtoll skips the white space, takes the sign and saturates past the 64-bit range.
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end == text)
        return std::nullopt;
    return static_cast<int64_t>(value);
}

std::optional<double> ScanLeadingFloat(const char* text)
{
    if (!text)
        return std::nullopt;
    // strtod in the "C" locale reads what "%f" reads there (white space, sign, decimal or hexadecimal
    // digits, exponent, inf, nan) and saturates to infinity or 0 out of range.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const double value = cLocale ? strtod_l(text, &end, cLocale) : std::strtod(text, &end);
    if (end == text)
        return std::nullopt;
    return value;
}
