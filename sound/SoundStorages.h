#pragma once
// The storages the sound engine reads descriptions and waves from. The engine keeps only their
// pointers: the game-side sound object opens and releases them.

class Storage_t;
class SoundDescr_t;

void SoundSetWaveStorage(Storage_t* storage);
Storage_t* SoundGetWaveStorage();
void SoundSetDescrStorage(Storage_t* storage);
Storage_t* SoundGetDescrStorage();
// Never set in this program: Dialog-group waves loaded into memory are always missing.
Storage_t* SoundGetDialogStorage();
// Where streamed waves are opened: the wave storage, for every description.
Storage_t* SoundGetStreamStorage(SoundDescr_t* descr);
