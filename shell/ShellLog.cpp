#include "shell/ShellLog.h"

#include <cstdio>

void ShellLogError(const std::string& text)
{
    std::fprintf(stderr, "! %s\n", text.c_str());
}

void ShellLogWarning(const std::string& text)
{
    std::fprintf(stderr, "? %s\n", text.c_str());
}
