#pragma once
// Console categories ("classes" in the console's own texts). Each category is a program-wide object with a
// name, a description, its variables and commands, and an enabled flag; messages printed through a
// disabled category are dropped. Categories link themselves into one list, newest first, and stay in it
// for the whole run, so they must be static objects (or otherwise live until exit).

#include <cstdint>
#include <vector>

class ConsoleVar_t;
class ConsoleCommand_t;

// Message levels; each has its level character in the log: " >:?!".
enum MsgLevel_e : std::int32_t
{
    MsgInfo = 0,    // information
    MsgCommand = 1, // an interpreter line echoed as a command
    MsgText = 2,    // an interpreter line that begins with a blank
    MsgWarning = 3,
    MsgError = 4,
};

class ConsoleClass_t
{
public:
    ConsoleClass_t();
    ConsoleClass_t(const ConsoleClass_t&) = delete;
    ConsoleClass_t& operator=(const ConsoleClass_t&) = delete;

    virtual const char* GetName() = 0;
    virtual const char* GetDescription() = 0;

    // Hands the text to the log writer when the category is enabled.
    void Print(const char* text, MsgLevel_e level);

    ConsoleClass_t* GetNext() const { return m_next; }
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    const std::vector<ConsoleVar_t*>& GetVariables() const { return m_variables; }
    const std::vector<ConsoleCommand_t*>& GetCommands() const { return m_commands; }

protected:
    // Categories are never deleted through a base pointer; the destructor leaves the category linked.
    ~ConsoleClass_t() = default;

    // A derived category's constructor registers its members in its own order through these: each enters
    // the registry (the first of equal keys stays there) and the category's own list.
    void AddVariable(ConsoleVar_t* variable);
    void AddCommand(ConsoleCommand_t* command);

private:
    ConsoleClass_t* m_next;
    std::vector<ConsoleVar_t*> m_variables;
    std::vector<ConsoleCommand_t*> m_commands;
    bool m_enabled = true;
};

// The newest category (building the console's own "Console" category first when it does not exist yet);
// null once the console has been torn down at exit.
ConsoleClass_t* ConsoleFirstClass();

// The head of the category list as it stands, building nothing.
ConsoleClass_t* ConsoleClassListHead();
