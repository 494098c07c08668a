#pragma once
// Console commands: named actions of a console category, run by the interpreter with the rest of their
// line as arguments.

class ConsoleClass_t;

// One row of a command's argument table (shown by the help only). A table ends with a row of nulls.
struct ConsoleArg_t
{
    const char* name;
    const char* description;
    const char* defaultValue;
};

class ConsoleCommand_t
{
public:
    ConsoleCommand_t() = default;
    ConsoleCommand_t(const ConsoleCommand_t&) = delete;
    ConsoleCommand_t& operator=(const ConsoleCommand_t&) = delete;

    virtual ConsoleClass_t* GetClass() = 0;
    virtual const char* GetName() = 0;
    virtual const char* GetDescription() = 0;
    // args: the writable rest of the line after the command's name, or null when there is none.
    virtual void Execute(char* args) = 0;
    // The first row of the argument table, or null when the command takes no arguments.
    virtual const ConsoleArg_t* GetArguments() = 0;

protected:
    // Commands are static objects that are never deleted through a base pointer.
    ~ConsoleCommand_t() = default;
};
