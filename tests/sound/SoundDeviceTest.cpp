/*
 * Checks the sound device sample by sample, from loading Ogg files out of an archive to mixing
 * sounds and streams. The fixture encodes its tones once, packs them into an archive for a test,
 * and sets up a fake clock and a mixer that runs when the test asks for output. Load and Open keep
 * track of what TearDown has to give back. Render produces the output and Decoded the samples to
 * compare it with; time for choosing channels moves separately, through Tick. The last test builds
 * a device by class name, without the fixture.
 */
#include "engine/core/Class.h"
#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "engine/files/Resource.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Time.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundDeviceDX6.h"
#include "tests/sound/ArchiveMaker.h"
#include "tests/sound/OggMaker.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextOutCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// The device on the hand-driven mixer: every output sample is rendered by the
// test, and after each device-sized piece the test waits until the stream
// threads have handled what the piece woke them for, so streams refill at
// exactly the same points on every run.
namespace
{
const int RATE = 44100;
// Frames rendered at a time; a frame is one sample for the left and one for the right.
const int PIECE = 512;

struct SOUNDFILE
{
    const char* pszName;
    int nChannels;
    int nRate;
    // Samples per channel, so that the length in seconds is nFrames divided by nRate.
    int nFrames;
    double fHz;
};

// The lengths matter to the tests: music.ogg lasts 2.5 s and short.ogg 0.3 s. tap.ogg is mono at
// half the output rate, so its 1100 frames fill 2200 frames of output.
const SOUNDFILE s_aFiles[] = {
    {"tap.ogg", 1, 22050, 1100, 880.0},   {"beep.ogg", 2, RATE, 4410, 660.0},
    {"clap.ogg", 2, RATE, 3000, 520.0},   {"bell.ogg", 1, RATE, 3000, 990.0},
    {"drum.ogg", 2, RATE, 3000, 120.0},   {"music.ogg", 2, RATE, 110250, 220.0},
    {"short.ogg", 2, RATE, 13230, 330.0},
};

class SoundDeviceTest : public ::testing::Test
{
protected:
    // The encoded files stay in a static map and are reused by the tests of the suite, each of
    // which writes its own archive from them.
    static void SetUpTestSuite()
    {
        for (const SOUNDFILE& f : s_aFiles)
            ms_Oggs[f.pszName] = oggmaker::Encode(
                oggmaker::Tone(f.nChannels, f.nRate, f.nFrames, f.fHz, 0.4), f.nChannels, f.nRate);
    }

    void SetUp() override
    {
        m_sDir = m_Temp.Path();
        std::vector<std::pair<std::string, std::vector<unsigned char>>> aFiles;
        for (const auto& ogg : ms_Oggs)
            aFiles.push_back(ogg);
        // Has the right extension but no Ogg data, so a failure to load it comes from the contents
        // and not from the name.
        aFiles.push_back({"broken.ogg", std::vector<unsigned char>(3000, 0x4F)});
        // The opposite case: valid Ogg data under a wave name, so that the extension alone
        // decides.
        aFiles.push_back({"tap.wav", ms_Oggs["tap.ogg"]});
        ASSERT_EQ(archivemaker::Write(m_sDir + "/sounds.arc", aFiles), 1);
        ASSERT_EQ(m_FileSys.Init(m_sDir.c_str(), &m_Log), 1);

        // The clock and the manual output are switched before the device exists, so the device
        // starts with both in place.
        Plat_EnableFakeClock(1, 1);
        // The clock counts in nanoseconds, so this moves it on by five seconds.
        Plat_AdvanceFakeClock(5000000000ull);
        Plat_AudioUseManualOutput(1);
        m_pDevice = new CSoundDeviceDX6;
        // Four channels, numbered 0 to 3; the tests about busy and recycled channels count on
        // exactly this number.
        ASSERT_EQ(m_pDevice->Init(nullptr, RATE, 4), 1);
    }

    void TearDown() override
    {
        // Taken down in the reverse order of use: streams before their device, the device before
        // the sounds its channels play, and the sounds before the file system they were loaded
        // from.
        for (CSoundDevice::Stream* pStream : m_apStreams)
            m_pDevice->CloseStream(pStream);
        m_pDevice->Exit();
        delete m_pDevice;
        for (CSound* pSound : m_apSounds)
            pSound->Release();
        m_FileSys.Exit();
        // Both switches outlast the fixture object, so they are set back for whatever runs next.
        Plat_AudioUseManualOutput(0);
        Plat_EnableFakeClock(0, 1);
        std::string sCommand = "rm -rf '" + m_sDir + "'";
        EXPECT_EQ(system(sCommand.c_str()), 0);
    }

