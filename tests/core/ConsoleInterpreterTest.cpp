/*
 * Sends lines through ConsoleExecute and checks the variables they change and what they log. A
 * line sets a variable either as "name=value" or in the command form "name value", with the
 * category optional and names matched in any case. It also covers query answers and error
 * messages, the growth of the interpreter's line copy, and how ConsoleNextToken splits arguments.
 * Other tests cover parsing of int, bool and string variables and the registry lookups. The
 * fixture resets every variable and enables every category before each test, so the static probe
 * variables registered here live on across tests.
 */
#include "ConsoleFixture.h"

#include <climits>
#include <cstring>
#include <vector>

namespace
{

TEST_F(ConsoleTest, LinesThatSetLogLevel)
{
    const char* lines[] = {
        "LogLevel=0",         "LogLevel = 0",      "Console.LogLevel=0", "console.loglevel 0",
        "LogLevel  = 0",      // two blanks: the command form, still valued from after the "="
        "LOGLEVEL= 0",        "Console.LogLevel 0",
    };
    for (const char* line : lines)
    {
        // Starting from 3 each time shows that the line itself set the 0.
        Set("LogLevel", "3");
        ConsoleExecute(line);
        EXPECT_EQ(LogLevel(), 0) << line;
    }
    Set("LogLevel", "3");
    // With a blank before it, "?" is an argument rather than a query, and reading it as a number
    // gives 0, just as "abc" does below.
    ConsoleExecute("LogLevel ?"); // "?" is an argument, read as a number: 0
    EXPECT_EQ(LogLevel(), 0);
    Set("LogLevel", "3");
    // An empty value goes to SetFromString as empty, which restores the default.
    ConsoleExecute("LogLevel=");  // empty: the default
    EXPECT_EQ(LogLevel(), 2);
    // Each line ran while LogLevel was 3 or 2, both above the command level, so not even the
    // echoes were written.
    EXPECT_EQ(Log(), "");
}

TEST_F(ConsoleTest, InterpreterMessages)
{
    struct Case
    {
        const char* line;
        const char* logged; // with LogLevel 0
    } cases[] = {
        {"loglevel?", "> loglevel?\n  LogLevel=0\n"},             // answered with the registered spelling
        {"LogLevel", "> LogLevel\n  LogLevel=0\n"},
        {"console.LOGLEVEL", "> console.LOGLEVEL\n  LogLevel=0\n"},
        {"Console.TimeToLog?", "> Console.TimeToLog?\n  TimeToLog=off\n"},
        {"Nosuch=1", "> Nosuch=1\n? Unknown variable\n"},
        {"Nosuch?", "> Nosuch?\n? Unknown variable\n"},
        {"Sound.LogLevel?", "> Sound.LogLevel?\n? Unknown variable\n"},
        {"=5", "> =5\n? Unknown variable\n"},
        {"?", "> ?\n? Unknown variable\n"},
        {"Nosuch", "> Nosuch\n? Unknown command\n"},
        {"Nosuch with arguments", "> Nosuch with arguments\n? Unknown command\n"},
        {" free text", ":  free text\n"},
        {"", ""},
        {nullptr, ""},
    };
    // A line starting with a blank is free text, logged with ": " before the whole line. Empty and
    // null lines log nothing, not even an echo. A bare variable name is answered like a query. A
    // name without "=" or "?" that matches no variable is reported as an unknown command.
    for (const Case& c : cases)
    {
        std::filesystem::remove(logPath);
        Set("LogLevel", "0");
        ConsoleExecute(c.line);
        EXPECT_EQ(Log(), c.logged) << (c.line ? c.line : "(null)");
    }
}

TEST_F(ConsoleTest, EchoAndFreeTextIgnoreTheDisabledConsole)
{
    Set("LogLevel", "1");
    // LogLevel 1 lets echoes and free text through, and neither depends on the category. The
    // "Unknown command" warning is missing because it goes through the disabled "Console".
    ConsoleSettings()->SetEnabled(false);
    ConsoleExecute("Nosuch");
    ConsoleExecute(" free");
    EXPECT_EQ(Log(), "> Nosuch\n:  free\n");
}

TEST_F(ConsoleTest, LineCopyGrowsOnly)
{
    // Reserve only grows the buffer. When the capacity is already enough it keeps the block, so
    // pointers taken from GetData stay valid.
    LineBuffer_t buffer(256);
    EXPECT_EQ(buffer.GetCapacity(), 256u);
    buffer.Reserve(301);
    EXPECT_EQ(buffer.GetCapacity(), 301u);
    char* block = buffer.GetData();
    buffer.Reserve(100);
    EXPECT_EQ(buffer.GetCapacity(), 301u);
    EXPECT_EQ(buffer.GetData(), block);

    // The interpreter copies every line into its own buffer, growing it to the line's length plus one.
    LineBuffer_t& copy = ConsoleLineCopy();
    // A line longer than the current capacity makes the copy grow to the line's length plus one
    // for the terminator.
    std::string line(copy.GetCapacity() + 300, 'x'); // a command line longer than any before
    ConsoleExecute(line.c_str());
    EXPECT_EQ(copy.GetCapacity(), line.size() + 1);
    char* grown = copy.GetData();
    // A shorter line fits, so the same block is reused.
    ConsoleExecute(std::string(300, 'y').c_str());
    EXPECT_EQ(copy.GetCapacity(), line.size() + 1);
    EXPECT_EQ(copy.GetData(), grown);
}

TEST(ConsoleNextTokenTest, Examples)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> tokens; // "-" stands for the default
    } cases[] = {
        {"a b,c", {"a b", "c"}},
        {"a, b", {"a", "b"}},
        {"a ,b", {"a ", "b"}},
        {"'a b',c", {"a b", "c"}},
        {"\"a b\" c", {"a b"}},
        {",x", {"-", "x"}},
        {"", {"-"}},
        {"''", {"-"}},
        {"a b c", {"a", "b", "c"}},
        {"'open quote", {"'open", "quote"}},
        {"one", {"one"}},
    };
    // If a comma follows, a token runs up to it, blanks included; otherwise blanks separate
    // tokens. A blank after a comma is skipped, and quotes group words. An empty or empty-quoted
    // token gives the default, and a lone opening quote is ordinary text. After the last token the
    // cursor is set to null, which ends the loop.
    for (const Case& c : cases)
    {
        std::string text = c.text;
        // ConsoleNextToken writes into the text and moves the cursor, so it needs a writable copy.
        char* cursor = text.data();
        std::vector<std::string> got;
        while (cursor != nullptr)
        {
            const char* token = ConsoleNextToken(cursor, "-");
            got.emplace_back(token);
        }
        EXPECT_EQ(got, c.tokens) << c.text;
    }
    char* none = nullptr;
    // A null cursor yields the default and stays null.
    EXPECT_STREQ(ConsoleNextToken(none, "default"), "default");
    EXPECT_EQ(none, nullptr);
}

