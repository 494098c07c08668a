// Saves killed at random moments, as a power cut or a kill -9 would stop them: the profile must hold
// exactly the save before or the save after, never a mix, and at most one temporary file beside it,
// none once a save has gone through.
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/Settings.h"
#include "platform/fs/AppFolder.h"
#include "platform/profile/RegistryProfile.h"
#include "screens/ScoreStorage.h"
#include "tests/game/OptionGlobals.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRuns = 200;

struct KillFigures
{
    int old = 0, fresh = 0, mixed = 0;
    int runsLeavingTemp = 0, mostTemps = 0;
    int tempsAfterSave = 0; // once a save went through after the kills
};

class SaveKill : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // In memory where the machine has it: flushing to a disk makes no save more or less whole, and
        // would make the 200 kills slow.
        const std::filesystem::path shm = "/dev/shm";
        std::error_code error;
        const std::filesystem::path base =
            std::filesystem::is_directory(shm, error) && ::access(shm.c_str(), W_OK) == 0 ? shm
                                                                                         : std::filesystem::temp_directory_path();
        folder = base / ("velmora-savekill-" + std::to_string(::getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        FsSetAppFolder(folder.string());
        profile = folder / "profile.ini";
        SetSettingsProfilePath(profile.string());
    }
    void TearDown() override
    {
        saved.Restore();
        SetSettingsProfilePath(std::string());
        FsSetAppFolder("");
        std::filesystem::remove_all(folder);
    }

    // Files beside the profile that are not the profile: the temporary files of its saves.
    int TempFiles() const
    {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename() != profile.filename())
                ++count;
        return count;
    }

    // save(k) stores state k (0 or 1), which(): the state the profile holds, or -1 for neither.
    // A child saves the other state and back in a loop; it is killed at a random moment among its first
    // saves, and the profile is read.
    KillFigures Kill(const std::function<void(int)>& save, const std::function<int()>& which)
    {
        save(0);
        const auto start = std::chrono::steady_clock::now();
        save(1);
        save(0);
        const auto pair = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        std::mt19937 random(41);
        // A child's first saves run slower than the parent's (its memory is copied as it writes): the
        // moments span a few of them.
        std::uniform_int_distribution<long> delay(0, std::max<long>(3 * pair.count(), 3000));
        KillFigures figures;
        int stored = 0;
        for (int run = 0; run < kRuns; ++run) {
            // The child says when it starts saving, so that the kill falls among its saves.
            int started[2];
            if (::pipe(started) != 0) {
                ADD_FAILURE() << "no pipe";
                break;
            }
            const pid_t child = ::fork();
            if (child == 0) {
                ::close(started[0]);
                const char go = 1;
                (void)!::write(started[1], &go, 1);
                for (int n = 0; n < 1000; ++n)
                    save((stored + 1 + n) % 2);
                ::_exit(0);
            }
            ::close(started[1]);
            char go = 0;
            (void)!::read(started[0], &go, 1);
            ::close(started[0]);
            EXPECT_GT(child, 0);
            if (child <= 0)
                break;
            std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            const int now = which();
            if (now < 0)
                ++figures.mixed;
            else if (now == stored)
                ++figures.old;
            else
                ++figures.fresh;
            const int temps = TempFiles();
            figures.runsLeavingTemp += temps > 0;
            figures.mostTemps = std::max(figures.mostTemps, temps);
            // A mixed profile starts the next run from a whole one.
            if (now < 0)
                save(stored);
            else
                stored = now;
        }
        save(stored);
        figures.tempsAfterSave = TempFiles();
        std::printf("%d killed saves: %d old, %d new, %d mixed; %d left temporary files, at most %d at once, "
                    "%d after the next save\n",
                    kRuns, figures.old, figures.fresh, figures.mixed, figures.runsLeavingTemp, figures.mostTemps,
                    figures.tempsAfterSave);
        return figures;
    }

    void ExpectWhole(const KillFigures& figures)
    {
        EXPECT_EQ(figures.mixed, 0);
        EXPECT_EQ(figures.old + figures.fresh, kRuns);
        EXPECT_LE(figures.mostTemps, 1);
        // The next save removes what the killed ones left.
        EXPECT_EQ(figures.tempsAfterSave, 0);
    }

    OptionGlobals_t saved;
    std::filesystem::path folder, profile;
};

