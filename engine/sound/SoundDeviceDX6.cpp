/*
 * Opens the mixer, hands out its channels to short sounds and streams, and controls what plays on
 * them. Init must succeed before anything can play, since it allocates the channel array the other
 * methods index; Exit tears it down through Release. PlaySoundA and PreCacheSound, like the stream
 * code, obtain a channel from GetFreeChannel, which reuses a buffer that already holds the sound
 * or recycles the idle channel unused for longest. Its callers then stamp the channel's last use,
 * on which the next recycling depends. Volume settings are stored per channel and per group and
 * combined in ApplyVolume.
 */
#include "engine/sound/SoundDeviceDX6.h"

#include "engine/core/TextOutDevice.h"
#include "engine/platform/Time.h"
#include "engine/sound/Sound.h"

#include <cstring>
#include <memory>
#include <utility>

IMPLEMENT_CLASS(CSoundDeviceDX6, CSoundDevice);

namespace
{
PLAT_AUDIOFORMAT FormatOf(const tWAVEFORMATEX& wfx)
{
    PLAT_AUDIOFORMAT format = {wfx.nChannels, static_cast<int>(wfx.nSamplesPerSec),
                               wfx.wBitsPerSample};
    return format;
}
} // namespace

CSoundDeviceDX6::CSoundDeviceDX6()
    : m_bOpen(0), m_Format(), m_Caps(), m_Channels(nullptr), m_nMaxChannels(0), m_nLastChannel(-1),
      m_anGroupVolume()
{
}

CSoundDeviceDX6::~CSoundDeviceDX6() {}

// Opens the output first and then builds the channel table. A failure at either step goes through
// Release, whose 0 becomes the result, so a failed Init leaves no open output and no channels.
int CSoundDeviceDX6::Init(void*, unsigned int nSampleRate, unsigned int nChannels)
{
    m_Format.wFormatTag = 1;
    m_Format.nChannels = 2;
    m_Format.nSamplesPerSec = nSampleRate;
    m_Format.wBitsPerSample = 16;
    // A frame is two 16-bit samples, 4 bytes, so 44100 Hz gives 176400 bytes per second.
    // SetUpStream sizes its buffers as twice that rate, here 352800 bytes, so both figures must
    // agree with the format above.
    m_Format.nBlockAlign = 4;
    m_Format.nAvgBytesPerSec = nSampleRate * 4;
    m_Format.cbSize = 0;
    if (!Plat_AudioOpen(static_cast<int>(nSampleRate)))
        return Release("open", 0);
    // Set as soon as the output is open, because Release closes it only when this flag is set; the
    // channel count check below relies on that.
    m_bOpen = 1;
    Plat_AudioGetCaps(&m_Caps);
    int nCount = m_Caps.nHardwareVoices + static_cast<int>(nChannels);
    if (nCount <= 0 || nChannels > 4096)
        return Release("channels", 0);
    m_Channels = new Channel[nCount];
    // Zeroed channels have null buffers, threads, events and streams, which is what the teardown
    // and the searches test for. The filled half needs its own value afterwards, as 0 there
    // already means that the second half is filled.
    memset(static_cast<void*>(m_Channels), 0, sizeof(Channel) * nCount);
    for (int i = 0; i < nCount; ++i)
        m_Channels[i].m_nFilledHalf = -1;
    m_nMaxChannels = nCount;
    m_nLastChannel = -1;
    return 1;
}

void CSoundDeviceDX6::Exit()
{
    Release(nullptr, 0);
}

// Frees everything Init and the channels acquired; neither argument is read. A second call finds
// no channels and a closed output and does nothing. Stream objects are not deleted here: they stay
// with whoever opened them until CloseStream.
int CSoundDeviceDX6::Release(const char*, long)
{
    for (int i = 0; i < m_nMaxChannels; ++i)
    {
        Channel& channel = m_Channels[i];
        // Must come before the sound is released, since the channel's thread may still be decoding
        // from that sound; emptying the channel joins the thread.
        EmptyChannel(channel);
        // The channel's reference to a stream's sound goes with it.
        if (channel.m_pStream && channel.m_pStream->m_pSound)
            channel.m_pStream->m_pSound->Release();
        channel.m_pStream = nullptr;
    }
    delete[] m_Channels;
    m_Channels = nullptr;
    m_nMaxChannels = 0;
    m_nLastChannel = -1;
    if (m_bOpen)
        Plat_AudioClose();
    m_bOpen = 0;
    return 0;
}

