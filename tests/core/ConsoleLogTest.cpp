/*
 * Checks how messages reach the log file: the LogLevel threshold, the five line prefixes, the time
 * prefix, the cut of formatted text, and a log deleted between writes. When the log cannot be
 * written, warnings and errors move to stderr. Per-category enabling decides what a category
 * prints, and the MessageFilter variable and the Enable/DisableMessage commands set it. Further
 * tests cover the newest-first category list, the spy callback at SpyLevel, and four threads that
 * must each append whole lines.
 */
#include "ConsoleFixture.h"

namespace
{

TEST_F(ConsoleTest, ThresholdPerLevel)
{
    // Both arrays are indexed by level, which relies on MsgInfo being 0 and the five levels
    // running in order up to MsgError.
    const char* texts[] = {"info", "command", "text", "warning", "error"};
    const char* lines[] = {"  info\n", "> command\n", ": text\n", "? warning\n", "! error\n"};
    // A message is written when its level is at or above LogLevel, so thresholds 5 and 6 write
    // nothing.
    for (int threshold = 0; threshold <= 6; ++threshold)
    {
        std::filesystem::remove(logPath);
        Set("LogLevel", std::to_string(threshold).c_str());
        std::string expected;
        for (int level = MsgInfo; level <= MsgError; ++level)
        {
            ConsoleLog(texts[level], static_cast<MsgLevel_e>(level));
            if (level >= threshold)
                expected += lines[level];
        }
        EXPECT_EQ(Log(), expected) << "LogLevel " << threshold;
    }
}

TEST_F(ConsoleTest, PrintFunctionsWithTheDefaults)
{
    // At the default LogLevel of 2, information lines are dropped. Empty and null warnings both
    // write the prefix alone.
    ConsoleMessage("not written");
    ConsoleMessageF("not written %d", 1);
    ConsoleWarning("careful");
    ConsoleWarningF("%s and %d", "format", 7);
    ConsoleErrorF("value %d", 5);
    ConsoleWarning("");
    ConsoleWarning(nullptr);
    EXPECT_EQ(Log(), "? careful\n? format and 7\n! value 5\n? \n? \n");
}

TEST_F(ConsoleTest, TimeToLogPrefixesTheTime)
{
    ConsoleSetTimeSource(FixedTime);
    Set("TimeToLog", "on");
    ConsoleWarning("late");
    Set("LogLevel", "0");
    // At level 0 an empty information line is the time, a blank, the two-space prefix and no text:
    // "09:05:07" followed by three blanks.
    ConsoleMessage("");
    Set("TimeToLog", "off");
    ConsoleErrorF("plain");
    EXPECT_EQ(Log(), "09:05:07 ? late\n09:05:07   \n! plain\n");
}

TEST_F(ConsoleTest, FormattedTextIsCutAt1023)
{
    std::string longText(2000, 'x');
    // Formatted text is cut to 1023 characters, so the 2000-character text and its first 1023
    // characters log the same line.
    ConsoleWarningF("%s", longText.c_str());
    ConsoleWarningF("%s", longText.substr(0, 1023).c_str());
    std::string cut = "? " + std::string(1023, 'x') + "\n";
    EXPECT_EQ(Log(), cut + cut);
    // The unformatted forms are not cut.
    std::filesystem::remove(logPath);
    ConsoleWarning(longText.c_str());
    EXPECT_EQ(Log(), "? " + longText + "\n");
}

TEST_F(ConsoleTest, DeletedLogIsMadeAgain)
{
    ConsoleWarning("one");
    ConsoleWarning("two");
    EXPECT_EQ(Log(), "? one\n? two\n");
    // Deleting the file between messages loses nothing later: the next write makes it again.
    std::filesystem::remove(logPath);
    ConsoleWarning("three");
    EXPECT_EQ(Log(), "? three\n");
}

TEST_F(ConsoleTest, WarningsAndErrorsTheLogCannotTakeGoToStderr)
{
    // Information is dropped; warnings and errors go to stderr, after one line that says why, unless
    // their sender has written them there already.
    Set("LogFile", "no-such-folder/console.log");
    ::testing::internal::CaptureStderr();
    ConsoleMessage("dropped");
    // The first warning that cannot be logged is preceded by one line naming the log and the
    // system's error text.
    ConsoleWarning("first");
    ConsoleErrorF("second %d", 2);
    {
        // While this object lives, the warning counts as already on stderr, so it is neither
        // repeated there nor logged.
        const ConsoleOnStderr_t sent;
        ConsoleWarning("already on stderr");
    }
    Set("LogFile", "");
    // With no log named the warning still goes to stderr, and the explaining line is not repeated.
    ConsoleWarning("no log named");
    Set("LogFile", logPath.c_str());
    ConsoleWarning("kept");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "? The log \"no-such-folder/console.log\" cannot be written (No such file or directory): "
                   "warnings and errors go here\n"
                   "? first\n! second 2\n? no log named\n");
    EXPECT_EQ(Log(), "? kept\n");
    // Logging does not create missing folders.
    EXPECT_FALSE(std::filesystem::exists("no-such-folder"));
}

