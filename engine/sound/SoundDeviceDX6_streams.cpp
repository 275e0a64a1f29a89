#include "engine/sound/SoundDeviceDX6.h"

#include "engine/platform/Time.h"
#include "engine/sound/Sound.h"

#include <cstring>
#include <new>

// Streams. A stream buffer holds two seconds at the device rate and is played
// looping; the notification at its start means the first half is playing and
// the second may be refilled, the one at its middle the reverse. The decoder
// of the stream belongs to the channel's thread while the buffer plays.

namespace
{
enum
{
    EVENT_START = 0,
    EVENT_MIDDLE = 1,
    EVENT_STOPPED = 2,
};
} // namespace

void CSoundDeviceDX6::EndStreamThread(Channel& channel)
{
    if (channel.m_hThread == nullptr)
        return;
    // Stopping wakes the thread through the stop event; setting the event
    // as well wakes it even if the buffer had already stopped and the event
    // was taken, so the wait below always ends.
    Plat_SoundBufferStop(channel.m_pBuffer);
    Plat_AudioEventSet(channel.m_hEvents[EVENT_STOPPED]);
    channel.m_hThread->join();
    delete channel.m_hThread;
    channel.m_hThread = nullptr;
}

void CSoundDeviceDX6::SilenceHalf(Channel& channel, int nHalf)
{
    uint32_t nHalfBytes = channel.m_nBufferBytes / 2;
    void* pData = nullptr;
    uint32_t nLocked = 0;
    if (!Plat_SoundBufferLock(channel.m_pBuffer, nHalf * nHalfBytes, nHalfBytes, &pData, &nLocked))
        return;
    memset(pData, 0, nLocked);
    Plat_SoundBufferUnlock(channel.m_pBuffer, pData);
}

unsigned int CSoundDeviceDX6::FillHalf(Channel& channel, int nHalf)
{
    Stream* pStream = channel.m_pStream;
    CWaveform* pWaveform = pStream->m_pSound->GetWaveform();
    CWaveform::FORMAT eFormat = pStream->m_pSound->GetFormat();
    tWAVEFORMATEX* pWfx = pWaveform->GetWaveFormat();
    uint32_t nHalfBytes = channel.m_nBufferBytes / 2;
    void* pData = nullptr;
    uint32_t nLocked = 0;
    if (!Plat_SoundBufferLock(channel.m_pBuffer, nHalf * nHalfBytes, nHalfBytes, &pData, &nLocked))
        return 0;
    char* pOut = static_cast<char*>(pData);
    unsigned int nTotal = CWaveform::StaticConvertRead(
        pOut, eFormat, pWfx, nLocked, eFormat, pStream->m_hDecoder, CWaveform::CONVERT_PLAIN);
    if (nTotal < nLocked)
    {
        if (pStream->m_nFlags == PLAY_LOOPING)
        {
            // A sound shorter than the rest of the half is repeated as often
            // as it takes; a decoder that gives nothing after rewinding ends
            // the loop rather than spinning.
            while (nTotal < nLocked && CWaveform::StaticConvertReset(eFormat, pStream->m_hDecoder))
            {
                unsigned int nMore = CWaveform::StaticConvertRead(
                    pOut + nTotal, eFormat, pWfx, nLocked - nTotal, eFormat, pStream->m_hDecoder,
                    CWaveform::CONVERT_PLAIN);
                if (nMore == 0)
                    break;
                nTotal += nMore;
            }
        }
        else
            channel.m_bEnd = 1; // the rest is already silence
    }
    Plat_SoundBufferUnlock(channel.m_pBuffer, pData);
    return nTotal;
}

