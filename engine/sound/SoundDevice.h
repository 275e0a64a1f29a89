#pragma once

// The abstract sound output, created by class name from the configuration.
// It plays sounds on a fixed number of channels, either uploaded whole
// (short sounds) or streamed (music) through a Stream.
//
// Channels are numbered from 0; as an argument, CHANNEL_ANY (-2) asks the
// device to pick a free channel and CHANNEL_ALL (-3) means every channel
// (PlaySoundA and StopSound). A result of -1 means that no channel was used.
// Frequencies are in hertz; pan runs from -10000 (left) to 10000 (right) and
// volume in hundredths of a decibel from -10000 (silence) to 0.

#include "engine/Export.h"
#include "engine/command/CommandExec.h"
#include "engine/core/Class.h"
#include "engine/core/Object.h"

class CSound;
class CTextOutDevice;

class ENGINE_API CSoundDevice : public CObject, public CCommandExec
{
    DECLARE_CLASS(CSoundDevice)
public:
    enum CHANNEL
    {
        CHANNEL_NONE = -1,
        CHANNEL_ANY = -2,
        CHANNEL_ALL = -3,
    };

    // The two groups of what plays: short sounds (PlaySoundA) and streams.
    enum GROUP
    {
        GROUP_SOUNDS,
        GROUP_STREAMS,
        GROUP_COUNT,
    };

    // Flags of PlaySoundA (bit 0) and of streams (the value 1).
    enum
    {
        PLAY_LOOPING = 1,
    };

    // One streamed sound, made by OpenStream and freed by CloseStream.
    struct Stream
    {
        CSound* m_pSound;      // referenced while the stream exists
        unsigned int m_nFlags; // 1: loop at the end
        unsigned int m_nReserved;
        void* m_hDecoder; // opened when a channel is set up for the stream
    };

    CSoundDevice();
    ~CSoundDevice() override;

    // 1 when the output is ready with nChannels channels at nSampleRate.
    virtual int Init(void* hWnd, unsigned int nSampleRate, unsigned int nChannels) = 0;
    virtual void Exit() = 0;
    // Uploads the sound into a channel ahead of its first play.
    virtual int PreCacheSound(int nChannel, CSound* pSound) = 0;
    // The channel used, or -1.
    virtual int PlaySoundA(int nChannel, CSound* pSound, unsigned int nFlags) = 0;
    virtual int StopSound(int nChannel, int nFlags) = 0;
    virtual int SetFrequency(int nChannel, int nFrequency) = 0;
    virtual int SetPan(int nChannel, int nPan) = 0;
    virtual int SetVolume(int nChannel, int nVolume) = 0;
    // The volume of a whole group (the player's music and effects levels),
    // on top of each channel's own: at once for what plays, and for all that
    // starts later. A device without groups ignores it (0).
    virtual int SetGroupVolume(int nGroup, int nVolume);
    virtual int GetGroupVolume(int nGroup) const;
    virtual int IsPlaying(int nChannel) = 0;
    virtual int IsPlaying(CSound* pSound) = 0;
    virtual Stream* OpenStream(CSound* pSound, unsigned int nFlags) = 0;
    virtual int CloseStream(Stream* pStream) = 0;
    // The channel used, or -1.
    virtual int PlayStream(int nChannel, Stream* pStream, unsigned int nFlags) = 0;
    virtual int StopStream(Stream* pStream, int bRewind) = 0;
    // The "soundinfo" command; the base names the device's class.
    virtual void OnCmdSoundinfo(Tokenizer* pTokenizer, CTextOutDevice* pOut);

    int Execute(const char* pszLine, CTextOutDevice* pOut,
                CTList<const char*>* plCompletion) override;
};
