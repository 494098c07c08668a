#pragma once
#include <array>
#include <string>

class CDeskMap;

// What the game step keeps beside the game object: drop timing, forced drops, the empty-centre bonus.

// Seconds between two drops, recomputed at every drop; the interval of each level 0 to 9.
extern float g_DropInterval;
extern const float g_DropIntervals[10];
// Drops still to make one per frame at the start of a game, and the column key of the next one.
extern int g_ForcedDrops;
extern int g_ForcedDropKey;
// Highest count of the centre column since the last empty-centre bonus.
extern int g_CentrePeak;
// Which praise (0 to 2) the last empty-centre bonus showed; advanced before use, never reset.
extern int g_BonusPraise;

// Fills a text used as a format with one integer: the first %d (or %i) takes the value, every other '%'
// is printed as it stands, so a text from "Strings.ini" cannot make the formatting read what is not there.
std::string FormatWithInteger(const std::string& format, long long value);

// The level brought into 0 to 9, where every level table has its entries.
int ClampLevel(int level);
// The journey point number: the points of the tracks before the current one, plus the current point.
int JourneyPointNumber(const CDeskMap& map);
// The kind of a special stone for stream A's value r at a level (joker, mine, bomb or watch), or -1 when
// r makes an ordinary stone.
int SpecialStoneKind(int r, int level);
// The weights of the outer columns 1 to 4 for a drop, from their stone counts: the emptier a column the
// likelier, for a bomb the fuller. Board pending moves (by key) decide when every weight is 0.
std::array<int, 4> DropWeights(const std::array<int, 4>& counts, bool bomb, const int* pending);