int CSoundDeviceDX6::IsIdle(const Channel& channel) const
{
    return !Plat_SoundBufferIsPlaying(channel.m_pBuffer);
}

void CSoundDeviceDX6::EmptyChannel(Channel& channel)
{
    // The thread waits on the events and writes into the buffer, so it has to end before either is
    // destroyed.
    EndStreamThread(channel);
    for (PLAT_AUDIOEVENT*& pEvent : channel.m_hEvents)
    {
        Plat_AudioEventDestroy(pEvent);
        pEvent = nullptr;
    }
    channel.m_bNotify = 0;
    Plat_SoundBufferDestroy(channel.m_pBuffer);
    channel.m_pBuffer = nullptr;
}

// The channel plays the sound's own samples, which the sound decodes once for
// all its uploads; they stay with the channel's buffer even when the sound
// is released while it plays.
int CSoundDeviceDX6::UploadSound(Channel& channel, CSound* pSound)
{
    CWaveform* pWaveform = pSound->GetWaveform();
    if (pWaveform == nullptr || pSound->GetFormat() != CWaveform::FORMAT_OGG)
        return 0;
    unsigned int nBytes = 0;
    std::shared_ptr<const void> pPCM = pWaveform->GetSharedPCM(&nBytes);
    if (pPCM == nullptr)
        return 0;
    channel.m_pBuffer = Plat_SoundBufferCreateShared(FormatOf(*pWaveform->GetWaveFormat()),
                                                     std::move(pPCM), nBytes);
    return channel.m_pBuffer != nullptr;
}

// Returns a channel ready to play the sound or stream, or -1. It tries the last channel, then any
// idle channel with the right content, then recycles one. It does not update the last use, which
// is left to the caller.
int CSoundDeviceDX6::GetFreeChannel(CSound* pSound, Stream* pStream, int bForStream)
{
    if (m_Channels == nullptr)
        return -1;
    uint32_t nNow = Plat_GetTickCount();
    CSound* pWanted = bForStream ? (pStream ? pStream->m_pSound : nullptr) : pSound;
    if (pWanted == nullptr)
        return -1;
    int64_t nID = pWanted->GetCacheID();

    // A stream goes back to its own channel only: another stream of the same
    // sound has its own decoder, which the channel would not be reading.
    auto bHolds = [&](const Channel& c)
    {
        return c.m_pBuffer && c.m_nSoundCacheID == nID && c.m_bStream == bForStream &&
               (!bForStream || c.m_pStream == pStream);
    };
    // The index needs no upper check: it is set only to places in the current array and returns to
    // -1 whenever the array is made or freed.
    if (m_nLastChannel >= 0 && bHolds(m_Channels[m_nLastChannel]) &&
        IsIdle(m_Channels[m_nLastChannel]))
        return m_nLastChannel;

    int nOldest = -1;
    uint32_t nOldestAge = 0;
    for (int i = 0; i < m_nMaxChannels; ++i)
    {
        Channel& channel = m_Channels[i];
        if (!IsIdle(channel))
            continue;
        if (bHolds(channel))
        {
            if (bForStream)
            {
                // A stopped stream may have left a finished thread still to be joined. Without a
                // filled half on record, the next thread does not mistake its first notification
                // for one already served.
                EndStreamThread(channel);
                channel.m_nFilledHalf = -1;
            }
            m_nLastChannel = i;
            return i;
        }
        // Short sounds pass over channels marked for streams, while a stream may take over an idle
        // channel of either kind.
        if (!bForStream && channel.m_bStream)
            continue;
        // Unsigned subtraction survives the wrap of the tick count: now 5 and last use 0xFFFFFFFB
        // give an age of 10. Among ages 30, 500 and 200 the 500 is recycled; a channel stamped in
        // this very tick has age 0 and is not taken.
        uint32_t nAge = nNow - channel.m_nLastUse;
        if (nAge > 0 && nAge > nOldestAge)
        {
            nOldest = i;
            nOldestAge = nAge;
        }
    }
    if (nOldest < 0)
        return -1;

    Channel& channel = m_Channels[nOldest];
    EmptyChannel(channel);
    channel.m_nSoundCacheID = nID;
    channel.m_bStream = bForStream;
    // Reset before SetUpStream, which fills the buffer and records its own value here; resetting
    // later would lose it.
    channel.m_nFilledHalf = -1;
    // A level set for the previous content must not carry over to the new one.
    channel.m_nVolume = 0;
    if (!bForStream)
    {
        if (channel.m_pStream && channel.m_pStream->m_pSound)
            channel.m_pStream->m_pSound->Release();
        channel.m_pStream = nullptr;
        if (!UploadSound(channel, pSound))
        {
            // Nothing half-made stays behind to be taken for the sound later.
            EmptyChannel(channel);
            channel.m_nSoundCacheID = 0;
            return -1;
        }
    }
    else if (!SetUpStream(channel, pStream))
    {
        EmptyChannel(channel);
        channel.m_nSoundCacheID = 0;
        return -1;
    }
    m_nLastChannel = nOldest;
    return nOldest;
}

