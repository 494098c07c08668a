#pragma once
// Console scripts: text files of console lines, each run through the interpreter.
//
// Lines are read at most 1023 characters at a time (a longer line runs in pieces); a CR before the line
// feed, or at the very end of the file, is dropped. Scripts may run further scripts, up to 16 script
// files deep (Run and Init counted together); a deeper file is skipped with the warning
// "Script nesting too deep: <<name>>". One top-level command (Init, Run, or a script run directly) runs at
// most ConsoleMaxScriptsPerCommand script files and ConsoleMaxScriptLinesPerCommand script lines in all;
// the first bound reached logs one warning and stops the command's scripts. A script file is read whole
// before its first line runs, so what its lines append to it is not run by that reading.

// Runs the variables file (VarFile), writes the dated start banner to the log (LogFile, emptied first when
// ClearOnStart is on) and runs the auto-exec file (AutoExecFile). Files that cannot be opened are skipped.
void ConsoleInit();

// Runs the file first, then each file named in rest (separated by ',' or blanks, possibly quoted), up to
// the end of the list or its first empty entry. Files that cannot be opened are skipped.
void ConsoleRunScript(const char* first, const char* rest);

// Runs every line of one script file; false when it could not be opened (or was too deep).
bool ConsoleRunScriptFile(const char* fileName);

// How many script files may be running inside one another.
constexpr int ConsoleMaxScriptDepth = 16;

// How many script files one top-level command may run, nested or one after another.
constexpr int ConsoleMaxScriptsPerCommand = 256;
// How many script lines one top-level command may run, in all its scripts.
constexpr int ConsoleMaxScriptLinesPerCommand = 4096;