    // Gives null when loading fails. A successful call adds one entry to the list even if the name
    // was loaded before, so that one Release in TearDown answers each call.
    CSound* Load(const char* pszName)
    {
        CSound* pSound = static_cast<CSound*>(CResource::StaticConstructResource(
            CSound::StaticGetClass(), &m_FileSys, pszName, nullptr));
        if (pSound)
            m_apSounds.push_back(pSound);
        return pSound;
    }

    CSoundDevice::Stream* Open(CSound* pSound, unsigned int nFlags)
    {
        CSoundDevice::Stream* pStream = m_pDevice->OpenStream(pSound, nFlags);
        m_apStreams.push_back(pStream);
        return pStream;
    }

    // For closing a stream before the test ends; it comes off the list so that TearDown does not
    // close it a second time. The stream must come from Open, as erasing needs an entry that is
    // found.
    void Close(CSoundDevice::Stream* pStream)
    {
        m_pDevice->CloseStream(pStream);
        m_apStreams.erase(std::find(m_apStreams.begin(), m_apStreams.end(), pStream));
    }

    // The sound's samples as the converter gives them.
    static std::vector<int16_t> Decoded(const char* pszName)
    {
        // The name must be one of s_aFiles: the size of the result comes from that table.
        const std::vector<unsigned char>& abOgg = ms_Oggs[pszName];
        tWAVEFORMATEX wfx = {};
        unsigned int nBytes = 0;
        for (const SOUNDFILE& f : s_aFiles)
        {
            if (std::string(f.pszName) == pszName)
            {
                wfx.nBlockAlign = static_cast<uint16_t>(f.nChannels * 2);
                // Two bytes per sample: beep.ogg gives 4410 * 2 * 2 = 17640 bytes.
                nBytes = static_cast<unsigned int>(f.nFrames * f.nChannels * 2);
            }
        }
        std::vector<int16_t> an(nBytes / 2);
        void* hHandle = nullptr;
        // Vorbis does not give back the exact tone that was encoded. Decoding the same bytes with
        // the engine's converter gives a reference that the output can match exactly.
        CWaveform::StaticConvertOpen(abOgg.data(), CWaveform::FORMAT_OGG, &wfx,
                                     static_cast<unsigned int>(abOgg.size()), &hHandle);
        CWaveform::StaticConvertRead(an.data(), CWaveform::FORMAT_OGG, &wfx, nBytes,
                                     CWaveform::FORMAT_OGG, hHandle, 0);
        CWaveform::StaticConvertClose(CWaveform::FORMAT_OGG, &hHandle);
        return an;
    }

    // Renders whole pieces, letting the stream threads catch up after each;
    // what a piece renders beyond nFrames comes first in the next call, so
    // that consecutive calls give one continuous recording.
    std::vector<int16_t> Render(int nFrames)
    {
        std::vector<int16_t> out;
        // Starts with the frames left over from the previous call and leaves the carried list
        // empty.
        out.swap(m_anCarried);
        std::vector<int16_t> piece(PIECE * 2);
        while (out.size() < static_cast<size_t>(nFrames) * 2)
        {
            Plat_AudioRender(piece.data(), PIECE);
            // Without this wait the stream threads would race with the next piece, and the samples
            // could differ from run to run.
            Plat_AudioEventWaitSettled(0);
            out.insert(out.end(), piece.begin(), piece.end());
        }
        // The surplus has to be saved before the resize cuts it off. Render(4410) makes nine
        // pieces, 4608 frames, and carries 198 of them to the next call.
        m_anCarried.assign(out.begin() + static_cast<size_t>(nFrames) * 2, out.end());
        out.resize(static_cast<size_t>(nFrames) * 2);
        return out;
    }

    // Moves the clock without rendering anything: playing positions stay where they are, and only
    // the age of channels changes.
    static void Tick(int nMs) { Plat_AdvanceFakeClock(static_cast<uint64_t>(nMs) * 1000000); }

