// Score codes read from the profile: the first byte chooses the game style and the length of the name,
// the name's bytes follow and the rest is the code. A code decodes to nothing or to 1 to 15 digits, and
// the digits it gives encode again into a code that decodes to them.
#include "fuzz/FuzzTarget.h"

#include <algorithm>
#include <string>

#include "game/GameOptions.h"
#include "screens/ScoreCode.h"

namespace {

std::vector<std::string> Seeds()
{
    return {std::string("\x03") + "abcB0519240K716N637O8NJ", std::string("\x83") + "abcE057O167N62296319KLM",
            std::string("\x00", 1) + "B0519240K716N637O8NJ", std::string("\x03") + "abdB0519240K716N637O8N"};
}

int Run(const uint8_t* data, size_t size)
{
    if (size == 0)
        return -1;
    const int styles[4] = {0, 1, -1, -2};
    g_PushPull = styles[data[0] >> 6];
    const size_t nameLength = std::min<size_t>(data[0] & 0x3F, size - 1);
    const std::string name(reinterpret_cast<const char*>(data) + 1, nameLength);
    const std::string code(reinterpret_cast<const char*>(data) + 1 + nameLength, size - 1 - nameLength);

    const std::string digits = DecodeScore(name, code);
    if (digits.empty())
        return 0;
    FUZZ_CHECK(code.size() == 20);
    FUZZ_CHECK(digits.size() <= 15);
    for (char c : digits)
        FUZZ_CHECK(c >= '0' && c <= '9');
    unsigned draw = data[size - 1];
    const std::string again = EncodeScore(name, digits, [&draw] { return static_cast<int>((draw = draw * 1103515245u + 12345u) >> 16 & 32767); });
    FUZZ_CHECK(DecodeScore(name, again) == digits);
    return 0;
}

} // namespace

VELMORA_FUZZ_TARGET(ScoreCodeFuzz, Run, Seeds)
