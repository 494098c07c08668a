#pragma once
// A started application on the window layer's test double and a fake 3D device, with a view whose game
// and device write what is called to one log.
#include "game/GameOptions.h"
#include "platform/gfx/FakeDriver.h"
#include "platform/gfx/SoftwareDriver.h"
#include "platform/media/FakeMediaBackend.h"
#include "platform/window/FakeWindowLayer.h"
#include "render/FakeDisplayDrivers.h"
#include "shell/App.h"
#include "shell/AppForm.h"
#include "shell/AppGlobals.h"
#include "shell/FullscreenSwitch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using CallLog = std::vector<std::string>;

// The window layer's double that also logs every presented frame and keeps the last one.
class RecordingLayer : public FakeWindowLayer_t
{
public:
    explicit RecordingLayer(CallLog& log) : m_Log(log) {}
    // Rows are copied whole: a game runs thousands of frames that nobody reads, and a loop over each pixel
    // cost most of such a test's time in the sanitized build.
    void PresentFrame(const uint32_t* pixels, int width, int height, int pitchBytes) override
    {
        m_Log.push_back("Present");
        frameWidth = width;
        frameHeight = height;
        m_Frame.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(m_Frame.data() + static_cast<size_t>(y) * width,
                        pixels + static_cast<size_t>(y) * (pitchBytes / 4), static_cast<size_t>(width) * 4);
        FakeWindowLayer_t::PresentFrame(pixels, width, height, pitchBytes);
    }
    // The last frame presented, 0x00RRGGBB, row by row.
    std::vector<uint32_t> Frame() const
    {
        std::vector<uint32_t> frame(m_Frame);
        for (uint32_t& pixel : frame)
            pixel &= 0xFFFFFF;
        return frame;
    }
    int frameWidth = 0;
    int frameHeight = 0;

private:
    CallLog& m_Log;
    std::vector<uint32_t> m_Frame; // as presented, the top byte included
};

// A fake 3D device kind whose devices log when they are made and released and when they validate.
class LoggingDeviceFactory : public gfx::IDeviceDriverFactory
{
public:
    LoggingDeviceFactory(CallLog& log, std::shared_ptr<gfx::FakeDriverFactory_t> fake) : fake(std::move(fake)), m_Log(log) {}
    const gfx::DeviceDriverInfo_t& Info() const override { return fake->Info(); }
    gfx::Result_t CreateDriver(std::unique_ptr<gfx::IDeviceDriver>* out) override
    {
        std::unique_ptr<gfx::IDeviceDriver> inner;
        const gfx::Result_t r = fake->CreateDriver(&inner);
        if (gfx::Failed(r))
            return r;
        m_Log.push_back("device made");
        *out = std::make_unique<Driver>(m_Log, std::move(inner));
        return r;
    }
    std::shared_ptr<gfx::FakeDriverFactory_t> fake;

private:
    class Driver : public gfx::IDeviceDriver
    {
    public:
        Driver(CallLog& log, std::unique_ptr<gfx::IDeviceDriver> inner) : m_Log(log), m_Inner(std::move(inner)) {}
        ~Driver() override { m_Log.push_back("device released"); }
        gfx::Result_t BeginScene() override { return m_Inner->BeginScene(); }
        gfx::Result_t EndScene() override { return m_Inner->EndScene(); }
        gfx::Result_t Clear(const gfx::DrawState_t& state, const gfx::Rect_t* rects, uint32_t count, uint32_t flags,
                            gfx::Color_t color, float z) override
        {
            // Pixels as the software rasterizer would write them, so that frames can be compared.
            m_Soft->Clear(state, rects, count, flags, color, z);
            return m_Inner->Clear(state, rects, count, flags, color, z);
        }
        gfx::Result_t Draw(const gfx::DrawState_t& state, gfx::PrimitiveType_e type, uint32_t fvf, const void* vertices,
                           uint32_t count) override
        {
            return m_Inner->Draw(state, type, fvf, vertices, count);
        }
        gfx::Result_t Validate(const gfx::DrawState_t& state, uint32_t* passes) override
        {
            m_Log.push_back("ValidateDevice");
            return m_Inner->Validate(state, passes);
        }