    static std::map<std::string, std::vector<unsigned char>> ms_Oggs;
    CTempDir m_Temp;
    std::string m_sDir;
    CTextOutDeviceNull m_Log;
    CFileSystem m_FileSys;
    CSoundDeviceDX6* m_pDevice = nullptr;
    std::vector<CSound*> m_apSounds;
    std::vector<CSoundDevice::Stream*> m_apStreams;
    // Stereo samples already rendered but not yet returned. What a test changes after a Render is
    // heard only behind these.
    std::vector<int16_t> m_anCarried;
};
std::map<std::string, std::vector<unsigned char>> SoundDeviceTest::ms_Oggs;
} // namespace

TEST_F(SoundDeviceTest, SoundsLoadFromOggFilesOnly)
{
    CSound* pTap = Load("tap.ogg");
    ASSERT_NE(pTap, nullptr);
    EXPECT_EQ(pTap->GetFormat(), CWaveform::FORMAT_OGG);
    tWAVEFORMATEX* pWfx = pTap->GetWaveform()->GetWaveFormat();
    EXPECT_EQ(pWfx->nChannels, 1);
    EXPECT_EQ(pWfx->nSamplesPerSec, 22050u);
    // One channel of 16-bit samples makes a block of 2 bytes, and 22050 blocks a second make 44100
    // bytes.
    EXPECT_EQ(pWfx->nBlockAlign, 2);
    EXPECT_EQ(pWfx->nAvgBytesPerSec, 44100u);
    EXPECT_NE(Load("BEEP.OGG"), nullptr) << "the extension in capitals loads too";
    EXPECT_EQ(Load("tap.wav"), nullptr) << "a wave extension loads nothing";
    EXPECT_EQ(Load("broken.ogg"), nullptr) << "data that is not Ogg Vorbis";
    EXPECT_EQ(Load("missing.ogg"), nullptr);
}

TEST_F(SoundDeviceTest, SoundinfoCommand)
{
    CTextOutCapture out;
    ASSERT_EQ(m_pDevice->Execute("SOUNDINFO", &out, nullptr), 1);
    EXPECT_EQ(out.m_sText, "Sound device:           CSoundDeviceDX6\n"
                           "Min Sampling Rate:      100 Hz\n"
                           "Max Sampling Rate:      100000 Hz\n"
                           "Total SoundMemory used: 0 Bytes\n"
                           "Free SoundMemory:       0 Bytes\n"
                           "Max Channels:           4\n");
    CTList<const char*> lCompletion;
    // With a list to fill, the command is not run: names that begin with the text are collected
    // and the result is 0.
    EXPECT_EQ(m_pDevice->Execute("so", &out, &lCompletion), 0);
    ASSERT_EQ(lCompletion.GetCount(), 1);
    EXPECT_STREQ(*lCompletion.Begin(), "soundinfo");
    // A command the device does not know is answered with 0, which leaves it to others.
    EXPECT_EQ(m_pDevice->Execute("inputinfo", &out, nullptr), 0);
}

TEST_F(SoundDeviceTest, ReplayWhilePlayingTakesASecondChannel)
{
    CSound* pTap = Load("tap.ogg");
    // Channel -2 leaves the choice of the channel to the device; the result is the channel taken,
    // or -1.
    int nFirst = m_pDevice->PlaySoundA(-2, pTap, 0);
    ASSERT_GE(nFirst, 0);
    // Gives the two plays different times, so that the channels can be told apart by age.
    Tick(10);
    int nSecond = m_pDevice->PlaySoundA(-2, pTap, 0);
    ASSERT_GE(nSecond, 0);
    EXPECT_NE(nSecond, nFirst) << "the first channel is busy";
    EXPECT_EQ(m_pDevice->IsPlaying(nFirst), 1);
    EXPECT_EQ(m_pDevice->IsPlaying(nSecond), 1);
    // The 1100 frames at 22050 Hz last 2200 frames of output; the extra piece carries the mixer
    // past the end.
    Render(2 * 1100 + PIECE);
    EXPECT_EQ(m_pDevice->IsPlaying(pTap), 0) << "both ended";
    Tick(10);
    // Both channels are idle and hold this sound, so the choice between them shows the order of
    // the search.
    EXPECT_EQ(m_pDevice->PlaySoundA(-2, pTap, 0), nSecond) << "the last channel is tried first";
}

