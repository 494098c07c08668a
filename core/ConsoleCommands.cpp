/*
 * Defines the five commands of the Console category. Init takes no arguments and runs the
 * console's initialisation. The other four are list commands: their Execute cuts the first token
 * off the writable argument text and passes it, with the remaining text, to a plain function. Run
 * loads scripts, Help describes a topic, and EnableMessage and DisableMessage switch a category's
 * messages. Each argument table is used only by the help output.
 */
#include "core/ConsoleCommands.h"

#include "core/ConsoleHelp.h"
#include "core/ConsoleInterpreter.h"
#include "core/ConsoleScripts.h"
#include "core/MessageFilter.h"

namespace
{
// Every table ends with the null row that the help's argument listing walks to.
const ConsoleArg_t g_runArguments[] = {
    {"fileName", "полное имя файла", "0"},
    {nullptr, nullptr, nullptr},
};
const ConsoleArg_t g_helpArguments[] = {
    {"command", "интересующая команда/переменная/категория", "0"},
    {nullptr, nullptr, nullptr},
};
const ConsoleArg_t g_messageArguments[] = {
    {"cclass", "Имя категории", "0"},
    {nullptr, nullptr, nullptr},
};

// Adapts ConsoleHelp to the list-action signature; the rest of the line is ignored, so only the
// first topic is described.
void HelpAction(const char* first, const char*)
{
    ConsoleHelp(first);
}
}

void ConsoleListCommand_t::Execute(char* args)
{
    char* cursor = args;
    // cursor is left after the first token, so the action receives what follows as rest.
    m_first = ConsoleNextToken(cursor, nullptr);
    m_action(m_first, cursor);
}

InitCommand_t::InitCommand_t(ConsoleClass_t* owner)
    : ConsoleCommandBase_t(owner, "Init", "Загрузка переменных и возможно очистка лога", nullptr)
{
}

// Arguments are ignored; the null argument table makes the help list none.
void InitCommand_t::Execute(char*)
{
    ConsoleInit();
}

RunCommand_t::RunCommand_t(ConsoleClass_t* owner)
    : ConsoleListCommand_t(owner, "Run", "выполнить сценарий из файла/файлов", g_runArguments, ConsoleRunScript)
{
}

HelpCommand_t::HelpCommand_t(ConsoleClass_t* owner)
    : ConsoleListCommand_t(owner, "Help", "Справка по команде", g_helpArguments, HelpAction)
{
}

// EnableMessage and DisableMessage share one table naming the category.
EnableMessageCommand_t::EnableMessageCommand_t(ConsoleClass_t* owner)
    : ConsoleListCommand_t(owner, "EnableMessage", "Разрешить сообщения уканной категории", g_messageArguments,
                           ConsoleEnableMessages)
{
}

DisableMessageCommand_t::DisableMessageCommand_t(ConsoleClass_t* owner)
    : ConsoleListCommand_t(owner, "DisableMessage", "Запретить сообщения уканной категории", g_messageArguments,
                           ConsoleDisableMessages)
{
}
