// The game's sound object over the device's double: its folders, the SoundFX option, the listener at the
// camera, placing 3D sounds, and an engine that cannot start or a sound that cannot be moved leaving the
// game running.
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/GameSound.h"

#include "core/ConsoleRegistry.h"
#include "core/ConsoleSettings.h"
#include "core/ConsoleVar.h"
#include "platform/audio/FakeDirectSound.h"
#include "platform/fs/AppFolder.h"
#include "sound/SoundDescr.h"
#include "sound/SoundInterface.h"
#include "sound/SoundManager.h"
#include "storage/StorageManager.h"
#include "storage/StoragePath.h"
#include "tools/wavegen/WaveGen.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

// Gives each test a fresh folder with Sound and SoundDescr subfolders and a console log file; the
// FakeDirectSound_t member records device calls and can be told to fail named ones.
class GameSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-sound-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "SoundDescr");
        std::filesystem::create_directories(folder / "Sound");
        FsSetAppFolder(folder.string());
        ConsoleSettings();
        // The console log goes to a file in the folder, so Log and LogCount can read back the
        // messages the sound code writes.
        ConsoleFindVariable("Console", "LogFile")->SetFromString((folder / "console.log").c_str());
        // SoundFX is kept and restored in TearDown, since the tests change the global.
        savedSoundFx = g_SoundFX;
        g_SoundFX = 1;

        // One generated PCM wave that both descriptions below name as tone.
        const std::string tone = wavegen::MakePcmWav(wavegen::Tone(2205, 1, 22050), 1, 22050);
        std::ofstream(folder / "Sound" / "tone.wav", std::ios::binary) << tone;
        // click is a 2D interface sound deleted after playing; alarm is a looping 3D effect with
        // minimum and maximum distances, the one the position tests move.
        WriteDescr("click", "Group=Interf\nWaveName=tone\nDelAfterPlay=1");
        WriteDescr("alarm", "Group=Effect\nWaveName=tone\nIs3D=1\nIsLoop=1\nMinDistance=100\nMaxDistance=2000");
    }
    void TearDown() override
    {
        g_SoundFX = savedSoundFx;
        ConsoleFindVariable("Console", "LogFile")->SetFromString(nullptr);
        FsSetAppFolder("");
        std::filesystem::remove_all(folder);
    }
    void WriteDescr(const std::string& name, const std::string& text)
    {
        // Its last line ended, as in the data set: a description cut off in its last line is named damaged.
        const bool ended = text.empty() || text.back() == '\n';
        std::ofstream(folder / "SoundDescr" / name, std::ios::binary) << text << (ended ? "" : "\n");
    }
    std::string Log() const
    {
        std::ifstream in(folder / "console.log", std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    // Counts every occurrence of the text in the log, stepping one character past each hit so
    // overlapping ones count too.
    size_t LogCount(const std::string& text) const
    {
        const std::string log = Log();
        size_t n = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++n;
        return n;
    }
    // Normalizes the folder path before asking the storage for it; a null result means the folder
    // is not mounted.
    bool FolderOpen(const char* name) const
    {
        std::string path = (folder / name).string();
        NormalizePath(path);
        return FindStorage(path.c_str()) != nullptr;
    }

    std::filesystem::path folder;
    int savedSoundFx = 1;
    FakeDirectSound_t ds;
};

} // namespace

TEST_F(GameSoundTest, OnlySoundFxOnePlays)
{
    CGameSound sound;
    sound.Init(0);
    ASSERT_TRUE(sound.IsRunning());
    ASSERT_TRUE(sound.IsOpen());
    // SoundFX 1 and -2 play; 0, -1 and 2 do not. The description written as click is found by the
    // name Click.
    const struct
    {
        int soundFx;
        bool plays;
    } cases[] = {{1, true}, {-2, true}, {0, false}, {-1, false}, {2, false}};
    for (const auto& c : cases) {
        g_SoundFX = c.soundFx;
        EXPECT_EQ(sound.Play("Click", 0, 0, 0) != kNoSound, c.plays) << c.soundFx;
    }
    // Off plays nothing and says nothing.
    EXPECT_EQ(Log(), "");
    g_SoundFX = 1;
    // An unknown name returns kNoSound and logs exactly one Cannot find message naming it.
    EXPECT_EQ(sound.Play("nothing", 0, 0, 0), kNoSound);
    EXPECT_EQ(LogCount("Cannot find sound description <<nothing>> "), 1u);
}

