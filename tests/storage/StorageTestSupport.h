// Fixtures shared by the storage tests: a scratch tree in the temporary folder, file helpers,
// a scripted answer for the delete prompts, and the checks every storage test makes afterwards
// (the working directory has not moved, no storage stays open).
#pragma once

#include "storage/Storage.h"
#include "storage/StorageError.h"
#include "storage/StoragePrompt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stgtest {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path);
void WriteAll(const fs::path& path, const std::string& bytes);
std::string Bytes(size_t count, uint32_t seed);  // reproducible, poorly compressible
std::string ZlibPack(const std::string& raw);     // one zlib stream, as deflate makes it
std::string CdfFile(uint32_t rawSize, uint32_t packedSize, const std::string& block);
size_t OpenDescriptorCount();

// Answers the delete prompts from a script (Cancel once it runs out) and records the questions.
class ScriptedPrompt
{
public:
    explicit ScriptedPrompt(std::deque<StgPromptAnswer_e> answers);
    ~ScriptedPrompt();
    ScriptedPrompt(const ScriptedPrompt&) = delete;
    ScriptedPrompt& operator=(const ScriptedPrompt&) = delete;

    struct Question
    {
        std::string text, caption;
    };
    std::vector<Question> asked;

private:
    std::deque<StgPromptAnswer_e> m_Answers;
    StgPromptHook_t m_Previous;
};

// A scratch folder <tmp>/VelStg-XXXXXX holding "Root" (opened as a storage by the tests) and
// "Outside" with a sentinel file, which nothing a storage of "Root" does may touch.
class StorageFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Root's path as the tests hand it to OpenStorage.
    std::string RootPath() const { return m_Root.string(); }
    // A listing of the outside folder, recursive, with contents, to compare before and after.
    std::string OutsideSnapshot() const;

    fs::path m_Base, m_Root, m_Outside;

private:
    std::string m_Cwd;
    size_t m_Descriptors = 0;
};

// The storage error an action throws, if any.
std::optional<errStg_e> ErrorOf(const std::function<void()>& action);
// Its code, 0 when the action throws nothing.
int CodeOf(const std::function<void()>& action);

// StorageFixture with "Root" opened as a root storage.
class RootStorageFixture : public StorageFixture
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The normalised full path of the root storage.
    std::string RootFull() const;

    Storage_t* m_Stg = nullptr;
};

} // namespace stgtest
