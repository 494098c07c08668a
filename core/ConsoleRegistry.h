#pragma once
// The two program-wide console registries: every command and every variable under the key (category name,
// member name), both compared without regard to ASCII case. Made on first use, so categories of any unit
// may register during static initialisation; a registry owns neither the members nor their texts.

#include "core/AvlTree.h"

class ConsoleCommand_t;
class ConsoleVar_t;

// A null category name matches a member of that name in any category.
struct ConsoleKey_t
{
    const char* className;
    const char* name;
};

struct ConsoleCommandTraits_t
{
    using Element_t = ConsoleCommand_t*;
    using Key_t = ConsoleKey_t;
    static int Compare(const ConsoleKey_t& key, ConsoleCommand_t* const& command);
};

struct ConsoleVariableTraits_t
{
    using Element_t = ConsoleVar_t*;
    using Key_t = ConsoleKey_t;
    static int Compare(const ConsoleKey_t& key, ConsoleVar_t* const& variable);
};

using ConsoleCommandRegistry_t = AvlTree_t<ConsoleCommandTraits_t>;
using ConsoleVariableRegistry_t = AvlTree_t<ConsoleVariableTraits_t>;

ConsoleCommandRegistry_t& GetCommandRegistry();
ConsoleVariableRegistry_t& GetVariableRegistry();

// Enter the member under (its category's name, its name) and return it; a member whose key is already
// present is not entered (the first one stays).
ConsoleCommand_t* ConsoleRegisterCommand(ConsoleCommand_t* command);
ConsoleVar_t* ConsoleRegisterVariable(ConsoleVar_t* variable);

// Lookups; null when nothing matches.
ConsoleCommand_t* ConsoleFindCommand(const char* className, const char* name);
ConsoleVar_t* ConsoleFindVariable(const char* className, const char* name);
