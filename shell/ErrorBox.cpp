// The program's own message boxes: a failure code of the graphics device or its enumeration, and a save
// of the high scores and options that failed.
#include "shell/AppForm.h"
#include "shell/AppGlobals.h"

#include <string>

namespace {

const char* ErrorText(int32_t code)
{
    switch (static_cast<uint32_t>(code)) {
    case 0x81000002u: return "Enumeration failed. Your system may be in an\nunstable state and need to be rebooted";
    case 0x81000003u:
        return "Could not find any compatible devices.\n\nTry enabling the reference rasterizer using\nEnableRefRast.reg.";
    case 0x81000004u: return "Could not find any compatible Direct3D\ndevices.";
    case 0x82000000u: return "Generic initialization error.\n\nEnable debug output for detailed information.";
    case 0x82000001u: return "No DirectDraw";
    case 0x82000002u: return "Could not set Cooperative Level";
    case 0x82000003u: return "No Direct3D";
    case 0x82000004u: return "No 3D Device";
    case 0x82000005u: return "No ZBuffer";
    case 0x82000008u: return "No primary";
    case 0x82000009u: return "No Clipper";
    case 0x8200000Au: return "Bad display mode";
    case 0x8200000Bu: return "No backbuffer";
    case 0x8200000Cu: return "Non-zero ref count";
    case 0x8200000Du: return "No render target";
    case 0x8200000Eu:
        return "This program requires a 16-bit (or higher) display mode\nto run in a window.\n\n"
               "Please switch your desktop settings accordingly.";
    case 0x8007000Eu: return "Not enough memory!";
    case 0x8876017Cu: return "There was insufficient video memory to use the\nhardware device.";
    default: return "Generic application error.\n\nEnable debug output for detailed information.";
    }
}

// A message box does not break its lines itself: a reason with two long paths in it would run off the
// screen. Lines break at spaces after at most this many characters (a longer word keeps a line of its own).
constexpr size_t kSaveBoxLineLength = 60;

std::string BreakLines(const std::string& text)
{
    std::string lines;
    size_t lineStart = 0;
    size_t wordStart = 0;
    while (wordStart < text.size()) {
        size_t wordEnd = text.find(' ', wordStart);
        if (wordEnd == std::string::npos)
            wordEnd = text.size();
        const std::string word = text.substr(wordStart, wordEnd - wordStart);
        if (lines.size() > lineStart && lines.size() - lineStart + 1 + word.size() > kSaveBoxLineLength) {
            lines += '\n';
            lineStart = lines.size();
        } else if (lines.size() > lineStart) {
            lines += ' ';
        }
        lines += word;
        wordStart = wordEnd + 1;
    }
    return lines;
}

} // namespace

int CAppForm::ShowErrorBox(int32_t code, int mode)
{
    std::string text = ErrorText(code);
    uint32_t icon = MB_ICONWARNING;
    switch (mode) {
    case 1:
        text += "\n\nThis program will now exit.";
        icon = MB_ICONERROR;
        break;
    case 2: text += "\n\nSwitching to software rasterizer."; break;
    case 3: text += "\n\nCan't do fullscreen mode."; break;
    default: break;
    }
    return GetWindowLayer().MessageBox(text, g_szAppTitle, MB_OK | icon);
}

int CAppForm::ShowSaveErrorBox(const std::string& reason)
{
    // The game goes on: a warning, not an error.
    return GetWindowLayer().MessageBox("The high scores and options cannot be saved:\n" + BreakLines(reason),
                                       g_szAppTitle, MB_OK | MB_ICONWARNING);
}
