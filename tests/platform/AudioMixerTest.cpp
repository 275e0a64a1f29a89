/*
 * Drives the mixer through its Plat_ functions: sample data goes into sound buffers, the buffers
 * are played, and what comes out is compared with numbers worked out by hand. The fixture's cases
 * switch to manual output and pull frames with Plat_AudioRender, so time advances by exactly the
 * frames asked for. The AudioOutput cases open SDL's dummy driver, its disk driver or no driver
 * instead, and where they play a buffer they wait for its stop event. Sizes, offsets and positions
 * in the buffer calls are in bytes, while rendering counts frames of two 16-bit samples.
 */
#include "engine/platform/Audio.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The mixer is driven by hand (manual output), so every sample is known.
namespace
{
// Opens the mixer at 44100 Hz around each case and keeps the buffers that Make creates, so that
// TearDown can destroy them even when an assertion ends the case early.
class AudioMixerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Manual output is chosen before the mixer is opened, and switched off after it is closed.
        Plat_AudioUseManualOutput(1);
        ASSERT_EQ(Plat_AudioOpen(44100), 1);
    }
    void TearDown() override
    {
        // The buffers go while the mixer is still open. A case must not destroy a buffer that came
        // from Make, or it would be destroyed a second time here.
        for (PLAT_SOUNDBUFFER* p : m_apBuffers)
            Plat_SoundBufferDestroy(p);
        Plat_AudioClose();
        Plat_AudioUseManualOutput(0);
    }

    // Creates a 16-bit buffer filled with the given samples and leaves its release to TearDown.
    // The samples are interleaved when nChannels is 2, so their number should be a multiple of
    // nChannels.
    PLAT_SOUNDBUFFER* Make(int nChannels, int nRate, const std::vector<int16_t>& anSamples)
    {
        PLAT_AUDIOFORMAT format = {nChannels, nRate, 16};
        PLAT_SOUNDBUFFER* p =
            Plat_SoundBufferCreate(format, static_cast<uint32_t>(anSamples.size() * 2));
        EXPECT_NE(p, nullptr);
        void* pData = nullptr;
        uint32_t nBytes = 0;
        // Offset 0 with size 0 asks for the whole buffer, which the check on nBytes confirms
        // before that many bytes are copied.
        EXPECT_EQ(Plat_SoundBufferLock(p, 0, 0, &pData, &nBytes), 1);
        EXPECT_EQ(nBytes, anSamples.size() * 2);
        memcpy(pData, anSamples.data(), nBytes);
        EXPECT_EQ(Plat_SoundBufferUnlock(p, pData), 1);
        m_apBuffers.push_back(p);
        return p;
    }

    // Pulls the next nFrames from the mixer as interleaved left and right samples, so the result
    // holds 2 * nFrames values. A call moves the playing buffers on: a second Render continues
    // where the first one ended.
    static std::vector<int16_t> Render(int nFrames)
    {
        std::vector<int16_t> an(static_cast<size_t>(nFrames) * 2);
        Plat_AudioRender(an.data(), nFrames);
        return an;
    }

    // Builds nStart, nStart + nStep and so on; Ramp(4, 10, 10) is 10, 20, 30, 40. The values must
    // fit in 16 bits, as the cast does not saturate.
    static std::vector<int16_t> Ramp(int nCount, int nStart, int nStep)
    {
        std::vector<int16_t> an(static_cast<size_t>(nCount));
        for (int i = 0; i < nCount; ++i)
            an[i] = static_cast<int16_t>(nStart + i * nStep);
        return an;
    }

    std::vector<PLAT_SOUNDBUFFER*> m_apBuffers;
};
} // namespace

TEST_F(AudioMixerTest, StereoAtTheOutputRatePassesThrough)
{
    // 2000 samples are 1000 stereo frames, from -1000 up to 999, so rendering 1000 frames uses up
    // the buffer exactly.
    std::vector<int16_t> an = Ramp(2000, -1000, 1);
    PLAT_SOUNDBUFFER* p = Make(2, 44100, an);
    ASSERT_EQ(Plat_SoundBufferPlay(p, 0), 1);
    std::vector<int16_t> out = Render(1000);
    EXPECT_EQ(out, an) << "sample for sample";
    EXPECT_EQ(Plat_SoundBufferIsPlaying(p), 0) << "a buffer played to its end stops";
    // Starts at 1 so that the 0 checked below has to come from the call.
    uint32_t nPosition = 1;
    Plat_SoundBufferGetPosition(p, &nPosition);
    EXPECT_EQ(nPosition, 0u) << "and rewinds";
    EXPECT_EQ(Render(10), std::vector<int16_t>(20, 0)) << "then silence";
}

