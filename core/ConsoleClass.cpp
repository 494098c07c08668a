/*
 * Keeps the program-wide category list: each constructor puts its category at the head, so the
 * list runs newest first, and registering a member stores in the category's own list whatever the
 * registry call returns.
 */
#include "core/ConsoleClass.h"

#include "core/ConsoleLog.h"
#include "core/ConsoleRegistry.h"
#include "core/ConsoleSettings.h"

namespace
{
// Constant-initialised, so categories built during static initialisation of any unit find it ready.
ConsoleClass_t* g_firstClass = nullptr;
}

ConsoleClass_t::ConsoleClass_t() : m_next(g_firstClass)
{
    g_firstClass = this;
}

void ConsoleClass_t::Print(const char* text, MsgLevel_e level)
{
    // A disabled category drops the text before it reaches the log.
    if (m_enabled)
        ConsoleLog(text, level);
}

void ConsoleClass_t::AddVariable(ConsoleVar_t* variable)
{
    m_variables.push_back(ConsoleRegisterVariable(variable));
}

void ConsoleClass_t::AddCommand(ConsoleCommand_t* command)
{
    m_commands.push_back(ConsoleRegisterCommand(command));
}

ConsoleClass_t* ConsoleFirstClass()
{
    // Null settings end every walk of the list before it starts.
    if (ConsoleSettings() == nullptr)
        return nullptr;
    return g_firstClass;
}

ConsoleClass_t* ConsoleClassListHead()
{
    // Unlike ConsoleFirstClass, this skips the settings check.
    return g_firstClass;
}
