#pragma once
// The sound id table: the file name of each sound id 0 to 25. An element plays a sound by id; the sound
// description it asks for is the file name without its extension (the last four characters).

inline constexpr int kSoundIdCount = 26;
extern const char* const g_SoundIdFiles[kSoundIdCount];

// Sound ids with a meaning of their own for the element.
inline constexpr int kSoundClick = 1;       // comes from the mouse pointer
inline constexpr int kSoundStoneRest = 5;   // not started again within 0.04 s of its last start
