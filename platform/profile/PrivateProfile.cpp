/*
 * Implements the private profile calls on top of IniDocument_t. Each read resolves the path, loads
 * a fresh document through ProfileReadDocument and looks the value up; each write hands
 * ProfileEditFile a callback that applies ProfileWriteEdit to the document. The integer, float and
 * struct calls only convert between their values and the text the string calls read and write.
 */
#include "platform/profile/PrivateProfile.h"

#include "platform/fs/ResolvePath.h"
#include "platform/profile/ProfileEdit.h"

#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// The value of name in section of the file, or nothing.
std::optional<std::string> ReadValue(const char* section, const char* name, const std::string& path)
{
    // A null section or name yields nothing before the file is opened.
    if (!section || !name)
        return std::nullopt;
    IniDocument_t doc;
    if (!ProfileReadDocument(FsResolvePath(path), doc))
        return std::nullopt;
    const std::string* value = doc.Find(section, name);
    if (!value)
        return std::nullopt;
    return *value;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

unsigned PrivateProfileGetString(const char* section, const char* name, const char* defaultValue, char* buffer,
                                 unsigned size, const std::string& path)
{
    // Copy the default first: callers may pass the destination buffer as the default.
    std::string text = defaultValue ? defaultValue : "";
    if (std::optional<std::string> value = ReadValue(section, name, path))
        text = std::move(*value);
    // The caller gets a C string: a zero byte in the file ends the value, and the count agrees with it.
    text.resize(std::strlen(text.c_str()));
    if (size == 0 || !buffer)
        return 0;
    // Example: size 4 and "hello" copy "hel" and return 3.
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<unsigned>(n);
}

int PrivateProfileGetInt(const char* section, const char* name, int defaultValue, const std::string& path)
{
    std::optional<std::string> value = ReadValue(section, name, path);
    if (!value)
        return defaultValue;
    // strtoll skips leading white space and stops at the first non-digit, so "12abc" gives 12;
    // "3000000000" exceeds INT_MAX and is clamped to it.
    long long number = std::strtoll(value->c_str(), nullptr, 10);
    if (number > INT_MAX)
        return INT_MAX;
    if (number < INT_MIN)
        return INT_MIN;
    return static_cast<int>(number);
}

bool PrivateProfileGetFloat(const char* section, const char* name, double& value, const std::string& path)
{
    std::optional<std::string> text = ReadValue(section, name, path);
    if (!text)
        return false;
    const char* first = text->c_str();
    const char* last = first + text->size();
    // from_chars accepts neither leading blanks nor '+', so both are skipped here first; it
    // ignores the locale, and text after the number is allowed: " +1.5x" gives 1.5.
    while (first < last && (*first == ' ' || *first == '\t'))
        ++first;
    if (first < last && *first == '+')
        ++first;
    double parsed = 0;
    std::from_chars_result r = std::from_chars(first, last, parsed, std::chars_format::general);
    if (r.ec != std::errc())
        return false;
    value = parsed;
    return true;
}

bool PrivateProfileWriteString(const char* section, const char* name, const char* value, const std::string& path)
{
    if (!section)
        return false;
    // Copies kept alive for the callback; whether name and value were null passes on as null
    // pointers.
    std::string n = name ? name : "";
    std::string v = value ? value : "";
    return ProfileEditFile(FsResolvePath(path), [&](IniDocument_t& doc) {
        return ProfileWriteEdit(doc, section, name ? &n : nullptr, value ? &v : nullptr);
    });
}

bool PrivateProfileWriteInt(const char* section, const char* name, int value, const std::string& path)
{
    return PrivateProfileWriteString(section, name, std::to_string(value).c_str(), path);
}

bool PrivateProfileWriteFloat(const char* section, const char* name, double value, const std::string& path)
{
    char text[400];
    // One byte is held back for the terminator written at r.ptr. Example: 1.5 becomes "1.500000".
    std::to_chars_result r = std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6);
    if (r.ec != std::errc())
        return false;
    *r.ptr = '\0';
    return PrivateProfileWriteString(section, name, text, path);
}

bool PrivateProfileWriteStruct(const char* section, const char* name, const void* data, size_t size,
                               const std::string& path)
{
    static const char digits[] = "0123456789ABCDEF";
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    std::string text;
    text.reserve(size * 2 + 2);
    unsigned sum = 0;
    for (size_t i = 0; i < size; ++i) {
        // Example: bytes 0x12, 0xF0 give "12F0"; the sum 0x102 adds "02", making "12F002".
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
        sum += bytes[i];
    }
    text += digits[(sum >> 4) & 15];
    text += digits[sum & 15];
    return PrivateProfileWriteString(section, name, text.c_str(), path);
}

bool PrivateProfileGetStruct(const char* section, const char* name, void* data, size_t size,
                             const std::string& path)
{
    std::optional<std::string> text = ReadValue(section, name, path);
    if (!text || text->size() != size * 2 + 2)
        return false;
    std::string decoded(size + 1, '\0');
    unsigned sum = 0;
    // The last pass reads the checksum pair; decoding into a separate buffer leaves data untouched
    // on any failure.
    for (size_t i = 0; i <= size; ++i) {
        int high = HexDigit((*text)[2 * i]);
        int low = HexDigit((*text)[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        decoded[i] = static_cast<char>(high * 16 + low);
        if (i < size)
            sum += static_cast<unsigned char>(decoded[i]);
    }
    // Only the low eight bits of the sum are compared.
    if (static_cast<unsigned char>(decoded[size]) != (sum & 255))
        return false;
    std::memcpy(data, decoded.data(), size);
    return true;
}
