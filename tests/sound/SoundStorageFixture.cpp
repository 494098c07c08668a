/*
 * Gives each sound test a fresh temporary folder with "SoundDescr" and "Sound" subfolders, opens
 * both as storages and installs them as the sound code's description and wave storages, and sends
 * the console log to a file named after the suite and the test. TearDown runs the same steps
 * backwards. It uninstalls both storages before releasing them, switches the log file off and
 * removes the folder. It then compares the open descriptor count with the one SetUp took before
 * opening anything. WriteDescr and WriteWave place files in the two subfolders, and Log and
 * LogCount read the log back.
 */
#include "SoundStorageFixture.h"

#include "core/ConsoleRegistry.h"
#include "core/ConsoleSettings.h"
#include "core/ConsoleVar.h"
#include "sound/SoundStorages.h"
#include "storage/Storage.h"
#include "storage/StorageManager.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>

namespace sndtest {

void SoundStorageFixture::SetUp()
{
    // Counted before anything is opened, so the comparison in TearDown catches any descriptor this
    // test leaves open, including those of the two storages.
    m_Descriptors = OpenDescriptorCount();
    std::string tmpl = (std::filesystem::temp_directory_path() / "VelSnd-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    m_Base = tmpl;
    std::filesystem::create_directories(m_Base / "SoundDescr");
    std::filesystem::create_directories(m_Base / "Sound");
    m_Descr = OpenStorage((m_Base / "SoundDescr").c_str(), false);
    m_Waves = OpenStorage((m_Base / "Sound").c_str(), false);
    ASSERT_NE(m_Descr, nullptr);
    ASSERT_NE(m_Waves, nullptr);
    SoundSetDescrStorage(m_Descr);
    SoundSetWaveStorage(m_Waves);

    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_LogPath = std::string(info->test_suite_name()) + "." + info->name() + ".log";
    std::filesystem::remove(m_LogPath);
    ConsoleSettings(); // the category is made at its first use
    ConsoleFindVariable("Console", "LogFile")->SetFromString(m_LogPath.c_str());
}

void SoundStorageFixture::TearDown()
{
    SoundSetDescrStorage(nullptr);
    SoundSetWaveStorage(nullptr);
    if (m_Descr)
        m_Descr->Release();
    if (m_Waves)
        m_Waves->Release();
    ConsoleFindVariable("Console", "LogFile")->SetFromString(nullptr);
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of TearDown, so the
    // descriptor check after it still runs.
    std::filesystem::remove_all(m_Base, ec);
    EXPECT_EQ(m_Descriptors, OpenDescriptorCount()) << "a file descriptor was left open";
}

void SoundStorageFixture::WriteDescr(const std::string& name, const std::string& text)
{
    // Its last line ended, as in every description of the data set: a description cut off in its last
    // line is named damaged.
    const bool ended = text.empty() || text.back() == '\n' || text.back() == '\r';
    std::ofstream(m_Base / "SoundDescr" / name, std::ios::binary) << text << (ended ? "" : "\n");
}

void SoundStorageFixture::WriteWave(const std::string& name, const std::string& bytes)
{
    std::ofstream(m_Base / "Sound" / name, std::ios::binary) << bytes;
}

std::string SoundStorageFixture::Log() const
{
    std::ifstream in(m_LogPath, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

size_t SoundStorageFixture::LogCount(const std::string& text) const
{
    const std::string log = Log();
    size_t count = 0;
    // Searching again from one past each hit also counts overlapping occurrences: "aa" is found
    // twice in "aaa".
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}

} // namespace sndtest
