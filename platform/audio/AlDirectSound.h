#pragma once
// The sound engine's device on the program's OpenAL context (see DirectSound.h and AlSoundVoice.h).

#include "platform/audio/DirectSound.h"

// DSERR_NODRIVER when the program has no audio device.
DsResult_t AlDirectSoundCreate(std::unique_ptr<DsDevice_t>& out);
