#pragma once
// The shell's reports to the log.
#include <string>

void ShellLogError(const std::string& text);
void ShellLogWarning(const std::string& text);