int CSoundDeviceDX6::SetUpStream(Channel& channel, Stream* pStream)
{
    if (channel.m_pStream && channel.m_pStream->m_pSound)
        channel.m_pStream->m_pSound->Release();
    channel.m_pStream = pStream;
    pStream->m_pSound->AddRef();
    CWaveform* pWaveform = pStream->m_pSound->GetWaveform();
    if (pWaveform == nullptr)
        return 0;
    channel.m_pBuffer = Plat_SoundBufferCreate(
        PLAT_AUDIOFORMAT{pWaveform->GetWaveFormat()->nChannels,
                         static_cast<int>(pWaveform->GetWaveFormat()->nSamplesPerSec),
                         pWaveform->GetWaveFormat()->wBitsPerSample},
        2 * m_Format.nAvgBytesPerSec);
    if (channel.m_pBuffer == nullptr)
        return 0;
    channel.m_nBufferBytes = Plat_SoundBufferGetSize(channel.m_pBuffer);
    channel.m_bEnd = 0;
    // A decoder left from a channel the stream lost is closed, not leaked.
    CWaveform::StaticConvertClose(pStream->m_pSound->GetFormat(), &pStream->m_hDecoder);
    if (!CWaveform::StaticConvertOpen(pWaveform->GetData(), pStream->m_pSound->GetFormat(),
                                      pWaveform->GetWaveFormat(), pWaveform->GetDataSize(),
                                      &pStream->m_hDecoder))
        return 0;
    // It plays next: a stream that decodes nothing fails here.
    return StopStream(pStream, 1) && FillFromStart(channel);
}

int CSoundDeviceDX6::FillFromStart(Channel& channel)
{
    channel.m_bRefill = 0;
    if (FillHalf(channel, 0) == 0)
        return 0;
    FillHalf(channel, 1);
    Plat_SoundBufferSetPosition(channel.m_pBuffer, 1);
    channel.m_nFilledHalf = 0;
    return 1;
}

CSoundDevice::Stream* CSoundDeviceDX6::OpenStream(CSound* pSound, unsigned int nFlags)
{
    if (pSound == nullptr)
        return nullptr;
    Stream* pStream = new (std::nothrow) Stream{pSound, nFlags, 0, nullptr};
    if (pStream == nullptr)
        return nullptr;
    pSound->AddRef();
    return pStream;
}

int CSoundDeviceDX6::PlayStream(int nChannel, Stream* pStream, unsigned int nFlags)
{
    if (pStream == nullptr || m_Channels == nullptr)
        return -1;
    if (IsValidChannel(nChannel))
    {
        Channel& channel = m_Channels[nChannel];
        if (!channel.m_bStream || channel.m_pBuffer == nullptr ||
            channel.m_nSoundCacheID != pStream->m_pSound->GetCacheID())
            return -1;
    }
    else if (nChannel == CHANNEL_ANY)
    {
        // A stream that already plays keeps its channel: a second one would
        // read the same decoder from a second thread.
        for (int i = 0; i < m_nMaxChannels; ++i)
        {
            if (m_Channels[i].m_pStream == pStream && !IsIdle(m_Channels[i]))
            {
                pStream->m_nFlags = nFlags;
                return i;
            }
        }
        nChannel = GetFreeChannel(nullptr, pStream, 1);
        if (nChannel < 0)
            return -1;
    }
    else
        return -1;

    Channel& channel = m_Channels[nChannel];
    EndStreamThread(channel);
    if (channel.m_bRefill && !FillFromStart(channel))
        return -1;
    for (PLAT_AUDIOEVENT*& pEvent : channel.m_hEvents)
    {
        Plat_AudioEventDestroy(pEvent);
        pEvent = Plat_AudioEventCreate();
    }
    PLAT_NOTIFY aNotify[3] = {
        {0, channel.m_hEvents[EVENT_START]},
        {channel.m_nBufferBytes / 2, channel.m_hEvents[EVENT_MIDDLE]},
        {PLAT_NOTIFY_STOP, channel.m_hEvents[EVENT_STOPPED]},
    };
    if (!Plat_SoundBufferSetNotifications(channel.m_pBuffer, aNotify, 3))
        return -1;
    channel.m_bNotify = 1;
    pStream->m_nFlags = nFlags;
    channel.m_nLastUse = Plat_GetTickCount();
    channel.m_hThread = new std::thread(&CSoundDeviceDX6::StaticStreamNotificationProc, &channel);
    ApplyVolume(channel);
    Plat_SoundBufferPlay(channel.m_pBuffer, 1);
    return nChannel;
}

