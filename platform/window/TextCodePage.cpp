/*
 * Converts between UTF-8 and Windows-1252 using one 32-entry table for the bytes 0x80-0x9F, where
 * 0 marks a byte with no character; every other byte equals its code point. Utf8ToCp1252 decodes
 * each sequence by hand, drops malformed, overlong or cut-off ones, and maps each code point to a
 * byte with ByteOfCodePoint. The reverse functions read the same table, and Cp1252ToUtf8 writes
 * UTF-8 with AppendUtf8.
 */
#include "platform/window/TextCodePage.h"

#include <cstdint>

namespace {

// Code points of the bytes 0x80-0x9F; 0 marks the bytes with no character.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

int ByteOfCodePoint(char32_t cp)
{
    // Code points in 0x80-0x9F are not their own byte: they are found only if the table holds
    // them.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    // Zero entries never match, and a code point missing from the table gives -1, which the caller
    // drops.
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == cp)
            return 0x80 + i;
    }
    return -1;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        size_t length = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            length = 1;
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
        } else {
            ++i; // a stray continuation byte or an invalid lead byte
            continue;
        }
        // A sequence cut off by the end of the text ends the conversion, dropping its bytes.
        if (i + length > utf8.size()) {
            break;
        }
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<uint8_t>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                // Stopping at k skips only the lead and the good continuation bytes, so the byte
                // that broke the sequence is read again as a new lead.
                length = k;
                break;
            }
            cp = (cp << 6) | (next & 0x3F);
        }
        i += length;
        // Example: C3 A9 gives 0x03, then (0x03<<6)|0x29 = 0xE9, at least 0x80, so byte 0xE9 is
        // written; C0 80 gives 0, below 0x80, so it is dropped as overlong.
        static constexpr char32_t kSmallest[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || cp < kSmallest[length])
            continue; // broken or overlong sequences type nothing
        const int byte = ByteOfCodePoint(cp);
        if (byte >= 0)
            out += static_cast<char>(byte);
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= 0x80 && byte < 0xA0) {
            const char32_t cp = kHighControls[byte - 0x80];
            AppendUtf8(out, cp != 0 ? cp : char32_t{0xFFFD});
        } else {
            AppendUtf8(out, byte);
        }
    }
    return out;
}

char32_t Cp1252ToCodePoint(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0)
        return kHighControls[byte - 0x80];
    return byte;
}