TEST_F(SoundDeviceTest, AllChannelsBusy)
{
    const char* apszNames[] = {"tap.ogg", "beep.ogg", "clap.ogg", "bell.ogg"};
    for (const char* pszName : apszNames)
    {
        Tick(10);
        // Nothing is rendered in this test, so no sound can reach its end and free a channel.
        EXPECT_GE(m_pDevice->PlaySoundA(-2, Load(pszName), 1), 0) << pszName;
    }
    Tick(10);
    EXPECT_EQ(m_pDevice->PlaySoundA(-2, Load("drum.ogg"), 0), -1) << "every channel plays";
    // Streams take their channels from the same four as sounds do.
    EXPECT_EQ(m_pDevice->PlayStream(-2, Open(Load("music.ogg"), 1), 1), -1)
        << "no channel for a stream either";
}

TEST_F(SoundDeviceTest, IdleChannelsAreRecycledByAge)
{
    const char* apszNames[] = {"beep.ogg", "clap.ogg", "bell.ogg", "drum.ogg"};
    std::vector<int> anChannels;
    for (const char* pszName : apszNames)
    {
        Tick(10);
        anChannels.push_back(m_pDevice->PlaySoundA(-2, Load(pszName), 0));
    }
    EXPECT_EQ(anChannels, (std::vector<int>{0, 1, 2, 3})) << "empty channels first, in order";
    // beep.ogg is the longest of the four, so after its length and one more piece all the channels
    // are idle.
    Render(4410 + PIECE);
    Tick(10);
    // Channel 0 is the least recently used once 1 is played again.
    m_pDevice->PlaySoundA(-2, Load("clap.ogg"), 0);
    Render(3000 + PIECE);
    Tick(10);
    // Channel 1 was used again, which leaves 0, 2 and 3 in order of age. tap.ogg is in none of
    // them and takes the oldest.
    EXPECT_EQ(m_pDevice->PlaySoundA(-2, Load("tap.ogg"), 0), 0) << "the oldest idle channel";
    EXPECT_EQ(m_pDevice->IsPlaying(Load("beep.ogg")), 0);
}

// With more sounds than channels a sound loses its channel and is uploaded
// again when it plays next: from the samples it decoded the first time, and
// they are the same. A waveform with nothing loaded has no samples.
TEST_F(SoundDeviceTest, ASoundPushedOutOfItsChannelPlaysFromItsFirstDecode)
{
    CSound* pBeep = Load("beep.ogg");
    unsigned int nBytes = 0;
    const void* pFirst = pBeep->GetWaveform()->GetPCM(&nBytes);
    std::vector<int16_t> expected = Decoded("beep.ogg");
    ASSERT_NE(pFirst, nullptr);
    // The sizes have to agree before memcmp reads that many bytes from both.
    ASSERT_EQ(nBytes, expected.size() * 2);
    EXPECT_EQ(memcmp(pFirst, expected.data(), nBytes), 0) << "the whole sound, as decoded";

    ASSERT_EQ(m_pDevice->PreCacheSound(-2, pBeep), -1);
    // Four other sounds for four channels: with the clock moved on before each one, the beep is
    // the oldest and has to give way.
    for (const char* pszName : {"tap.ogg", "clap.ogg", "bell.ogg", "drum.ogg"})
    {
        Tick(10);
        m_pDevice->PreCacheSound(-2, Load(pszName));
    }
    Tick(10);
    ASSERT_GE(m_pDevice->PlaySoundA(-2, pBeep, 0), 0);
    // The sound is stereo at the output rate and plays alone at full volume, so the mixer passes
    // its samples through unchanged.
    std::vector<int16_t> out = Render(4410);
    EXPECT_TRUE(out == expected) << "the samples of its first decode";
    // The same address as at the start shows that the samples were kept.
    EXPECT_EQ(pBeep->GetWaveform()->GetPCM(nullptr), pFirst) << "not decoded again";

    CWaveform broken;
    // Starts at 1 so that the zero expected below must have been written by the call.
    unsigned int nBrokenBytes = 1;
    EXPECT_EQ(broken.GetPCM(&nBrokenBytes), nullptr) << "nothing loaded";
    EXPECT_EQ(nBrokenBytes, 0u);
}