int CSoundDeviceDX6::StopStream(Stream* pStream, int bRewind)
{
    if (pStream == nullptr)
        return 0;
    Channel* pChannel = nullptr;
    for (int i = 0; i < m_nMaxChannels && pChannel == nullptr; ++i)
    {
        if (m_Channels[i].m_pStream == pStream)
            pChannel = &m_Channels[i];
    }
    if (pChannel == nullptr || pChannel->m_pBuffer == nullptr)
        return 0;
    Channel& channel = *pChannel;
    Plat_SoundBufferStop(channel.m_pBuffer);
    EndStreamThread(channel);
    Plat_SoundBufferSetNotifications(channel.m_pBuffer, nullptr, 0);
    channel.m_bNotify = 0;
    for (PLAT_AUDIOEVENT*& pEvent : channel.m_hEvents)
    {
        Plat_AudioEventDestroy(pEvent);
        pEvent = nullptr;
    }
    if (!bRewind)
        return 1;

    // The next play fills both halves from the start and runs gaplessly from
    // the beginning; not now, since music stopped for a contest is decoded
    // for nothing while the contest loads, and perhaps never heard again.
    CWaveform::StaticConvertReset(pStream->m_pSound->GetFormat(), pStream->m_hDecoder);
    channel.m_bEnd = 0;
    channel.m_bRefill = 1;
    return 1;
}

int CSoundDeviceDX6::CloseStream(Stream* pStream)
{
    if (pStream == nullptr)
        return 1;
    StopStream(pStream, 0);
    for (int i = 0; i < m_nMaxChannels; ++i)
    {
        Channel& channel = m_Channels[i];
        if (channel.m_pStream != pStream)
            continue;
        EndStreamThread(channel);
        for (PLAT_AUDIOEVENT*& pEvent : channel.m_hEvents)
        {
            Plat_AudioEventDestroy(pEvent);
            pEvent = nullptr;
        }
        pStream->m_pSound->Release();
        channel.m_pStream = nullptr;
    }
    CWaveform::StaticConvertClose(pStream->m_pSound->GetFormat(), &pStream->m_hDecoder);
    // The reference that OpenStream took.
    pStream->m_pSound->Release();
    delete pStream;
    return 1;
}

void CSoundDeviceDX6::StaticStreamNotificationProc(Channel* pChannel)
{
    Channel& channel = *pChannel;
    for (;;)
    {
        int nEvent = Plat_AudioEventWait(channel.m_hEvents, 3);
        if (nEvent < 0)
            return;
        if (channel.m_pStream == nullptr || channel.m_pBuffer == nullptr ||
            !Plat_SoundBufferIsPlaying(channel.m_pBuffer))
            return;
        if (channel.m_bEnd == 2)
        {
            Plat_SoundBufferStop(channel.m_pBuffer);
            continue;
        }
        if (nEvent == EVENT_STOPPED)
        {
            channel.m_nFilledHalf = 2;
            return;
        }
        // Event 0: the first half plays, the second is refilled; event 1 the
        // reverse. Once the stream's end is in the half now playing, the
        // other half becomes silence and the next notification stops.
        int nHalf = nEvent == EVENT_START ? 1 : 0;
        int nFilled = nEvent == EVENT_START ? 0 : 1;
        if (channel.m_nFilledHalf == nFilled)
            continue;
        channel.m_nFilledHalf = nFilled;
        if (channel.m_bEnd == 1)
        {
            channel.m_bEnd = 2;
            SilenceHalf(channel, nHalf);
        }
        else
            FillHalf(channel, nHalf);
    }
}