TEST_F(GameSoundTest, AMissingFolderLeavesTheGameSilent)
{
    // Each pass removes one folder and recreates the other, then restores the missing one for the
    // next pass.
    for (const char* missing : {"Sound", "SoundDescr"}) {
        std::filesystem::remove_all(folder / missing);
        const char* other = std::string(missing) == "Sound" ? "SoundDescr" : "Sound";
        std::filesystem::create_directories(folder / other);
        {
            CGameSound sound;
            sound.Init(0);
            EXPECT_TRUE(sound.IsRunning()) << missing;
            // The engine still runs but the sound set is not open; the folder that does exist
            // stays mounted until Shutdown, which also clears the manager.
            EXPECT_FALSE(sound.IsOpen()) << missing;
            EXPECT_TRUE(FolderOpen(other)) << missing;
            EXPECT_EQ(sound.Play("click", 0, 0, 0), kNoSound) << missing;
            sound.SetSoundPosition(1, 0, 0, 0);
            sound.Update();
            // Play, moves, updates and stops on the closed object return nothing playable and log
            // no play error.
            EXPECT_EQ(sound.Stop(1), 0);
            sound.Shutdown();
            EXPECT_FALSE(FolderOpen(other)) << missing;
            EXPECT_EQ(SoundGetManager(), nullptr);
        }
        std::filesystem::create_directories(folder / missing);
    }
    EXPECT_EQ(LogCount("Cannot play sound"), 0u);
}

TEST_F(GameSoundTest, ShutdownStopsTheEngineOnce)
{
    int stops = 0;
    {
        CGameSound sound;
        // Counts how often the engine is stopped across Shutdown, a second Shutdown and the
        // destructor.
        sound.m_OnEngineStopped = [&] { ++stops; };
        sound.Init(0);
        ASSERT_NE(SoundGetManager(), nullptr);
        ASSERT_NE(sound.Play("alarm", 0, 0, 0), kNoSound);
        sound.Shutdown();
        EXPECT_EQ(stops, 1);
        EXPECT_FALSE(sound.IsRunning());
        EXPECT_EQ(SoundGetManager(), nullptr);
        EXPECT_FALSE(FolderOpen("Sound"));
        EXPECT_FALSE(FolderOpen("SoundDescr"));
        // A second Shutdown does not stop the engine again, and neither does the destructor at the
        // end of the scope, as the count of 1 after it shows.
        sound.Shutdown();
        // Stopped, nothing plays, nothing throws.
        EXPECT_EQ(sound.Play("alarm", 0, 0, 0), kNoSound);
        EXPECT_EQ(sound.Stop(5), 0);
    }
    EXPECT_EQ(stops, 1);
}

TEST_F(GameSoundTest, TheListenerSitsAtTheCameraAndThreeDimensionalSoundsWhereAsked)
{
    CGameSound sound;
    sound.Init(0);
    // The listener faces along +z with +y up and sits on the z axis at the camera's z.
    const auto calls = ds.Calls();
    auto has = [&](const std::string& call) { return std::find(calls.begin(), calls.end(), call) != calls.end(); };
    EXPECT_TRUE(has("b1 ListenerSetOrientation 0 0 1 0 1 0"));
    std::ostringstream at;
    at << "b1 ListenerSetPosition 0 0 " << g_fCameraZ;
    EXPECT_TRUE(has(at.str())) << at.str();

    // The position is kept in the description and stands until set again.
    const SoundHandle_t first = sound.Play("alarm", 10.0f, 20.0f, -273.2f);
    ASSERT_NE(first, kNoSound);
    // The 3D parameters held in the alarm's description; each Play writes its position there, so
    // the reference shows the latest one.
    const DS3DBUFFER& kept = SoundFindDescr("alarm")->GetParams()->ds3d;
    EXPECT_FLOAT_EQ(kept.vPosition.x, 10.0f);
    // The fake's records 2 and 3 each keep the position their play was given, so the second play
    // does not move the first sound.
    EXPECT_FLOAT_EQ(ds.Get(2).params.vPosition.z, -273.2f);
    ASSERT_NE(sound.Play("alarm", -5.0f, 0.0f, -100.0f), kNoSound);
    EXPECT_FLOAT_EQ(kept.vPosition.x, -5.0f);
    EXPECT_FLOAT_EQ(ds.Get(3).params.vPosition.z, -100.0f);

    // Moving a sound that plays; the handle of one that has gone is left alone.
    sound.SetSoundPosition(first, 1.0f, 2.0f, 3.0f);
    EXPECT_FLOAT_EQ(ds.Get(2).params.vPosition.x, 1.0f);
    EXPECT_EQ(sound.Stop(first), 0);
    // Waits up to about five seconds, in 1 ms steps, for the stopped sound to end, failing if it
    // still plays.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 5000 && SoundIsPlaying(first); ++i)
            usleep(1000);
        return !SoundIsPlaying(first);
    }());
    // The handle now names no playing sound: the move is dropped, record 2 keeps x 1, and nothing
    // is logged under Sound:.
    sound.SetSoundPosition(first, 7.0f, 7.0f, 7.0f);
    EXPECT_FLOAT_EQ(ds.Get(2).params.vPosition.x, 1.0f);
    EXPECT_EQ(LogCount("Sound:"), 0u);
}

TEST_F(GameSoundTest, AMoveThatFailsIsOnlyLogged)
{
    // Stands for the worker deleting a sound that ended between the play test and the move: the engine
    // throws, the game does not see it.
    CGameSound sound;
    sound.Init(0);
    const SoundHandle_t handle = sound.Play("alarm", 0, 0, 0);
    ASSERT_NE(handle, kNoSound);
    // Only SetPosition fails on the fake: the move is caught and logged once rather than reaching
    // the caller.
    ds.Fail("SetPosition");
    EXPECT_NO_THROW(sound.SetSoundPosition(handle, 1, 2, 3));
    EXPECT_EQ(LogCount("Sound: move failed"), 1u);
    ds.ClearFailures();
    EXPECT_NO_THROW(sound.SetSoundPosition(handle, 1, 2, 3));
    // With the failure cleared the same move succeeds, so the count stays at 1.
    EXPECT_EQ(LogCount("Sound: move failed"), 1u);
}

