#pragma once
// The high-score board. For now a hidden element the screen builder makes; its tables, their storage
// and its drawing come with the high scores.
#include "elements/Element.h"

class CScoreBoard : public CElement
{
    VELMORA_RUNTIME_CLASS(CScoreBoard)

public:
    CScoreBoard() = default;
    CScoreBoard(CColumnE* column, int kind) : CElement(column, kind, 0) {}
    ~CScoreBoard() override;
};

// The one score board; null while there is none.
extern CScoreBoard* g_pScoreBoard;
