/*
 * Checks that CAppForm::ShowErrorBox turns an error code and a mode into exactly one OK message
 * box, and that each box is logged at a level that depends on the mode. A fixture swaps in a fake
 * window layer, which records every box and every log call, and puts the previous layer back
 * afterwards. The main test crosses every entry of the code table with every entry of the mode
 * table. The later tests follow boxes and window reports through the installed window logger into
 * console.log and a console spy.
 */
#include "ShellFixture.h"

#include "core/ConsoleLog.h"
#include "shell/ShellLog.h"

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Pairs a code with the exact box text expected for it, before any mode suffix is added.
struct ErrorText_t
{
    uint32_t code;
    const char* text;
};

// Several codes share this text, including 0, so their entries point at the same array.
const char kGenericApplication[] = "Generic application error.\n\nEnable debug output for detailed information.";

const ErrorText_t kTexts[] = {
    {0x81000002u, "Enumeration failed. Your system may be in an\nunstable state and need to be rebooted"},
    {0x81000003u, "Could not find any compatible devices.\n\nTry enabling the reference rasterizer using\nEnableRefRast.reg."},
    {0x81000004u, "Could not find any compatible Direct3D\ndevices."},
    {0x82000000u, "Generic initialization error.\n\nEnable debug output for detailed information."},
    {0x82000001u, "No DirectDraw"},
    {0x82000002u, "Could not set Cooperative Level"},
    {0x82000003u, "No Direct3D"},
    {0x82000004u, "No 3D Device"},
    {0x82000005u, "No ZBuffer"},
    {0x82000008u, "No primary"},
    {0x82000009u, "No Clipper"},
    {0x8200000Au, "Bad display mode"},
    {0x8200000Bu, "No backbuffer"},
    {0x8200000Cu, "Non-zero ref count"},
    {0x8200000Du, "No render target"},
    {0x8200000Eu, "This program requires a 16-bit (or higher) display mode\nto run in a window.\n\n"
                  "Please switch your desktop settings accordingly."},
    {0x8007000Eu, "Not enough memory!"},
    {0x8876017Cu, "There was insufficient video memory to use the\nhardware device."},
    {0x82000007u, kGenericApplication},
    {0x8200000Fu, kGenericApplication},
    {0x80004005u, kGenericApplication},
    {0x82000006u, kGenericApplication},
    {0u, kGenericApplication},
};

struct Mode_t
{
    int mode;
    const char* suffix;
    uint32_t icon;
};

// Modes 1 to 3 expect their own suffix. Mode 1 alone expects the error icon. The modes 0, 4 and -1
// expect an empty suffix and the warning icon.
const Mode_t kModes[] = {
    {1, "\n\nThis program will now exit.", MB_ICONERROR},
    {2, "\n\nSwitching to software rasterizer.", MB_ICONWARNING},
    {3, "\n\nCan't do fullscreen mode.", MB_ICONWARNING},
    {0, "", MB_ICONWARNING},
    {4, "", MB_ICONWARNING},
    {-1, "", MB_ICONWARNING},
};

// Installs the fake layer in SetUp and restores the earlier one in TearDown, so each test sees
// only its own boxes and log calls.
class ErrorBox : public ::testing::Test
{
protected:
    void SetUp() override { m_pPrevious = SetWindowLayer(&layer); }
    void TearDown() override { SetWindowLayer(m_pPrevious); }
    FakeWindowLayer_t layer;

private:
    // Holds whatever layer SetWindowLayer replaced, so TearDown can reinstate it.
    WindowLayer_t* m_pPrevious = nullptr;
};

