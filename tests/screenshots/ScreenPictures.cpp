// Draws every screen of the game with the staged data set (pictures, fonts, texts) on the software
// rasterizer and writes each as a PNG file, for looking at the art where the game lays out its texts
// and stones. The game runs on a clock of its own that moves 1/30 s per frame, so the pictures are the
// same on every run; the screens are reached the way a player reaches them (keys, the shell's
// commands), with a direct state change only where the way there is a whole game.
//
//     velmora_screenshots [folder]      (default: "screenshots" in the current folder)
#include "elements/Element.h"
#include "game/Game.h"
#include "game/GameOptions.h"
#include "game/ScreenState.h"
#include "platform/fs/AppFolder.h"
#include "platform/gfx/Guid.h"
#include "platform/window/FakeWindowLayer.h"
#include "render/TextureManager.h"
#include "render/Timer.h"
#include "tests/platform/gfx/GfxTestSupport.h"

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr int64_t kTicksPerSecond = 30000;
constexpr int64_t kTicksPerFrame = 1000;

int64_t g_ticks = 0;

class ShotGame : public CGame
{
public:
    gfx::Device_t* GetRenderDevice() const override { return device; }
    gfx::Device_t* device = nullptr;
};

void PutBigEndian(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(v >> shift & 0xFF));
}

void PutChunk(std::ofstream& file, const char* type, const std::string& data)
{
    std::string chunk(type, 4);
    chunk += data;
    std::string length;
    PutBigEndian(length, static_cast<uint32_t>(data.size()));
    std::string crc;
    PutBigEndian(crc, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()),
                                                  static_cast<uInt>(chunk.size()))));
    file << length << chunk << crc;
}

// An RGB PNG of 0x00RRGGBB pixels, top row first.
bool WritePng(const fs::path& path, int width, int height, const std::vector<uint32_t>& pixels)
{
    std::vector<Bytef> raw;
    raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            raw.push_back(static_cast<Bytef>(p >> 16));
            raw.push_back(static_cast<Bytef>(p >> 8));
            raw.push_back(static_cast<Bytef>(p));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<Bytef> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK)
        return false;
    std::ofstream file(path, std::ios::binary);
    file << "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(width));
    PutBigEndian(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);
    PutChunk(file, "IHDR", header);
    PutChunk(file, "IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize));
    PutChunk(file, "IEND", "");
    return static_cast<bool>(file);
}

class Session
{
public:
    explicit Session(fs::path folder) : m_folder(std::move(folder)) {}

    bool Start()
    {
        fs::create_directories(m_folder);
        SetWindowLayer(&m_layer);
        if (!m_layer.CreateFrame(FrameCreate_t{}))
            return false;
        m_layer.frameRect = {0, 0, kWidth + m_layer.border.cx, kHeight + m_layer.border.cy};
        m_layer.cursorPos = {kWidth - 1, kHeight - 1};  // on no row, item or corner
        TimerSetClock({[](int64_t& f) {
                           f = kTicksPerSecond;
                           return true;
                       },
                       [] { return g_ticks; }, [] { return static_cast<uint32_t>(g_ticks * 1000 / kTicksPerSecond); }});
        FsSetAppFolder(VELMORA_STAGE_DIR);
        m_game.m_nState = MainMenu;
        m_game.LoadOptions();
        g_FirstHint = 1;
        g_FirstTutor = 0;
        g_TutorPending = 0;
        g_ShowStoryPages = 1;
        m_game.OneTimeInit();
        m_window.size = {kWidth, kHeight};
        if (gfx::Failed(m_rig.Create(*m_system, m_window, gfx::GUID_SoftwareDevice)))
            return false;
        m_game.device = m_rig.device;
        m_game.InitDeviceObjects(0, m_rig.device);
        return true;
    }

    void Stop()
    {
        m_game.DeleteDeviceObjects();
        TextureManager_InvalidateAll();
        m_rig.Destroy();
        SetWindowLayer(nullptr);
        TimerSetClock({});
    }

    // Frames for the given seconds of game time.
    void Run(double seconds)
    {
        for (int frames = static_cast<int>(seconds * 30.0 + 0.5); frames > 0; --frames)
            Frame();
    }