TEST(ConsoleVarTest, IntFromString)
{
    // Static because the registry keeps a pointer to the variable past this test; its default is
    // 42.
    static ConsoleIntVar_t v(&TestSoundClass(), "IntProbe", "", 0, 42);
    struct Case
    {
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {nullptr, 42},        {"", 42},       {"17", 17},         {"12abc", 12},
        {"abc", 0},           {"-5", -5},     {"  +8", 8},        {"2147483647", INT32_MAX},
        {"2147483648", INT32_MAX},            {"99999999999999999999999", INT32_MAX},
        {"-2147483648", INT32_MIN},           {"-99999999999", INT32_MIN},
    };
    for (const Case& c : cases)
    {
        // Setting 1 first shows that each expected value came from the parse. Null and empty give
        // the default, leading blanks and a sign are accepted, parsing stops at the first
        // non-digit, and values out of range clamp to INT32_MAX or INT32_MIN.
        v.Set(1);
        v.SetFromString(c.text);
        EXPECT_EQ(v.Get(), c.expected) << (c.text ? c.text : "(null)");
        EXPECT_EQ(v.AsInt(), c.expected);
    }
    char buffer[8];
    v.Set(-123);
    // ToString returns a pointer to the terminator it wrote. A size of 3 leaves room for two
    // characters, and a size of 0 writes nothing and returns the buffer itself.
    char* end = v.ToString(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "-123");
    EXPECT_EQ(end, buffer + 4);
    end = v.ToString(buffer, 3); // cut, still terminated
    EXPECT_STREQ(buffer, "-1");
    EXPECT_EQ(end, buffer + 2);
    EXPECT_EQ(v.ToString(buffer, 0), buffer);
    v.DefaultToString(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "42");
}

