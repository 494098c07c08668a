/*
 * Answers the Help command. A topic is tried in turn as a category-qualified name, a list keyword,
 * a category name and lastly a variable or command name, with the usage text as the final
 * fallback. Plain lines go straight to the console message calls. Lines that hold a variable's
 * value are composed in the shared answer buffer through AnswerLine_t, so long values are cut to
 * the buffer's size instead of overrunning it.
 */
#include "core/ConsoleHelp.h"

#include "core/ConsoleClass.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleInterpreter.h"
#include "core/ConsoleLog.h"
#include "core/ConsoleRegistry.h"
#include "core/ConsoleVar.h"
#include "core/StringUtil.h"

#include <cstdio>
#include <cstring>
#include <string>

// Printed for no topic, for "help" itself, and when a name matches neither a variable nor a
// command.
const char* const ConsoleHelpText =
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

namespace
{
// Case-insensitive match against each listed word; an empty list gives false.
bool IsOneOf(const char* topic, std::initializer_list<const char*> words)
{
    for (const char* w : words)
    {
        if (CompareNoCase(topic, w) == 0)
            return true;
    }
    return false;
}

void ClassLine(ConsoleClass_t* c)
{
    ConsoleMessageF("%s - %s", c->GetName(), c->GetDescription());
}

void ListClasses()
{
    // After teardown ConsoleFirstClass is null, so nothing is printed.
    for (ConsoleClass_t* c = ConsoleFirstClass(); c != nullptr; c = c->GetNext())
        ClassLine(c);
}

void ListVariables()
{
    for (ConsoleClass_t* c = ConsoleFirstClass(); c != nullptr; c = c->GetNext())
    {
        ClassLine(c);
        for (ConsoleVar_t* v : c->GetVariables())
        {
            // Hidden variables are left out of the listings, but DescribeVariable still shows one
            // asked for by name.
            if (!v->IsHidden())
                ConsoleMessageF("  %s - %s", v->GetName(), v->GetDescription());
        }
    }
}

void ListCommands()
{
    for (ConsoleClass_t* c = ConsoleFirstClass(); c != nullptr; c = c->GetNext())
    {
        ClassLine(c);
        for (ConsoleCommand_t* k : c->GetCommands())
            ConsoleMessageF("  %s - %s", k->GetName(), k->GetDescription());
    }
}

// Appends to the line being composed in ConsoleAnswerBuffer, cut so that the terminator fits.
class AnswerLine_t
{
public:
    AnswerLine_t() { ConsoleAnswerBuffer[0] = '\0'; }
    void Append(const char* text)
    {
        // snprintf writes at most the remaining room including the terminator, so long text is
        // cut; strlen then counts what fit.
        std::snprintf(ConsoleAnswerBuffer + m_length, ConsoleAnswerSize - m_length, "%s", text);
        m_length += std::strlen(ConsoleAnswerBuffer + m_length);
    }
    // ToString's result is taken as the end of its text inside the buffer; subtracting the buffer
    // start gives the new length.
    void AppendValue(ConsoleVar_t* v) { m_length = v->ToString(ConsoleAnswerBuffer + m_length, Room()) - ConsoleAnswerBuffer; }
    void AppendDefault(ConsoleVar_t* v)
    {
        m_length = v->DefaultToString(ConsoleAnswerBuffer + m_length, Room()) - ConsoleAnswerBuffer;
    }
    // The name and "=" when they leave room for at least the terminator.
    void AppendName(ConsoleVar_t* v)
    {
        // The 2 counts '=' and the terminator: with a size of 100 and length 90, an 8-character
        // name fits, a 9-character one is skipped.
        if (m_length + std::strlen(v->GetName()) + 2 <= ConsoleAnswerSize)
        {
            Append(v->GetName());
            Append("=");
        }
    }
    std::size_t Length() const { return m_length; }
    std::size_t Room() const { return ConsoleAnswerSize - m_length; }
    void Print() const { ConsoleMessage(ConsoleAnswerBuffer); }

private:
    std::size_t m_length = 0;
};

void DescribeClass(ConsoleClass_t* c)
{
    ClassLine(c);
    ConsoleMessage("Variables:");
    for (ConsoleVar_t* v : c->GetVariables())
    {
        if (v->IsHidden())
            continue;
        // Each line gets its own AnswerLine_t, whose constructor empties the shared buffer.
        AnswerLine_t line;
        line.Append("  ");
        line.AppendName(v);
        line.AppendValue(v);
        line.Append(" - ");
        line.Append(v->GetDescription());
        line.Print();
    }
    ConsoleMessage("Commands:");
    for (ConsoleCommand_t* k : c->GetCommands())
        ConsoleMessageF("  %s - %s", k->GetName(), k->GetDescription());
}

void DescribeVariable(ConsoleVar_t* v)
{
    {
        AnswerLine_t line;
        line.AppendName(v);
        line.AppendValue(v);
        // Beyond this length the storage note is left off and the line ends with the value.
        if (line.Length() < 1004)
        {
            line.Append(v->IsStored() ? " (Stored" : " (Temporary");
            line.Append(v->IsHidden() ? ", hidden)" : ")");
        }
        line.Print();
    }
    ConsoleMessage(v->GetDescription());
    {
        AnswerLine_t line;
        line.Append(" Value: ");
        line.AppendValue(v);
        line.Print();
    }
    {
        AnswerLine_t line;
        line.Append(" Default: ");
        line.AppendDefault(v);
        line.Print();
    }
}

void DescribeCommand(ConsoleCommand_t* k)
{
    ConsoleMessage(k->GetName());
    ConsoleMessage(k->GetDescription());
    const ConsoleArg_t* row = k->GetArguments();
    // A null table means the command takes no arguments.
    if (row == nullptr)
        return;
    ConsoleMessage("Arguments(name[default value] - comment):");
    for (; row->name != nullptr; ++row)
        ConsoleMessageF(" %s[%s] - %s", row->name, row->defaultValue, row->description);
}

void DescribeByKey(const char* className, const char* name)
{
    // Variables are tried first, so a command sharing a variable's key is never described here.
    if (ConsoleVar_t* v = ConsoleFindVariable(className, name))
        DescribeVariable(v);
    else if (ConsoleCommand_t* k = ConsoleFindCommand(className, name))
        DescribeCommand(k);
    else
        ConsoleMessage(ConsoleHelpText);
}
}

void ConsoleHelp(const char* topic)
{
    if (topic == nullptr || CompareNoCase(topic, "help") == 0)
    {
        ConsoleMessage(ConsoleHelpText);
        return;
    }
    // Text before the first dot is the category and the rest the name, so "Console.Help" looks up
    // Help within Console only.
    if (const char* dot = std::strchr(topic, '.'))
    {
        std::string className(topic, dot);
        DescribeByKey(className.c_str(), dot + 1);
        return;
    }
    // Keywords are checked first: a category named like one can't be described, and a variable or
    // command named like one only with its category prefix.
    if (IsOneOf(topic, {"vars", "var", "variable", "variables"}))
        ListVariables();
    else if (IsOneOf(topic, {"commands", "command"}))
        ListCommands();
    else if (IsOneOf(topic, {"class", "classes"}))
        ListClasses();
    else
    {
        // Category names come before member names, so a variable sharing a category's name needs
        // its prefix.
        for (ConsoleClass_t* c = ConsoleFirstClass(); c != nullptr; c = c->GetNext())
        {
            if (CompareNoCase(topic, c->GetName()) == 0)
            {
                DescribeClass(c);
                return;
            }
        }
        // A null category name makes the lookup by name alone.
        DescribeByKey(nullptr, topic);
    }
}
