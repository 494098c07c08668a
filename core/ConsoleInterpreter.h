#pragma once
// The console interpreter: runs one console line at a time.
//   " text"                    free text, written to the log at level MsgText
//   [class.]name=value         assignment
//   [class.]name?              query: answered with "Name=value"
//   [class.]command [args]     a command, or with a variable's name: set it from args, or show it
// Every line but free text is first echoed to the log at level MsgCommand.

#include <cstddef>
#include <cstdint>
#include <memory>

class ConsoleVar_t;

// A grow-only character buffer; growing drops its contents.
class LineBuffer_t
{
public:
    explicit LineBuffer_t(std::uint32_t capacity);

    // Replaces the block with one of exactly size bytes when the capacity is smaller.
    void Reserve(std::uint32_t size);
    char* GetData() { return m_data.get(); }
    std::uint32_t GetCapacity() const { return m_capacity; }

private:
    std::unique_ptr<char[]> m_data;
    std::uint32_t m_capacity;
};

// The interpreter's copy of the line it runs (made with 256 bytes at the first line that needs it); the
// pieces handed to commands point into it.
LineBuffer_t& ConsoleLineCopy();

// Where answers and help lines are composed.
constexpr std::size_t ConsoleAnswerSize = 1024;
extern char ConsoleAnswerBuffer[ConsoleAnswerSize];

void ConsoleExecute(const char* line);

// Cuts the next argument off the text at cursor and moves cursor past it (null when the list is done).
// Arguments are separated by ',' (or, when no ',' follows, by a blank) and may be quoted with ' or ".
// An empty argument, or a null cursor, gives defaultValue.
const char* ConsoleNextToken(char*& cursor, const char* defaultValue);

// "Name=value" of a variable in ConsoleAnswerBuffer (just the value when the name does not fit).
const char* ConsoleComposeAnswer(ConsoleVar_t* variable);
