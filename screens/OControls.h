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
};

// The one options dialog; null while there is none.
extern COControls* g_pOptions;
