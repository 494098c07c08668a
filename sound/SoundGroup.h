#pragma once
// The sound groups a description belongs to, as the description files name them.

#include <cstdint>

enum SoundGroup_e : int32_t
{
    SoundGroupDialog = 0,
    SoundGroupEffect = 1,
    SoundGroupWorldStatic = 2,
    SoundGroupMusic = 3,
    SoundGroupInterf = 4,
    SoundGroupAll = 5,  // every group: pause and resume only
    SoundGroupNone = 6, // no group
};

// The group a Group value names ("Dialog", "Effect", "WorldStatic", "Music", "Interf", any case,
// blanks around it ignored); SoundGroupNone for anything else, null included.
SoundGroup_e SoundGroupFromName(const char* text);
