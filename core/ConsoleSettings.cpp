/*
 * Defines the "Console" category as one function-local static whose members are the console's
 * variables and commands, each added to the category in the constructor. Settings builds it on
 * first use and returns null once its destructor has run at exit. From then on, every getter falls
 * back to the default its variable is built with, so code running after teardown still gets a log
 * name or a level. g_tornDown is atomic so that any thread reading it sees the teardown.
 */
#include "core/ConsoleSettings.h"

#include "core/ConsoleClass.h"
#include "core/ConsoleCommands.h"
#include "core/ConsoleVar.h"
#include "core/MessageFilter.h"

#include <atomic>

namespace
{
// Set when the category is destroyed at exit; from then on the console drops every message.
std::atomic<bool> g_tornDown{false};

class ConsoleSettingsClass_t final : public ConsoleClass_t
{
public:
    // Members are initialised before this body runs, so their addresses are ready to add.
    ConsoleSettingsClass_t()
    {
        AddVariable(&clearOnStart);
        AddVariable(&logFile);
        AddVariable(&varFile);
        AddVariable(&autoExecFile);
        AddVariable(&logLevel);
        AddVariable(&timeToLog);
        AddVariable(&spyLevel);
        AddCommand(&init);
        AddCommand(&run);
        AddCommand(&help);
        AddVariable(&messageFilter);
        AddCommand(&enableMessage);
        AddCommand(&disableMessage);
    }
    // After this, Settings returns null, so messages from later destructors are dropped instead of
    // reaching a destroyed object.
    ~ConsoleSettingsClass_t() { g_tornDown = true; }

    const char* GetName() override { return "Console"; }
    const char* GetDescription() override { return "Базовые переменные и методы консоли"; }

    ConsoleBoolVar_t clearOnStart{this, "ClearOnStart", "Очищать лог при каждом запуске программы", VarStored, true};
    ConsoleStringVar_t logFile{this, "LogFile", "полное имя файла в который сохраняется лог", 0, "console.log"};
    ConsoleStringVar_t varFile{this, "VarFile", "полное имя файла в который сохраняются переменные", VarHidden,
                               "console.ini"};
    ConsoleStringVar_t autoExecFile{this, "AutoExecFile", "полное имя файла, который исполняется при Init",
                                    VarHidden, "console.run"};
    // ConsoleLog writes a message only when its level is not below this value. The default is 2,
    // which the description gives as all but information and commands.
    ConsoleIntVar_t logLevel{this, "LogLevel",
                             "0 - вcе сообщения пишутся в файл\n"
                             "1 - все, кроме информационных\n"
                             "2 - все, кроме информационных и команд\n"
                             "3 - только предупреждения и ошибки\n"
                             "4 - только ошибки\n"
                             "5 и выше - ничего",
                             VarStored, 2};
    ConsoleBoolVar_t timeToLog{this, "TimeToLog", "добавлять текущее время в начало каждой строки", VarStored, false};
    // The same test gates the spy. The default 0 is the value the description gives as every
    // message.
    ConsoleIntVar_t spyLevel{this, "SpyLevel",
                             "0 - вcе сообщения в интерактивную консоль\n"
                             "1 - все, кроме информационных\n"
                             "2 - все, кроме информационных и команд\n"
                             "3 - только предупреждения и ошибки\n"
                             "4 - только ошибки\n"
                             "5 и выше - ничего",
                             VarStored, 0};
    InitCommand_t init{this};
    RunCommand_t run{this};
    HelpCommand_t help{this};
    MessageFilterVar_t messageFilter{this, "MessageFilter",
                                     "Отображать сообщения только от указанных консольных групп(классов)", VarStored,
                                     "All"};
    EnableMessageCommand_t enableMessage{this};
    DisableMessageCommand_t disableMessage{this};
};

ConsoleSettingsClass_t* Settings()
{
    // The flag is checked before the static is touched, so a call during exit never reaches the
    // destroyed object.
    if (g_tornDown)
        return nullptr;
    static ConsoleSettingsClass_t settings;
    // The flag is checked again so that a teardown between the first check and here still yields
    // null.
    return g_tornDown ? nullptr : &settings;
}
}

ConsoleClass_t* ConsoleSettings()
{
    return Settings();
}

// Each getter goes through Settings. After teardown it returns exactly the value its variable is
// built with, such as true here, "console.log" for LogFile and 2 for LogLevel.
bool ConsoleGetClearOnStart()
{
    ConsoleSettingsClass_t* s = Settings();
    return s ? s->clearOnStart.Get() : true;
}

const char* ConsoleGetLogFile()
{
    ConsoleSettingsClass_t* s = Settings();
    return s ? s->logFile.Get() : "console.log";
}

const char* ConsoleGetVarFile()
{
    ConsoleSettingsClass_t* s = Settings();
    return s ? s->varFile.Get() : "console.ini";
}

const char* ConsoleGetAutoExecFile()
{
    ConsoleSettingsClass_t* s = Settings();
    return s ? s->autoExecFile.Get() : "console.run";
}

int ConsoleGetLogLevel()
{
    ConsoleSettingsClass_t* s = Settings();
    return s ? s->logLevel.Get() : 2;
}

bool ConsoleGetTimeToLog()
{
    ConsoleSettingsClass_t* s = Settings();
    return s ? s->timeToLog.Get() : false;
}

int ConsoleGetSpyLevel()
{
    ConsoleSettingsClass_t* s = Settings();
    return s ? s->spyLevel.Get() : 0;
}
