// Writes the seed corpus of every fuzz target: <folder>/<Name>/seed-<n>.
#include <cstdio>
#include <filesystem>

#include "fuzz/FuzzTarget.h"

// Takes exactly one argument, the corpus folder; any other count prints the usage and returns 2.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    for (const FuzzTarget_t& target : FuzzTargets()) {
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / target.name;
        std::filesystem::create_directories(folder);
        int n = 0;
        // Seeds are numbered from 0 per target, so the third seed of BitmapFuzz becomes
        // BitmapFuzz/seed-2, replacing an earlier file.
        for (const std::string& seed : target.seeds()) {
            const std::string path = (folder / ("seed-" + std::to_string(n++))).string();
            FuzzWriteFile(path, seed.data(), seed.size());
        }
    }
    return 0;
}
