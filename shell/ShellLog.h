#pragma once
// The shell's reports: through the console's "Console" category into "console.log", and copied to
// stderr for whoever started the program from a terminal.
#include <string>

void ShellLogError(const std::string& text);
void ShellLogWarning(const std::string& text);

// Lets the window layer's own reports and its copies of message boxes reach "console.log" too, each at
// its level (boxes with the error icon as errors, every other box as a warning; what the window's
// OpenGL context offers as information, written when LogLevel lets information through).
void InstallWindowLogger();