TEST_F(AudioMixerTest, MonoPlaysOnBothSides)
{
    // Three mono frames rendered as four: each sample appears left and right, and the fourth frame
    // is silence.
    PLAT_SOUNDBUFFER* p = Make(1, 44100, {100, -200, 300});
    Plat_SoundBufferPlay(p, 0);
    EXPECT_EQ(Render(4), (std::vector<int16_t>{100, 100, -200, -200, 300, 300, 0, 0}));
}

TEST_F(AudioMixerTest, HalfRateInterpolatesLinearly)
{
    // 22050 Hz at a 44100 Hz output moves half a source frame per output frame. Output frame 1 is
    // (0 + 1000) / 2 = 500, frame 3 is (1000 - 1000) / 2 = 0, and frame 7 has no successor, so it
    // is (3000 + 0) / 2 = 1500.
    PLAT_SOUNDBUFFER* p = Make(1, 22050, {0, 1000, -1000, 3000});
    Plat_SoundBufferPlay(p, 0);
    std::vector<int16_t> out = Render(8);
    std::vector<int16_t> left;
    for (size_t i = 0; i < out.size(); i += 2)
        left.push_back(out[i]);
    EXPECT_EQ(left, (std::vector<int16_t>{0, 500, 1000, 0, -1000, 1000, 3000, 1500}))
        << "every second output frame lies halfway; the last fades toward silence";
}

TEST_F(AudioMixerTest, SumsSaturateInsteadOfWrapping)
{
    // The sums are 60000 and -60000. Cut to 16 bits they would come out as -5536 and 5536, with
    // the sign flipped; the mixer has to clamp them to the ends of the range.
    Plat_SoundBufferPlay(Make(1, 44100, {30000, -30000}), 0);
    Plat_SoundBufferPlay(Make(1, 44100, {30000, -30000}), 0);
    EXPECT_EQ(Render(2), (std::vector<int16_t>{32767, 32767, -32768, -32768}));
}

TEST_F(AudioMixerTest, VolumeAndPanFollowTheDecibelLaw)
{
    // Volume and pan are in hundredths of a decibel, so a side's factor is 10 to the power of
    // value / 2000. A positive pan lowers the left side and a negative one the right, on top of
    // the volume: volume -600 with pan 600 leaves the left at -1200, and 20000 * 0.2512 is about
    // 5024.
    struct CASE
    {
        int nVolume;
        int nPan;
        int nLeft;
        int nRight;
    };
    const CASE aCases[] = {
        {0, 0, 20000, 20000},     {-600, 0, 10024, 10024}, // -6 dB is about half
        {-2000, 0, 2000, 2000},   {0, 10000, 0, 20000},    // right only
        {0, -2000, 20000, 2000},  {-10000, 0, 0, 0},       // silence
        {-600, 600, 5024, 10024},
    };
    for (const CASE& c : aCases)
    {
        // One frame long, so the single rendered frame plays it to its end and it adds nothing to
        // the next case's sum.
        PLAT_SOUNDBUFFER* p = Make(1, 44100, {20000});
        ASSERT_EQ(Plat_SoundBufferSetVolume(p, c.nVolume), 1);
        ASSERT_EQ(Plat_SoundBufferSetPan(p, c.nPan), 1);
        Plat_SoundBufferPlay(p, 0);
        std::vector<int16_t> out = Render(1);
        // The tolerance of 1 leaves room for either rounding or truncating the scaled sample.
        EXPECT_NEAR(out[0], c.nLeft, 1) << "left at volume " << c.nVolume << ", pan " << c.nPan;
        EXPECT_NEAR(out[1], c.nRight, 1) << "right at volume " << c.nVolume << ", pan " << c.nPan;
    }
    PLAT_SOUNDBUFFER* p = m_apBuffers.front();
    EXPECT_EQ(Plat_SoundBufferSetVolume(p, 1), 0) << "above 0 is refused";
    EXPECT_EQ(Plat_SoundBufferSetPan(p, 10001), 0) << "beyond the right is refused";
}

