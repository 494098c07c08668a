/*
 * Tests errSnd_e's texts: the mapping from code to text, with one fallback text for codes outside
 * the table, and the per-thread buffer that Text() rewrites. It also checks that texts are read
 * through the variables registered under "SndErr" in the error table, so replacing a variable
 * changes what later errors report.
 */
#include "sound/SoundError.h"

#include "core/ErrorRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

TEST(SoundErrorTest, TextsByCode)
{
    const struct
    {
        int code;
        const char* text;
    } cases[] = {
        {5, "Error creating  listener"},
        {6, "Bad file format"},
        {24, "Error setting notification positions"},
        {32, "Error playing sound"},
        {0, "Snd unknown errror"},
        {33, "Snd unknown errror"},
        {-1, "Snd unknown errror"},
    };
    // Codes 0, 33 and -1 lie outside the table and all get the same unknown text. Every code
    // shares one title.
    for (const auto& c : cases) {
        errSnd_e e(c.code);
        EXPECT_STREQ(e.Text(), c.text) << c.code;
        EXPECT_STREQ(e.Title(), "Sound errror") << c.code;
    }
}

TEST(SoundErrorTest, TheBufferIsOverwrittenButEachThreadHasItsOwn)
{
    // Both calls return the same per-thread buffer. The second Text() overwrites it, so `first`
    // now reads code 7's text.
    const char* first = errSnd_e(6).Text();
    const char* second = errSnd_e(7).Text();
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "Bad params");

    std::string other;
    // A text produced on another thread leaves this thread's buffer, and so `first`, unchanged.
    std::thread([&other] {
        other = errSnd_e(14).Text();
    }).join();
    EXPECT_EQ(other, "Error parsing file");
    EXPECT_STREQ(first, "Bad params");
}

TEST(SoundErrorTest, TextsLiveInTheRegisteredVariables)
{
    auto* module = GetErrorTable().Find("SndErr");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->value.GetCount(), 36);
    auto* key = module->value.Find("badparamserr");
    ASSERT_NE(key, nullptr);
    const char** variable = key->value.textVar;
    ASSERT_NE(variable, nullptr);

    // A translation replaces the variable's text; the error reads it from there.
    const char* english = *variable;
    *variable = "Parametres incorrects";
    EXPECT_STREQ(errSnd_e(BadParamsErr).Text(), "Parametres incorrects");
    *variable = english;
    EXPECT_STREQ(errSnd_e(BadParamsErr).Text(), "Bad params");

    EXPECT_STREQ(SndErrText("CriticalError"), "Snd critical errror");
    EXPECT_STREQ(SndErrText("CannotPlaySound"), "Cannot play sound");
    // A key that is not registered yields null, not an empty text.
    EXPECT_EQ(SndErrText("NoSuchKey"), nullptr);
}
