// Numbers at the start of a text, read as "%d" and "%f" read them, in any locale.
#include "core/ScanNumber.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

TEST(ScanNumber, IntegersTakeTheLeadingDigitsAndSaturate)
{
    struct Case
    {
        const char* text;
        std::optional<int64_t> value;
    };
    const Case cases[] = {
        {"12", 12},
        {"12abc", 12},
        {" \t\n-3", -3},
        {"+7", 7},
        {"0x1F", 0},
        {"99999999999", 99999999999},
        {"999999999999999999999999", std::numeric_limits<int64_t>::max()},
        {"-999999999999999999999999", std::numeric_limits<int64_t>::min()},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"- 4", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanLeadingInt(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ScanLeadingInt(nullptr), std::nullopt);
}

TEST(ScanNumber, DecimalsReadWithAPointInEveryLocale)
{
    // A locale with a decimal comma, where the machine has one; the reading must not follow it.
    const char* before = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = before ? before : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct Case
    {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"1.5", 1.5}, {" -2e3x", -2000.0}, {".5", 0.5}, {"1,5", 1.0}, {"0x10", 16.0},
        {"1e-999", 0.0}, {"abc", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanLeadingFloat(c.text), c.value) << '"' << c.text << '"';
    // Not finite: callers that need a finite value check it.
    EXPECT_TRUE(std::isinf(*ScanLeadingFloat("1e999")));
    EXPECT_LT(*ScanLeadingFloat("-inf"), 0.0);
    EXPECT_TRUE(std::isnan(*ScanLeadingFloat("nan")));
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