using Rows = std::vector<std::string>;

TEST_F(SaveKill, AKilledScoreTableSaveKeepsTheOldOrTheNewTable)
{
    // A new first place moves every entry down a row.
    struct Table
    {
        Rows names, scores;
        std::string lastName;
    };
    const Table tables[2] = {
        {{"Bruno", "Alice", "Chloe", "Dara", "Emil", "Fay", "Gus", "Hana", "Ivo", "Jun"},
         {"9000", "8000", "7000", "6000", "5000", "4000", "3000", "2000", "1000", "500"},
         "Alice"},
        {{"Zed", "Bruno", "Alice", "Chloe", "Dara", "Emil", "Fay", "Gus", "Hana", "Ivo"},
         {"9500", "9000", "8000", "7000", "6000", "5000", "4000", "3000", "2000", "1000"},
         "Zed"},
    };
    g_PushPull = 0;
    const KillFigures figures = Kill(
        [&](int k) { SaveScoreTable(tables[k].names, tables[k].scores, tables[k].lastName); },
        [&] {
            Rows names, scores;
            std::string lastName;
            LoadScoreTable(names, scores, lastName);
            for (int k = 0; k < 2; ++k)
                if (names == tables[k].names && scores == tables[k].scores && lastName == tables[k].lastName)
                    return k;
            return -1;
        });
    ExpectWhole(figures);
}

TEST_F(SaveKill, AKilledOptionsSaveKeepsTheOldOrTheNewOptionsAndPosition)
{
    // Every option and the position differ between the two states; both styles keep their position in Map.
    struct Options
    {
        int startPos, colors, speed, players, music, soundFx, firstHint, firstTutor, pushPull, fullScreen;
        int keys[4];
        int track, point;
    };
    const Options states[2] = {
        {-2, 4, -3, 0, 1, 1, 0, 0, 0, 1, {'Z', 'X', 'C', 'V'}, 1, 0},
        {-4, 5, -5, 1, 0, 0, 1, 1, -1, 0, {'A', 'S', 'D', 'F'}, 2, 1},
    };
    auto stored = [](const Options& o) {
        return std::map<std::string, int>{
            {"StartPos", o.startPos}, {"Colors", o.colors}, {"Speed", o.speed}, {"Players", o.players},
            {"Music", o.music}, {"SoundFX", o.soundFx}, {"FirstHint", o.firstHint}, {"FirstTutor", o.firstTutor},
            {"PushPull", o.pushPull}, {"FullScreen", o.fullScreen}, {"KeyCodeColumn1", o.keys[0]},
            {"KeyCodeColumn2", o.keys[1]}, {"KeyCodeColumn3", o.keys[2]}, {"KeyCodeColumn4", o.keys[3]},
            {"i", o.track}, {"j", o.point}};
    };
    auto game = std::make_unique<CGame>();
    const KillFigures figures = Kill(
        [&](int k) {
            const Options& o = states[k];
            g_StartPos = o.startPos, g_Colors = o.colors, g_Speed = o.speed, g_Players = o.players;
            g_Music = o.music, g_SoundFX = o.soundFx, g_FirstHint = o.firstHint, g_FirstTutor = o.firstTutor;
            g_PushPull = o.pushPull, g_FullScreen = o.fullScreen;
            std::copy(std::begin(o.keys), std::end(o.keys), g_KeyCodeColumn);
            game->m_DeskMap.m_nTrack = o.track;
            game->m_DeskMap.m_nPoint = o.point;
            game->SaveOptions();
        },
        [&] {
            const RegistryProfile_t file(profile.string());
            std::map<std::string, int> now;
            for (const auto& [key, value] : stored(states[0])) {
                const std::string section = key.size() == 1 ? "Korvel\\Map" : "Korvel\\Options";
                now[key] = file.GetInt(section, key, -999);
            }
            for (int k = 0; k < 2; ++k)
                if (now == stored(states[k]))
                    return k;
            return -1;
        });
    ExpectWhole(figures);
}

} // namespace
