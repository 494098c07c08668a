#pragma once
// The volume of the sound groups. Each of the groups Dialog, Effect (shared by Effect, WorldStatic and
// Interf) and Music has a percent, 100 until set; a sound starts at its description's volume plus the
// attenuation of its group's percent.

#include <cstdint>

class SoundDescr_t;

// The volume law in hundredths of a decibel: 0 percent or less is silence (-10000), above 100 is full
// volume (0), otherwise 2000 * log10(percent / 100) truncated toward zero.
int32_t SoundPercentToAttenuation(int32_t percent);
// The percent a description's group plays at (0 for a description without a group), stored as the
// description's group attenuation; returns the percent.
int32_t SoundApplyGroupVolume(SoundDescr_t* descr);
// Group 0, 1 or 3 stores the percent (unchecked) for its group; then every live sound of exactly that
// group, when a manager exists, takes its attenuation. Group 6 (no group) changes nothing at all.
void SoundSetGroupVolume(int group, int32_t percent);
// The percent a sound of the group plays at: the Dialog percent for 0, the Effect percent for 1, 2 and 4,
// the Music percent for 3; 0 (silence) for any other group.
int32_t SoundGetGroupPercent(int group);
