/*
 * Creates, fills and controls the sound buffers that the mixer reads. Buffers hang on one list in
 * a shared state whose mutex is also held while mixing, so setters and sample copies take it
 * before touching what the mixer uses. Samples are either owned, and changed through a lock and
 * unlock pair or a direct write, or shared and read only. Volume and pan are turned into linear
 * gains when set, so mixing only multiplies.
 */
#include "engine/platform/AudioLocal.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace
{
// Hundredths of a decibel to a linear gain in 1/65536; -10000 and below is
// silence.
int32_t GainOf(int nHundredthsDb)
{
    if (nHundredthsDb <= -10000)
        return 0;
    if (nHundredthsDb >= 0)
        return 65536;
    // 2000 units are a factor of ten: -2000 gives 65536 * 0.1, rounded to 6554.
    return static_cast<int32_t>(lround(65536.0 * pow(10.0, nHundredthsDb / 2000.0)));
}

// Pan attenuates the far side only: at 0 both sides play unchanged.
void UpdateGains(PLAT_SOUNDBUFFER* pBuffer)
{
    // With volume -1000 and pan 500 the left side gets -1500 and the right stays at -1000. The sum
    // can reach -20000, which GainOf turns into silence.
    int nLeft = pBuffer->nVolume + (pBuffer->nPan > 0 ? -pBuffer->nPan : 0);
    int nRight = pBuffer->nVolume + (pBuffer->nPan < 0 ? pBuffer->nPan : 0);
    pBuffer->nGainLeft = GainOf(nLeft);
    pBuffer->nGainRight = GainOf(nRight);
}
} // namespace

AUDIO_STATE& Audio_State()
{
    static AUDIO_STATE s_State;
    return s_State;
}

// The caller holds the state mutex, which is not recursive, so nothing here may take it again. The
// play position is left alone: a later play resumes from it.
void Audio_StopLocked(PLAT_SOUNDBUFFER* pBuffer)
{
    // A buffer that is already stopped signals nothing, so one stop fires its events once.
    if (!pBuffer->bPlaying)
        return;
    pBuffer->bPlaying = 0;
    for (int i = 0; i < pBuffer->nNotify; ++i)
    {
        if (pBuffer->aNotify[i].nOffset == PLAT_NOTIFY_STOP)
            Plat_AudioEventSet(pBuffer->aNotify[i].pEvent);
    }
}

namespace
{
// A buffer over pShared's samples, or over silent ones of its own when it
// is null.
PLAT_SOUNDBUFFER* NewBuffer(const PLAT_AUDIOFORMAT& format, uint32_t nBytes,
                            std::shared_ptr<const void> pShared)
{
    if ((format.nChannels != 1 && format.nChannels != 2) || format.nBits != 16 ||
        format.nRate < AUDIO_MIN_RATE || format.nRate > AUDIO_MAX_RATE)
        return nullptr;
    uint32_t nBlockAlign = static_cast<uint32_t>(format.nChannels) * 2;
    // A trailing part frame is dropped: 1001 bytes of stereo make 250 frames, and the stored size
    // becomes 1000.
    uint32_t nFrames = nBytes / nBlockAlign;
    // The mixer subtracts one from the frame count and wraps positions by it, so a buffer must
    // hold at least one frame.
    if (nFrames == 0)
        return nullptr;
    // The parentheses zero the plain fields: position 0, full volume, centred pan, stopped, no
    // notifications.
    PLAT_SOUNDBUFFER* pBuffer = new (std::nothrow) PLAT_SOUNDBUFFER();
    if (pBuffer == nullptr)
        return nullptr;
    // The const is cast away only to fit the field; lock and write both refuse shared buffers.
    // Shared memory must hold at least nBytes.
    pBuffer->pSamples = pShared ? static_cast<int16_t*>(const_cast<void*>(pShared.get()))
                                : static_cast<int16_t*>(calloc(nFrames, nBlockAlign));
    if (pBuffer->pSamples == nullptr)
    {
        delete pBuffer;
        return nullptr;
    }
    pBuffer->pShared = std::move(pShared);
    pBuffer->format = format;
    pBuffer->nBytes = nFrames * nBlockAlign;
    pBuffer->nFrames = nFrames;
    pBuffer->nBlockAlign = nBlockAlign;
    pBuffer->nFrequency = format.nRate;
    UpdateGains(pBuffer);

    AUDIO_STATE& state = Audio_State();
    // The buffer joins the list only once it is complete, as the mixer may walk the list as soon
    // as the mutex is free.
    std::lock_guard<std::mutex> lock(state.mutex);
    pBuffer->pNext = state.pBuffers;
    state.pBuffers = pBuffer;
    state.nMemoryUsed += pBuffer->nBytes;
    return pBuffer;
}
} // namespace

