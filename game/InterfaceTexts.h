#pragma once
// The words of the dialogs, praises, buttons and tutorial pages. Other code addresses them by their
// number in CGame::m_Texts; each is looked up in "Strings.ini" by section and key, and the key itself
// is the text the program shows when the file has none.
#include <array>
#include <string>
#include <vector>

struct InterfaceTextKey_t
{
    const char* section;
    const char* key;
};

inline constexpr int kInterfaceTextCount = 44;

// By number: 0-3 the playing screen, 4-14 the question box, 15-19 the first-time hint, 20-23 the help
// panel, 24-28 the praises, 29-34 the tutorial's closing page, 35-39 its fifth stage, 40-43 the
// corner hints of the board.
extern const std::array<InterfaceTextKey_t, kInterfaceTextCount> g_InterfaceTextKeys;

// Fills every text from "Strings.ini"; an empty text takes its key as the default.
void LoadInterfaceTexts(std::string (&texts)[kInterfaceTextCount]);

// The tutorial's eight pages of four lines, page by page: line m of page n is entry (n - 1) * 4 + m - 1,
// under the key "t<n>_<m>" of "Tutor_Pages", which is also its text when the file has none.
std::vector<std::string> LoadTutorLines();
