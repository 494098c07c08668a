#pragma once
// The commands of the "Console" category: Init, Run, Help, EnableMessage and DisableMessage.

#include "core/ConsoleCommand.h"

// The common part: the owning category, the name, the description and the argument table.
class ConsoleCommandBase_t : public ConsoleCommand_t
{
public:
    ConsoleCommandBase_t(ConsoleClass_t* owner, const char* name, const char* description,
                         const ConsoleArg_t* arguments)
        : m_owner(owner), m_name(name), m_description(description), m_arguments(arguments)
    {
    }
    ConsoleClass_t* GetClass() override { return m_owner; }
    const char* GetName() override { return m_name; }
    const char* GetDescription() override { return m_description; }
    const ConsoleArg_t* GetArguments() override { return m_arguments; }

protected:
    ~ConsoleCommandBase_t() = default;

private:
    ConsoleClass_t* m_owner;
    const char* m_name;
    const char* m_description;
    const ConsoleArg_t* m_arguments;
};

// A command whose action takes the first argument and the rest of the list.
class ConsoleListCommand_t : public ConsoleCommandBase_t
{
public:
    using Action_t = void (*)(const char* first, const char* rest);
    ConsoleListCommand_t(ConsoleClass_t* owner, const char* name, const char* description,
                         const ConsoleArg_t* arguments, Action_t action)
        : ConsoleCommandBase_t(owner, name, description, arguments), m_action(action)
    {
    }
    // Cuts the first argument off (a missing or empty one is null) and runs the action.
    void Execute(char* args) override;

private:
    Action_t m_action;
    const char* m_first = nullptr; // the latest call's first argument, inside the interpreter's line copy
};

class InitCommand_t final : public ConsoleCommandBase_t
{
public:
    explicit InitCommand_t(ConsoleClass_t* owner);
    void Execute(char* args) override;
};

class RunCommand_t final : public ConsoleListCommand_t
{
public:
    explicit RunCommand_t(ConsoleClass_t* owner);
};

class HelpCommand_t final : public ConsoleListCommand_t
{
public:
    explicit HelpCommand_t(ConsoleClass_t* owner);
};

class EnableMessageCommand_t final : public ConsoleListCommand_t
{
public:
    explicit EnableMessageCommand_t(ConsoleClass_t* owner);
};

class DisableMessageCommand_t final : public ConsoleListCommand_t
{
public:
    explicit DisableMessageCommand_t(ConsoleClass_t* owner);
};
