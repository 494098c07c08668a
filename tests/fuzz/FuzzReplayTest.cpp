// Every fuzz target on its seeds and on each input kept under fuzz/regressions/<Name>/: inputs that once
// found a fault must load, fail or run in bounded time and memory, as any other input.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/FuzzTarget.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

int RunOn(const FuzzTarget_t& target, const std::string& bytes)
{
    return target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(FuzzReplay, EveryTargetTakesItsSeedsAndKeptInputs)
{
    const fs::path source = VELMORA_SOURCE_DIR;
    ASSERT_FALSE(FuzzTargets().empty());
    for (const FuzzTarget_t& target : FuzzTargets()) {
        SCOPED_TRACE(target.name);
        // The fuzz build names each program after its file, and the corpora after the registered name.
        EXPECT_TRUE(fs::exists(source / "fuzz" / (std::string(target.name) + ".cpp")));
        const std::vector<std::string> seeds = target.seeds();
        EXPECT_FALSE(seeds.empty());
        for (const std::string& seed : seeds)
            EXPECT_GE(RunOn(target, seed), -1);
        const fs::path kept = source / "fuzz" / "regressions" / target.name;
        if (!fs::is_directory(kept))
            continue;
        for (const auto& entry : fs::directory_iterator(kept)) {
            SCOPED_TRACE(entry.path().filename().string());
            EXPECT_EQ(RunOn(target, ReadBytes(entry.path())), 0);
        }
    }
}

} // namespace