// A channel plays the sound's own samples, not a copy, and keeps them when
// the sound is released while it plays.
TEST_F(SoundDeviceTest, ASoundReleasedWhilePlayingPlaysOnFromItsSamples)
{
    CSound* pBeep = Load("beep.ogg");
    std::vector<int16_t> expected = Decoded("beep.ogg");
    ASSERT_GE(m_pDevice->PlaySoundA(-2, pBeep, 0), 0);
    // The count includes the temporary pointer returned by this very call. A copy made by the
    // channel would show as 2.
    EXPECT_EQ(pBeep->GetWaveform()->GetSharedPCM(nullptr).use_count(), 3)
        << "the sound's, the channel's and this one";
    // The test gives up its reference here, so the sound must leave the list or TearDown would
    // release it again.
    m_apSounds.erase(std::find(m_apSounds.begin(), m_apSounds.end(), pBeep));
    pBeep->Release();
    EXPECT_TRUE(Render(4410) == expected);
}

TEST_F(SoundDeviceTest, StopKeepsThePositionAndVolumeAndPanAreHeard)
{
    CSound* pBeep = Load("beep.ogg");
    std::vector<int16_t> expected = Decoded("beep.ogg");
    int nChannel = m_pDevice->PlaySoundA(-2, pBeep, 0);
    ASSERT_GE(nChannel, 0);
    // 1024 frames are exactly two pieces, so nothing is carried over and the silence below begins
    // right at the stop.
    std::vector<int16_t> out = Render(1024);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), expected.begin())) << "the sound as decoded";
    EXPECT_EQ(m_pDevice->StopSound(nChannel, 0), 1);
    EXPECT_EQ(Render(PIECE), std::vector<int16_t>(PIECE * 2, 0)) << "silence while stopped";

    // Pan and volume are in hundredths of a decibel: 10000 to the right silences the left side,
    // and -600 is -6 dB, a factor of 10^(-6/20) = 0.5012.
    ASSERT_EQ(m_pDevice->SetPan(nChannel, 10000), 1);
    ASSERT_EQ(m_pDevice->SetVolume(nChannel, -600), 1);
    EXPECT_EQ(m_pDevice->PlaySoundA(nChannel, pBeep, 0), nChannel);
    out = Render(1024);
    for (int i = 0; i < 1024; ++i)
    {
        EXPECT_EQ(out[2 * i], 0) << "left silenced by the pan, frame " << i;
        // The sound goes on at frame 1024, where it was stopped, and not behind the silent piece.
        // The tolerance leaves room for rounding to whole samples.
        EXPECT_NEAR(out[2 * i + 1], expected[2 * (1024 + i) + 1] * 0.5012, 1.5)
            << "right at -6 dB, continuing from the stop, frame " << i;
    }
    EXPECT_EQ(m_pDevice->SetVolume(-1, 0), 0) << "no channel -1";
    EXPECT_EQ(m_pDevice->SetVolume(4, 0), 0) << "no channel 4";
}

// The player's music and effects levels: each group's volume is added to
// each channel's own, for what plays now and for what starts later.
TEST_F(SoundDeviceTest, GroupVolumesScaleSoundsAndStreamsApart)
{
    CSound* pBeep = Load("beep.ogg");
    std::vector<int16_t> expected = Decoded("beep.ogg");
    // Set before the sound starts, so the level has to be picked up by a channel that begins to
    // play later.
    ASSERT_EQ(m_pDevice->SetGroupVolume(CSoundDevice::GROUP_SOUNDS, -600), 1);
    int nChannel = m_pDevice->PlaySoundA(-2, pBeep, 0);
    ASSERT_GE(nChannel, 0);
    ASSERT_EQ(m_pDevice->SetVolume(nChannel, -600), 1);
    std::vector<int16_t> out = Render(512);
    // The decibels add up to -12, a factor of 0.2512. Every seventh frame is compared, on the left
    // side.
    for (int i = 0; i < 512; i += 7)
        EXPECT_NEAR(out[2 * i], expected[2 * i] * 0.2512, 1.5) << "-6 dB twice, frame " << i;

    // Off while it plays: silent at once; the music's group is not touched.
    ASSERT_EQ(m_pDevice->SetGroupVolume(CSoundDevice::GROUP_SOUNDS, -10000), 1);
    // The render before this took exactly one piece, so no louder samples are left over from
    // before the change.
    EXPECT_EQ(Render(PIECE), std::vector<int16_t>(PIECE * 2, 0));
    EXPECT_EQ(m_pDevice->GetGroupVolume(CSoundDevice::GROUP_STREAMS), 0);

    CSoundDevice::Stream* pMusic = Open(Load("music.ogg"), 1);
    ASSERT_EQ(m_pDevice->SetGroupVolume(CSoundDevice::GROUP_STREAMS, -10000), 1);
    ASSERT_GE(m_pDevice->PlayStream(-2, pMusic, 1), 0);
    // Waits until one stream thread has come to rest, so that the stream is ready before the first
    // piece is rendered.
    Plat_AudioEventWaitSettled(1);
    EXPECT_EQ(Render(PIECE), std::vector<int16_t>(PIECE * 2, 0)) << "music starting off stays off";
    ASSERT_EQ(m_pDevice->SetGroupVolume(CSoundDevice::GROUP_STREAMS, 0), 1);
    out = Render(PIECE);
    // The stream has been playing silently all along; turning the group up makes it heard without
    // starting it again.
    EXPECT_NE(out, std::vector<int16_t>(PIECE * 2, 0)) << "and is heard once turned up";

    // GROUP_COUNT is not a group itself, and the levels go from -10000 to 0. Anything outside is
    // refused with 0.
    EXPECT_EQ(m_pDevice->SetGroupVolume(CSoundDevice::GROUP_COUNT, 0), 0);
    EXPECT_EQ(m_pDevice->SetGroupVolume(CSoundDevice::GROUP_SOUNDS, 1), 0) << "above full";
    EXPECT_EQ(m_pDevice->SetGroupVolume(CSoundDevice::GROUP_SOUNDS, -10001), 0);
}