int CSoundDeviceDX6::PreCacheSound(int nChannel, CSound* pSound)
{
    if (pSound == nullptr)
        return -1;
    if (IsValidChannel(nChannel))
    {
        Channel& channel = m_Channels[nChannel];
        // Already prepared on the requested channel: refreshing the last use is enough to keep it
        // from being recycled early.
        if (channel.m_pBuffer && IsIdle(channel) && !channel.m_bStream &&
            channel.m_nSoundCacheID == pSound->GetCacheID())
        {
            channel.m_nLastUse = Plat_GetTickCount();
            return nChannel;
        }
    }
    int nPrepared = GetFreeChannel(pSound, nullptr, 0);
    if (nPrepared >= 0)
        m_Channels[nPrepared].m_nLastUse = Plat_GetTickCount();
    return -1;
}

int CSoundDeviceDX6::PlaySoundA(int nChannel, CSound* pSound, unsigned int nFlags)
{
    uint32_t nNow = Plat_GetTickCount();
    int bLooping = (nFlags & PLAY_LOOPING) ? 1 : 0;
    if (nChannel == CHANNEL_ALL)
    {
        for (int i = 0; i < m_nMaxChannels; ++i)
        {
            if (m_Channels[i].m_pBuffer)
            {
                ApplyVolume(m_Channels[i]);
                Plat_SoundBufferPlay(m_Channels[i].m_pBuffer, bLooping);
                m_Channels[i].m_nLastUse = nNow;
            }
        }
        return CHANNEL_ALL;
    }
    if (pSound == nullptr)
        return -1;
    if (nChannel == CHANNEL_ANY)
    {
        nChannel = GetFreeChannel(pSound, nullptr, 0);
        if (nChannel < 0)
            return -1;
    }
    else if (nChannel != m_nLastChannel || !IsValidChannel(nChannel) ||
             m_Channels[nChannel].m_bStream ||
             m_Channels[nChannel].m_nSoundCacheID != pSound->GetCacheID())
        return nChannel;
    Channel& channel = m_Channels[nChannel];
    // Applied before playback starts, so that the first samples already have the current group
    // level.
    ApplyVolume(channel);
    Plat_SoundBufferPlay(channel.m_pBuffer, bLooping);
    channel.m_nLastUse = nNow;
    return nChannel;
}

// Stopping all channels leaves streams running, because they are stopped through StopStream; a
// single channel number stops whatever buffer it holds.
int CSoundDeviceDX6::StopSound(int nChannel, int)
{
    if (nChannel == CHANNEL_ALL)
    {
        for (int i = 0; i < m_nMaxChannels; ++i)
        {
            if (m_Channels[i].m_pBuffer && !m_Channels[i].m_bStream)
                Plat_SoundBufferStop(m_Channels[i].m_pBuffer);
        }
        return 0;
    }
    if (!IsValidChannel(nChannel) || m_Channels[nChannel].m_pBuffer == nullptr)
        return 0;
    return Plat_SoundBufferStop(m_Channels[nChannel].m_pBuffer);
}

int CSoundDeviceDX6::SetFrequency(int nChannel, int nFrequency)
{
    if (!IsValidChannel(nChannel) || m_Channels[nChannel].m_pBuffer == nullptr)
        return 0;
    return Plat_SoundBufferSetFrequency(m_Channels[nChannel].m_pBuffer, nFrequency);
}

