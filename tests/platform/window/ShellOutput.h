#pragma once
// A shell command's standard output without its last line ends (empty when it cannot be run): the
// window tests ask xdotool and the X tools what the X server has.
#include <cstdio>
#include <string>

inline std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}
