#pragma once
// The name entry of a new high score. For now a hidden element the screen builder makes; its typing and
// drawing come with the high scores.
#include "elements/Element.h"

class CEditName : public CElement
{
    VELMORA_RUNTIME_CLASS(CEditName)

public:
    CEditName() = default;
    CEditName(CColumnE* column, int kind) : CElement(column, kind, 0) {}
    ~CEditName() override;
};

// The one name entry; null while there is none.
extern CEditName* g_pEditName;
