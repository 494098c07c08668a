#pragma once
// The 3D parameter blocks of sound buffers and of the listener, as the sound engine and its description
// files keep them. Coordinates are left-handed (z points into the screen); the audio layer converts them.

#include <cstdint>

struct D3DVECTOR
{
    float x;
    float y;
    float z;
};

// The processing modes of a 3D buffer.
constexpr uint32_t DS3DMODE_NORMAL = 0;        // placed in the world
constexpr uint32_t DS3DMODE_HEADRELATIVE = 1;  // placed relative to the listener
constexpr uint32_t DS3DMODE_DISABLE = 2;       // not placed: heard at the listener

// One 3D buffer's parameters, 64 bytes.
struct DS3DBUFFER
{
    uint32_t dwSize;
    D3DVECTOR vPosition;
    D3DVECTOR vVelocity;
    uint32_t dwInsideConeAngle;    // degrees, 0..360
    uint32_t dwOutsideConeAngle;   // degrees, 0..360
    D3DVECTOR vConeOrientation;
    int32_t lConeOutsideVolume;    // hundredths of a decibel, -10000..0
    float flMinDistance;
    float flMaxDistance;
    uint32_t dwMode;
};
static_assert(sizeof(DS3DBUFFER) == 64, "a 3D buffer block is 64 bytes");

// The listener's parameters, 64 bytes.
struct DS3DLISTENER
{
    uint32_t dwSize;
    D3DVECTOR vPosition;
    D3DVECTOR vVelocity;
    D3DVECTOR vOrientFront;
    D3DVECTOR vOrientTop;
    float flDistanceFactor;
    float flRolloffFactor;
    float flDopplerFactor;
};
static_assert(sizeof(DS3DLISTENER) == 64, "a listener block is 64 bytes");
