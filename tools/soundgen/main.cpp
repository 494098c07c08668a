// velmora_soundgen <folder>: writes the game's sound effect waves into the folder.
#include "tools/soundgen/SoundWaves.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    // There must be exactly one argument, the output folder; a usage error exits with 2, kept
    // apart from exit code 1 for failures while writing.
    if (argc != 2) {
        std::fprintf(stderr, "usage: velmora_soundgen <folder>\n");
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        for (const soundgen::SoundWave_t& wave : soundgen::SoundWaves()) {
            const std::string bytes = soundgen::MakeWaveFile(wave);
            const std::filesystem::path path = folder / soundgen::WaveFileName(wave);
            // Each wave is first written under its name plus ".tmp" and renamed only after the
            // stream reports no error, so a run that stops partway leaves no half-written file
            // under the real name.
            const std::filesystem::path temporary = path.string() + ".tmp";
            {
                std::ofstream out(temporary, std::ios::binary);
                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                if (!out)
                    throw std::runtime_error("cannot write " + temporary.string());
            }
            // The inner block closes the stream before the rename, which replaces any file already
            // at that path.
            std::filesystem::rename(temporary, path);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velmora_soundgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