TEST_F(AudioMixerTest, LoopingWrapsWithoutAGap)
{
    // Three stereo frames rendered as seven: two full passes and the first frame of a third, with
    // no silence or blended frame at the seam.
    PLAT_SOUNDBUFFER* p = Make(2, 44100, {1, -1, 2, -2, 3, -3});
    Plat_SoundBufferPlay(p, 1);
    std::vector<int16_t> out = Render(7);
    EXPECT_EQ(out, (std::vector<int16_t>{1, -1, 2, -2, 3, -3, 1, -1, 2, -2, 3, -3, 1, -1}));
    EXPECT_EQ(Plat_SoundBufferIsPlaying(p), 1);
}

TEST_F(AudioMixerTest, StopKeepsThePosition)
{
    // Sample i is i * 10, so a rendered value tells which frame it came from: the 300 further down
    // is frame 30.
    PLAT_SOUNDBUFFER* p = Make(1, 44100, Ramp(100, 0, 10));
    Plat_SoundBufferPlay(p, 0);
    Render(30);
    Plat_SoundBufferStop(p);
    uint32_t nPosition = 0;
    Plat_SoundBufferGetPosition(p, &nPosition);
    EXPECT_EQ(nPosition, 60u) << "30 mono frames in";
    EXPECT_EQ(Render(1), (std::vector<int16_t>{0, 0})) << "silent while stopped";
    Plat_SoundBufferPlay(p, 0);
    EXPECT_EQ(Render(1), (std::vector<int16_t>{300, 300})) << "play continues from there";
    // A mono frame is 2 bytes, so byte 21 lies inside frame 10, which starts at byte 20.
    ASSERT_EQ(Plat_SoundBufferSetPosition(p, 21), 1);
    Plat_SoundBufferGetPosition(p, &nPosition);
    EXPECT_EQ(nPosition, 20u) << "positions round down to a frame";
    // The buffer is 200 bytes long, so 200 is the first offset past the last frame.
    EXPECT_EQ(Plat_SoundBufferSetPosition(p, 200), 0) << "beyond the end is refused";
}

TEST_F(AudioMixerTest, FrequencyChangesTheStep)
{
    PLAT_SOUNDBUFFER* p = Make(1, 44100, Ramp(10, 0, 100));
    // 88200 Hz at a 44100 Hz output takes two source frames per output frame, so samples 0, 2 and
    // 4 are heard and the position stands at frame 6.
    EXPECT_EQ(Plat_SoundBufferSetFrequency(p, 88200), 1);
    Plat_SoundBufferPlay(p, 0);
    std::vector<int16_t> out = Render(3);
    EXPECT_EQ(out, (std::vector<int16_t>{0, 0, 200, 200, 400, 400})) << "twice as fast";
    EXPECT_EQ(Plat_SoundBufferSetFrequency(p, 99), 0) << "below the range";
    EXPECT_EQ(Plat_SoundBufferSetFrequency(p, 100001), 0) << "above the range";
    EXPECT_EQ(Plat_SoundBufferSetFrequency(p, 0), 1) << "0 restores the own rate";
    // Sample 6 comes next: neither the refused frequencies nor the return to the buffer's own rate
    // moved the position.
    EXPECT_EQ(Render(1), (std::vector<int16_t>{600, 600}));
}