    private:
        CallLog& m_Log;
        std::unique_ptr<gfx::IDeviceDriver> m_Inner;
        std::unique_ptr<gfx::IDeviceDriver> m_Soft = SoftwareDriver();
        static std::unique_ptr<gfx::IDeviceDriver> SoftwareDriver()
        {
            std::unique_ptr<gfx::IDeviceDriver> d;
            // One render thread: every clear lands in the pixels at once.
            gfx::MakeSoftwareDriverFactory(1)->CreateDriver(&d);
            return d;
        }
    };
    CallLog& m_Log;
};

class RecordingForm : public CAppForm
{
public:
    explicit RecordingForm(CallLog& log) : m_Log(log) {}
    ~RecordingForm() override { m_Log.push_back("view deleted"); }
    int FrameMove() override
    {
        m_Log.push_back("FrameMove");
        return 0;
    }
    int Render() override
    {
        m_Log.push_back("Render");
        if (clearColor && m_pD3DDevice)
            m_pD3DDevice->Clear(0, nullptr, gfx::CLEAR_TARGET, *clearColor, 1.0f, 0);
        return 0;
    }
    void GoWindowed() override
    {
        m_Log.push_back("GoWindowed");
        CAppForm::GoWindowed();
    }
    int OneTimeInit() override
    {
        m_Log.push_back("OneTimeInit");
        return 0;
    }
    int InitDeviceObjects(int window, gfx::Device_t* device) override
    {
        m_Log.push_back("InitDeviceObjects");
        lastInitWindow = window;
        lastInitDevice = device;
        return initResult;
    }
    void DeleteDeviceObjects() override { m_Log.push_back("DeleteDeviceObjects"); }

    int initResult = 0;
    std::optional<uint32_t> clearColor; // set: each frame clears to it
    int lastInitWindow = kNoWindow;
    gfx::Device_t* lastInitDevice = nullptr;

private:
    CallLog& m_Log;
};

class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        device = std::make_shared<LoggingDeviceFactory>(log, std::make_shared<gfx::FakeDriverFactory_t>());
        drivers.primary->AddDevice(device);
        drivers.primary->SetFaultHook(faults.Hook());
        m_pPrevious = SetWindowLayer(&layer);
        m_pPreviousMedia = SetMediaBackend(&media);
        g_IntroPlaying = 0;
        g_bResolutionPosted = 0;
        g_StartScreenSize = {0, 0};
        g_FullScreen = 1;
        g_pfnOldViewProc = {};
        app = std::make_unique<CApp>();
        app->m_CreateView = [this] {
            auto view = std::make_unique<RecordingForm>(log);
            form = view.get();
            view->GetSound().m_OnEngineStopped = [this] { log.push_back("sound engine stopped"); };
            return std::unique_ptr<CAppForm>(std::move(view));
        };
        app->m_Sleep = [this](unsigned ms) { sleeps.push_back(ms); };
        // Frames are paced on a clock that only the pacer's own sleeps move.
        app->m_FramePacer = CFramePacer([this] { return clockNs; }, [this](int64_t ns) {
            frameWaits.push_back(ns);
            clockNs += ns;
        });
        m_PreviousSwitchSleep = std::exchange(g_SwitchSleep, [this](unsigned ms) { switchSleeps.push_back(ms); });
        g_FullscreenActive = g_ResumePending = g_bMinimizePaused = 0;
    }

    void TearDown() override
    {
        app.reset();
        SetMediaBackend(m_pPreviousMedia);
        SetWindowLayer(m_pPrevious);
        drivers.primary->SetFaultHook(nullptr);
        g_SwitchSleep = m_PreviousSwitchSleep;
    }

    void Start()
    {
        ASSERT_TRUE(app->InitInstance());
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(g_pAppForm, form);
        log.clear();
        layer.calls.clear();
    }

    CallLog log;
    RecordingLayer layer{log};
    FakeDisplayDrivers_t drivers{false};
    gfx::FaultPlan_t faults;
    std::shared_ptr<LoggingDeviceFactory> device;
    // The intro video and the music play on a fake media player.
    FakeMediaBackend_t media;
    std::unique_ptr<CApp> app;
    RecordingForm* form = nullptr;
    std::vector<unsigned> sleeps;
    // The frame pacer's clock (nanoseconds) and its waits.
    int64_t clockNs = 0;
    std::vector<int64_t> frameWaits;
    // The waits of the window/full-screen switch.
    std::vector<unsigned> switchSleeps;

private:
    WindowLayer_t* m_pPrevious = nullptr;
    MediaBackend_t* m_pPreviousMedia = nullptr;
    std::function<void(unsigned)> m_PreviousSwitchSleep;
};