TEST_F(GameSoundTest, AnEngineThatCannotStartLeavesASilentWorkingGame)
{
    // The device refuses SetCooperativeLevel during Init, so the engine start fails part-way.
    ds.Fail("SetCooperativeLevel");
    int stops = 0;
    CGameSound sound;
    sound.m_OnEngineStopped = [&] { ++stops; };
    EXPECT_NO_THROW(sound.Init(0));
    // One message, and the engine, manager, descriptions and both folders are all left unopened.
    EXPECT_EQ(LogCount("! Cannot start the sound engine ("), 1u);
    EXPECT_FALSE(sound.IsRunning());
    EXPECT_FALSE(sound.IsOpen());
    EXPECT_EQ(SoundGetManager(), nullptr);
    EXPECT_EQ(SoundFindDescr("click"), nullptr);
    EXPECT_FALSE(FolderOpen("Sound"));
    EXPECT_FALSE(FolderOpen("SoundDescr"));
    // Every later call on the silent object returns without playing, logging or stopping the
    // engine.
    EXPECT_EQ(sound.Play("click", 0, 0, 0), kNoSound);
    sound.PauseGroup(5);
    sound.ResumeGroup(5);
    sound.Update();
    sound.Shutdown();
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(LogCount("Cannot play sound"), 0u);
}

TEST_F(GameSoundTest, DescriptionsThatCannotBeReadLeaveASilentWorkingGame)
{
    // The storage throws while the descriptions are read, before the device is touched: the same single
    // message as a failed device start, and nothing of the engine left behind.
    const struct
    {
        const char* what;
        const char* file; // named in the message, with the storage's reason
        // Each case damages the descriptions folder one way: a symbolic link to a path that does
        // not exist, which cannot be opened, or a .cda file the storage refuses though its text is
        // like the others'.
        std::function<void()> damage;
    } cases[] = {
        {"a description that cannot be opened", "File name : broken",
         [&] { std::filesystem::create_symlink(folder / "nowhere", folder / "SoundDescr" / "broken"); }},
        {"a description the storage cannot read", "File name : packed.cda",
         [&] { WriteDescr("packed.cda", "Group=Effect\nWaveName=tone\n"); }},
    };
    for (const auto& c : cases) {
        // Removing the log makes the counts below cover this case alone.
        std::filesystem::remove(folder / "console.log");
        c.damage();
        int stops = 0;
        CGameSound sound;
        sound.m_OnEngineStopped = [&] { ++stops; };
        EXPECT_NO_THROW(sound.Init(0)) << c.what;
        const std::string log = Log();
        // Exactly one line: the start-up message, with the storage's reason and the file name on
        // that same line.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << c.what << "\n" << log;
        EXPECT_EQ(LogCount("! Cannot start the sound engine (Storage errror: "), 1u) << c.what << "\n" << log;
        EXPECT_EQ(LogCount(c.file), 1u) << c.what << "\n" << log;
        EXPECT_FALSE(sound.IsRunning()) << c.what;
        EXPECT_FALSE(sound.IsOpen()) << c.what;
        EXPECT_EQ(SoundGetManager(), nullptr) << c.what;
        EXPECT_EQ(SoundFindDescr("click"), nullptr) << c.what;
        EXPECT_FALSE(FolderOpen("Sound")) << c.what;
        EXPECT_FALSE(FolderOpen("SoundDescr")) << c.what;
        EXPECT_EQ(sound.Play("click", 0, 0, 0), kNoSound) << c.what;
        sound.SetSoundPosition(1, 0, 0, 0);
        sound.PauseGroup(5);
        sound.ResumeGroup(5);
        sound.Update();
        EXPECT_EQ(sound.Stop(1), 0) << c.what;
        sound.Shutdown();
        EXPECT_EQ(stops, 0) << c.what;
        // The calls after the failed Init add nothing to the log.
        EXPECT_EQ(Log(), log) << c.what;
        // No device was opened for an engine that could not read its descriptions.
        EXPECT_TRUE(ds.CallsOf("dev DirectSoundCreate").empty()) << c.what;

        // Mended, the same folders start a working engine again.
        for (const char* damaged : {"broken", "packed.cda"})
            std::filesystem::remove(folder / "SoundDescr" / damaged);
        // Both damaged names were removed just above, whichever one this case made; removing a
        // file that does not exist only returns false.
        CGameSound again;
        again.Init(0);
        EXPECT_TRUE(again.IsOpen()) << c.what;
        EXPECT_NE(again.Play("click", 0, 0, 0), kNoSound) << c.what;
        again.Shutdown();
        // Clears the fake's call record so the next case's DirectSoundCreate check sees only its
        // own Init.
        ds.ClearCalls();
    }
}
