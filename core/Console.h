#pragma once
// Everything of the console in one include: categories and the log, variables and registries, commands,
// the message filter, the interpreter, scripts and help.

#include "core/ConsoleClass.h"
#include "core/ConsoleCommand.h"
#include "core/ConsoleHelp.h"
#include "core/ConsoleInterpreter.h"
#include "core/ConsoleLog.h"
#include "core/ConsoleRegistry.h"
#include "core/ConsoleScripts.h"
#include "core/ConsoleSettings.h"
#include "core/ConsoleVar.h"
#include "core/MessageFilter.h"
