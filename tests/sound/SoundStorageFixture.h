// A scratch folder holding "SoundDescr" and "Sound", both opened as storages and handed to the
// engine, and a console log of the test's own. Afterwards no storage and no file descriptor may
// be left open.
#pragma once

#include "../storage/StorageTestSupport.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>

class Storage_t;

namespace sndtest {

using stgtest::OpenDescriptorCount;

class SoundStorageFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteDescr(const std::string& name, const std::string& text);
    void WriteWave(const std::string& name, const std::string& bytes);
    // What the console wrote to the log during the test.
    std::string Log() const;
    // How many times the text occurs in the log.
    size_t LogCount(const std::string& text) const;

    std::filesystem::path m_Base;
    Storage_t* m_Descr = nullptr;
    Storage_t* m_Waves = nullptr;

private:
    std::string m_LogPath;
    size_t m_Descriptors = 0;
};

} // namespace sndtest
