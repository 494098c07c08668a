#pragma once
// The console's own category "Console": the variables that steer the log and the scripts, and the
// commands Init, Run, Help, EnableMessage and DisableMessage. It is built at its first use (a message
// printed during static initialisation is safe) and torn down at exit, after which messages are dropped.

class ConsoleClass_t;

// The "Console" category; null once it has been torn down.
ConsoleClass_t* ConsoleSettings();

// Current values of the "Console" variables (their defaults once the console has been torn down).
bool ConsoleGetClearOnStart();
const char* ConsoleGetLogFile(); // valid until LogFile is next set
const char* ConsoleGetVarFile();
const char* ConsoleGetAutoExecFile();
int ConsoleGetLogLevel();
bool ConsoleGetTimeToLog();
int ConsoleGetSpyLevel();
