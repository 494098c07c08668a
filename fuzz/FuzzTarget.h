#pragma once
// Fuzz targets: one entry point per loader of untrusted bytes, run by libFuzzer in the fuzz build and
// replayed by the ordinary tests on its seeds and on every input kept under fuzz/regressions/<name>/.
//
// A target is one file fuzz/<Name>.cpp (the name ends in "Fuzz") that ends with
//     VELMORA_FUZZ_TARGET(<Name>, Run, Seeds)
// where Run(const uint8_t*, size_t) returns 0 (or -1 for an input the target does not want kept in the
// corpus) and fails loudly (an assertion, a sanitizer report) on a fault, and Seeds() gives the small
// seed corpus the build writes to <build>/fuzz/corpus/<Name>/.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct FuzzTarget_t
{
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
    std::vector<std::string> (*seeds)();
};

// Every target linked into the program, in registration order.
std::vector<FuzzTarget_t>& FuzzTargets();
bool FuzzRegister(const FuzzTarget_t& target);

// A private scratch folder (with a trailing '/'), made once per process in the temporary folder and
// removed at exit.
const std::string& FuzzScratchFolder();
// Writes bytes to a file, replacing it; aborts when it cannot.
void FuzzWriteFile(const std::string& path, const void* data, size_t size);
// Points the console log into the scratch folder and empties it, so that messages cost little and land
// nowhere else.
void FuzzQuietConsole();
// Checks a condition the target promises, in every build: prints the text and aborts when it is false.
#define FUZZ_CHECK(condition)                                                                                  \
    do {                                                                                                       \
        if (!(condition))                                                                                      \
            FuzzFail(#condition, __FILE__, __LINE__);                                                          \
    } while (false)
[[noreturn]] void FuzzFail(const char* what, const char* file, int line);

#ifdef VELMORA_FUZZER
#define VELMORA_FUZZ_ENTRY(run)                                                                                \
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return run(data, size); }
#else
#define VELMORA_FUZZ_ENTRY(run)
#endif

#define VELMORA_FUZZ_TARGET(name, run, seeds)                                                                  \
    VELMORA_FUZZ_ENTRY(run)                                                                                    \
    [[maybe_unused]] static const bool velmoraFuzzRegistered_##name = FuzzRegister({#name, run, seeds});