TEST_F(AudioMixerTest, NotificationsFireWhenPassedAndOnStop)
{
    PLAT_SOUNDBUFFER* p = Make(2, 44100, std::vector<int16_t>(2000, 7)); // 1000 frames
    PLAT_AUDIOEVENT* apEvents[3] = {Plat_AudioEventCreate(), Plat_AudioEventCreate(),
                                    Plat_AudioEventCreate()};
    // The offsets are in bytes. The buffer has 1000 frames of 4 bytes, so 2000 is its middle; the
    // third entry names the stop instead of a place.
    PLAT_NOTIFY aNotify[3] = {
        {0, apEvents[0]}, {2000, apEvents[1]}, {PLAT_NOTIFY_STOP, apEvents[2]}};
    ASSERT_EQ(Plat_SoundBufferSetNotifications(p, aNotify, 3), 1);
    // Byte 4 is frame 1. Starting behind offset 0 means that the start event can come only from
    // the wrap.
    Plat_SoundBufferSetPosition(p, 4);
    Plat_SoundBufferPlay(p, 1);
    EXPECT_EQ(Plat_SoundBufferSetNotifications(p, aNotify, 3), 0) << "refused while playing";

    Render(400); // to frame 401, byte 1604: nothing passed
    Render(200); // to byte 2404: the half passed
    // The wait returns the index of a signalled event. The three waits on the same array expect 1,
    // 0 and 2, which a scan in a fixed order can give only if a wait clears the event it reports.
    EXPECT_EQ(Plat_AudioEventWait(apEvents, 3), 1) << "the half was passed";
    Render(500); // wraps to frame 101
    EXPECT_EQ(Plat_AudioEventWait(apEvents, 3), 0) << "the start was passed at the wrap";
    Plat_SoundBufferStop(p);
    EXPECT_EQ(Plat_AudioEventWait(apEvents, 3), 2) << "stopping fires the stop event";
    for (PLAT_AUDIOEVENT* pEvent : apEvents)
        Plat_AudioEventDestroy(pEvent);
}

TEST_F(AudioMixerTest, LocksCopyRegions)
{
    PLAT_SOUNDBUFFER* p = Make(1, 44100, std::vector<int16_t>(8, 0));
    void* pData = nullptr;
    uint32_t nBytes = 0;
    // Offset 8 and length 8 cover samples 4 to 7 of the eight.
    ASSERT_EQ(Plat_SoundBufferLock(p, 8, 8, &pData, &nBytes), 1) << "the second half";
    void* pOther = nullptr;
    EXPECT_EQ(Plat_SoundBufferLock(p, 0, 8, &pOther, &nBytes), 0) << "one lock at a time";
    int16_t an[4] = {1, 2, 3, 4};
    memcpy(pData, an, 8);
    Plat_SoundBufferPlay(p, 0);
    // The whole buffer is played while the lock is held. If the lock handed out the mixer's own
    // memory, 1 to 4 would already be heard in the last four frames.
    EXPECT_EQ(Render(8), std::vector<int16_t>(16, 0)) << "nothing written before the unlock";
    ASSERT_EQ(Plat_SoundBufferUnlock(p, pData), 1);
    Plat_SoundBufferSetPosition(p, 8);
    Plat_SoundBufferPlay(p, 0);
    EXPECT_EQ(Render(4), (std::vector<int16_t>{1, 1, 2, 2, 3, 3, 4, 4}));
    // 12 + 8 = 20 bytes, but the buffer has 16.
    EXPECT_EQ(Plat_SoundBufferLock(p, 12, 8, &pData, &nBytes), 0) << "beyond the end";
}

TEST_F(AudioMixerTest, WritesGoStraightIntoTheBuffer)
{
    PLAT_SOUNDBUFFER* p = Make(1, 44100, std::vector<int16_t>(8, 0));
    int16_t an[4] = {5, 6, 7, 8};
    // Byte 4 is sample 2, so the four values land in samples 2 to 5, behind two frames of silence.
    ASSERT_EQ(Plat_SoundBufferWrite(p, 4, an, 8), 1);
    Plat_SoundBufferPlay(p, 0);
    EXPECT_EQ(Render(6), (std::vector<int16_t>{0, 0, 0, 0, 5, 5, 6, 6, 7, 7, 8, 8}));
    EXPECT_EQ(Plat_SoundBufferWrite(p, 12, an, 8), 0) << "beyond the end";
    // A length of 0 does not excuse an offset outside the 16 bytes.
    EXPECT_EQ(Plat_SoundBufferWrite(p, 17, an, 0), 0) << "an offset beyond the end";
    void* pData = nullptr;
    ASSERT_EQ(Plat_SoundBufferLock(p, 0, 8, &pData, nullptr), 1);
    EXPECT_EQ(Plat_SoundBufferWrite(p, 8, an, 8), 0) << "not while locked";
    EXPECT_EQ(Plat_SoundBufferUnlock(p, pData), 1);
}