TEST_F(ConsoleTest, DisabledCategoryIsSilentWhileAnotherPrints)
{
    // A disabled category drops every print function, errors included, while "Sound" prints
    // through its own Print at the level given.
    ConsoleSettings()->SetEnabled(false);
    ConsoleMessage("a");
    ConsoleWarning("b");
    ConsoleMessageF("c");
    ConsoleWarningF("d");
    ConsoleErrorF("e");
    TestSoundClass().Print("sound still prints", MsgWarning);
    EXPECT_EQ(Log(), "? sound still prints\n");
    EXPECT_FALSE(ConsoleSettings()->IsEnabled());
}

TEST_F(ConsoleTest, CategoryListRunsNewestFirst)
{
    // The list starts with the newest category: "Console" was built after "Sound", so "Sound"
    // comes last with no successor.
    ConsoleClass_t* first = ConsoleFirstClass();
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(), "Console");
    ASSERT_NE(first->GetNext(), nullptr);
    EXPECT_EQ(first->GetNext(), &TestSoundClass());
    EXPECT_EQ(TestSoundClass().GetNext(), nullptr);
}

TEST_F(ConsoleTest, SpyGetsMessagesFromItsLevelOn)
{
    static std::string seen;
    seen.clear();
    // The spy gets the level number and the bare text without a prefix. Its lambda captures
    // nothing, so it records into a static string. SpyLevel 3 passes levels 3 and 4, and a null
    // spy stops the calls.
    ConsoleSetSpy([](MsgLevel_e level, const char* text) { seen += std::to_string(level) + text + ";"; });
    Set("SpyLevel", "3");
    ConsoleMessage("i");
    ConsoleWarning("w");
    ConsoleErrorF("e");
    ConsoleSetSpy(nullptr);
    ConsoleWarning("after");
    EXPECT_EQ(seen, "3w;4e;");
}