TEST_F(SoundDeviceTest, StopAllLeavesTheMusic)
{
    CSoundDevice::Stream* pMusic = Open(Load("music.ogg"), 1);
    int nMusic = m_pDevice->PlayStream(-2, pMusic, 1);
    ASSERT_GE(nMusic, 0);
    Plat_AudioEventWaitSettled(1);
    Tick(10);
    int nTap = m_pDevice->PlaySoundA(-2, Load("tap.ogg"), 1);
    ASSERT_GE(nTap, 0);
    Render(PIECE);
    // Channel -3 stops the sounds on all channels and passes over those that play a stream. The
    // result here is 0, unlike the 1 for stopping a single channel.
    EXPECT_EQ(m_pDevice->StopSound(-3, 0), 0);
    EXPECT_EQ(m_pDevice->IsPlaying(nTap), 0) << "the sound stopped";
    EXPECT_EQ(m_pDevice->IsPlaying(nMusic), 1) << "the music plays on";
}

TEST_F(SoundDeviceTest, LoopingStreamWrapsWithoutAGap)
{
    std::vector<int16_t> music = Decoded("music.ogg"); // 2.5 s
    CSoundDevice::Stream* pMusic = Open(Load("music.ogg"), 1);
    ASSERT_GE(m_pDevice->PlayStream(-2, pMusic, 1), 0);
    Plat_AudioEventWaitSettled(1);
    // Six seconds of a 2.5 s sound cross the loop point twice, at 2.5 s and at 5 s.
    const int nFrames = 6 * RATE;
    std::vector<int16_t> out = Render(nFrames);
    // The length stands for no difference found. Looking for the first one gives a single message
    // instead of one for each of 529200 samples.
    size_t nMismatch = out.size();
    for (size_t i = 0; i < out.size(); ++i)
    {
        // The decoded sound holds whole stereo frames, so the remainder keeps left and right in
        // step after a wrap.
        if (out[i] != music[i % music.size()])
        {
            nMismatch = i;
            break;
        }
    }
    EXPECT_EQ(nMismatch, out.size()) << "the output is the sound repeated, sample for sample; "
                                        "first difference at sample "
                                     << nMismatch;
}

