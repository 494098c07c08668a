// The game heard end to end: the program on OpenAL Soft's wave-file output, from a copy of its folder
// without the intro and the music, so that only its sound effects sound. A game is started and the column
// keys are pressed: the output file carries them. The same run without an audio device ends normally and
// says, per play, that the sound could not be played.
#include "../shell/ChildProcess.h"
#include "../shell/ReadFile.h"

#include <gtest/gtest.h>
// After gtest: Xlib defines macros (Bool, None) that gtest's names would collide with.
#include "../shell/XWindows.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The 16-bit samples of a RIFF/WAVE file's data chunk (what OpenAL Soft's wave writer makes).
std::vector<int16_t> WaveSamples(const std::string& bytes)
{
    std::vector<int16_t> samples;
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return samples;
    size_t at = 12;
    uint16_t bits = 0;
    while (at + 8 <= bytes.size()) {
        uint32_t size = 0;
        std::memcpy(&size, bytes.data() + at + 4, 4);
        const std::string id = bytes.substr(at, 4);
        const size_t body = at + 8;
        if (id == "fmt " && body + 16 <= bytes.size())
            std::memcpy(&bits, bytes.data() + body + 14, 2);
        if (id == "data") {
            // A writer stopped before it closed the file leaves the size unset: take what is there.
            const size_t end = size == 0 || body + size > bytes.size() ? bytes.size() : body + size;
            if (bits == 16)
                for (size_t i = body; i + 2 <= end; i += 2) {
                    int16_t v = 0;
                    std::memcpy(&v, bytes.data() + i, 2);
                    samples.push_back(v);
                }
            break;
        }
        at = body + size + (size & 1);
    }
    return samples;
}

// A copy of the program's folder: the program itself (its folder is where it reads its data from), and
// links to everything beside it but the intro video and the music.
void StageWithoutMedia(const fs::path& to)
{
    const fs::path from = VELMORA_STAGE_DIR;
    fs::remove_all(to);
    fs::create_directories(to / "Sound");
    fs::copy_file(from / "velmora", to / "velmora");
    for (const auto& entry : fs::directory_iterator(from)) {
        const std::string name = entry.path().filename().string();
        if (name == "velmora" || name == "Sound" || name == "testwork" || name == "console.log")
            continue;
        fs::create_symlink(entry.path(), to / name);
    }
    for (const auto& entry : fs::directory_iterator(from / "Sound")) {
        const std::string name = entry.path().filename().string();
        if (name == "START.avi" || name == "1a2b34c.mp3")
            continue;
        fs::create_symlink(entry.path(), to / "Sound" / name);
    }
}

class GameSounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IgnoreVanishedWindowErrors();
        m_Display.reset(XOpenDisplay(nullptr));
        ASSERT_NE(m_Display, nullptr) << "no X server";
        work = fs::absolute("e2e-sound");
        fs::remove_all(work);
        fs::create_directories(work);
        StageWithoutMedia(work / "app");
        // A profile that starts in a window, goes straight to the game and never offers the tutorial.
        const char* config = std::getenv("XDG_CONFIG_HOME");
        ASSERT_NE(config, nullptr);
        fs::create_directories(fs::path(config) / "Quarnefel");
        std::ofstream(fs::path(config) / "Quarnefel" / "Velmora.ini")
            << "[Korvel\\Options]\nFullScreen=0\nFirstHint=0\nFirstTutor=0\nMusic=0\nSoundFX=1\n";
        fs::remove("console.log");
    }
    void TearDown() override { fs::remove_all(work); }

    // Runs the program with the OpenAL configuration given, starts a quick game and presses the column
    // keys for a few seconds, then closes the window: the program's exit code.
    int PlayAGame(const std::string& alsoftConf)
    {
        // 16-bit stereo output, whatever the library's own default sample type.
        std::ofstream(work / "alsoft.conf") << "[general]\nsample-type = int16\nchannels = stereo\n" << alsoftConf;
        ChildProcess velmora((work / "app" / "velmora").string(), {},
                             {"ALSOFT_DRIVERS=wave", "ALSOFT_CONF=" + (work / "alsoft.conf").string(),
                              "VELMORA_HEADLESS=1"});
        EXPECT_TRUE(velmora.Started());
        const auto launched = std::chrono::steady_clock::now();
        auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count(); };
        const Window window = WaitForWindow(X(), "Velmora");
        EXPECT_NE(window, 0u) << "no window titled Velmora";
        if (window == 0)
            return -1;
        // The window is looked for afresh at each step: going to full screen may give the program another.
        auto keys = [&](const std::string& sequence) {
            const Window now = FindWindow(X(), DefaultRootWindow(X()), "Velmora");
            const std::string command =
                "xdotool windowfocus --sync " + std::to_string(now) + " key --delay 150 " + sequence;
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
        };
        // Without its video the intro ends at once. N answers the first start's hint question (a profile
        // already read leaves the menu up, where N does nothing); Space starts a quick game from the menu,
        // through the tutorial on a first game, which Esc skips (in a game Esc does nothing).
        usleep(1500 * 1000);
        keys("n");
        usleep(1000 * 1000);
        keys("space");
        usleep(4000 * 1000);
        keys("Escape");
        usleep(3000 * 1000);
        keysFrom = since();
        for (int round = 0; round < 6; ++round) {
            keys("z x c v");
            usleep(500 * 1000);
        }
        keysTo = since();
        // In a window the close request ends the program; in full screen it asks first, and Y answers.
        RequestClose(X(), FindWindow(X(), DefaultRootWindow(X()), "Velmora"));
        usleep(2000 * 1000);
        if (FindWindow(X(), DefaultRootWindow(X()), "Velmora") != 0)
            keys("y");
        return velmora.Wait(std::chrono::seconds(30));
    }

    Display* X() const { return m_Display.get(); }

    fs::path work;
    // When the column keys were pressed, in seconds from the program's start (its audio output starts
    // a moment after it).
    double keysFrom = 0.0;
    double keysTo = 0.0;