TEST_F(AudioMixerTest, SharedSamplesPlayWhereTheyLieAndLiveWithTheBuffer)
{
    auto pOwner = std::make_shared<std::vector<int16_t>>(Ramp(4, 10, 10));
    // A weak pointer does not keep the samples alive, so it shows whether the buffer still owns
    // them.
    std::weak_ptr<std::vector<int16_t>> watch = pOwner;
    PLAT_AUDIOFORMAT format = {1, 44100, 16};
    // The shared pointer passed in points at the first sample but shares ownership of the whole
    // vector. The buffer is made without Make, so this case destroys it itself.
    PLAT_SOUNDBUFFER* p = Plat_SoundBufferCreateShared(
        format, std::shared_ptr<const void>(pOwner, pOwner->data()), 8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Plat_SoundBufferCreateShared(format, nullptr, 8), nullptr);
    pOwner.reset();
    EXPECT_FALSE(watch.expired()) << "the buffer holds the samples";

    Plat_SoundBufferPlay(p, 0);
    EXPECT_EQ(Render(4), (std::vector<int16_t>{10, 10, 20, 20, 30, 30, 40, 40}));
    int16_t an[2] = {1, 2};
    void* pData = nullptr;
    EXPECT_EQ(Plat_SoundBufferWrite(p, 0, an, 4), 0) << "the samples are read only";
    EXPECT_EQ(Plat_SoundBufferLock(p, 0, 4, &pData, nullptr), 0);
    // The first sample is still 10, so the refused write changed nothing.
    EXPECT_EQ(watch.lock()->at(0), 10);
    Plat_SoundBufferDestroy(p);
    EXPECT_TRUE(watch.expired()) << "and lets them go with it";
}

TEST_F(AudioMixerTest, CapsCountTheBuffers)
{
    Make(2, 44100, std::vector<int16_t>(1000, 0));
    PLAT_AUDIOCAPS caps;
    Plat_AudioGetCaps(&caps);
    // 1000 samples of 2 bytes each.
    EXPECT_EQ(caps.nMemoryUsed, 2000u);
    EXPECT_EQ(caps.nOutputRate, 44100);
    EXPECT_EQ(caps.nMinRate, 100);
    EXPECT_EQ(caps.nMaxRate, 100000);
    // 600 bytes are 100 whole frames of three 16-bit channels, so the size gives no cause for the
    // refusal.
    PLAT_AUDIOFORMAT bad = {3, 44100, 16};
    EXPECT_EQ(Plat_SoundBufferCreate(bad, 600), nullptr) << "three channels are refused";
}

// The real output under SDL's dummy driver: it opens, reports its format and
// closes again while its callback runs.
TEST(AudioOutput, OpensTheDummyDriver)
{
    // Never the machine's loudspeakers, whatever the test runner passes on.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Plat_AudioUseManualOutput(0);
    ASSERT_EQ(Plat_AudioOpen(44100), 1);
    PLAT_AUDIOCAPS caps;
    Plat_AudioGetCaps(&caps);
    EXPECT_EQ(caps.nOutputRate, 44100);
    EXPECT_GT(caps.nOutputFrames, 0);
    // The variable is read back because setenv with a last argument of 0 keeps a value that was
    // already set, and then a different driver may be running.
    if (strcmp(getenv("SDL_AUDIODRIVER"), "dummy") == 0)
    {
        EXPECT_EQ(caps.bSilent, 1) << "the dummy driver is heard nowhere, and says so";
    }
    Plat_AudioClose();
    Plat_AudioGetCaps(&caps);
    EXPECT_EQ(caps.nOutputRate, 0) << "closed";
}

