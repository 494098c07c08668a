/*
 * Implements the integer, boolean and string variable bases. Each base parses console text in
 * SetFromString through Set, and renders its current value (via Get) or its default into a
 * caller's buffer. All rendering goes through PutText, which cuts the text to fit and returns the
 * terminator's position. Null text restores the default for every kind; empty text does so only
 * for integers and booleans.
 */
#include "core/ConsoleVar.h"

#include "core/StringUtil.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Copies text into buffer, cut so that the terminating zero fits; returns the zero's position.
char* PutText(char* buffer, std::size_t size, const char* text)
{
    // A size of 0 writes nothing, not even a terminator.
    if (size == 0)
        return buffer;
    std::size_t n = std::strlen(text);
    // Example: "console.log" (11 characters) into 8 bytes keeps "console" and puts the zero at
    // index 7.
    if (n > size - 1)
        n = size - 1;
    std::memcpy(buffer, text, n);
    buffer[n] = '\0';
    return buffer + n;
}

char* PutInt(char* buffer, std::size_t size, std::int32_t value)
{
    // 16 bytes hold any 32-bit value: "-2147483648" is 11 characters plus the zero.
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return PutText(buffer, size, text);
}
}

ConsoleVar_t::ConsoleVar_t(ConsoleClass_t* owner, const char* name, const char* description, std::int32_t flags)
    : m_flags(flags), m_name(name), m_description(description), m_owner(owner)
{
}

std::int32_t ConsoleParseInt(const char* text)
{
    if (text == nullptr)
        return 0;
    // Wider than 32 bits, so that texts beyond the range clamp instead of wrapping.
    long long value = std::strtoll(text, nullptr, 10);
    // Example: "99999999999" gives INT32_MAX. strtoll stops at the first non-digit, so "12abc"
    // gives 12 and "abc" gives 0.
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(value);
}

ConsoleIntVarBase_t::ConsoleIntVarBase_t(ConsoleClass_t* owner, const char* name, const char* description,
                                         std::int32_t flags, std::int32_t defaultValue)
    : ConsoleVar_t(owner, name, description, flags), m_default(defaultValue)
{
}

void ConsoleIntVarBase_t::SetFromString(const char* text)
{
    // Empty text restores the default, while non-numeric text such as "x" sets 0.
    Set(text == nullptr || text[0] == '\0' ? m_default : ConsoleParseInt(text));
}

char* ConsoleIntVarBase_t::ToString(char* buffer, std::size_t size)
{
    return PutInt(buffer, size, Get());
}

char* ConsoleIntVarBase_t::DefaultToString(char* buffer, std::size_t size)
{
    return PutInt(buffer, size, m_default);
}

ConsoleBoolVarBase_t::ConsoleBoolVarBase_t(ConsoleClass_t* owner, const char* name, const char* description,
                                           std::int32_t flags, bool defaultValue)
    : ConsoleVar_t(owner, name, description, flags), m_default(defaultValue)
{
}

void ConsoleBoolVarBase_t::SetFromString(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        Set(m_default);
    else
        Set(text[0] == '1' || CompareNoCase(text, "on") == 0 || CompareNoCase(text, "true") == 0 ||
            CompareNoCase(text, "yes") == 0);
}

char* ConsoleBoolVarBase_t::ToString(char* buffer, std::size_t size)
{
    return PutText(buffer, size, Get() ? "on" : "off");
}

char* ConsoleBoolVarBase_t::DefaultToString(char* buffer, std::size_t size)
{
    return PutText(buffer, size, m_default ? "on" : "off");
}

ConsoleStringVarBase_t::ConsoleStringVarBase_t(ConsoleClass_t* owner, const char* name, const char* description,
                                               std::int32_t flags, const char* defaultValue)
    : ConsoleVar_t(owner, name, description, flags), m_default(defaultValue)
{
}

void ConsoleStringVarBase_t::SetFromString(const char* text)
{
    // An empty text is kept as an empty value; only null restores the default. The line "LogFile="
    // therefore empties LogFile, and ConsoleLog then takes its stderr path.
    Set(text == nullptr ? m_default : text);
}

char* ConsoleStringVarBase_t::ToString(char* buffer, std::size_t size)
{
    const char* value = Get();
    // A null value is shown as empty text.
    return PutText(buffer, size, value ? value : "");
}

char* ConsoleStringVarBase_t::DefaultToString(char* buffer, std::size_t size)
{
    return PutText(buffer, size, m_default ? m_default : "");
}