PLAT_SOUNDBUFFER* Plat_SoundBufferCreate(const PLAT_AUDIOFORMAT& format, uint32_t nBytes)
{
    return NewBuffer(format, nBytes, nullptr);
}

PLAT_SOUNDBUFFER* Plat_SoundBufferCreateShared(const PLAT_AUDIOFORMAT& format,
                                               std::shared_ptr<const void> pSamples,
                                               uint32_t nBytes)
{
    // A null pointer has to be refused here, since NewBuffer would take it as a request for silent
    // samples of its own.
    return pSamples ? NewBuffer(format, nBytes, std::move(pSamples)) : nullptr;
}

void Plat_SoundBufferDestroy(PLAT_SOUNDBUFFER* pBuffer)
{
    if (pBuffer == nullptr)
        return;
    AUDIO_STATE& state = Audio_State();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        // Walking the links rather than the buffers lets the head be removed like any other entry.
        for (PLAT_SOUNDBUFFER** pp = &state.pBuffers; *pp; pp = &(*pp)->pNext)
        {
            if (*pp == pBuffer)
            {
                *pp = pBuffer->pNext;
                break;
            }
        }
        state.nMemoryUsed -= pBuffer->nBytes;
    }
    // Once unlinked, the buffer is out of the mixer's reach, so it is freed outside the mutex.
    // Shared samples are let go by the shared_ptr in the delete.
    free(pBuffer->pLocked);
    if (!pBuffer->pShared)
        free(pBuffer->pSamples);
    delete pBuffer;
}

uint32_t Plat_SoundBufferGetSize(PLAT_SOUNDBUFFER* pBuffer)
{
    return pBuffer ? pBuffer->nBytes : 0;
}

// Hands out a copy of the range, not the samples themselves. The mixer keeps playing the old
// contents until the unlock copies the range back.
int Plat_SoundBufferLock(PLAT_SOUNDBUFFER* pBuffer, uint32_t nOffset, uint32_t nBytes,
                         void** ppData, uint32_t* pnBytes)
{
    if (pBuffer == nullptr || ppData == nullptr)
        return 0;
    if (nBytes == 0 && nOffset == 0)
        nBytes = pBuffer->nBytes;
    // Subtracting avoids overflow: offset 8 plus 0xFFFFFFFC bytes would wrap to 4 and pass a test
    // on the sum.
    if (nBytes == 0 || nOffset > pBuffer->nBytes || nBytes > pBuffer->nBytes - nOffset)
        return 0;
    AUDIO_STATE& state = Audio_State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // There is room to record one locked range, so a second lock fails until the first is undone.
    if (pBuffer->pLocked || pBuffer->pShared)
        return 0;
    void* pCopy = malloc(nBytes);
    if (pCopy == nullptr)
        return 0;
    memcpy(pCopy, reinterpret_cast<char*>(pBuffer->pSamples) + nOffset, nBytes);
    pBuffer->pLocked = pCopy;
    pBuffer->nLockOffset = nOffset;
    pBuffer->nLockBytes = nBytes;
    *ppData = pCopy;
    if (pnBytes)
        *pnBytes = nBytes;
    return 1;
}

int Plat_SoundBufferUnlock(PLAT_SOUNDBUFFER* pBuffer, void* pData)
{
    if (pBuffer == nullptr || pData == nullptr)
        return 0;
    AUDIO_STATE& state = Audio_State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // Only the pointer from the current lock is accepted; a repeated unlock finds null here and
    // fails.
    if (pBuffer->pLocked != pData)
        return 0;
    memcpy(reinterpret_cast<char*>(pBuffer->pSamples) + pBuffer->nLockOffset, pData,
           pBuffer->nLockBytes);
    free(pBuffer->pLocked);
    pBuffer->pLocked = nullptr;
    return 1;
}

int Plat_SoundBufferWrite(PLAT_SOUNDBUFFER* pBuffer, uint32_t nOffset, const void* pData,
                          uint32_t nBytes)
{
    if (pBuffer == nullptr || pData == nullptr || nOffset > pBuffer->nBytes ||
        nBytes > pBuffer->nBytes - nOffset)
        return 0;
    std::lock_guard<std::mutex> lock(Audio_State().mutex);
    // Refused during a lock, because the unlock would overwrite these bytes with its older copy.
    if (pBuffer->pLocked || pBuffer->pShared)
        return 0;
    memcpy(reinterpret_cast<char*>(pBuffer->pSamples) + nOffset, pData, nBytes);
    return 1;
}

