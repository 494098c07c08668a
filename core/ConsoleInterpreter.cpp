/*
 * Runs one console line. A line that starts with a blank is logged as text. Any other line is
 * echoed as a command, copied into the shared line buffer and cut in place into a name, an
 * optional category before a dot, and a value or arguments. Assignments, queries, commands and
 * bare variable names are looked up through the registries, and answers are composed in the shared
 * answer buffer. The pieces handed to commands point into the line copy, and ConsoleNextToken cuts
 * them by writing terminators into that same copy, so they hold only until the next line runs.
 */
#include "core/ConsoleInterpreter.h"

#include "core/ConsoleCommand.h"
#include "core/ConsoleLog.h"
#include "core/ConsoleRegistry.h"
#include "core/ConsoleVar.h"

#include <cstring>

// Shared by every answer; each composed answer overwrites the previous one.
char ConsoleAnswerBuffer[ConsoleAnswerSize];

LineBuffer_t::LineBuffer_t(std::uint32_t capacity) : m_data(new char[capacity]), m_capacity(capacity)
{
}

void LineBuffer_t::Reserve(std::uint32_t size)
{
    if (m_capacity >= size)
        return;
    m_data.reset(new char[size]);
    m_capacity = size;
}

LineBuffer_t& ConsoleLineCopy()
{
    static LineBuffer_t copy(256);
    return copy;
}

// Example: a variable "LogLevel" holding 2 has a name length of 8, and 8+2 fits in 1024. The code
// writes "LogLevel=", leaves 1015 bytes of room, and ToString adds "2". A name of 1023 characters
// fails the test, so only the value is written.
const char* ConsoleComposeAnswer(ConsoleVar_t* variable)
{
    char* out = ConsoleAnswerBuffer;
    std::size_t room = ConsoleAnswerSize;
    std::size_t nameLength = std::strlen(variable->GetName());
    // The name and "=" only when the value's terminator still fits after them.
    if (nameLength + 2 <= ConsoleAnswerSize)
    {
        std::memcpy(out, variable->GetName(), nameLength);
        out[nameLength] = '=';
        out += nameLength + 1;
        room -= nameLength + 1;
    }
    variable->ToString(out, room);
    return ConsoleAnswerBuffer;
}

namespace
{
// Writes the terminator that ends a name before mark: steps back over blanks, never before start.
void EndNameBefore(char* start, char* mark)
{
    char* p = mark;
    while (p > start && p[-1] == ' ')
        --p;
    *p = '\0';
}

// Splits "class.name" at the first dot when it lies before limit (null: anywhere).
void SplitClass(char* start, char* dot, const char* limit, const char*& className, const char*& name)
{
    className = nullptr;
    name = start;
    // A dot at or after limit belongs to the value or the arguments. For "Name=a.b" the dot lies
    // after '=', so no category is split off.
    if (dot != nullptr && (limit == nullptr || dot < limit))
    {
        *dot = '\0';
        className = start;
        name = dot + 1;
    }
}

char* SkipBlanks(char* p)
{
    while (*p == ' ')
        ++p;
    return p;
}
}

void ConsoleExecute(const char* line)
{
    if (line == nullptr || line[0] == '\0')
        return;
    if (line[0] == ' ')
    {
        ConsoleLog(line, MsgText);
        return;
    }
    ConsoleLog(line, MsgCommand);

    std::size_t length = std::strlen(line);
    LineBuffer_t& copy = ConsoleLineCopy();
    // Reserve runs before the copy because growing drops the contents. A 300-character line needs
    // 301 bytes and replaces the 256-byte block.
    copy.Reserve(static_cast<std::uint32_t>(length + 1));
    char* s = copy.GetData();
    std::memcpy(s, line, length + 1);

    char* dot = std::strchr(s, '.');
    char* blank = std::strchr(s, ' ');
    char* equals = std::strchr(s, '=');
    const char* className = nullptr;
    const char* name = nullptr;

    // This is an assignment when '=' comes before any blank or right after the first blank. So
    // "LogLevel=3" and "LogLevel = 3" assign, but "Run a=b" is a command with arguments "a=b".
    if (equals != nullptr && (blank == nullptr || equals < blank || equals == blank + 1))
    {
        EndNameBefore(s, equals);
        SplitClass(s, dot, equals, className, name);
        if (ConsoleVar_t* variable = ConsoleFindVariable(className, name))
            variable->SetFromString(SkipBlanks(equals + 1));
        else
            ConsoleWarning("Unknown variable");
        return;
    }

    // This is a query only when '?' precedes every blank, as in "Console.LogLevel?".
    char* question = std::strchr(s, '?');
    if (question != nullptr && (blank == nullptr || question < blank))
    {
        EndNameBefore(s, question);
        SplitClass(s, dot, question, className, name);
        if (ConsoleVar_t* variable = ConsoleFindVariable(className, name))
            ConsoleMessage(ConsoleComposeAnswer(variable));
        else
            ConsoleWarning("Unknown variable");
        return;
    }

    // The line is cut at its first blank: "Run a.txt" gives name "Run" and arguments "a.txt". The
    // dot in the arguments lies beyond the blank, so SplitClass ignores it.
    char* args = nullptr;
    if (blank != nullptr)
    {
        *blank = '\0';
        args = blank + 1;
    }
    SplitClass(s, dot, blank, className, name);
    // Commands are searched first, so a command wins over a variable of the same name.
    if (ConsoleCommand_t* command = ConsoleFindCommand(className, name))
    {
        command->Execute(args);
        return;
    }
    if (ConsoleVar_t* variable = ConsoleFindVariable(className, name))
    {
        // A '=' further along supplies the value. "LogLevel  =3" (two blanks) misses the
        // assignment branch but still sets 3. Otherwise the arguments are used with their leading
        // blanks skipped. With no arguments the variable is shown as a query would show it.
        if (args != nullptr)
            variable->SetFromString(SkipBlanks(equals != nullptr ? equals + 1 : args));
        else
            ConsoleMessage(ConsoleComposeAnswer(variable));
        return;
    }
    ConsoleWarning("Unknown command");
}

// Example: for "a.txt, 'b c',d" successive calls give "a.txt", then "b c", then "d" (cursor
// becomes null), then defaultValue.
const char* ConsoleNextToken(char*& cursor, const char* defaultValue)
{
    if (cursor == nullptr)
        return defaultValue;
    cursor = SkipBlanks(cursor);
    char* token = cursor;
    char* separator = nullptr;
    // A quote with no closing partner is treated as ordinary text, so the token starts with the
    // quote character. Text between a closing quote and the next ',' is dropped.
    char* close = (*cursor == '\'' || *cursor == '"') ? std::strchr(cursor + 1, *cursor) : nullptr;
    if (close != nullptr)
    {
        *close = '\0';
        token = cursor + 1;
        separator = std::strchr(close + 1, ',');
    }
    else
    {
        // A ',' anywhere later wins over a blank, so "a b,c" gives "a b" and then "c".
        separator = std::strchr(cursor, ',');
        if (separator == nullptr)
            separator = std::strchr(cursor, ' ');
    }
    if (separator != nullptr)
    {
        *separator = '\0';
        cursor = separator + 1;
    }
    else
    {
        cursor = nullptr;
    }
    // An empty piece, such as the one before the ',' of ",x", yields defaultValue.
    return token[0] != '\0' ? token : defaultValue;
}
