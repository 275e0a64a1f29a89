#pragma once

// The engine's sound device on the platform's software mixer. It keeps a
// fixed array of channels, each able to hold one sound buffer. A short sound
// is decoded once, whole, into a buffer of its own size and stays there, so
// that playing it again decodes nothing; channels are recycled by age (the
// idle channel used longest ago). Music is streamed through a two-second
// looping buffer that one thread per playing stream refills half by half,
// woken by position notifications at the start and the middle of the buffer
// and by the buffer stopping.
//
// A stream's thread only touches its own channel's buffer (through the
// mixer's locked regions) and its stream's decoder. The main thread touches
// them only after it has stopped the buffer and waited for the thread to
// end, so the device's own logic needs no lock.

#include "engine/Export.h"
#include "engine/core/Class.h"
#include "engine/platform/Audio.h"
#include "engine/sound/SoundDevice.h"
#include "engine/sound/Waveform.h"

#include <cstdint>
#include <thread>

class ENGINE_API CSoundDeviceDX6 : public CSoundDevice
{
    DECLARE_CLASS(CSoundDeviceDX6)
public:
    CSoundDeviceDX6();
    ~CSoundDeviceDX6() override;
    // The reference count's Release, beside the private one that frees the
    // device's resources.
    using CSoundDevice::Release;

    // The channel count is the mixer's hardware voices (none) plus nChannels.
    int Init(void* hWnd, unsigned int nSampleRate, unsigned int nChannels) override;
    void Exit() override;
    int PreCacheSound(int nChannel, CSound* pSound) override;
    int PlaySoundA(int nChannel, CSound* pSound, unsigned int nFlags) override;
    int StopSound(int nChannel, int nFlags) override;
    int SetFrequency(int nChannel, int nFrequency) override;
    int SetPan(int nChannel, int nPan) override;
    int SetVolume(int nChannel, int nVolume) override;
    int SetGroupVolume(int nGroup, int nVolume) override;
    int GetGroupVolume(int nGroup) const override;
    int IsPlaying(int nChannel) override;
    int IsPlaying(CSound* pSound) override;
    Stream* OpenStream(CSound* pSound, unsigned int nFlags) override;
    int CloseStream(Stream* pStream) override;
    int PlayStream(int nChannel, Stream* pStream, unsigned int nFlags) override;
    int StopStream(Stream* pStream, int bRewind) override;
    void OnCmdSoundinfo(Tokenizer* pTokenizer, CTextOutDevice* pOut) override;

    int GetChannelCount() const { return m_nMaxChannels; }

private:
    struct Channel
    {
        PLAT_SOUNDBUFFER* m_pBuffer; // null while empty
        int64_t m_nSoundCacheID;     // the sound whose samples the buffer holds
        uint32_t m_nLastUse;         // tick count of the last use
        int m_bStream;
        Stream* m_pStream;             // holding a reference to the stream's sound
        int m_bNotify;                 // notifications are set on the buffer
        PLAT_AUDIOEVENT* m_hEvents[3]; // start reached, middle reached, stopped
        std::thread* m_hThread;
        uint32_t m_nBufferBytes;
        // 0 while decoding; 1 once the last filled half holds the stream's
        // end; 2 once the half after it is silence, so the next notification
        // stops the buffer after the end has been heard.
        int m_bEnd;
        int m_nFilledHalf; // 0 the second half, 1 the first, 2 stopped, -1 none yet
        // Rewound while stopped: both halves are filled from the stream's
        // start when it plays next.
        int m_bRefill;
        int m_nVolume; // the channel's own, before its group's
    };

    int GetFreeChannel(CSound* pSound, Stream* pStream, int bForStream);
    int Release(const char* pszReason, long nResult);
    int IsValidChannel(int nChannel) const { return nChannel >= 0 && nChannel < m_nMaxChannels; }
    int IsIdle(const Channel& channel) const;
    void EmptyChannel(Channel& channel);
    // The buffer's volume: the channel's own plus its group's.
    void ApplyVolume(Channel& channel);
    void EndStreamThread(Channel& channel);
    int UploadSound(Channel& channel, CSound* pSound);
    int SetUpStream(Channel& channel, Stream* pStream);
    // Both halves from the stream's start; 0 when nothing decodes.
    static int FillFromStart(Channel& channel);
    // Fills half 0 (the first) or 1 of a stream buffer; the bytes decoded,
    // 0 when the half could not be locked or nothing was decoded.
    static unsigned int FillHalf(Channel& channel, int nHalf);
    static void SilenceHalf(Channel& channel, int nHalf);
    static void StaticStreamNotificationProc(Channel* pChannel);

    int m_bOpen;
    tWAVEFORMATEX m_Format;
    PLAT_AUDIOCAPS m_Caps;
    Channel* m_Channels;
    int m_nMaxChannels;
    int m_nLastChannel;
    int m_anGroupVolume[GROUP_COUNT];
};