int Plat_SoundBufferPlay(PLAT_SOUNDBUFFER* pBuffer, int bLooping)
{
    if (pBuffer == nullptr)
        return 0;
    std::lock_guard<std::mutex> lock(Audio_State().mutex);
    // Playing a buffer that already plays only updates looping; the position is kept.
    pBuffer->bLooping = bLooping ? 1 : 0;
    pBuffer->bPlaying = 1;
    return 1;
}

int Plat_SoundBufferStop(PLAT_SOUNDBUFFER* pBuffer)
{
    if (pBuffer == nullptr)
        return 0;
    std::lock_guard<std::mutex> lock(Audio_State().mutex);
    Audio_StopLocked(pBuffer);
    return 1;
}

int Plat_SoundBufferIsPlaying(PLAT_SOUNDBUFFER* pBuffer)
{
    if (pBuffer == nullptr)
        return 0;
    std::lock_guard<std::mutex> lock(Audio_State().mutex);
    return pBuffer->bPlaying;
}

int Plat_SoundBufferGetPosition(PLAT_SOUNDBUFFER* pBuffer, uint32_t* pnBytes)
{
    if (pBuffer == nullptr || pnBytes == nullptr)
        return 0;
    std::lock_guard<std::mutex> lock(Audio_State().mutex);
    *pnBytes = static_cast<uint32_t>(pBuffer->nPosition >> 32) * pBuffer->nBlockAlign;
    return 1;
}

int Plat_SoundBufferSetPosition(PLAT_SOUNDBUFFER* pBuffer, uint32_t nBytes)
{
    if (pBuffer == nullptr || nBytes >= pBuffer->nBytes)
        return 0;
    std::lock_guard<std::mutex> lock(Audio_State().mutex);
    // Rounds down to a whole frame and clears the fraction: byte 10 in stereo becomes frame 2,
    // which reads back as byte 8.
    pBuffer->nPosition = static_cast<uint64_t>(nBytes / pBuffer->nBlockAlign) << 32;
    return 1;
}

int Plat_SoundBufferSetFrequency(PLAT_SOUNDBUFFER* pBuffer, int nHz)
{
    if (pBuffer == nullptr)
        return 0;
    // Zero restores the rate the buffer was created with.
    if (nHz == 0)
        nHz = pBuffer->format.nRate;
    if (nHz < AUDIO_MIN_RATE || nHz > AUDIO_MAX_RATE)
        return 0;
    std::lock_guard<std::mutex> lock(Audio_State().mutex);
    pBuffer->nFrequency = nHz;
    return 1;
}

int Plat_SoundBufferSetPan(PLAT_SOUNDBUFFER* pBuffer, int nPan)
{
    if (pBuffer == nullptr || nPan < -10000 || nPan > 10000)
        return 0;
    std::lock_guard<std::mutex> lock(Audio_State().mutex);
    pBuffer->nPan = nPan;
    // Both gains are redone under the mutex, so a mix never pairs a new one with an old one.
    UpdateGains(pBuffer);
    return 1;
}

int Plat_SoundBufferSetVolume(PLAT_SOUNDBUFFER* pBuffer, int nVolume)
{
    if (pBuffer == nullptr || nVolume < -10000 || nVolume > 0)
        return 0;
    std::lock_guard<std::mutex> lock(Audio_State().mutex);
    pBuffer->nVolume = nVolume;
    UpdateGains(pBuffer);
    return 1;
}

int Plat_SoundBufferSetNotifications(PLAT_SOUNDBUFFER* pBuffer, const PLAT_NOTIFY* pNotify,
                                     int nCount)
{
    if (pBuffer == nullptr || nCount < 0 || nCount > AUDIO_MAX_NOTIFY ||
        (nCount > 0 && pNotify == nullptr))
        return 0;
    // Every entry is checked before the first is stored, so a refused call leaves the earlier set
    // intact. A count of zero clears it.
    for (int i = 0; i < nCount; ++i)
    {
        if (pNotify[i].nOffset != PLAT_NOTIFY_STOP && pNotify[i].nOffset >= pBuffer->nBytes)
            return 0;
    }
    std::lock_guard<std::mutex> lock(Audio_State().mutex);
    if (pBuffer->bPlaying)
        return 0;
    for (int i = 0; i < nCount; ++i)
        pBuffer->aNotify[i] = pNotify[i];
    pBuffer->nNotify = nCount;
    return 1;
}
