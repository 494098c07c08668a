#pragma once
// The kinds of the special stones (kinds 0 to 4 are the plain colours) and the column type of a gem column:
// the board rules, the stones' behaviour, their drawing and the game's scoring all tell stones apart by them.
constexpr int kJoker = 5;
constexpr int kMine = 6;
constexpr int kBomb = 7;
constexpr int kWatch = 8;
constexpr int kGemColumnType = 6;
