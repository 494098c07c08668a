#include "screens/ScoreCode.h"

#include "game/GameOptions.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <vector>

namespace {

// The worked example: digits 120 for name abc under "Push", every character with the smallest high bits.
const std::string kExample = "B0519240K716N637O8NJ";

// The draws of a 0..32767 generator that make the encoder choose, at every position, the high bits that
// code has there: c0 takes one draw; every later character takes the draws 0, 1, ... up to its high
// bits, each value rejected before it being one that the encoder must redraw.
std::vector<int> DrawsFor(const std::string& code)
{
    std::vector<int> draws{((static_cast<unsigned char>(code[0]) >> 4) - 4) * 32768 / 3 + 1};
    for (size_t i = 1; i < code.size(); ++i)
        for (int r = 0; r <= (static_cast<unsigned char>(code[i]) >> 4) - 3; ++r)
            draws.push_back(r * 8192);
    return draws;
}

std::string EncodeWithDraws(const std::string& name, const std::string& digits, const std::vector<int>& draws)
{
    size_t next = 0;
    std::string code = EncodeScore(name, digits, [&] {
        EXPECT_LT(next, draws.size()) << "more draws than the code needs";
        return next < draws.size() ? draws[next++] : 0;
    });
    EXPECT_EQ(next, draws.size()) << "fewer draws than the code needs";
    return code;
}

class ScoreCode : public ::testing::Test {
protected:
    void SetUp() override { saved = g_PushPull; }
    void TearDown() override { g_PushPull = saved; }
    int saved = 0;
};

TEST_F(ScoreCode, StyleWordFollowsTheOptionAndItsPendingForm)
{
    const struct {
        int option;
        const char* word;
    } cases[] = {{0, "Push"}, {-1, "Push"}, {1, "Pull"}, {-2, "Pull"}, {7, "Push"}, {-9, "Push"}};
    for (const auto& c : cases) {
        g_PushPull = c.option;
        EXPECT_STREQ(ScoreStyleWord(ScoreStyle()), c.word) << c.option;
    }
}

TEST_F(ScoreCode, WorkedExamplesEncodeAndDecodePerStyle)
{
    const struct {
        const char* name;
        const char* digits;
        const char* code;
        const char* underPull; // what the same code reads as under the other word
    } cases[] = {
        {"abc", "120", "B0519240K716N637O8NJ", ""},
        {"abc", "1267", "E057O167N62296319KLM", "1293"},
    };
    for (const auto& c : cases) {
        for (int push : {0, -1}) {
            g_PushPull = push;
            EXPECT_EQ(EncodeWithDraws(c.name, c.digits, DrawsFor(c.code)), c.code);
            EXPECT_EQ(DecodeScore(c.name, c.code), c.digits);
        }
        for (int pull : {1, -2}) {
            g_PushPull = pull;
            EXPECT_EQ(DecodeScore(c.name, c.code), c.underPull) << c.code;
        }
    }
    // A changed name usually breaks the code, but not always.
    g_PushPull = 0;
    EXPECT_EQ(DecodeScore("abd", kExample), "127");
    EXPECT_EQ(DecodeScore("abcd", kExample), "");
}

TEST_F(ScoreCode, EmptyNameCountsAsZeroAndEmptyDigitsGiveNoCode)
{
    g_PushPull = 0;
    // Draws climbing through the four choices of high bits, again and again.
    auto cycling = [] { return [n = 0]() mutable { return (n++ % 4) * 8192; }; };
    const std::string code = EncodeScore("", "42", cycling());
    ASSERT_EQ(code.size(), 20u);
    EXPECT_EQ(code, EncodeScore("0", "42", cycling()));
    EXPECT_EQ(DecodeScore("", code), "42");
    EXPECT_EQ(DecodeScore("0", code), "42");
    EXPECT_EQ(EncodeScore("abc", "", cycling()), "");
}

TEST_F(ScoreCode, DecoderRefusesBrokenCodes)
{
    g_PushPull = 0;
    auto with = [](size_t at, int byte) {
        std::string code = kExample;
        code[at] = static_cast<char>(byte);
        return code;
    };
    const struct {
        const char* what;
        std::string code;
    } refused[] = {
        {"empty", ""},
        {"19 characters", kExample.substr(0, 19)},
        {"21 characters", kExample + "0"},
        {"c0 high bits 3", with(0, 0x32)},
        {"c0 high bits 7", with(0, 0x72)},
        {"c0 a byte from 0x80 up", with(0, 0xC2)},
        {"c1 high bits 2", with(1, 0x20)},
        {"c19 high bits 7", with(19, 0x7A)},
        {"c9 a byte from 0x80 up", with(9, 0xB7)},
        // Position 1 holds digit 1; these low bits make it 10.
        {"a digit above 9", with(1, '0' ^ (1 ^ 10))},
        // Position 4 repeats digit 0 (1) with period 3; these low bits make it 0.
        {"a broken period", with(4, '1' ^ 1)},
        // c0's low bits equal to the name's first byte's: zero digits.
        {"count 0", with(0, 0x41)},
    };
    for (const auto& r : refused)
        EXPECT_EQ(DecodeScore("abc", r.code), "") << r.what;

    // Within the ranges the characters need not be letters or digits.
    EXPECT_EQ(DecodeScore("abc", with(0, 'b')), "120");
    EXPECT_EQ(DecodeScore("abc", with(8, ';')), "120"); // 'K' with the high bits 3
}

TEST_F(ScoreCode, RandomNamesAndScoresRoundTripWithTheProgramGenerator)
{
    std::mt19937 pick(2311);
    for (int push : {0, 1, -1, -2}) {
        g_PushPull = push;
        for (int round = 0; round < 200; ++round) {
            std::string name(pick() % 13, ' ');
            for (char& c : name)
                c = static_cast<char>(32 + pick() % 224);
            const int length = 1 + round % 15;
            std::string digits(1, static_cast<char>('1' + pick() % 9));
            while (static_cast<int>(digits.size()) < length)
                digits += static_cast<char>('0' + pick() % 10);

            const std::string code = EncodeScore(name, digits);
            ASSERT_EQ(code.size(), 20u);
            EXPECT_GE(code[0], 0x40);
            EXPECT_LE(code[0], 0x6F);
            for (char c : code.substr(1))
                EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << code;
            EXPECT_EQ(DecodeScore(name, code), digits) << "name " << name << " code " << code;
        }
    }
}

} // namespace