TEST_F(SoundDeviceTest, ShortStreamEndsInSilenceAndStopsItself)
{
    std::vector<int16_t> music = Decoded("short.ogg"); // 0.3 s
    CSoundDevice::Stream* pStream = Open(Load("short.ogg"), 0);
    int nChannel = m_pDevice->PlayStream(-2, pStream, 0);
    ASSERT_GE(nChannel, 0);
    Plat_AudioEventWaitSettled(1);
    std::vector<int16_t> out = Render(3 * RATE);
    EXPECT_TRUE(std::equal(music.begin(), music.end(), out.begin())) << "the whole sound";
    // The sound fills 13230 * 2 = 26460 samples, and from there to the end of the three seconds
    // there must be nothing.
    EXPECT_TRUE(
        std::all_of(out.begin() + music.size(), out.end(), [](int16_t n) { return n == 0; }))
        << "then silence";
    EXPECT_EQ(m_pDevice->IsPlaying(nChannel), 0) << "the stream stopped itself";

    // Rewound, it plays again from the start on the same channel.
    EXPECT_EQ(m_pDevice->StopStream(pStream, 1), 1);
    // Three seconds end inside a piece, which leaves 308 silent frames carried over; they would
    // push the new play back by as much.
    m_anCarried.clear(); // a new recording starts with the new play
    EXPECT_EQ(m_pDevice->PlayStream(-2, pStream, 0), nChannel);
    Plat_AudioEventWaitSettled(1);
    out = Render(RATE);
    EXPECT_TRUE(std::equal(music.begin(), music.end(), out.begin())) << "from the start again";
}

TEST_F(SoundDeviceTest, LongStreamPlaysThroughItsEnd)
{
    std::vector<int16_t> music = Decoded("music.ogg"); // 2.5 s: the end falls in a refill
    CSoundDevice::Stream* pStream = Open(Load("music.ogg"), 0);
    int nChannel = m_pDevice->PlayStream(-2, pStream, 0);
    ASSERT_GE(nChannel, 0);
    Plat_AudioEventWaitSettled(1);
    // Twice the length of the sound, so the second half has to be silent. Old samples left in the
    // stream's buffer would be heard there.
    std::vector<int16_t> out = Render(5 * RATE);
    EXPECT_TRUE(std::equal(music.begin(), music.end(), out.begin())) << "the whole sound";
    EXPECT_TRUE(
        std::all_of(out.begin() + music.size(), out.end(), [](int16_t n) { return n == 0; }))
        << "then silence";
    EXPECT_EQ(m_pDevice->IsPlaying(nChannel), 0);
}

TEST_F(SoundDeviceTest, ClosingAPlayingStreamEndsItsThread)
{
    CSoundDevice::Stream* pMusic = Open(Load("music.ogg"), 1);
    int nChannel = m_pDevice->PlayStream(-2, pMusic, 1);
    ASSERT_GE(nChannel, 0);
    Plat_AudioEventWaitSettled(1);
    Render(RATE + PIECE);
    // Closed while it plays, without a stop before it; the channel must be free as soon as the
    // call returns.
    Close(pMusic);
    EXPECT_EQ(m_pDevice->IsPlaying(nChannel), 0);
    // No thread is left waiting: settling with none required returns.
    Plat_AudioEventWaitSettled(0);
}

namespace
{
// Writes 16-bit stereo samples at RATE as a plain PCM wave file. The header goes out as it lies in
// memory, which gives the little-endian numbers of the format on a little-endian machine.
void WriteWav(const std::string& sPath, const std::vector<int16_t>& anSamples)
{
    FILE* pFile = fopen(sPath.c_str(), "wb");
    ASSERT_NE(pFile, nullptr) << sPath;
    uint32_t nData = static_cast<uint32_t>(anSamples.size() * 2);
    // The members fall on their natural boundaries, so there is no padding and the struct has the
    // 44 bytes of a wave header. The RIFF size leaves out the first 8 bytes, hence 36 plus the
    // data.
    struct
    {
        char riff[4];
        uint32_t nRiffSize;
        char wave[4];
        char fmt[4];
        uint32_t nFmtSize;
        uint16_t nTag, nChannels;
        uint32_t nRate, nBytesPerSec;
        uint16_t nBlockAlign, nBits;
        char data[4];
        uint32_t nDataSize;
    } header = {{'R', 'I', 'F', 'F'},
                36 + nData,
                {'W', 'A', 'V', 'E'},
                {'f', 'm', 't', ' '},
                16,
                1,
                2,
                RATE,
                RATE * 4,
                4,
                16,
                {'d', 'a', 't', 'a'},
                nData};
    fwrite(&header, sizeof(header), 1, pFile);
    fwrite(anSamples.data(), 2, anSamples.size(), pFile);
    fclose(pFile);
}
} // namespace

