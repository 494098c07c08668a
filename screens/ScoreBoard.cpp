#include "screens/ScoreBoard.h"

VELMORA_REGISTER_CLASS(CScoreBoard, 0)

CScoreBoard* g_pScoreBoard = nullptr;

CScoreBoard::~CScoreBoard()
{
    if (g_pScoreBoard == this)
        g_pScoreBoard = nullptr;
}
