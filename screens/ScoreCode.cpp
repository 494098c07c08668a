#include "screens/ScoreCode.h"

#include "core/Random15.h"
#include "game/GameOptions.h"

namespace {

constexpr size_t kCodeLength = 20;

// Characters enter the code as bytes; only their low four bits count.
int Byte(char c)
{
    return static_cast<unsigned char>(c);
}

// The high four bits of a character read as a signed byte, so bytes from 0x80 up give negative values.
int SignedHighBits(char c)
{
    return static_cast<signed char>(c) >> 4;
}

bool IsAlphanumeric(int c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A name takes part as its bytes; an empty one as "0".
std::string CodeName(const std::string& name)
{
    return name.empty() ? std::string("0") : name;
}

// The low four bits of code character i + 1 before the digit is mixed in.
int Mask(int i, const std::string& name, const char* word)
{
    return (i >> 1) ^ Byte(name[i % name.size()]) ^ Byte(word[i % 4]);
}

} // namespace

int ScoreStyle()
{
    const int value = g_PushPull < 0 ? -1 - g_PushPull : g_PushPull;
    return value == 1 ? 1 : 0;
}

const char* ScoreStyleWord(int style)
{
    return style == 1 ? "Pull" : "Push";
}

std::string EncodeScore(const std::string& name, const std::string& digits)
{
    return EncodeScore(name, digits, [] { return Rand15(); });
}

std::string EncodeScore(const std::string& name, const std::string& digits, const std::function<int()>& draw)
{
    const size_t d = digits.size();
    if (d == 0)
        return std::string();
    const std::string n = CodeName(name);
    const char* word = ScoreStyleWord(ScoreStyle());

    std::string code(kCodeLength, '\0');
    code[0] = static_cast<char>(16 * (4 + draw() * 3 / 32768) + ((Byte(n[0]) ^ static_cast<int>(d)) & 15));
    for (int i = 0; i < 19; ++i) {
        const int low = (Mask(i, n, word) ^ Byte(digits[i % d])) & 15;
        int c;
        do
            c = 16 * (3 + draw() * 4 / 32768) + low;
        while (!IsAlphanumeric(c));
        code[i + 1] = static_cast<char>(c);
    }
    return code;
}

std::string DecodeScore(const std::string& name, const std::string& code)
{
    if (code.size() != kCodeLength)
        return std::string();
    const std::string n = CodeName(name);
    const int k = (Byte(code[0]) ^ Byte(n[0])) & 15;
    if (k == 0)
        return std::string();
    const int high0 = SignedHighBits(code[0]);
    if (high0 < 4 || high0 > 6)
        return std::string();
    const char* word = ScoreStyleWord(ScoreStyle());

    std::string digits;
    for (int i = 0; i < 19; ++i) {
        const int high = SignedHighBits(code[i + 1]);
        if (high < 3 || high > 6)
            return std::string();
        const int v = (Mask(i, n, word) ^ Byte(code[i + 1])) & 15;
        if (v > 9)
            return std::string();
        const char digit = static_cast<char>('0' + v);
        if (i < k)
            digits += digit;
        else if (digit != digits[i % k])
            return std::string();
    }
    return digits;
}