TEST_F(ErrorBox, EveryCodeInEveryModeHasItsTextSuffixIconAndOneOkButton)
{
    std::vector<std::pair<WindowLog_e, std::string>> logged;
    // The logger captures logged by reference, so the vector must outlive every call made in this
    // test.
    layer.SetLogger([&](WindowLog_e level, const std::string& text) { logged.emplace_back(level, text); });
    for (const ErrorText_t& t : kTexts) {
        for (const Mode_t& m : kModes) {
            SCOPED_TRACE(std::to_string(t.code) + " mode " + std::to_string(m.mode));
            // Both records are emptied for each pair, so the size checks count only the box and
            // log entry from this call.
            layer.messageBoxes.clear();
            logged.clear();
            // The cast reads the unsigned code as a signed int32_t, so codes with the top bit set,
            // such as 0x81000002, are passed as negative values.
            EXPECT_EQ(CAppForm::ShowErrorBox(static_cast<int32_t>(t.code), m.mode), IDOK);
            ASSERT_EQ(layer.messageBoxes.size(), 1u);
            const auto& box = layer.messageBoxes[0];
            const std::string text = std::string(t.text) + m.suffix;
            EXPECT_EQ(box.text, text);
            // Each combined text of code and suffix must stay below 512 characters.
            EXPECT_LT(text.size(), 512u);
            EXPECT_EQ(box.caption, "Velmora");
            EXPECT_EQ(box.flags & MB_ICONMASK, m.icon);
            EXPECT_EQ(box.flags & MB_TYPEMASK, MB_OK);
            // No default-button bits may be set.
            EXPECT_EQ(box.flags & MB_DEFMASK, 0u);
            // Every box is logged: as an error in mode 1, as a warning otherwise.
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_EQ(logged[0].first, m.mode == 1 ? WindowLog_e::Error : WindowLog_e::Warning);
        }
    }
}

TEST_F(ErrorBox, ExamplesReadAsThePlayerSeesThem)
{
    // The boxes are stored in call order, so index 0 holds the mode 2 box.
    CAppForm::ShowErrorBox(static_cast<int32_t>(0x8200000Eu), 2);
    CAppForm::ShowErrorBox(static_cast<int32_t>(0x81000003u), 1);
    ASSERT_EQ(layer.messageBoxes.size(), 2u);
    EXPECT_EQ(layer.messageBoxes[0].text,
              "This program requires a 16-bit (or higher) display mode\nto run in a window.\n\n"
              "Please switch your desktop settings accordingly.\n\nSwitching to software rasterizer.");
    EXPECT_EQ(layer.messageBoxes[1].text,
              "Could not find any compatible devices.\n\nTry enabling the reference rasterizer using\n"
              "EnableRefRast.reg.\n\nThis program will now exit.");
}

TEST_F(ErrorBox, BoxesReachTheConsoleLogAsErrorsOrWarnings)
{
    InstallWindowLogger();
    CAppForm::ShowErrorBox(static_cast<int32_t>(0x82000004u), 1);
    CAppForm::ShowErrorBox(static_cast<int32_t>(0x82000004u), 3);
    // The logger is detached before console.log is read.
    layer.SetLogger({});
    std::ifstream log("console.log");
    std::stringstream text;
    text << log.rdbuf();
    // An error line starts with "!" and a warning line with "?". The suffix's two newlines appear
    // in the log as two spaces.
    EXPECT_NE(text.str().find("! Velmora: No 3D Device  This program will now exit.\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("? Velmora: No 3D Device  Can't do fullscreen mode.\n"), std::string::npos) << text.str();
}

// The spy lambda captures nothing, so it records into this namespace-scope vector.
std::vector<std::pair<MsgLevel_e, std::string>> g_spied;

TEST_F(ErrorBox, WindowReportsReachTheConsoleAtTheirLevel)
{
    InstallWindowLogger();
    g_spied.clear();
    ConsoleSetSpy([](MsgLevel_e level, const char* text) { g_spied.emplace_back(level, text); });
    layer.Log(WindowLog_e::Info, "renderer offered");
    layer.Log(WindowLog_e::Warning, "no pictures");
    layer.Log(WindowLog_e::Error, "message lost");
    // The spy is removed before the comparison, so later console output is not recorded.
    ConsoleSetSpy(nullptr);
    layer.SetLogger({});
    EXPECT_EQ(g_spied, (std::vector<std::pair<MsgLevel_e, std::string>>{
                           {MsgInfo, "renderer offered"}, {MsgWarning, "no pictures"}, {MsgError, "message lost"}}));
}

} // namespace
