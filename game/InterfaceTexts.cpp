/*
 * Reads the interface texts and the tutorial lines through the localized string lookup. The texts
 * come from a fixed table of section and key pairs and are filled in table order into the caller's
 * array. The tutorial lines are built from keys made on the fly, pages outer and lines inner.
 */
#include "game/InterfaceTexts.h"

#include "core/LocalizedString.h"

// This order is the number other code uses: entry 0 is the level text LevelUp formats, and entries
// 24 to 26 are the praises the centre bonus cycles through.
const std::array<InterfaceTextKey_t, kInterfaceTextCount> g_InterfaceTextKeys = {{
    {"Game1 screen", "Level"},
    {"Game1 screen", "Colors"},
    {"Game1 screen", "Best score"},
    {"Game1 screen", "Last score"},
    {"Question", "Do you want to quit?"},
    {"Question", "Do you want new game?"},
    {"Question", "YES"},
    {"Question", "NO"},
    {"Question", "Pause"},
    {"Question", "Press any key to continue"},
    {"Question", "Continue Saved Game"},
    {"Question", "Start New Game"},
    {"Question", "Cancel"},
    {"Question", "Try Again"},
    {"Question", "Return To Menu"},
    {"Hint", "h1"},
    {"Hint", "h2"},
    {"Hint", "h3"},
    {"Hint", "h4"},
    {"Hint", "chekbox"},
    {"Help", "Help"},
    {"Help", "About"},
    {"Help", "Close"},
    {"Help", "Tutorial"},
    {"Bonus", "GREAT JOB"},
    {"Bonus", "WOW SUPER"},
    {"Bonus", "CONGRATULATIONS"},
    {"Bonus", "GREAT SPEED"},
    {"Bonus", "WOW YOU ARE FAST"},
    {"TutorialEnd", "t1"},
    {"TutorialEnd", "t2"},
    {"TutorialEnd", "t3"},
    {"TutorialEnd", "t4"},
    {"TutorialEnd", "Play"},
    {"TutorialEnd", "Menu"},
    {"Tutor_Stage_5", "t1"},
    {"Tutor_Stage_5", "t2"},
    {"Tutor_Stage_5", "t3"},
    {"Tutor_Stage_5", "t4"},
    {"Tutor_Stage_5", "Yes"},
    {"DeskHint", "Instructions"},
    {"DeskHint", "Menu"},
    {"DeskHint", "Exit"},
    {"DeskHint", "Options"},
}};

void LoadInterfaceTexts(std::string (&texts)[kInterfaceTextCount])
{
    // Each text is read into the same index as its key, so the texts and the keys stay paired.
    for (int i = 0; i < kInterfaceTextCount; ++i)
        GetLocalizedString(texts[i], g_InterfaceTextKeys[static_cast<size_t>(i)].section,
                           g_InterfaceTextKeys[static_cast<size_t>(i)].key);
}

std::vector<std::string> LoadTutorLines()
{
    std::vector<std::string> lines;
    for (int page = 1; page <= 8; ++page) {
        for (int line = 1; line <= 4; ++line) {
            const std::string key = "t" + std::to_string(page) + "_" + std::to_string(line);
            std::string text;
            GetLocalizedString(text, "Tutor_Pages", key.c_str());
            lines.push_back(std::move(text));
        }
    }
    return lines;
}