// SDL's disk driver writes what the mixer gives the device to a file. The
// buffer's samples must appear in it unchanged, wherever the recording
// happens to start; nothing here depends on how fast the driver runs.
TEST(AudioOutput, DiskDriverRecordsTheMix)
{
    CTempDir temp;
    std::string sFile = temp / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", sFile.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    Plat_AudioUseManualOutput(0);
    ASSERT_EQ(Plat_AudioOpen(44100), 1);

    std::vector<int16_t> an(2 * 2000);
    // The values stay between -10000 and 9999, and none repeats within the 4000 samples because 37
    // and 20000 share no factor. A match in the recording therefore cannot be a shifted one.
    for (size_t i = 0; i < an.size(); ++i)
        an[i] = static_cast<int16_t>((i * 37) % 20000 - 10000);
    PLAT_AUDIOFORMAT format = {2, 44100, 16};
    PLAT_SOUNDBUFFER* p = Plat_SoundBufferCreate(format, static_cast<uint32_t>(an.size() * 2));
    void* pData = nullptr;
    uint32_t nBytes = 0;
    ASSERT_EQ(Plat_SoundBufferLock(p, 0, 0, &pData, &nBytes), 1);
    memcpy(pData, an.data(), nBytes);
    Plat_SoundBufferUnlock(p, pData);
    PLAT_AUDIOEVENT* pStopped = Plat_AudioEventCreate();
    PLAT_NOTIFY notify = {PLAT_NOTIFY_STOP, pStopped};
    Plat_SoundBufferSetNotifications(p, &notify, 1);
    Plat_SoundBufferPlay(p, 0);
    EXPECT_EQ(Plat_AudioEventWait(&pStopped, 1), 0) << "the buffer plays to its end and stops";
    // The output is closed before the recording is read, so the driver is no longer writing to the
    // file. The buffer then goes before the event that its notification names.
    Plat_AudioClose();
    Plat_SoundBufferDestroy(p);
    Plat_AudioEventDestroy(pStopped);

    // Room for about 12 seconds of stereo at 44100 Hz; reading stops there if the file is longer.
    // fread returns the number of samples, which becomes the vector's size.
    std::vector<int16_t> recorded(1 << 20);
    FILE* pFile = fopen(sFile.c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    recorded.resize(fread(recorded.data(), 2, recorded.size(), pFile));
    fclose(pFile);
    EXPECT_NE(std::search(recorded.begin(), recorded.end(), an.begin(), an.end()), recorded.end())
        << "the sound is in the recording sample for sample";
}

// Without any output that SDL can open the mixer still runs, into nothing, at
// the output's pace: a buffer plays on the real clock, ends and notifies.
TEST(AudioOutput, NoOutputPlaysSilentlyOnTheRealClock)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Plat_AudioUseManualOutput(0);
    ASSERT_EQ(Plat_AudioOpen(44100), 1) << "a game without sound is still a game";
    PLAT_AUDIOCAPS caps;
    Plat_AudioGetCaps(&caps);
    EXPECT_EQ(caps.bSilent, 1);
    EXPECT_EQ(caps.nOutputRate, 44100);
    EXPECT_STRNE(Plat_AudioGetSilentReason(), "");

    // 8820 frames, a fifth of a second at 44100 Hz; a stereo frame has 4 bytes. The samples are
    // not filled in, since only the time they take matters.
    const uint32_t nFrames = 44100 / 5;
    PLAT_AUDIOFORMAT format = {2, 44100, 16};
    PLAT_SOUNDBUFFER* p = Plat_SoundBufferCreate(format, nFrames * 4);
    PLAT_AUDIOEVENT* pStopped = Plat_AudioEventCreate();
    PLAT_NOTIFY notify = {PLAT_NOTIFY_STOP, pStopped};
    Plat_SoundBufferSetNotifications(p, &notify, 1);
    auto start = std::chrono::steady_clock::now();
    Plat_SoundBufferPlay(p, 0);
    EXPECT_EQ(Plat_AudioEventWait(&pStopped, 1), 0) << "the buffer ends and says so";
    double fSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The bound lies below the nominal 0.2 seconds to leave a margin, yet far above what a mixer
    // that ran ahead without a clock would need.
    EXPECT_GE(fSeconds, 0.15) << "a fifth of a second of sound takes its time";
    Plat_AudioClose();
    Plat_AudioGetCaps(&caps);
    EXPECT_EQ(caps.bSilent, 0);
    Plat_SoundBufferDestroy(p);
    Plat_AudioEventDestroy(pStopped);
}
