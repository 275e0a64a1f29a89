#include "engine/platform/AudioLocal.h"

#include <cstring>

// The mixer. Each playing buffer is read at its own step through its samples
// (its frequency over the output rate, 32.32 fixed point), interpolated
// linearly between neighbouring frames and added into a 32-bit sum per output
// sample; the sum is saturated once at the end. A buffer at the output's rate
// and full volume passes through sample for sample.
//
// The inner loops run over stretches where the next frame is known to exist,
// so that only the frame at a buffer's end checks for the end or the wrap.
namespace
{
const int CHUNK_FRAMES = 1024;

inline int32_t Interpolate(int32_t nFrom, int32_t nTo, uint64_t nPosition)
{
    int32_t nFraction = static_cast<int32_t>((nPosition >> 17) & 0x7FFF);
    return nFrom + (((nTo - nFrom) * nFraction) >> 15);
}

// Mixes n frames from pos, all of which have a next frame inside the buffer.
template <int CHANNELS>
uint64_t MixStretch(const int16_t* pSamples, uint64_t nPosition, uint64_t nStep, int32_t nGainL,
                    int32_t nGainR, int32_t* pSum, int nFrames)
{
    for (int i = 0; i < nFrames; ++i)
    {
        const int16_t* p = pSamples + (nPosition >> 32) * CHANNELS;
        if (CHANNELS == 1)
        {
            int32_t v = Interpolate(p[0], p[1], nPosition);
            pSum[2 * i] += (v * nGainL) >> 16;
            pSum[2 * i + 1] += (v * nGainR) >> 16;
        }
        else
        {
            pSum[2 * i] += (Interpolate(p[0], p[2], nPosition) * nGainL) >> 16;
            pSum[2 * i + 1] += (Interpolate(p[1], p[3], nPosition) * nGainR) >> 16;
        }
        nPosition += nStep;
    }
    return nPosition;
}

void FireCrossed(PLAT_SOUNDBUFFER* pBuffer, uint32_t nFrom, uint32_t nTo, int nWraps)
{
    for (int i = 0; i < pBuffer->nNotify; ++i)
    {
        uint32_t nOffset = pBuffer->aNotify[i].nOffset;
        if (nOffset == PLAT_NOTIFY_STOP)
            continue;
        int bCrossed;
        if (nWraps == 0)
            bCrossed = nOffset > nFrom && nOffset <= nTo;
        else if (nWraps == 1)
            bCrossed = nOffset > nFrom || nOffset <= nTo;
        else
            bCrossed = 1;
        if (bCrossed)
            Plat_AudioEventSet(pBuffer->aNotify[i].pEvent);
    }
}

void MixBuffer(PLAT_SOUNDBUFFER* pBuffer, int nOutputRate, int32_t* pSum, int nFrames)
{
    const int nChannels = pBuffer->format.nChannels;
    const int16_t* pSamples = pBuffer->pSamples;
    const uint64_t nStep = (static_cast<uint64_t>(pBuffer->nFrequency) << 32) / nOutputRate;
    const uint64_t nEnd = static_cast<uint64_t>(pBuffer->nFrames) << 32;
    const uint64_t nLastSafe = static_cast<uint64_t>(pBuffer->nFrames - 1) << 32;
    const uint32_t nFromByte =
        static_cast<uint32_t>(pBuffer->nPosition >> 32) * pBuffer->nBlockAlign;
    uint64_t nPosition = pBuffer->nPosition;
    int nWraps = 0;
    int bEnded = 0;
    int i = 0;
    while (i < nFrames)
    {
        if (nPosition < nLastSafe)
        {
            uint64_t nStretch = (nLastSafe - nPosition + nStep - 1) / nStep;
            int n = nStretch < static_cast<uint64_t>(nFrames - i) ? static_cast<int>(nStretch)
                                                                  : nFrames - i;
            nPosition = nChannels == 1
                            ? MixStretch<1>(pSamples, nPosition, nStep, pBuffer->nGainLeft,
                                            pBuffer->nGainRight, pSum + 2 * i, n)
                            : MixStretch<2>(pSamples, nPosition, nStep, pBuffer->nGainLeft,
                                            pBuffer->nGainRight, pSum + 2 * i, n);
            i += n;
            continue;
        }
        if (nPosition >= nEnd)
        {
            if (!pBuffer->bLooping)
            {
                bEnded = 1;
                break;
            }
            nPosition %= nEnd;
            ++nWraps;
            continue;
        }
        // The last frame: its neighbour is the first one when looping,
        // silence otherwise.
        const int16_t* p = pSamples + (nPosition >> 32) * nChannels;
        for (int c = 0; c < 2; ++c)
        {
            int nChannel = nChannels == 1 ? 0 : c;
            int32_t nNext = pBuffer->bLooping ? pSamples[nChannel] : 0;
            int32_t v = Interpolate(p[nChannel], nNext, nPosition);
            pSum[2 * i + c] += (v * (c == 0 ? pBuffer->nGainLeft : pBuffer->nGainRight)) >> 16;
        }
        nPosition += nStep;
        ++i;
    }
    if (!bEnded && nPosition >= nEnd)
    {
        if (pBuffer->bLooping)
        {
            nPosition %= nEnd;
            ++nWraps;
        }
        else
            bEnded = 1;
    }
    if (bEnded)
    {
        FireCrossed(pBuffer, nFromByte, pBuffer->nBytes, 0);
        pBuffer->nPosition = 0;
        Audio_StopLocked(pBuffer);
        return;
    }
    pBuffer->nPosition = nPosition;
    FireCrossed(pBuffer, nFromByte, static_cast<uint32_t>(nPosition >> 32) * pBuffer->nBlockAlign,
                nWraps);
}

inline int16_t Saturate(int32_t n)
{
    return static_cast<int16_t>(n > 32767 ? 32767 : (n < -32768 ? -32768 : n));
}
} // namespace

void Plat_AudioRender(int16_t* pOut, int nFrames)
{
    if (pOut == nullptr || nFrames <= 0)
        return;
    AUDIO_STATE& state = Audio_State();
    int32_t anSum[2 * CHUNK_FRAMES];
    std::lock_guard<std::mutex> lock(state.mutex);
    for (int nDone = 0; nDone < nFrames; nDone += CHUNK_FRAMES)
    {
        int n = nFrames - nDone < CHUNK_FRAMES ? nFrames - nDone : CHUNK_FRAMES;
        memset(anSum, 0, sizeof(int32_t) * 2 * n);
        for (PLAT_SOUNDBUFFER* pBuffer = state.pBuffers; pBuffer; pBuffer = pBuffer->pNext)
        {
            if (pBuffer->bPlaying)
                MixBuffer(pBuffer, state.nOutputRate, anSum, n);
        }
        int16_t* pChunk = pOut + 2 * nDone;
        for (int i = 0; i < 2 * n; ++i)
            pChunk[i] = Saturate(anSum[i]);
    }
}
