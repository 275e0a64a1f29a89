#pragma once

// Shared by the audio layer's own files: the buffer record, the buffer list
// and the lock that guards both. Nothing outside engine/platform sees this.

#include "engine/platform/Audio.h"

#include <cstdint>
#include <memory>
#include <mutex>

enum
{
    AUDIO_MAX_NOTIFY = 8,
    AUDIO_MIN_RATE = 100,
    AUDIO_MAX_RATE = 100000,
};

struct PLAT_SOUNDBUFFER
{
    PLAT_AUDIOFORMAT format;
    int16_t* pSamples;
    // Holds pSamples when they are another's, shared (read only); else null
    // and pSamples is the buffer's own.
    std::shared_ptr<const void> pShared;
    uint32_t nBytes;
    uint32_t nFrames;
    uint32_t nBlockAlign;
    // Play position in frames, 32.32 fixed point.
    uint64_t nPosition;
    int nFrequency;
    int nVolume;
    int nPan;
    // Linear gains, 65536 = unchanged.
    int32_t nGainLeft;
    int32_t nGainRight;
    int bPlaying;
    int bLooping;
    void* pLocked;
    uint32_t nLockOffset;
    uint32_t nLockBytes;
    PLAT_NOTIFY aNotify[AUDIO_MAX_NOTIFY];
    int nNotify;
    PLAT_SOUNDBUFFER* pNext;
};

struct AUDIO_STATE
{
    std::mutex mutex;
    PLAT_SOUNDBUFFER* pBuffers = nullptr;
    uint64_t nMemoryUsed = 0;
    int nOutputRate = 44100;
    int bOpen = 0;
    int nOutputFrames = 0;
};

AUDIO_STATE& Audio_State();

// With the lock held: stop a buffer and fire its stop notifications.
void Audio_StopLocked(PLAT_SOUNDBUFFER* pBuffer);
