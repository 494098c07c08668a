/*
 * Keeps the command and variable registries as AVL trees keyed by (category, member name) and
 * wraps insertion and lookup. Both compare functions order by member name first and by category
 * name second, each without regard to case. A key with a null category stops after the name, which
 * lets a lookup without a category match a member of that name in any category. Registration reads
 * the category from the member itself, so a member must know its category when it registers.
 */
#include "core/ConsoleRegistry.h"

#include "core/ConsoleClass.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleVar.h"
#include "core/StringUtil.h"

// Example: the key name "loglevel" compares equal to a member named "LogLevel".
int ConsoleCommandTraits_t::Compare(const ConsoleKey_t& key, ConsoleCommand_t* const& command)
{
    int c = CompareNoCase(key.name, command->GetName());
    if (c == 0 && key.className != nullptr)
        c = CompareNoCase(key.className, command->GetClass()->GetName());
    return c;
}

int ConsoleVariableTraits_t::Compare(const ConsoleKey_t& key, ConsoleVar_t* const& variable)
{
    int c = CompareNoCase(key.name, variable->GetName());
    if (c == 0 && key.className != nullptr)
        c = CompareNoCase(key.className, variable->GetOwner()->GetName());
    return c;
}

ConsoleCommandRegistry_t& GetCommandRegistry()
{
    static ConsoleCommandRegistry_t registry;
    return registry;
}

ConsoleVariableRegistry_t& GetVariableRegistry()
{
    static ConsoleVariableRegistry_t registry;
    return registry;
}

ConsoleCommand_t* ConsoleRegisterCommand(ConsoleCommand_t* command)
{
    ConsoleKey_t key{command->GetClass()->GetName(), command->GetName()};
    GetCommandRegistry().Insert(key, command);
    return command;
}

ConsoleVar_t* ConsoleRegisterVariable(ConsoleVar_t* variable)
{
    ConsoleKey_t key{variable->GetOwner()->GetName(), variable->GetName()};
    GetVariableRegistry().Insert(key, variable);
    return variable;
}

ConsoleCommand_t* ConsoleFindCommand(const char* className, const char* name)
{
    // Find gives a pointer to the stored element, or null when nothing matches.
    ConsoleCommand_t** found = GetCommandRegistry().Find(ConsoleKey_t{className, name});
    return found ? *found : nullptr;
}

ConsoleVar_t* ConsoleFindVariable(const char* className, const char* name)
{
    ConsoleVar_t** found = GetVariableRegistry().Find(ConsoleKey_t{className, name});
    return found ? *found : nullptr;
}
