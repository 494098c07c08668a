#include "storage/Storage.h"
#include "storage/StorageFile.h"
#include "storage/StorageManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A scratch storage in the temporary folder, removed at the end of the run.
struct Scratch
{
    Scratch()
    {
        std::string pattern = (fs::temp_directory_path() / "VelStgBench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        path = pattern;
        fs::create_directories(path / "Sound" / "Effects");
        std::ofstream(path / "Sound" / "Effects" / "Click.WAV") << "click";
        std::ofstream(path / "Sound" / "Effects" / "lower.wav") << "lower";
        storage = OpenStorage(path.c_str(), false);
    }
    ~Scratch()
    {
        storage->Release();
        fs::remove_all(path);
    }
    fs::path path;
    Storage_t* storage = nullptr;
};

Scratch& Shared()
{
    static Scratch scratch;
    return scratch;
}

// Sound-like content: a slow wave with a little noise, as compressible as a real wave is.
std::vector<char> Content(size_t size)
{
    std::vector<char> out(size);
    uint32_t x = 12345;
    for (size_t i = 0; i < size; ++i) {
        x = x * 1103515245 + 12345;
        out[i] = static_cast<char>(((i / 64) & 0x3F) + ((x >> 28) & 3));
    }
    return out;
}

void WriteThenRead(benchmark::State& state, const char* name)
{
    Storage_t* stg = Shared().storage;
    const std::vector<char> content = Content(static_cast<size_t>(state.range(0)));
    std::vector<char> back(content.size());
    for (auto _ : state) {
        StorageFile_t* w = stg->OpenFile(name, 1);
        stg->WriteFile(&w, content.data(), static_cast<uint32_t>(content.size()), nullptr);
        stg->CloseFile(&w);
        StorageFile_t* r = stg->OpenFile(name, 0);
        uint32_t n = 0;
        r->Read(back.data(), static_cast<uint32_t>(back.size()), &n);
        r->Close();
        benchmark::DoNotOptimize(n);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0) * 2);
}

void BM_PlainWriteRead(benchmark::State& state) { WriteThenRead(state, "plain.bin"); }
void BM_CdfWriteRead(benchmark::State& state) { WriteThenRead(state, "packed.cdf"); }

// Names are normalised to lower case, so a file stored in lower case is found at once and one
// stored in mixed case is looked for ignoring case.
void OpenByName(benchmark::State& state, const char* name)
{
    Storage_t* stg = Shared().storage;
    for (auto _ : state) {
        StorageFile_t* f = stg->OpenFile(name, 0);
        f->Close();
    }
}

void BM_OpenLowerCaseOnDisk(benchmark::State& state) { OpenByName(state, "Sound/Effects/LOWER.wav"); }
void BM_OpenMixedCaseOnDisk(benchmark::State& state) { OpenByName(state, "Sound/Effects/Click.WAV"); }

} // namespace

BENCHMARK(BM_PlainWriteRead)->Arg(64 << 10)->Arg(4 << 20);
BENCHMARK(BM_CdfWriteRead)->Arg(64 << 10)->Arg(4 << 20);
BENCHMARK(BM_OpenLowerCaseOnDisk);
BENCHMARK(BM_OpenMixedCaseOnDisk);