int CSoundDeviceDX6::SetPan(int nChannel, int nPan)
{
    if (!IsValidChannel(nChannel) || m_Channels[nChannel].m_pBuffer == nullptr)
        return 0;
    return Plat_SoundBufferSetPan(m_Channels[nChannel].m_pBuffer, nPan);
}

// A volume outside -10000 to 0 is refused, not clamped, and the old one stays.
int CSoundDeviceDX6::SetVolume(int nChannel, int nVolume)
{
    if (!IsValidChannel(nChannel) || m_Channels[nChannel].m_pBuffer == nullptr ||
        nVolume < -10000 || nVolume > 0)
        return 0;
    // The channel's own level is kept apart from the group's, so a later group change can be
    // combined with it afresh.
    m_Channels[nChannel].m_nVolume = nVolume;
    ApplyVolume(m_Channels[nChannel]);
    return 1;
}

int CSoundDeviceDX6::SetGroupVolume(int nGroup, int nVolume)
{
    if (nGroup < 0 || nGroup >= GROUP_COUNT || nVolume < -10000 || nVolume > 0)
        return 0;
    // Stored even when nothing plays; both kinds of playback call ApplyVolume on starting and pick
    // it up then.
    m_anGroupVolume[nGroup] = nVolume;
    for (int i = 0; i < m_nMaxChannels; ++i)
    {
        if (m_Channels[i].m_pBuffer)
            ApplyVolume(m_Channels[i]);
    }
    return 1;
}

int CSoundDeviceDX6::GetGroupVolume(int nGroup) const
{
    return nGroup >= 0 && nGroup < GROUP_COUNT ? m_anGroupVolume[nGroup] : 0;
}

void CSoundDeviceDX6::ApplyVolume(Channel& channel)
{
    // Decibels add where loudness factors multiply. Both parts are at most 0, so only the lower
    // end can be exceeded: -6000 with a group at -5000 gives -11000, which becomes -10000.
    int nVolume =
        channel.m_nVolume + m_anGroupVolume[channel.m_bStream ? GROUP_STREAMS : GROUP_SOUNDS];
    Plat_SoundBufferSetVolume(channel.m_pBuffer, nVolume < -10000 ? -10000 : nVolume);
}

int CSoundDeviceDX6::IsPlaying(int nChannel)
{
    if (!IsValidChannel(nChannel))
        return 0;
    return Plat_SoundBufferIsPlaying(m_Channels[nChannel].m_pBuffer) ? 1 : 0;
}

// Matches by cache ID, so a stream of the same sound counts as well as a short play of it.
int CSoundDeviceDX6::IsPlaying(CSound* pSound)
{
    if (pSound == nullptr)
        return 0;
    for (int i = 0; i < m_nMaxChannels; ++i)
    {
        if (m_Channels[i].m_pBuffer && m_Channels[i].m_nSoundCacheID == pSound->GetCacheID() &&
            Plat_SoundBufferIsPlaying(m_Channels[i].m_pBuffer))
            return 1;
    }
    return 0;
}

// The capabilities are read again for each report, so that the memory
// figures are those of the moment.
void CSoundDeviceDX6::OnCmdSoundinfo(Tokenizer*, CTextOutDevice* pOut)
{
    if (pOut == nullptr)
        return;
    Plat_AudioGetCaps(&m_Caps);
    pOut->Logf("Sound device:           %s\n", GetClass()->GetName());
    pOut->Logf("Min Sampling Rate:      %i Hz\n", m_Caps.nMinRate);
    pOut->Logf("Max Sampling Rate:      %i Hz\n", m_Caps.nMaxRate);
    pOut->Logf("Total SoundMemory used: %i Bytes\n", static_cast<int>(m_Caps.nMemoryUsed));
    pOut->Logf("Free SoundMemory:       %i Bytes\n", static_cast<int>(m_Caps.nMemoryFree));
    // The size of the allocated channel array, not a mixer capability, so it is 0 when Init has
    // failed.
    pOut->Logf("Max Channels:           %i\n", m_nMaxChannels);
    // The game start logs this report once: a machine without sound says so
    // there, and the game plays on in silence.
    if (m_Caps.bSilent)
        pOut->Logf(CTextOutDevice::FORMAT_WARNING,
                   "Sound output:           none, playing silently (%s)\n",
                   Plat_AudioGetSilentReason());
}
