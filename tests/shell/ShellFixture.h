#pragma once
// A started application on the window layer's test double, with a view whose game and graphics device
// write what is called to one log.
#include "game/GameOptions.h"
#include "platform/window/FakeWindowLayer.h"
#include "shell/App.h"
#include "shell/AppForm.h"
#include "shell/AppGlobals.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using CallLog = std::vector<std::string>;

class RecordingDC : public CStatusDC
{
public:
    explicit RecordingDC(CallLog& log) : m_Log(log) {}
    void SetTextColor(uint8_t r, uint8_t g, uint8_t b) override
    {
        m_Log.push_back("color " + std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b));
    }
    void SetTransparentBackground() override { m_Log.push_back("transparent"); }
    void TextOut(int x, int y, const char* text, int length) override
    {
        m_Log.push_back("text " + std::to_string(x) + "," + std::to_string(y) + " " + std::string(text, length));
    }

private:
    CallLog& m_Log;
};

class RecordingD3D : public CFrameD3DDevice
{
public:
    explicit RecordingD3D(CallLog& log) : m_Log(log) {}
    int32_t ValidateDevice(uint32_t* passes) override
    {
        m_Log.push_back("ValidateDevice");
        *passes = 1;
        return validation;
    }
    int32_t validation = 0;

private:
    CallLog& m_Log;
};

class RecordingDevice : public CFrameDevice
{
public:
    explicit RecordingDevice(CallLog& log) : d3d(log), m_Log(log), m_DC(log) {}
    ~RecordingDevice() override { m_Log.push_back("device released"); }
    int32_t TestCooperativeLevel() override
    {
        m_Log.push_back("TestCooperativeLevel");
        return cooperativeLevel;
    }
    int32_t Present() override
    {
        m_Log.push_back("Present");
        return present;
    }
    int32_t RestoreSurfaces() override
    {
        m_Log.push_back("RestoreSurfaces");
        return 0;
    }
    CStatusDC* GetBackBufferDC() override
    {
        m_Log.push_back("GetDC");
        return hasDC ? &m_DC : nullptr;
    }
    void ReleaseBackBufferDC(CStatusDC*) override { m_Log.push_back("ReleaseDC"); }

    RecordingD3D d3d;
    int32_t cooperativeLevel = 0;
    int32_t present = 0;
    bool hasDC = true;

private:
    CallLog& m_Log;
    RecordingDC m_DC;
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
        return 0;
    }
    void GoWindowed() override
    {
        m_Log.push_back("GoWindowed");
        CAppForm::GoWindowed();
    }

private:
    CallLog& m_Log;
};

class ShellFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pPrevious = SetWindowLayer(&layer);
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
    }

    void TearDown() override
    {
        app.reset();
        SetWindowLayer(m_pPrevious);
    }

    void Start()
    {
        ASSERT_TRUE(app->InitInstance());
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(g_pAppForm, form);
        log.clear();
        layer.calls.clear();
    }

    RecordingDevice* GiveDevice()
    {
        auto device = std::make_unique<RecordingDevice>(log);
        RecordingDevice* raw = device.get();
        form->m_pGraphicsDevice = std::move(device);
        form->m_pD3DDevice = &raw->d3d;
        return raw;
    }

    FakeWindowLayer_t layer;
    std::unique_ptr<CApp> app;
    RecordingForm* form = nullptr;
    CallLog log;
    std::vector<unsigned> sleeps;

private:
    WindowLayer_t* m_pPrevious = nullptr;
};
