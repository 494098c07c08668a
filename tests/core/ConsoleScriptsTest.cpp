#include "ConsoleFixture.h"

namespace
{

const char* const Banner = "03/02/2007 09:05:07 Start ================  ================\n";

class ConsoleScriptTest : public ConsoleTest
{
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        ConsoleSetTimeSource(FixedTime);
        prefix = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".";
        Set("VarFile", (prefix + "ini").c_str());
        Set("AutoExecFile", (prefix + "run").c_str());
        std::filesystem::remove(prefix + "ini");
        std::filesystem::remove(prefix + "run");
    }
    std::string File(const std::string& name, const std::string& bytes)
    {
        std::string path = prefix + name;
        WriteFile(path, bytes);
        return path;
    }
    std::string prefix;
};

TEST_F(ConsoleScriptTest, InitWritesTheBanner)
{
    WriteFile(logPath, "old line\n");
    ConsoleInit();
    EXPECT_EQ(Log(), Banner); // ClearOnStart is on by default

    Set("ClearOnStart", "off");
    ConsoleInit();
    EXPECT_EQ(Log(), std::string(Banner) + Banner);
}

TEST_F(ConsoleScriptTest, VariablesFileRunsBeforeTheBannerAndAutoExecAfter)
{
    WriteFile(logPath, "old line\n");
    File("ini", "ClearOnStart=off\r\nTimeToLog=on\r\n");
    File("run", " from the auto-exec file\nLogLevel?\n");
    ConsoleInit();
    EXPECT_FALSE(ConsoleGetClearOnStart());
    EXPECT_EQ(Log(), std::string("old line\n") + Banner + "09:05:07 :  from the auto-exec file\n");

    // The banner ignores LogLevel and TimeToLog.
    std::filesystem::remove(prefix + "run");
    File("ini", "LogLevel=5\nTimeToLog=on\nClearOnStart=on\n");
    ConsoleInit();
    EXPECT_EQ(Log(), Banner);
}

TEST_F(ConsoleScriptTest, VariablesFileChoosesTheLog)
{
    std::string other = prefix + "other.log";
    std::filesystem::remove(other);
    File("ini", "LogFile=" + other + "\n");
    ConsoleInit();
    EXPECT_EQ(ReadFile(other), Banner);
    EXPECT_EQ(Log(), "");
}

TEST_F(ConsoleScriptTest, RunFileLists)
{
    std::string a = File("a", " from a\n");
    std::string b = File("b", " from b\n");
    struct Case
    {
        std::string line;
        const char* logged;
    } cases[] = {
        {"Run " + a + "," + b, ":  from a\n:  from b\n"},
        {"Run " + a + " " + b, ":  from a\n:  from b\n"},
        {"Run '" + a + "', \"" + b + "\"", ":  from a\n:  from b\n"},
        {"Run missing.file," + b, ":  from b\n"},
        {"Run " + a + ",," + b, ":  from a\n"},
        {"Run", ""},
        {"Run ,", ""},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove(logPath);
        ConsoleExecute(c.line.c_str());
        EXPECT_EQ(Log(), c.logged) << c.line;
    }
}

TEST_F(ConsoleScriptTest, LongLinesRunInPieces)
{
    Set("LogLevel", "1");
    std::string line = " " + std::string(1499, 'y');
    std::string run = File("long", line + "\n");
    ConsoleRunScript(run.c_str(), nullptr);
    std::string expected = ":  " + std::string(1022, 'y') + "\n> " + std::string(477, 'y') + "\n? Unknown command\n";
    EXPECT_EQ(Log(), expected);
}

TEST_F(ConsoleScriptTest, LineEnds)
{
    struct Case
    {
        const char* bytes;
        const char* logged;
    } cases[] = {
        {" a\n b", ":  a\n:  b\n"},         // the last line without a line end
        {" a\r\n b\r\n", ":  a\n:  b\n"},   // CR LF
        {" a\r\n b\r", ":  a\n:  b\n"},     // a CR at the very end
        {" a\r b\n", ":  a\r b\n"},         // a CR inside a line stays
        {"\n\n a\n\n", ":  a\n"},           // empty lines do nothing
        {"", ""},
    };
    for (const Case& c : cases)
    {
        std::filesystem::remove(logPath);
        std::string run = File("ends", c.bytes);
        ConsoleRunScript(run.c_str(), nullptr);
        EXPECT_EQ(Log(), c.logged) << c.bytes;
    }
}