private:
    std::unique_ptr<Display, DisplayCloser> m_Display;
};

} // namespace

TEST_F(GameSounds, AGameWritesItsEffectsToTheAudioOutput)
{
    const fs::path out = work / "out.wav";
    ASSERT_EQ(PlayAGame("[wave]\nfile = " + out.string() + "\n"), 0);
    const std::vector<int16_t> samples = WaveSamples(ReadFile(out));
    ASSERT_GT(samples.size(), 44100u) << "the output holds less than half a second";
    // The output in tenths of a second (stereo at the mixer's 44100 Hz): those in which something sounds.
    constexpr size_t kWindow = 4410 * 2;
    size_t sounding = 0;
    size_t soundingWhileKeys = 0;
    for (size_t from = 0; from + kWindow <= samples.size(); from += kWindow) {
        double sum = 0.0;
        for (size_t i = from; i < from + kWindow; ++i)
            sum += double(samples[i]) * double(samples[i]);
        const bool sounds = std::sqrt(sum / double(kWindow)) > 300.0;
        const double at = double(from / kWindow) / 10.0;
        sounding += sounds ? 1 : 0;
        soundingWhileKeys += sounds && at >= keysFrom - 1.0 && at <= keysTo + 1.0 ? 1 : 0;
    }
    RecordProperty("sounding_tenths", int(sounding));
    RecordProperty("sounding_tenths_while_keys", int(soundingWhileKeys));
    RecordProperty("tenths", int(samples.size() / kWindow));
    // The lids' sound alone fills about six of them: the game's own sounds follow it, and the column keys
    // are heard (their lamps, the stones they move and the stones that land meanwhile).
    EXPECT_GT(sounding, 12u);
    EXPECT_GT(soundingWhileKeys, 10u);
    const std::string log = ReadFile("console.log");
    EXPECT_EQ(Count(log, "Cannot play sound"), 0u) << log;
    EXPECT_EQ(Count(log, "Cannot load wave"), 0u) << log;
    EXPECT_EQ(Count(log, "Cannot find sound description"), 0u) << log;
}

TEST_F(GameSounds, WithoutAnAudioDeviceTheGameRunsSilentAndSaysSoPerPlay)
{
    // The wave writer without a file opens no device.
    ASSERT_EQ(PlayAGame("[wave]\n"), 0);
    const std::string log = ReadFile("console.log");
    // Each play fails once, at its play: none fails twice (no missing wave, no unknown name).
    EXPECT_GT(Count(log, "? Cannot play sound, description <<"), 4u) << log;
    // Among them the column keys' lamps.
    EXPECT_GT(Count(log, "? Cannot play sound, description <<button>> wave <<button>>"), 0u) << log;
    EXPECT_EQ(Count(log, "Cannot load wave"), 0u) << log;
    EXPECT_EQ(Count(log, "Cannot find sound description"), 0u) << log;
    EXPECT_EQ(Count(log, "Cannot start the sound engine"), 0u) << log;
}