TEST_F(ConsoleTest, ThreadsAppendWholeLines)
{
    constexpr int perThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        // The %03d and the single-digit thread number give every line the same length, so two
        // lines mixed together would show up as a wrong length or a wrong count.
        threads.emplace_back([t] {
            for (int i = 0; i < perThread; ++i)
                ConsoleWarningF("thread %d line %03d", t, i);
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::istringstream lines(Log());
    std::string line;
    int count = 0;
    while (std::getline(lines, line))
    {
        ++count;
        EXPECT_EQ(line.size(), std::string("? thread 0 line 000").size()) << line;
    }
    EXPECT_EQ(count, 4 * perThread);
}

struct FilterCase
{
    const char* value;
    bool console;
    bool sound;
    const char* reads;
};

TEST_F(ConsoleTest, MessageFilterValues)
{
    // Category names match in any case as whole words, separated by ";", "," or blanks, and empty
    // means all. Only the first place a name occurs in the value is checked, so the "Sound" inside
    // "Soundtrack" is rejected and the later "Sound" is never seen. The value reads back as "all"
    // when every category is enabled, and empty when none is.
    const FilterCase cases[] = {
        {"all", true, true, "all"},
        {"ALL", true, true, "all"},
        {"", true, true, "all"},
        {"Sound", false, true, "Sound"},
        {"Console", true, false, "Console"},
        {"sOUND;cONSOLE", true, true, "all"},
        {"console, sound", true, true, "all"},
        {"Soundtrack", false, false, ""},       // part of a longer word
        {"xSound", false, false, ""},
        {"Soundtrack Sound", false, false, ""}, // only the first occurrence counts
        {"Sound Soundtrack", false, true, "Sound"},
        {"nothing here", false, false, ""},
    };
    ConsoleVar_t* filter = ConsoleFindVariable("Console", "MessageFilter");
    ASSERT_NE(filter, nullptr);
    for (const FilterCase& c : cases)
    {
        // Resetting to "all" first keeps one case's disabled categories from carrying into the
        // next.
        filter->SetFromString("all");
        filter->SetFromString(c.value);
        EXPECT_EQ(ConsoleSettings()->IsEnabled(), c.console) << c.value;
        EXPECT_EQ(TestSoundClass().IsEnabled(), c.sound) << c.value;
        EXPECT_STREQ(ConsoleComposeAnswer(filter), (std::string("MessageFilter=") + c.reads).c_str()) << c.value;
    }
    filter->SetFromString("Sound");
    ConsoleWarning("silent");
    // Null restores the default, which enables "Console" again; the warning before it was filtered
    // out and never written.
    filter->SetFromString(nullptr); // the default, "All"
    EXPECT_TRUE(ConsoleSettings()->IsEnabled());
    EXPECT_EQ(Log(), "");
}

TEST_F(ConsoleTest, EnableAndDisableMessagesByName)
{
    // Categories are named in any case, and unknown names are warned about while the rest still
    // apply. A quoted argument is split further at ";", and EnableMessage without arguments does
    // nothing.
    ConsoleExecute("DisableMessage sound");
    EXPECT_FALSE(TestSoundClass().IsEnabled());
    ConsoleExecute("EnableMessage sound, Nowhere");
    EXPECT_TRUE(TestSoundClass().IsEnabled());
    ConsoleExecute("EnableMessage 'Nothing;Either' console");
    ConsoleExecute("EnableMessage");
    EXPECT_EQ(Log(), "? Nowhere not found\n? Nothing not found\n? Either not found\n");

    // "all" only as the whole first argument: inside a list it is an ordinary name.
    std::filesystem::remove(logPath);
    // "all" has its meaning only as the whole first argument.
    ConsoleExecute("EnableMessage Sound,all");
    EXPECT_EQ(Log(), "? all not found\n");

    std::filesystem::remove(logPath);
    ConsoleExecute("DisableMessage ALL");
    EXPECT_FALSE(ConsoleSettings()->IsEnabled());
    EXPECT_FALSE(TestSoundClass().IsEnabled());
    // The "not found" warning goes through "Console", which is disabled here, so it is dropped.
    ConsoleDisableMessages("Nowhere", nullptr); // its warning goes through the disabled "Console"
    ConsoleEnableMessages("all", "ignored");
    EXPECT_TRUE(ConsoleSettings()->IsEnabled());
    EXPECT_TRUE(TestSoundClass().IsEnabled());
    // ConsoleEnableClass returns whether it found the category, and for an unknown name it writes
    // no warning.
    EXPECT_TRUE(ConsoleEnableClass("CONSOLE", true));
    EXPECT_FALSE(ConsoleEnableClass("Nowhere", true));
    EXPECT_EQ(Log(), "");
}

} // namespace
