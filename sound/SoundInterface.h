#pragma once
// The public sound interface: the free functions through which the game drives the sound engine. It holds
// the engine's process-wide state: the one sound manager and the one description registry, both owned
// between SoundInit and SoundShutdown. Everything here runs on the UI thread.
//
// Failed plays never throw: they give kNoSound and log one "Cannot play sound" warning. The operations by
// handle pass on what the manager throws (SoundSet3DParams and SoundSetPosition for a handle that names no
// live sound); SoundStop, SoundUpdate3D and SoundSetGroupVolume may be called at any time.

#include "core/Math.h"
#include "platform/audio/Ds3D.h"
#include "sound/SoundHandle.h"

class SoundDescr_t;
class SoundDescrManager_t;
class SoundManager_t;
class SoundPositionSource_t;

// Reads every description of the description storage (loading the LoadOnStart waves), then starts the
// manager on the window. The wave and description storages are set before. Storage errors of the load and
// sound errors of the device's set-up pass through; the manager is stored before it is set up, so that
// SoundShutdown ends it whatever happened.
void SoundInit(void* window);
// Stops the manager (its worker, every sound, the device), then deletes the descriptions, whose data the
// sounds read until the worker has stopped. Nothing to do when the engine was never started.
void SoundShutdown();

// Places every sound that follows a position source (when a manager exists).
void SoundUpdate3D();
// The description of that name, letter case ignored; null when none (or no registry).
SoundDescr_t* SoundFindDescr(const char* name);
// Finds the description and plays it; an unknown name logs "Cannot find sound description <<name>> ".
SoundHandle_t SoundPlay(const char* name, int fadeInMs, SoundPositionSource_t* source);
// Plays a description: its wave from memory (loaded at its first play) or streamed from its file.
SoundHandle_t SoundPlayDescr(SoundDescr_t* descr, int fadeInMs, SoundPositionSource_t* source);
// Stops a sound now (fadeMs 0) or fading over fadeMs; with autoDelete the worker deletes it once ended.
void SoundStop(SoundHandle_t handle, int fadeMs, bool autoDelete);
// Group 5 pauses and resumes every sound.
void SoundPauseGroup(int group);
void SoundResumeGroup(int group);
void SoundSet3DParams(SoundHandle_t handle, const DS3DBUFFER* parameters);
void SoundSetPosition(SoundHandle_t handle, const Math::Vector3_t& position);
bool SoundIsPlaying(SoundHandle_t handle);
void SoundSetListenerPosition(Math::Vector3_t position, Math::Vector3_t top, Math::Vector3_t front);

// The running manager and registry; null before SoundInit and after SoundShutdown.
SoundManager_t* SoundGetManager();
SoundDescrManager_t* SoundGetDescrManager();
