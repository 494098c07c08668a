/*
 * Holds the registry of fuzz targets and the helpers they share. Each VELMORA_FUZZ_TARGET calls
 * FuzzRegister from a static initializer, and FuzzTargets keeps its vector as a function-local
 * static, so it exists before the first registration whatever order the files initialize in. The
 * scratch folder is made on the first call to FuzzScratchFolder and removed when static objects
 * are destroyed at exit; FuzzQuietConsole puts the console log inside it.
 */
#include "fuzz/FuzzTarget.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/Console.h"

std::vector<FuzzTarget_t>& FuzzTargets()
{
    static std::vector<FuzzTarget_t> targets;
    return targets;
}

bool FuzzRegister(const FuzzTarget_t& target)
{
    FuzzTargets().push_back(target);
    return true;
}

void FuzzFail(const char* what, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, what);
    std::abort();
}

namespace {

struct Scratch_t
{
    Scratch_t()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so the string then holds the real folder
        // name.
        if (!mkdtemp(pattern.data()))
            FuzzFail("mkdtemp", __FILE__, __LINE__);
        folder = pattern + "/";
    }
    ~Scratch_t()
    {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
};

} // namespace

const std::string& FuzzScratchFolder()
{
    static Scratch_t scratch;
    return scratch.folder;
}

void FuzzWriteFile(const std::string& path, const void* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        FuzzFail(path.c_str(), __FILE__, __LINE__);
    if (size > 0 && std::fwrite(data, 1, size, f) != size)
        FuzzFail(path.c_str(), __FILE__, __LINE__);
    std::fclose(f);
}

void FuzzQuietConsole()
{
    static const std::string log = FuzzScratchFolder() + "console.log";
    // The category is built at its first use, and only then can its variables be found.
    if (!ConsoleSettings())
        FuzzFail("console torn down", __FILE__, __LINE__);
    ConsoleFindVariable("Console", "LogFile")->SetFromString(log.c_str());
    std::remove(log.c_str());
}