TEST_F(ConsoleScriptTest, ScriptsNest)
{
    std::string inner = File("inner", " inner one\n inner two\n");
    File("outer", " outer one\nRun " + inner + "\n outer two\n");
    ConsoleExecute(("Run " + prefix + "outer").c_str());
    EXPECT_EQ(Log(), ":  outer one\n:  inner one\n:  inner two\n:  outer two\n");
}

TEST_F(ConsoleScriptTest, SelfRunningScriptStopsAtTheNestingLimit)
{
    std::string self = prefix + "self";
    File("self", " level\nRun " + self + "\n after\n");
    ConsoleExecute(("Run " + self).c_str());
    std::string expected;
    for (int i = 0; i < ConsoleMaxScriptDepth; ++i)
        expected += ":  level\n";
    expected += "? Script nesting too deep: <<" + self + ">>\n";
    for (int i = 0; i < ConsoleMaxScriptDepth; ++i)
        expected += ":  after\n";
    EXPECT_EQ(Log(), expected);

    // The limit counts script files, not lines: a fresh run goes just as deep again.
    std::filesystem::remove(logPath);
    ConsoleExecute(("Run " + self).c_str());
    EXPECT_EQ(Log(), expected);
}

TEST_F(ConsoleScriptTest, InitInTheAutoExecFileStopsAtTheSameLimit)
{
    Set("ClearOnStart", "off");
    File("run", "Init\n");
    ConsoleInit();
    std::string expected;
    for (int i = 0; i <= ConsoleMaxScriptDepth; ++i)
        expected += Banner;
    expected += "? Script nesting too deep: <<" + prefix + "run>>\n";
    EXPECT_EQ(Log(), expected);
}

// A script that appends to itself while it runs (the log run as a script, or the log moved onto the running
// script) runs the lines it had when it started, and ends.
TEST_F(ConsoleScriptTest, ScriptsThatGrowWhileRunningEnd)
{
    WriteFile(logPath, " one\n two\n");
    ConsoleExecute(("Run " + logPath).c_str());
    EXPECT_EQ(Log(), " one\n two\n:  one\n:  two\n");

    std::string script = File("self-log", " three\nUnknownThing\n");
    Set("LogFile", script.c_str());
    ConsoleExecute(("Run " + script).c_str());
    EXPECT_EQ(ReadFile(script), " three\nUnknownThing\n:  three\n? Unknown command\n");
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The depth limit alone would let a script that runs itself three times run 3^16 scripts, and Init in a
// script that is both the variables file and the auto-exec file 2^16: one command runs a bounded number of
// scripts and says once that it stopped.
TEST_F(ConsoleScriptTest, OneCommandRunsABoundedNumberOfScripts)
{
    std::string self = prefix + "self";
    File("self", " ran\nRun " + self + "\nRun " + self + "\nRun " + self + "\n");
    const std::string bound = "? Too many scripts for one command: <<" + self + ">> and later ones are not run\n";
    for (int command = 0; command < 2; ++command) // the bound is per command: a new one runs as many again
    {
        std::filesystem::remove(logPath);
        ConsoleExecute(("Run " + self).c_str());
        EXPECT_EQ(Count(Log(), ":  ran\n"), size_t{ConsoleMaxScriptsPerCommand});
        EXPECT_EQ(Count(Log(), bound), 1u);
    }

    std::filesystem::remove(logPath);
    Set("ClearOnStart", "off");
    File("init", "Init\n");
    Set("VarFile", (prefix + "init").c_str());
    Set("AutoExecFile", (prefix + "init").c_str());
    ConsoleInit();
    EXPECT_LE(Count(Log(), "Start ===="), size_t{ConsoleMaxScriptsPerCommand} + 1);
    EXPECT_EQ(Count(Log(), "? Too many scripts for one command"), 1u);
}

// Each run of the log runs every line in it, and every line it runs adds one: running the log twenty times
// from one script would run a million lines. One command runs a bounded number of lines and says so once.
TEST_F(ConsoleScriptTest, OneCommandRunsABoundedNumberOfLines)
{
    WriteFile(logPath, "NoSuchCommand\n");
    std::string runs;
    for (int i = 0; i < 20; ++i)
        runs += "Run " + logPath + "\n";
    std::string script = File("doubling", runs);
    ConsoleExecute(("Run " + script).c_str());
    const std::string log = Log();
    EXPECT_LE(Count(log, "\n"), size_t{ConsoleMaxScriptLinesPerCommand} + 2);
    EXPECT_EQ(Count(log, "? Too many script lines for one command: <<" + logPath + ">> stops here\n"), 1u);
}

} // namespace
