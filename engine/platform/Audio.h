#pragma once

// Sound output: one output device mixing 16-bit stereo at a chosen rate, and
// sound buffers that hold 16-bit PCM in their own format (mono or stereo, any
// rate) and play into it. The services are those a sound device needs of a
// mixing sound card: play once or looping, stop keeping the position, the
// play position, frequency, pan and volume, locks of buffer regions, and
// position notifications as events that a thread can wait on.
//
// A software mixer runs in the output's callback thread: every playing buffer
// is resampled by linear interpolation to the output rate, scaled by its
// volume and pan, summed in 32 bits and saturated to 16 bits. All buffer
// state is guarded by one lock, which the mixer holds while it mixes one
// device buffer and every call below holds briefly; a lock of a buffer region
// hands out a private copy that Unlock writes back under that lock, so a
// writer never races the mixer on the samples.
//
// Units: frequency in hertz (0 restores the buffer's own rate), pan from
// -10000 (left only) to 10000 (right only), volume in hundredths of a
// decibel from -10000 (silence) to 0 (unchanged).

#include "engine/Export.h"

#include <cstdint>
#include <memory>

struct PLAT_AUDIOFORMAT
{
    int nChannels; // 1 or 2
    int nRate;     // frames per second
    int nBits;     // 16
};

struct PLAT_AUDIOCAPS
{
    int nMinRate; // the buffer frequencies the mixer accepts
    int nMaxRate;
    uint32_t nMemoryUsed; // bytes held by sound buffers
    uint32_t nMemoryFree; // a software mixer has no memory of its own: 0
    int nHardwareVoices;  // voices mixed by hardware: none
    int nOutputRate;      // frames per second the output really runs at, 0 when closed
    int nOutputFrames;    // frames per device buffer
    int bSilent;          // mixing into nothing: no output could be opened, or SDL's dummy one
};

struct PLAT_SOUNDBUFFER;
struct PLAT_AUDIOEVENT;

enum : uint32_t
{
    // A notification offset meaning "when the buffer stops".
    PLAT_NOTIFY_STOP = 0xFFFFFFFFu,
};

struct PLAT_NOTIFY
{
    uint32_t nOffset; // byte offset, or PLAT_NOTIFY_STOP
    PLAT_AUDIOEVENT* pEvent;
};

// Opens the default output at nRate (16-bit stereo); 1 on success. The mixer
// runs from then on. When no output can be opened (no sound card, no sound
// server, a driver that fails), the mixer runs into nothing at the output's
// pace instead, and the caps say so; 0 only for a rate out of range.
ENGINE_API int Plat_AudioOpen(int nRate);
// Why the output is silent (SDL's words), "" while it plays.
ENGINE_API const char* Plat_AudioGetSilentReason();
// Stops the mixer and closes the output. Buffers stay valid (and silent).
ENGINE_API void Plat_AudioClose();
ENGINE_API void Plat_AudioGetCaps(PLAT_AUDIOCAPS* pCaps);

// Tests drive the mixer themselves: while manual output is on, Open opens no
// device and nothing mixes except Plat_AudioRender.
ENGINE_API void Plat_AudioUseManualOutput(int bManual);
// Mixes nFrames stereo frames into pOut (2 x nFrames samples), advancing every
// playing buffer and firing its notifications. The output callback calls it.
ENGINE_API void Plat_AudioRender(int16_t* pOut, int nFrames);

// A buffer of nBytes in the given format, silent and stopped at position 0;
// null when the format is unsupported or memory is short.
ENGINE_API PLAT_SOUNDBUFFER* Plat_SoundBufferCreate(const PLAT_AUDIOFORMAT& format,
                                                    uint32_t nBytes);
// A buffer that plays nBytes of samples it shares with their owner, where
// they lie: nothing is copied, and the samples live at least as long as the
// buffer. They are read only: Lock and Write refuse such a buffer.
ENGINE_API PLAT_SOUNDBUFFER* Plat_SoundBufferCreateShared(const PLAT_AUDIOFORMAT& format,
                                                          std::shared_ptr<const void> pSamples,
                                                          uint32_t nBytes);
ENGINE_API void Plat_SoundBufferDestroy(PLAT_SOUNDBUFFER* pBuffer);
ENGINE_API uint32_t Plat_SoundBufferGetSize(PLAT_SOUNDBUFFER* pBuffer);
// A private copy of nBytes from nOffset (nBytes 0: the whole buffer) in
// *ppData; one lock at a time per buffer. Unlock writes the copy back.
ENGINE_API int Plat_SoundBufferLock(PLAT_SOUNDBUFFER* pBuffer, uint32_t nOffset, uint32_t nBytes,
                                    void** ppData, uint32_t* pnBytes);
ENGINE_API int Plat_SoundBufferUnlock(PLAT_SOUNDBUFFER* pBuffer, void* pData);
// Copies nBytes from pData into the buffer at nOffset at once, without the
// private copy of a lock: for filling a buffer whole before it plays. 0 when
// the range does not fit or the buffer is locked.
ENGINE_API int Plat_SoundBufferWrite(PLAT_SOUNDBUFFER* pBuffer, uint32_t nOffset, const void* pData,
                                     uint32_t nBytes);
// Plays from the current position; a playing buffer only changes its looping.
ENGINE_API int Plat_SoundBufferPlay(PLAT_SOUNDBUFFER* pBuffer, int bLooping);
// Stops, keeping the position; fires the stop notifications of a playing
// buffer. A buffer that plays to its end without looping stops by itself,
// rewinds to 0 and fires them too.
ENGINE_API int Plat_SoundBufferStop(PLAT_SOUNDBUFFER* pBuffer);
ENGINE_API int Plat_SoundBufferIsPlaying(PLAT_SOUNDBUFFER* pBuffer);
ENGINE_API int Plat_SoundBufferGetPosition(PLAT_SOUNDBUFFER* pBuffer, uint32_t* pnBytes);
// Rounds down to a whole frame; refused beyond the end.
ENGINE_API int Plat_SoundBufferSetPosition(PLAT_SOUNDBUFFER* pBuffer, uint32_t nBytes);
ENGINE_API int Plat_SoundBufferSetFrequency(PLAT_SOUNDBUFFER* pBuffer, int nHz);
ENGINE_API int Plat_SoundBufferSetPan(PLAT_SOUNDBUFFER* pBuffer, int nPan);
ENGINE_API int Plat_SoundBufferSetVolume(PLAT_SOUNDBUFFER* pBuffer, int nVolume);
// Replaces the buffer's notifications; refused while it plays. A notification
// fires when the play position passes its offset.
ENGINE_API int Plat_SoundBufferSetNotifications(PLAT_SOUNDBUFFER* pBuffer,
                                                const PLAT_NOTIFY* pNotify, int nCount);

// Auto-reset events: a wait returns when one of them is set and clears it.
ENGINE_API PLAT_AUDIOEVENT* Plat_AudioEventCreate();
ENGINE_API void Plat_AudioEventDestroy(PLAT_AUDIOEVENT* pEvent);
ENGINE_API void Plat_AudioEventSet(PLAT_AUDIOEVENT* pEvent);
// Blocks until one of the events is set; returns the lowest such index and
// clears that event. -1 for no events.
ENGINE_API int Plat_AudioEventWait(PLAT_AUDIOEVENT* const* ppEvents, int nCount);
// For tests that drive the mixer by hand: returns once at least nMinWaiters
// threads wait on events and every thread that waits on events is blocked
// with none of its events set, that is when each has handled what it was
// woken for (or has ended). Threads that never wait are not counted.
ENGINE_API void Plat_AudioEventWaitSettled(int nMinWaiters);
