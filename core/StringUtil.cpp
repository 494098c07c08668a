#include "core/StringUtil.h"

#include <cstring>

char* DupString(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

char* TrimBlanks(char* text)
{
    if (text == nullptr)
        return nullptr;
    char* start = text;
    char* end = text + std::strlen(text);
    while (start < end && *start == ' ')
        ++start;
    // end only moves back while it lies after start, so no pointer before the text is formed.
    while (end > start && end[-1] == ' ')
    {
        --end;
        *end = '\0';
    }
    return start;
}

namespace
{
unsigned char FoldCase(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}
}

int CompareNoCase(const char* a, const char* b)
{
    // A missing text sorts before every text, so a null name never crashes a registry.
    if (a == nullptr || b == nullptr)
        return (a != nullptr) - (b != nullptr);
    const auto* pa = reinterpret_cast<const unsigned char*>(a);
    const auto* pb = reinterpret_cast<const unsigned char*>(b);
    for (;; ++pa, ++pb)
    {
        const int ca = FoldCase(*pa);
        const int cb = FoldCase(*pb);
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = a.size(); i-- > 0;)
        if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
