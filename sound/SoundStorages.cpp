/*
 * Keeps the sound engine's storage pointers in file-local globals: setters store them, getters
 * return them unchanged, and the stream storage is the wave storage whatever the description.
 */
#include "sound/SoundStorages.h"

namespace {
Storage_t* g_pWaveStorage = nullptr;
Storage_t* g_pDescrStorage = nullptr;
Storage_t* g_pDialogStorage = nullptr;
} // namespace

void SoundSetWaveStorage(Storage_t* storage) { g_pWaveStorage = storage; }
Storage_t* SoundGetWaveStorage() { return g_pWaveStorage; }
void SoundSetDescrStorage(Storage_t* storage) { g_pDescrStorage = storage; }
Storage_t* SoundGetDescrStorage() { return g_pDescrStorage; }
Storage_t* SoundGetDialogStorage() { return g_pDialogStorage; }
Storage_t* SoundGetStreamStorage(SoundDescr_t*) { return g_pWaveStorage; }
