// Each kind of data file of the game missing, cut to half or overwritten with random bytes: its loader
// names it once in the log, with what is wrong, and the game's set-up goes on without it.
#include "core/ConsoleLog.h"
#include "core/DataFileReport.h"
#include "core/LocalizedString.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/GameSound.h"
#include "game/KindTextures.h"
#include "platform/audio/AudioDevice.h"
#include "platform/fs/AppFolder.h"
#include "platform/media/FfmpegMediaBackend.h"
#include "platform/window/FakeWindowLayer.h"
#include "render/BitmapFont.h"
#include "render/TextureManager.h"
#include "screens/TextPages.h"
#include "shell/AppFrameMedia.h"
#include "shell/AppGlobals.h"
#include "shell/LogoBackground.h"
#include "shell/MCI_Sound.h"
#include "shell/MediaWindowEvents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string>& Lines()
{
    static std::vector<std::string> lines;
    return lines;
}

void Spy(MsgLevel_e, const char* text)
{
    Lines().push_back(text);
}

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

enum class Damage { Missing, Truncated, Garbled };

class DataFileDamage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::current_path() / "damaged-data";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder / "Sound");
        std::filesystem::create_directories(folder / "SoundDescr");
        FsSetAppFolder(folder.string());
        previousLayer = SetWindowLayer(&layer);
        previousMedia = SetMediaBackend(&media);
        ConsoleSetSpy(&Spy);
    }
    void TearDown() override
    {
        ConsoleSetSpy(nullptr);
        SetMediaBackend(previousMedia);
        AudioDevice_t::Get().Close();
        SetWindowLayer(previousLayer);
        g_IntroPlaying = 0;
        g_LogoBitmap.reset();
        FsSetAppFolder("");
        std::filesystem::remove_all(folder);
        ForgetReportedDataFiles();
    }

    // The staged data file, damaged in place.
    void Lay(const std::string& name, Damage damage)
    {
        const std::filesystem::path target = folder / name;
        if (damage == Damage::Missing)
            return;
        const std::string whole = ReadBytes(std::filesystem::path(VELMORA_STAGE_DIR) / name);
        ASSERT_GT(whole.size(), 16u) << name;
        std::string bytes = whole.substr(0, whole.size() / 2);
        if (damage == Damage::Garbled) {
            std::mt19937 random(44);
            bytes.assign(whole.size(), '\0');
            for (char& c : bytes)
                c = static_cast<char>(random());
        } else if (!bytes.empty() && bytes.back() == '\n') {
            bytes.pop_back(); // cut inside a line, as a cut most often is
        }
        std::ofstream(target, std::ios::binary) << bytes;
    }

    std::filesystem::path folder;
    FakeWindowLayer_t layer;
    MediaWindowEvents_t events;
    FfmpegMediaBackend_t media{events};
    WindowLayer_t* previousLayer = nullptr;
    MediaBackend_t* previousMedia = nullptr;
};

