/*
 * Holds the marker tables and maps a stored option value to one of their entries. OptionMark
 * rejects an empty table, and OptionMarkIndex turns the value plain, subtracts first and clamps
 * the result into the table's range.
 */
#include "elements/OptionMarks.h"

#include <algorithm>

// The marks step right, about 16 to 17 design units apart, along one row at y -209.
const std::array<OptionMark_t, 10> g_StartPosMarks = {{{87, -209},
                                                       {103, -209},
                                                       {119, -209},
                                                       {136, -209},
                                                       {153, -209},
                                                       {169, -209},
                                                       {186, -209},
                                                       {202, -209},
                                                       {219, -209},
                                                       {237, -209}}};
// Unlike the other rows, these marks step leftwards as the value grows.
const std::array<OptionMark_t, 5> g_ColorsMarks = {{{-222, -264}, {-238, -264}, {-255, -264}, {-271, -264}, {-288, -264}}};
const std::array<OptionMark_t, 10> g_SpeedMarks = {{{270, -209},
                                                    {286, -209},
                                                    {303, -209},
                                                    {319, -209},
                                                    {336, -209},
                                                    {353, -209},
                                                    {369, -209},
                                                    {386, -209},
                                                    {402, -209},
                                                    {421, -209}}};
const std::array<OptionMark_t, 3> g_PlayersMarks = {{{-159, -412}, {-248, -412}, {-343, -412}}};
const std::array<OptionMark_t, 2> g_SoundFXMarks = {{{4730, 403}, {288000, 403}}};
const std::array<OptionMark_t, 2> g_MusicMarks = {{{4290, 403}, {241000, 403}}};
const std::array<OptionMark_t, 2> g_OptionsMarks = {{{4290, 246}, {256000, 363}}};
const std::array<OptionMark_t, 2> g_StyleMarks = {{{197, 124000}, {315, 124000}}};

int64_t PlainOptionValue(int32_t stored, PendingForm_e form)
{
    // In 64 bits: the complement or the negation of the smallest int does not overflow.
    const int64_t value = stored;
    if (value >= 0)
        return value;
    // Example: Complement stored -3 gives -1 + 3 = 2, and Negated stored -6 gives 6; zero and
    // above never count as pending.
    return form == PendingForm_e::Negated ? -value : -1 - value;
}

// Example: table size 5, Negated stored -7, first 4: plain 7, position 3, entry 3. A plain 12
// would clamp to entry 4, and a plain 1 to entry 0.
size_t OptionMarkIndex(size_t tableSize, int32_t stored, PendingForm_e form, int32_t first)
{
    // Index 0 of an empty table names no entry; OptionMark checks for emptiness before calling, so
    // it never reads one.
    if (tableSize == 0)
        return 0;
    const int64_t position = PlainOptionValue(stored, form) - first;
    return static_cast<size_t>(std::clamp<int64_t>(position, 0, static_cast<int64_t>(tableSize) - 1));
}

OptionMark_t OptionMark(std::span<const OptionMark_t> table, int32_t stored, PendingForm_e form, int32_t first)
{
    if (table.empty())
        return {0, 0};
    return table[OptionMarkIndex(table.size(), stored, form, first)];
}
