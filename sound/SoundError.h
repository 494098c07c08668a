#pragma once
// errSnd_e: the one exception type of the sound engine, thrown by value with a sound error code.
// Its texts are named error texts of the module "SndErr", registered with English defaults while
// global objects are constructed.

#include "core/Error.h"

#include <cstdint>

// The codes, named after their registered keys. Codes outside 1 to 32 read as the unknown error.
enum SndErrCode_e : int32_t
{
    DirectSoundCreateErr = 1,
    SetCooperativeLevelErr = 2,
    CreatePrimaryBufferErr = 3,
    SetPrimaryBufferFormatErr = 4,
    CreateListenerErr = 5,
    BadFileFormatErr = 6,
    BadParamsErr = 7,
    BadInitErr = 8,
    BadFileDataErr = 9,
    RestoreBufferErr = 10,
    LockBufferErr = 11,
    ReadBufferErr = 12,
    ResetFileErr = 13,
    ParseFileErr = 14,
    ReadFileErr = 15,
    GetStatusErr = 16,
    GetFreeBufferErr = 17,
    FillBufferErr = 18,
    OutFromMemErr = 19,
    DuplicateSoundBufferErr = 20,
    GetCurrentPositionErr = 21,
    CreateSoundBufferErr = 22,
    QueryInterfaceErr = 23,
    SetNotificationPositionsErr = 24,
    Get3DBufferInterfaceErr = 25,
    SetConeOrientationErr = 26,
    SetPositionErr = 27,
    SetListenerParametersErr = 28,
    SetVolumeErr = 29,
    SetCurrentPositionErr = 30,
    StopSoundErr = 31,
    PlaySoundErr = 32,
};

class errSnd_e : public err_e
{
public:
    explicit errSnd_e(int32_t code) : m_Code(code) {}
    errSnd_e(const errSnd_e&) = default;
    errSnd_e& operator=(const errSnd_e&) = default;

    // "Sound errror".
    const char* Title() const override;
    // The code's text in a per-thread buffer (the worker throws too), overwritten by the next
    // call on the same thread: a caller copies it before asking again.
    const char* Text() const override;

    int32_t GetCode() const { return m_Code; }

private:
    int32_t m_Code;
};

// The current text of one key of the module "SndErr"; null for a key the engine does not register.
const char* SndErrText(const char* key);
