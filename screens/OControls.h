#pragma once
// The options dialog of the main menu (state 1) and of a paused game (state 2): eleven option rows, a
// hint or warning line and the Ok and Cancel items over a framed panel. The player points at a row and
// presses a key (or clicks) to edit it; Ok writes the working copy back to the option globals and saves
// them, Cancel drops it. Column keys are shown and chosen by their names. It makes no sound of its own.
#include "elements/Element.h"

#include <string>
#include <vector>

class COControls : public CElement
{
    VELMORA_RUNTIME_CLASS(COControls)

public:
    static constexpr int kRowCount = 11;
    // Rows: game mode, game style, start level, start position, the four column keys, music, sound
    // effects, full screen.
    enum Row_e
    {
        RowMode,
        RowStyle,
        RowSpeed,
        RowStartPos,
        RowColumn1,
        RowColumn4 = RowColumn1 + 3,
        RowMusic,
        RowSoundFX,
        RowFullScreen,
    };

    // Empty texts and arrays.
    COControls() = default;
    // Reads the labels and texts from "Strings.ini", fills the key names, the value names and the
    // working copy.
    COControls(CColumnE* column, int kind);
    ~COControls() override;

    // Loads the working copy from the option globals (pending values taken plain). No row is hovered.
    void LoadWorkingCopy();
    // What entering state 1 or 2 does while the dialog is hidden: the working copy loaded and the
    // dialog shown. Nothing while it is shown.
    void Open();

    // The framed panel: 400 x 300 pixels in the middle of the screen, in the near layer.
    int BuildGeometry() override;
    // The panel, then while shown the hint, the rows and the items; the hovered row is found again.
    int Render() override;
    // Over a row every key edits it; away from the rows 121 and Enter are Ok, 110 and Esc Cancel.
    int OnKeyDown(int key) override;
    // A mouse press at a point of the 512 x 512 design space, before its key: the row it lands on is
    // the one its key edits (none on Ok, Cancel or beside every row), whatever row the last frame found
    // under the pointer, which may have left that row since.
    void PressAt(int x, int y);
    int OnChar(int character) override;
    // Plays nothing: null.
    SoundHandle_t PlaySound(int soundId) override;

    // The value text of a row's working value: empty when the value has none (outside its list).
    std::string ValueText(int row, int value) const;
    // Whether a row can be pointed at and edited now.
    bool IsRowEnabled(int row) const;
    // The enabled row whose rectangle holds a point of the design space, -1 for none; none while the
    // dialog is hidden or the help panel is over it.
    int RowAt(int x, int y) const;
    // The four working column keys differ pairwise.
    bool KeysDiffer() const;

    std::vector<std::string> m_Labels;
    std::vector<std::string> m_Values;
    int m_nRow = -1;
    int m_Options[kRowCount] = {};
    std::string m_strHint;
    std::string m_strWarn;
    std::string m_strOk;
    std::string m_strCancel;
    std::vector<std::string> m_ModeNames;
    std::vector<std::string> m_StyleNames;
    std::vector<std::string> m_LevelNames;

private:
    void EditRow(int row, int key);
    void Apply();
    void Cancel();
    // State 1 goes back to the menu, state 2 back to the game.
    void Close();
    // The Lucida text scale that makes the 39-character template span the rows' width.
    float FittedScale() const;
};

// The one options dialog; null while there is none.
extern COControls* g_pOptions;
