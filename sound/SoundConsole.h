#pragma once
// The sound engine's console category "Sound": the volume variables EffVolume, DlgVolume and MusicVolume
// (percents 0 to 100 of the groups, applied at once to the playing sounds of the group), and the engine's
// warnings.

class ConsoleClass_t;

// The "Sound" category.
ConsoleClass_t* SoundConsole();
// A warning of the "Sound" category, formatted as printf does and cut at 1023 characters. Any thread.
void SoundLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
