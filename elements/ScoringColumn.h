#pragma once
// The game style and the scoring columns, as the board rules, the stone behaviour, the special stones and
// the game's taken stones all decide them.
//
// Style 0 ("Collect Gems") and its pending form -1: stones drop into the outer columns and the keys push
// them into the centre column, which scores. Every other value (1, "Spread Gems", and its pending form
// -2): stones drop into the centre column, the keys pull them out, and the four outer columns score.

inline bool IsCollectStyle(int style)
{
    return style == 0 || style == -1;
}

// Gem column keys: 0 the centre column, 1 to 4 the outer ones.
inline bool IsScoringColumn(int style, int key)
{
    return IsCollectStyle(style) ? key == 0 : key != 0;
}
