/*
 * Tests SoundDescrManager_t, which lists the description files in the fixture's SoundDescr folder
 * under their whole file names and finds them in any case. Invalid descriptions are logged once
 * and dropped, and a name that differs from an existing one only in case is refused with a
 * warning. The registry owns what it holds and deletes each description when it is destroyed. The
 * fixture writes the files and collects the log that LogCount searches.
 */
#include "SoundFiles.h"
#include "SoundStorageFixture.h"

#include "sound/SoundDescr.h"
#include "sound/SoundDescrManager.h"
#include "sound/SoundStorages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace sndtest;

namespace {

// Records its name when deleted.
class CountedDescr_t : public SoundDescr_t
{
public:
    // Holds a reference to the caller's vector, so that vector must outlive the registry that
    // deletes this object.
    CountedDescr_t(std::vector<std::string>& deleted, std::string name) : m_deleted(deleted), m_name(std::move(name)) {}
    // Records the name on deletion, letting a test see both how many descriptions were deleted and
    // in what order.
    ~CountedDescr_t() override { m_deleted.push_back(m_name); }

private:
    std::vector<std::string>& m_deleted;
    std::string m_name;
};

} // namespace

using SoundDescrManagerTest = SoundStorageFixture;

TEST_F(SoundDescrManagerTest, AnEmptyFolderGivesAnEmptyRegistry)
{
    SoundDescrManager_t registry;
    registry.Load();
    EXPECT_EQ(registry.GetCount(), 0u);
    EXPECT_EQ(registry.Find("click"), nullptr);
    // A null name finds nothing instead of failing.
    EXPECT_EQ(registry.Find(nullptr), nullptr);
    EXPECT_EQ(Log(), "");

    // Without a description storage there is nothing to list.
    SoundSetDescrStorage(nullptr);
    // Once the description storage is cleared, a reload lists nothing.
    registry.Load();
    EXPECT_EQ(registry.GetCount(), 0u);
}

TEST_F(SoundDescrManagerTest, NamesAreWholeFileNamesInAnyCase)
{
    WriteDescr("click", "Group=Interf\nWaveName=click");
    WriteDescr("music.txt", "Group=Music\nIsStreamed=1");
    std::filesystem::create_directories(m_Base / "SoundDescr" / "sub");
    std::ofstream(m_Base / "SoundDescr" / "sub" / "hidden") << "Group=Effect";

    SoundDescrManager_t registry;
    registry.Load();
    // Only the two top-level files count: the file in the subfolder and the subfolder itself are
    // not listed.
    EXPECT_EQ(registry.GetCount(), 2u);
    SoundDescr_t* click = registry.Find("CLICK");
    ASSERT_NE(click, nullptr);
    EXPECT_STREQ(click->GetWaveName(), "click");
    // The key keeps its extension, so "music" does not match "music.txt".
    EXPECT_EQ(registry.Find("music"), nullptr);
    ASSERT_NE(registry.Find("Music.TXT"), nullptr);
    EXPECT_TRUE(registry.Find("music.txt")->IsStreamed());
    EXPECT_EQ(registry.Find("hidden"), nullptr);
    EXPECT_EQ(registry.Find("sub"), nullptr);
}

TEST_F(SoundDescrManagerTest, InvalidDescriptionsAreLoggedOnceAndDropped)
{
    WriteWave("boom.wav", PcmWav(Tone(1000, 1, 22050), 1, 22050));
    WriteDescr("bad", "WaveName=boom\nLoadOnStart=1");
    WriteDescr("good", "Group=Effect\nWaveName=boom");
    SoundDescrManager_t registry;
    registry.Load();
    // "bad" differs from "good" by having no Group and by asking for LoadOnStart.
    EXPECT_EQ(registry.Find("bad"), nullptr);
    EXPECT_NE(registry.Find("good"), nullptr);
    EXPECT_EQ(LogCount("! Invalid sound description <<bad>> \n"), 1u);
    // The second count matches any line with that phrase, so exactly one invalid description was
    // logged and "good" was not.
    EXPECT_EQ(LogCount("Invalid sound description"), 1u);
    // The wave "bad" loaded at once goes with it (the sanitizer build checks that nothing leaks).
}

TEST_F(SoundDescrManagerTest, EveryDescriptionIsDeletedOnceInNameOrder)
{
    std::vector<std::string> deleted;
    {
        SoundDescrManager_t registry;
        // The names are added out of order so that the deletion order checked at the end has to
        // come from the registry itself.
        EXPECT_TRUE(registry.Add("zeta", std::make_unique<CountedDescr_t>(deleted, "zeta")));
        EXPECT_TRUE(registry.Add("Alpha", std::make_unique<CountedDescr_t>(deleted, "Alpha")));
        EXPECT_TRUE(registry.Add("mid", std::make_unique<CountedDescr_t>(deleted, "mid")));
        // A name differing only in case: the first stays, the second goes at once, with a warning.
        EXPECT_FALSE(registry.Add("ALPHA", std::make_unique<CountedDescr_t>(deleted, "ALPHA")));
        EXPECT_EQ(deleted, std::vector<std::string>{"ALPHA"});
        EXPECT_EQ(LogCount("? Duplicate sound description <<ALPHA>> ignored\n"), 1u);
        EXPECT_EQ(registry.GetCount(), 3u);
    }
    // "ALPHA" is gone already; the remaining three are deleted in name order as the registry goes
    // out of scope.
    EXPECT_EQ(deleted, (std::vector<std::string>{"ALPHA", "Alpha", "mid", "zeta"}));
}

TEST_F(SoundDescrManagerTest, FilesWhoseNamesDifferInCaseListOnce)
{
    WriteDescr("Click", "Group=Interf");
    WriteDescr("click", "Group=Effect");
    SoundDescrManager_t registry;
    registry.Load();
    EXPECT_EQ(registry.GetCount(), 1u);
    // Of the two files differing only in case, one is kept and the warning names the lowercase
    // file.
    EXPECT_EQ(LogCount("Duplicate sound description <<click>> ignored"), 1u);
}
