/*
 * Checks what ConsoleHelp writes to the log for each kind of topic. Help output is information
 * sent through the "Console" category, so LogLevel is set to 0, and each Help call deletes the log
 * first so that the file then holds only that call's output. A null, unknown or "help" topic gives
 * the general text; the list keywords give the categories with their variables or commands; a
 * category name gives its members with their current values; and a variable or command name gives
 * its full description. The last test shows help obeying LogLevel and the category's enabled flag
 * like any other message.
 */
#include "ConsoleFixture.h"

namespace
{

// The help text as the console shows it: ten lines, no line feed at the end.
const std::string HelpText =
    "help var[s] - список всех переменных\n"
    "help command[s] - список всех команд\n"
    "help class[es] - список вех классов\n"
    "help <имя класса> - список переменных и команд указанного класса\n"
    "help <имя переменной или команды> - ее подробное описание\n"
    "[<класс>.]<переменная>=<новое значение> - изменение переменной\n"
    "[<класс>.]<переменная>? - просмотр переменной\n"
    "[<класс>.]<команда> [список аргументов разделенных пробелом или запятой] - выполнение команды\n"
    "   строки состоящие из нескольких слов надо брать в одинарные или двойные кавычки\n"
    "<пробел> любой текст - просто текст";

// These two multi-line texts appear inside listings after the variable's name. They stay one
// message, so only their first line gets the two-space information prefix.
const char* const LogLevelText = "0 - вcе сообщения пишутся в файл\n"
                                 "1 - все, кроме информационных\n"
                                 "2 - все, кроме информационных и команд\n"
                                 "3 - только предупреждения и ошибки\n"
                                 "4 - только ошибки\n"
                                 "5 и выше - ничего";
const char* const SpyLevelText = "0 - вcе сообщения в интерактивную консоль\n"
                                 "1 - все, кроме информационных\n"
                                 "2 - все, кроме информационных и команд\n"
                                 "3 - только предупреждения и ошибки\n"
                                 "4 - только ошибки\n"
                                 "5 и выше - ничего";

// Information lines as the log shows them.
std::string Info(const std::string& text)
{
    // The information prefix goes before the first line only, and one line feed ends the whole
    // message, however many lines the text holds.
    return "  " + text + "\n";
}

// Counts UTF-8 code points by skipping continuation bytes, whose top bits are 10: a two-byte
// Cyrillic letter counts once, and an ASCII letter counts once.
size_t CodePoints(const std::string& utf8)
{
    size_t n = 0;
    for (unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

class ConsoleHelpTest : public ConsoleTest
{
protected:
    std::string Help(const char* topic)
    {
        // The log file is made again on the next write, so removing it here leaves only this
        // call's output in it.
        std::filesystem::remove(logPath);
        ConsoleHelp(topic);
        return Log();
    }
    void SetUp() override
    {
        ConsoleTest::SetUp();
        // Help lines are information, which the default LogLevel of 2 drops.
        Set("LogLevel", "0");
    }
};

TEST_F(ConsoleHelpTest, HelpTextForNothingHelpAndUnknownNames)
{
    // One character per byte in the single-byte code page the text was first written in.
    EXPECT_EQ(CodePoints(HelpText), 553u);
    // The exported constant must match the shown text byte for byte.
    EXPECT_STREQ(ConsoleHelpText, HelpText.c_str());
    // "help" in any case gives the general text rather than the Help command's description, which
    // needs "Console.Help". A name qualified with the wrong category, or with an unknown member,
    // also falls back to the general text.
    const char* topics[] = {nullptr, "help", "HELP", "nothing-by-this-name", "Sound.LogLevel", "Console.Nothing"};
    for (const char* topic : topics)
        EXPECT_EQ(Help(topic), Info(HelpText)) << (topic ? topic : "(null)");

    std::filesystem::remove(logPath);
    ConsoleExecute("Help");
    // Through the interpreter the command is echoed with "> " first, since LogLevel 0 also writes
    // commands.
    EXPECT_EQ(Log(), "> Help\n" + Info(HelpText));
}

TEST_F(ConsoleHelpTest, Lists)
{
    // Categories come newest first, so "Console" is listed before "Sound". Each member sits two
    // spaces deeper than its category inside the information prefix.
    const std::string consoleLine = Info("Console - Базовые переменные и методы консоли");
    const std::string soundLine = Info("Sound - Параметры звука");
    // VarFile is missing from this list even though it exists: it is hidden, as its own
    // description below shows, and hidden variables are left out of listings.
    const std::string variables =
        consoleLine + Info("  ClearOnStart - Очищать лог при каждом запуске программы") +
        Info("  LogFile - полное имя файла в который сохраняется лог") + Info(std::string("  LogLevel - ") + LogLevelText) +
        Info("  TimeToLog - добавлять текущее время в начало каждой строки") +
        Info(std::string("  SpyLevel - ") + SpyLevelText) +
        Info("  MessageFilter - Отображать сообщения только от указанных консольных групп(классов)") + soundLine +
        Info("  EffVolume - Громкость эффектов");
    // "Sound" has no commands, so its heading ends the command list with nothing under it.
    const std::string commands = consoleLine + Info("  Init - Загрузка переменных и возможно очистка лога") +
                                 Info("  Run - выполнить сценарий из файла/файлов") +
                                 Info("  Help - Справка по команде") +
                                 Info("  EnableMessage - Разрешить сообщения уканной категории") +
                                 Info("  DisableMessage - Запретить сообщения уканной категории") + soundLine;
    struct Case
    {
        const char* topic;
        std::string expected;
    } cases[] = {
        {"Vars", variables},  {"var", variables},    {"variable", variables}, {"VARIABLES", variables},
        {"COMMANDS", commands}, {"command", commands}, {"Classes", consoleLine + soundLine},
        {"class", consoleLine + soundLine},
    };
    // The keywords match in any case and in the singular or plural forms shown; "classes" gives
    // the category lines alone.
    for (const Case& c : cases)
        EXPECT_EQ(Help(c.topic), c.expected) << c.topic;
}

TEST_F(ConsoleHelpTest, CategoryDescription)
{
    // A category's description shows each variable's current value: ClearOnStart on, LogFile as
    // set by the fixture, and LogLevel 0 from SetUp.
    std::string expected = Info("Console - Базовые переменные и методы консоли") + Info("Variables:") +
                           Info("  ClearOnStart=on - Очищать лог при каждом запуске программы") +
                           Info("  LogFile=" + logPath + " - полное имя файла в который сохраняется лог") +
                           Info(std::string("  LogLevel=0 - ") + LogLevelText) +
                           Info("  TimeToLog=off - добавлять текущее время в начало каждой строки") +
                           Info(std::string("  SpyLevel=0 - ") + SpyLevelText) +
                           Info("  MessageFilter=all - Отображать сообщения только от указанных консольных "
                                "групп(классов)") +
                           Info("Commands:") + Info("  Init - Загрузка переменных и возможно очистка лога") +
                           Info("  Run - выполнить сценарий из файла/файлов") + Info("  Help - Справка по команде") +
                           Info("  EnableMessage - Разрешить сообщения уканной категории") +
                           Info("  DisableMessage - Запретить сообщения уканной категории");
    EXPECT_EQ(Help("console"), expected);
    // The "Commands:" heading is written even when the category has none.
    EXPECT_EQ(Help("SOUND"), Info("Sound - Параметры звука") + Info("Variables:") +
                                 Info("  EffVolume=100 - Громкость эффектов") + Info("Commands:"));
}

TEST_F(ConsoleHelpTest, VariableAndCommandDescriptions)
{
    // A variable's description shows its name and value with its flags, its text, then its value
    // and its default; LogLevel's default is 2.
    const std::string logLevel = Info("LogLevel=0 (Stored)") + Info(LogLevelText) + Info(" Value: 0") + Info(" Default: 2");
    struct Case
    {
        const char* topic;
        std::string expected;
    } cases[] = {
        {"LogLevel", logLevel},
        {"Console.loglevel", logLevel},
        {"varfile", Info("VarFile=console.ini (Temporary, hidden)") +
                        Info("полное имя файла в который сохраняются переменные") + Info(" Value: console.ini") +
                        Info(" Default: console.ini")},
        {"Run", Info("Run") + Info("выполнить сценарий из файла/файлов") +
                    Info("Arguments(name[default value] - comment):") + Info(" fileName[0] - полное имя файла")},
        {"Init", Info("Init") + Info("Загрузка переменных и возможно очистка лога")},
        {"Console.Help", Info("Help") + Info("Справка по команде") + Info("Arguments(name[default value] - comment):") +
                             Info(" command[0] - интересующая команда/переменная/категория")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Help(c.topic), c.expected) << c.topic;
}

TEST_F(ConsoleHelpTest, HelpGoesWhereverConsoleMessagesGo)
{
    // At LogLevel 1 information is dropped, so help writes nothing.
    Set("LogLevel", "1");
    EXPECT_EQ(Help("classes"), "");
    Set("LogLevel", "0");
    // Even at LogLevel 0, a disabled "Console" category silences help.
    ConsoleSettings()->SetEnabled(false);
    EXPECT_EQ(Help(nullptr), "");
}

} // namespace