// A short scene as the game plays one: looping music with two short sounds
// over it. The recording is kept where TROTTERS_SCENE_WAV says, for
// listening; the test checks that nothing clips and that the music runs
// over its loop point exactly as decoded.
TEST_F(SoundDeviceTest, SceneOfMusicAndTwoSoundsPlaysCleanly)
{
    std::vector<int16_t> music = Decoded("music.ogg");
    CSoundDevice::Stream* pMusic = Open(Load("music.ogg"), 1);
    ASSERT_GE(m_pDevice->PlayStream(-2, pMusic, 1), 0);
    Plat_AudioEventWaitSettled(1);
    // The half second ends inside a piece: 44 pieces make 22528 frames, 478 more than asked. A
    // sound started now is therefore heard from frame 22528 on.
    std::vector<int16_t> scene = Render(RATE / 2);
    Tick(10);
    ASSERT_GE(m_pDevice->PlaySoundA(-2, Load("tap.ogg"), 0), 0);
    std::vector<int16_t> more = Render(RATE / 2);
    scene.insert(scene.end(), more.begin(), more.end());
    Tick(10);
    int nBeep = m_pDevice->PlaySoundA(-2, Load("beep.ogg"), 0);
    ASSERT_GE(nBeep, 0);
    // Set after the play but before the next render, so the beep has this pan and volume from its
    // first sample.
    m_pDevice->SetPan(nBeep, -5000);
    m_pDevice->SetVolume(nBeep, -300);
    more = Render(4 * RATE);
    scene.insert(scene.end(), more.begin(), more.end());

    const char* pszKeep = getenv("TROTTERS_SCENE_WAV");
    // Without the variable the file goes into the test directory, which TearDown removes.
    WriteWav(pszKeep ? pszKeep : m_sDir + "/scene.wav", scene);

    // A clipped sample would sit at one of the limits of 16 bits, so neither limit may appear.
    for (size_t i = 0; i < scene.size(); ++i)
        ASSERT_TRUE(scene[i] > -32768 && scene[i] < 32767) << "no clipping, sample " << i;
    // Positions in samples, two to a frame. The windows of 1000 frames begin where the half
    // seconds were cut, and reach past the 478 and 444 carried frames after which the tap and the
    // beep are heard.
    size_t nTap = RATE / 2 * 2, nBeepAt = RATE * 2;
    EXPECT_FALSE(
        std::equal(scene.begin() + nTap, scene.begin() + nTap + 2000, music.begin() + nTap))
        << "the tap is heard over the music";
    EXPECT_FALSE(std::equal(scene.begin() + nBeepAt, scene.begin() + nBeepAt + 2000,
                            music.begin() + nBeepAt))
        << "the beep is heard over the music";
    // From 1.2 s on only the music plays, across its loop point at 2.5 s.
    size_t nFrom = static_cast<size_t>(RATE * 12 / 10) * 2;
    // The beep starts at frame 44544 and ends at 48954, about 1.11 s, so it is over by then. The
    // scene lasts 5 s, which is the music exactly twice.
    for (size_t i = nFrom; i < scene.size(); ++i)
        ASSERT_EQ(scene[i], music[i % music.size()]) << "the music as decoded, sample " << i;
}

// The game frame finds the device by the class name of its configuration.
TEST(SoundDeviceClass, ConstructedByName)
{
    CClass* pClass = CClass::StaticFindClass("CSoundDeviceDX6");
    ASSERT_NE(pClass, nullptr);
    EXPECT_TRUE(pClass->IsA(CSoundDevice::StaticGetClass())) << "derives from the interface";
    EXPECT_TRUE(CSoundDevice::StaticGetClass()->IsA(CObject::StaticGetClass()));
    EXPECT_TRUE(CSound::StaticGetClass()->IsA(CResource::StaticGetClass()));
    // This test has no fixture, so it switches the manual output on itself, before Init, and off
    // again at the end.
    Plat_AudioUseManualOutput(1);
    CSoundDevice* pDevice = static_cast<CSoundDevice*>(CObject::StaticConstructObject(pClass));
    ASSERT_NE(pDevice, nullptr);
    // Eight channels, unlike the four of the fixture, so the text below shows that the number
    // comes from this call.
    ASSERT_EQ(pDevice->Init(nullptr, 44100, 8), 1);
    CTextOutCapture out;
    pDevice->OnCmdSoundinfo(nullptr, &out);
    EXPECT_NE(out.m_sText.find("Max Channels:           8\n"), std::string::npos) << out.m_sText;
    pDevice->Exit();
    delete pDevice;
    Plat_AudioUseManualOutput(0);
}
