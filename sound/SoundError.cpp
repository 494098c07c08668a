/*
 * Holds the sound engine's error texts in one table, registers it under the module "SndErr" while
 * global objects are constructed, and turns an errSnd_e code into its text by index into that
 * table. Entry 0 is the title, entries 1 to 32 line up with the codes, and the unknown-error text
 * serves every other code.
 */
#include "sound/SoundError.h"

#include "core/ErrorRegistry.h"

#include <cstring>
#include <iterator>

namespace {

// In registration order: the title, the codes 1 to 32 by code, then the three texts no code uses
// directly.
ErrorText_t g_SndTexts[] = {
    {"SndErrTitle", "Sound errror"},
    {"DirectSoundCreateErr", "Error creating direct sound"},
    {"SetCooperativeLevelErr", "Error setting cooperative level"},
    {"CreatePrimaryBufferErr", "Error creating primary buffer"},
    {"SetPrimaryBufferFormatErr", "Error setting primary buffer format"},
    {"CreateListenerErr", "Error creating  listener"},
    {"BadFileFormatErr", "Bad file format"},
    {"BadParamsErr", "Bad params"},
    {"BadInitErr", "Bad initialization"},
    {"BadFileDataErr", "Bad file data"},
    {"RestoreBufferErr", "Error restoring buffer"},
    {"LockBufferErr", "Error locking buffer"},
    {"ReadBufferErr", "Error reading buffer"},
    {"ResetFileErr", "Error reseting file"},
    {"ParseFileErr", "Error parsing file"},
    {"ReadFileErr", "Error reding file"},
    {"GetStatusErr", "Error getting status"},
    {"GetFreeBufferErr", "Error getting free buffer"},
    {"FillBufferErr", "Error filling buffer"},
    {"OutFromMemErr", "Out from memory"},
    {"DuplicateSoundBufferErr", "Error  duplicating sound buffer"},
    {"GetCurrentPositionErr", "Error getting current position"},
    {"CreateSoundBufferErr", "Error creating sound buffer"},
    {"QueryInterfaceErr", "Error quering interface"},
    {"SetNotificationPositionsErr", "Error setting notification positions"},
    {"Get3DBufferInterfaceErr", "Error getting 3D buffer interface"},
    {"SetConeOrientationErr", "Error setting cone orientation"},
    {"SetPositionErr", "Error setting position"},
    {"SetListenerParametersErr", "Error setting listener parameters"},
    {"SetVolumeErr", "Error setting volume"},
    {"SetCurrentPositionErr", "Error setting current position"},
    {"StopSoundErr", "Error stopping sound"},
    {"PlaySoundErr", "Error playing sound"},
    {"CriticalError", "Snd critical errror"},
    {"ErrUnknown", "Snd unknown errror"},
    {"CannotPlaySound", "Cannot play sound"},
};

// Table indexes: the title is the first entry, and ErrUnknown is entry 34, after CriticalError at
// 33.
constexpr int kTitle = 0;
constexpr int kUnknown = 34;

struct SndTextRegistration_t
{
    SndTextRegistration_t() { RegisterErrorTexts("SndErr", g_SndTexts, std::size(g_SndTexts)); }
};

// Exists only for its constructor, which runs the registration once for this unit.
const SndTextRegistration_t g_SndTextRegistration;

} // namespace

const char* SndErrText(const char* key)
{
    // Searches this module's table only, by key.
    return FindErrorText(g_SndTexts, std::size(g_SndTexts), key);
}

const char* errSnd_e::Title() const
{
    return g_SndTexts[kTitle].text;
}

const char* errSnd_e::Text() const
{
    // Holds the longest text with room to spare; a text changed in the registry is cut to fit.
    thread_local char buffer[256];
    // Left empty when the chosen entry has no text, so the caller never gets null.
    buffer[0] = '\0';
    // Example: code 9 reads entry 9, BadFileDataErr; code 0, 33 or -1 reads entry 34, the
    // unknown-error text.
    const char* text = (m_Code >= 1 && m_Code <= 32) ? g_SndTexts[m_Code].text : g_SndTexts[kUnknown].text;
    if (text) {
        // strncpy leaves the copy unterminated when the text fills the buffer, so the last byte is
        // set to the terminator.
        std::strncpy(buffer, text, sizeof buffer - 1);
        buffer[sizeof buffer - 1] = '\0';
    }
    return buffer;
}
