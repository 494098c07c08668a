#pragma once
// The option markers of the main menu's lid: one design point per value of each option, where the
// marker spotlight shows the option's current value (design units of the 512 x 512 dialog grid, from
// the screen centre, y up). Some points lie far outside the screen on purpose: the marker is then
// out of sight for that value.
#include <array>
#include <cstdint>
#include <span>

struct OptionMark_t
{
    int32_t x;
    int32_t y;
};

extern const std::array<OptionMark_t, 10> g_StartPosMarks; // by start position 0 to 9
extern const std::array<OptionMark_t, 5> g_ColorsMarks;    // by colour count 4 to 8
extern const std::array<OptionMark_t, 10> g_SpeedMarks;    // by start level 0 to 9
extern const std::array<OptionMark_t, 3> g_PlayersMarks;   // by players 0 to 2
extern const std::array<OptionMark_t, 2> g_SoundFXMarks;   // off, on
extern const std::array<OptionMark_t, 2> g_MusicMarks;     // off, on
extern const std::array<OptionMark_t, 2> g_OptionsMarks;   // options dialog hidden, shown
extern const std::array<OptionMark_t, 2> g_StyleMarks;     // by game style 0, 1

// How an option holds a changed value that is not applied yet: as its complement -1 - v (every
// option but the colour count), or negated as -v (the colour count).
enum class PendingForm_e
{
    Complement,
    Negated,
};

// The plain value of an option as stored: a negative (pending) value turned back, any other as it is.
int64_t PlainOptionValue(int32_t stored, PendingForm_e form);

// The entry of an option value in its marker table, `first` being the value of entry 0. The stored
// value is turned back first when it is pending; a value outside the table (a profile edited by hand
// keeps any number) gives the nearest end of the table, never a read past it. The option itself is
// not touched.
size_t OptionMarkIndex(size_t tableSize, int32_t stored, PendingForm_e form = PendingForm_e::Complement,
                       int32_t first = 0);
OptionMark_t OptionMark(std::span<const OptionMark_t> table, int32_t stored,
                        PendingForm_e form = PendingForm_e::Complement, int32_t first = 0);