TEST_F(DataFileDamage, EachDamagedFileIsNamedOnceAndTheSetUpGoesOn)
{
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(VELMORA_STAGE_DIR) / "map.ini"));
    // Each kind: the file (as the game names it, then as it lies on disk) and what the game does with it,
    // twice over, as it does at every frame or play; each returns whether the game has the file's content.
    auto music = [this](const char* name) {
        CMCI_Sound player;
        player.m_strFile = folder.string() + "/" + name;
        player.Open(false);
        const bool open = player.IsDeviceOpen();
        player.Stop();
        player.Open(false);
        player.Stop();
        return open;
    };
    // A sound of its own for a wave, played twice: the game names the wave's file whether or not the
    // machine's sound device plays it.
    auto sound = [this](const char* wave) {
        std::ofstream(folder / "SoundDescr" / wave, std::ios::binary) << "Group=Interf\nWaveName=" << wave << "\n";
        const int soundFx = g_SoundFX;
        g_SoundFX = 1;
        CGameSound sounds;
        sounds.Init(0);
        sounds.Play(wave, 0, 0, 0);
        sounds.Play(wave, 0, 0, 0);
        sounds.Shutdown();
        g_SoundFX = soundFx;
        std::filesystem::remove(folder / "SoundDescr" / wave);
        return true;
    };
    struct Kind
    {
        const char* file;
        std::function<bool()> load;
        // Whether a file cut to half is told: the media decoder plays what is there of a cut music or
        // video file, as far as it goes, without noticing the rest is gone.
        bool cutTold = true;
    };
    const Kind kinds[] = {
        {g_KindTextureNames[0],
         [] {
             CGame game;
             // The kind's turn twice over, as two set-ups would take it.
             g_LoadedTextures.clear();
             game.LoadNextTexture();
             g_LoadedTextures.clear();
             game.LoadNextTexture();
             const bool loaded = KindTexturePath(0) != nullptr;
             g_LoadedTextures.clear();
             TextureManager_DestroyAll();
             return loaded;
         }},
        {"logo.bmp",
         [] {
             g_IntroPlaying = 1;
             g_LogoBitmap.reset();
             EraseBackground(kNoWindow);
             EraseBackground(kNoWindow);
             return g_LogoBitmap != nullptr;
         }},
        {"Sound/1a2b34c.mp3", [&] { return music("Sound\\1a2b34c.mp3"); }, false},
        {"Sound/START.avi", [&] { return music("Sound\\START.avi"); }, false},
        {"Lucida Console24.ini",
         [this] {
             BitmapFont font("Lucida Console", 24, 0);
             const std::string path = (folder / "Lucida Console24.ini").string();
             return font.LoadMetrics(path) + font.LoadMetrics(path) == 2;
         }},
        {"map.ini",
         [] {
             CGame game;
             game.OneTimeInit();
             return game.m_DeskMap.m_nTrackPoints[1] > 0;
         }},
        {"Sound/click.wav", [&] { return sound("click"); }},
        // An MS-ADPCM wave, decoded as it loads, and an Ogg Vorbis one; a missing wave may have been
        // either, so its line names both.
        {"Sound/button.wav", [&] { return sound("button"); }},
        {"Sound/alarm.ogg", [&] { return sound("alarm"); }},
        {"Strings.ini",
         [] {
             ForgetLocalizedStrings();
             std::string text, again;
             GetLocalizedString(text, "Bonus", "GREAT JOB");
             GetLocalizedString(again, "Bonus", "GREAT JOB");
             return text == "SPLENDID";
         }},
        // The help and about pages are read at every showing, the story pages once.
        {"Help.txt",
         [] {
             std::vector<std::string> lines;
             LoadTextLines("Help.txt", lines);
             LoadTextLines("Help.txt", lines);
             return !lines.empty();
         }},
    };
    struct Row
    {
        Damage damage;
        const char* cause;
    };
    const Row rows[] = {{Damage::Missing, "missing"}, {Damage::Truncated, "damaged: "}, {Damage::Garbled, "damaged: "}};
    for (const Kind& kind : kinds) {
        // The whole file loads and says nothing. Lines about other files (the map desk's pictures, which
        // this folder lacks) do not count.
        SCOPED_TRACE(kind.file);
        const std::string base = std::filesystem::path(kind.file).filename().string();
        auto named = [&base] {
            std::vector<std::string> lines;
            for (const std::string& line : Lines())
                if (line.find("Data file") != std::string::npos && line.find(base) != std::string::npos)
                    lines.push_back(line);
            return lines;
        };
        Lines().clear();
        {
            const std::string whole = ReadBytes(std::filesystem::path(VELMORA_STAGE_DIR) / kind.file);
            std::ofstream(folder / kind.file, std::ios::binary) << whole;
        }
        EXPECT_TRUE(kind.load());
        EXPECT_EQ(named(), std::vector<std::string>());
        for (const Row& row : rows) {
            SCOPED_TRACE(row.cause);
            std::filesystem::remove(folder / kind.file);
            Lay(kind.file, row.damage);
            ForgetReportedDataFiles();
            Lines().clear();
            kind.load();
            const std::vector<std::string> lines = named();
            if (row.damage == Damage::Truncated && !kind.cutTold) {
                EXPECT_EQ(lines, std::vector<std::string>());
                continue;
            }
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(std::string("\": ") + row.cause), std::string::npos) << lines[0];
        }
        std::filesystem::remove(folder / kind.file);
    }
}

} // namespace
