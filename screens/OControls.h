#pragma once
// The options dialog of the main menu and of a paused game. For now a hidden element the screen builder
// makes; its rows, keys and drawing come with the options dialog. It makes no sound of its own.
#include "elements/Element.h"

class COControls : public CElement
{
    VELMORA_RUNTIME_CLASS(COControls)

public:
    COControls() = default;
    COControls(CColumnE* column, int kind) : CElement(column, kind, 0) {}
    ~COControls() override;

    // Plays nothing: null.
    SoundHandle_t PlaySound(int soundId) override;

    // The working copy being edited, in row order (mode, style, start level, start position, the four
    // column keys, music, sound effects, full screen), and the row under the pointer (-1 none).
    int m_Options[11] = {};
    int m_nRow = -1;
};

// The one options dialog; null while there is none.
extern COControls* g_pOptions;