    // Frames until the condition holds, for at most the given seconds; false when it never held.
    bool RunUntil(const std::function<bool()>& done, double seconds)
    {
        for (int frames = static_cast<int>(seconds * 30.0); frames > 0; --frames) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    void Key(int key)
    {
        m_game.OnKeyDown(key);
        Frame();
    }

    void Type(const std::string& text)
    {
        for (char c : text)
            m_game.OnChar(static_cast<unsigned char>(c));
        Frame();
    }

    void Shot(const std::string& name)
    {
        Frame();
        gfx::Surface_t& back = *m_rig.back;
        back.SyncToCpu();
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                pixels[static_cast<size_t>(y) * kWidth + x] = gfxtest::ReadPixel(back, x, y);
        const fs::path path = m_folder / (name + ".png");
        if (!WritePng(path, kWidth, kHeight, pixels))
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
        else
            std::printf("%s (state %d)\n", path.string().c_str(), m_game.GetState());
    }

    int State() const { return m_game.GetState(); }
    int Frames() const { return m_frames; }
    ShotGame& Game() { return m_game; }

private:
    void Frame()
    {
        g_ticks += kTicksPerFrame;
        ++m_frames;
        m_game.FrameMove();
        m_game.Render();
    }

    fs::path m_folder;
    FakeWindowLayer_t m_layer;
    std::shared_ptr<gfx::System_t> m_system = gfx::System_t::Create();
    gfxtest::TestWindow m_window;
    gfxtest::Rig m_rig;
    ShotGame m_game;
    int m_frames = 0;
};

constexpr int kEnter = 13, kEscape = 27, kSpace = 32, kF1 = 112, kKeyN = 78, kKeyP = 80;

// The menu, its dialogs and the help pages.
void MenuScreens(Session& s)
{
    s.RunUntil([&] { return s.State() == FirstHintQuestion; }, 2);
    s.Run(1);
    s.Shot("01-question-first-hint");
    s.Key(kKeyN);
    s.Run(1);
    s.Shot("02-menu");
    s.Game().SetState(OptionsFromMenu);
    s.Run(0.5);
    s.Shot("03-options");
    s.Key(kEscape);
    s.Game().SetState(ScoresFromMenu);
    s.Run(0.5);
    s.Shot("04-high-scores");
    s.Key(kSpace);
    s.Game().SetState(QuitQuestionFromMenu);
    s.Run(0.5);
    s.Shot("05-question-quit-from-menu");
    s.Key(kKeyN);
    // The menu's Instructions item: the instructions with their demonstration under the help page.
    s.Key(kF1);
    s.Run(1);
    s.Shot("06-help");
    s.Run(3);
    s.Shot("07-help-demo-4s");
    s.Run(6);
    s.Shot("08-help-demo-10s");
    s.Key(kEnter);
    s.Run(0.5);
    s.Shot("09-about");
    s.Key(kEscape);
    s.RunUntil([&] { return s.State() == MainMenu; }, 3);
    s.Run(1);
}

// A quick game with its pause, questions, game over and name entry.
void QuickGameScreens(Session& s)
{
    s.Key(kSpace);
    s.RunUntil([&] { return s.State() == Playing; }, 6);
    s.Run(6);
    s.Shot("11-board");
    // Help over the game: the instructions with their demonstration come up under it.
    s.Key(kF1);
    s.Run(1);
    s.Shot("11-board-help");
    s.Key(kEscape);
    s.Run(0.5);
    s.Key(kKeyP);
    s.Run(0.5);
    s.Shot("12-pause");
    s.Key(kSpace);
    s.Game().m_dScore = 1234;
    s.Game().OnCommand(7);
    s.Run(0.5);
    s.Shot("13-question-leave-for-menu");
    s.Key(kKeyN);
    s.Game().OnCommand(6);
    s.Run(0.5);
    s.Shot("14-question-quit-over-game");
    s.Key(kKeyN);
    s.Game().SetState(OptionsOverGame);
    s.Run(0.5);
    s.Shot("15-options-over-game");
    s.Key(kEscape);
    // The end of a game with a score for the table.
    s.Game().m_dScore = 98765;
    s.Game().SetState(QuickGameOver);
    s.RunUntil([&] { return s.State() == NameEntry; }, 3);
    s.Run(0.5);
    s.Shot("16-high-scores-name-entry");
    for (int i = 0; i < 12; ++i)
        s.Game().OnKeyDown(8);
    s.Type("Tamsin");
    s.Run(0.3);
    s.Shot("17-high-scores-name-typed");
    s.Key(kEnter);
    s.Run(0.5);
    s.Game().SetState(ScoresOverGame);
    s.Run(0.5);
    s.Shot("18-high-scores-over-game");
    s.Key(kSpace);
    s.Game().SetState(MenuClosesOverBoard);
    s.RunUntil([&] { return s.State() == MainMenu; }, 6);
    s.Run(1);
}

// The journey: its question, the story pages, the map, the trophies, a story game.
void JourneyScreens(Session& s)
{
    s.Game().SetState(StoryQuestion);
    s.Run(0.5);
    s.Shot("19-question-journey");
    s.Key(kKeyN);
    s.RunUntil([&] { return s.State() == StoryPages; }, 6);
    s.Run(1);
    s.Shot("20-story-page-1");
    s.Key(kEnter);
    s.Run(1.5);
    s.Shot("21-story-page-2");
    s.Key(kEnter);
    s.RunUntil([&] { return s.State() == JourneyMap; }, 8);
    s.Run(2);
    s.Shot("22-journey-map");
    s.Game().SetState(TrophyCabinet);
    s.Run(1.5);
    s.Shot("23-trophies");
    s.Key(kEscape);
    s.Run(0.5);
    s.Key(kEnter);
    s.RunUntil([&] { return s.State() == Playing; }, 8);
    s.Run(5);
    s.Shot("24-board-journey");
    s.Game().SetState(StoryGameOver);
    s.Run(0.5);
    s.Shot("25-question-journey-game-over");
    s.Key(kKeyN);
    s.RunUntil([&] { return s.State() == MainMenu; }, 6);
    s.Run(1);
}

// The tutorial: each step that waits for a key, and its questions. The stage that asks for two quick
// presses is first let fail, for its "try again" page, and then played through to the last page.
void TutorialScreens(Session& s)
{
    g_StoryMode = 0;
    g_TutorPending = 1;
    s.Key(kSpace);
    s.RunUntil([&] { return s.State() == Tutorial; }, 6);
    CDeskTutor& tutor = s.Game().m_DeskTutor;
    std::set<int> shot;
    bool failed = false;
    for (int guard = 0; guard < 60 && s.State() != Playing; ++guard) {
        // Until a figure shows (a step waits for its key), the end question or the stage message.
        int shown = -1;
        s.RunUntil([&] {
            shown = -1;
            for (int k = 0; k < 4; ++k)
                if (tutor.m_pFigures[k] && tutor.m_pFigures[k]->m_bVisible)
                    shown = k;
            return shown >= 0 || s.State() != Tutorial;
        }, 20);
        if (s.State() == TutorialEndQuestion) {
            s.Run(0.5);
            s.Shot("27-question-tutorial-end");
            s.Key(kEscape);
            break;
        }
        if (s.State() == TutorialStageMessage) {
            s.Run(0.5);
            s.Shot("26-question-tutorial-stage");
            s.Key(kEnter);
            failed = true;
            continue;
        }
        if (shown < 0)
            break;
        // The watched step (its page is the one of the step before) is let fail once; a step seen
        // before is not drawn again.
        const int step = tutor.m_nStep;
        if (kTutorSteps[step].message < 0) {
            if (!failed)
                s.Run(1.0);
        } else if (shot.insert(step).second) {
            s.Run(1.0);
            char name[64];
            std::snprintf(name, sizeof name, "30-tutorial-step-%02d", step);
            s.Shot(name);
        }
        // Once the awaited stone is low enough the key counts; try each frame for a while.
        const int key = g_KeyCodeColumn[shown];
        s.RunUntil([&] {
            s.Game().OnKeyDown(key);
            return tutor.m_nStep != step || s.State() != Tutorial;
        }, 10);
    }
    std::printf("%zu tutorial steps\n", shot.size());
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::path("screenshots");
    // A profile of our own: the player's options and scores are neither read nor written.
    const fs::path profile = fs::temp_directory_path() / ("velmora-screenshots-" + std::to_string(::getpid()));
    fs::create_directories(profile);
    setenv("XDG_CONFIG_HOME", profile.string().c_str(), 1);
    setenv("VELMORA_HEADLESS", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        Session session(folder);
        if (!session.Start()) {
            std::fprintf(stderr, "cannot make the software device\n");
            return 1;
        }
        MenuScreens(session);
        QuickGameScreens(session);
        JourneyScreens(session);
        TutorialScreens(session);
        std::printf("%d frames drawn\n", session.Frames());
        session.Stop();
    }
    fs::remove_all(profile);
    return 0;
}