TEST(ConsoleVarTest, BoolFromString)
{
    static ConsoleBoolVar_t on(&TestSoundClass(), "BoolProbe", "", 0, true);
    struct Case
    {
        const char* text;
        bool expected;
    } cases[] = {
        {nullptr, true}, {"", true},     {"1", true},    {"1abc", true},  {"on", true},   {"ON", true},
        {"True", true},  {"yEs", true},  {"0", false},   {"off", false},  {"no", false},  {"onx", false},
        {" on", false},  {"2", false},
    };
    for (const Case& c : cases)
    {
        // The opposite value is set first, so each case shows the parse. Only null and empty give
        // the default; "1" with any tail and on, true or yes in any case are true; anything else,
        // including " on", "onx" and "2", is false.
        on.Set(!c.expected);
        on.SetFromString(c.text);
        EXPECT_EQ(on.Get(), c.expected) << (c.text ? c.text : "(null)");
    }
    char buffer[8];
    on.Set(false);
    char* end = on.ToString(buffer, sizeof buffer);
    // False prints as "off", and AsInt gives 0.
    EXPECT_STREQ(buffer, "off");
    EXPECT_EQ(end, buffer + 3);
    EXPECT_EQ(on.AsInt(), 0);
    on.DefaultToString(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "on");
}

TEST(ConsoleVarTest, StringFromString)
{
    static ConsoleStringVar_t s(&TestSoundClass(), "StringProbe", "", 0, "default");
    // Unlike the int and bool variables, an empty string is kept as a value; only null restores
    // the default.
    s.SetFromString("");
    EXPECT_STREQ(s.Get(), ""); // empty stays empty
    s.SetFromString("value 5");
    EXPECT_STREQ(s.Get(), "value 5");
    s.SetFromString(nullptr);
    EXPECT_STREQ(s.Get(), "default");
    s.SetFromString("  -77x");
    // AsInt reads the text like the int variable does: leading blanks and a sign are taken, "x"
    // ends the number, and 5000000000 clamps to INT32_MAX.
    EXPECT_EQ(s.AsInt(), -77);
    s.SetFromString("5000000000");
    EXPECT_EQ(s.AsInt(), INT32_MAX);
    char buffer[5];
    // With a buffer of 5, ToString keeps four characters, "5000", and returns a pointer to the
    // terminator after them.
    char* end = s.ToString(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "5000");
    EXPECT_EQ(end, buffer + 4);
}

TEST(ConsoleRegistryTest, FirstRegistrationWinsAndNullCategoryMatchesAny)
{
    ConsoleVar_t* original = ConsoleFindVariable("Sound", "EffVolume");
    ASSERT_NE(original, nullptr);
    static ConsoleIntVar_t duplicate(&TestSoundClass(), "effvolume", "", 0, 0);
    // Registering a name already taken in any case still returns its argument, but every lookup
    // keeps finding the first variable registered. A null category searches all categories, while
    // a named category limits the search to itself. Found entries keep their registered spelling,
    // and commands are looked up the same way.
    EXPECT_EQ(ConsoleRegisterVariable(&duplicate), &duplicate);
    EXPECT_EQ(ConsoleFindVariable("SOUND", "EFFVOLUME"), original);
    EXPECT_EQ(ConsoleFindVariable(nullptr, "effVolume"), original);
    EXPECT_EQ(ConsoleFindVariable("Console", "EffVolume"), nullptr);
    EXPECT_STREQ(ConsoleFindVariable(nullptr, "loglevel")->GetName(), "LogLevel");
    EXPECT_STREQ(ConsoleFindCommand(nullptr, "run")->GetName(), "Run");
    EXPECT_EQ(ConsoleFindCommand("Sound", "Run"), nullptr);
}

} // namespace
