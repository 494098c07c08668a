// Console scripts: any script, run in a folder of its own, ends after a number of lines in proportion to
// its size. Scripts that name a path with '/' are left out, so that nothing can reach outside the folder.
#include "fuzz/FuzzTarget.h"

#include <unistd.h>

#include <filesystem>

#include "core/Console.h"
#include "core/ConsoleScripts.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Seeds()
{
    return {
        " a comment\nLogLevel=1\nTimeToLog=on\nLogLevel?\nHelp Run\n",
        "Run script.txt\nRun script.txt\nRun script.txt\n",
        "LogFile=script.txt\n x\n y\n",
        "VarFile=script.txt\nAutoExecFile=script.txt\nInit\n",
        "Run console.log\n",
        "EnableMessage all\nDisableMessage Console\nUnknown\r\n\"quoted\" 'x',,y\r",
    };
}

int Run(const uint8_t* data, size_t size)
{
    const std::string script(reinterpret_cast<const char*>(data), size);
    if (script.find('/') != std::string::npos)
        return -1;
    static const fs::path folder = fs::path(FuzzScratchFolder()) / "console";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path previous = fs::current_path();
    fs::current_path(folder);
    for (ConsoleVar_t* v : ConsoleSettings()->GetVariables())
        v->SetFromString(nullptr);
    ConsoleEnableMessages("all", nullptr);
    FuzzWriteFile("script.txt", script.data(), script.size());
    ConsoleRunScriptFile("script.txt");
    for (ConsoleVar_t* v : ConsoleSettings()->GetVariables())
        v->SetFromString(nullptr);
    fs::current_path(previous);
    return 0;
}

} // namespace

VELMORA_FUZZ_TARGET(ConsoleScriptFuzz, Run, Seeds)
