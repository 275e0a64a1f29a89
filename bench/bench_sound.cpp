// The mixer's cost per second of output, and decoding through the waveform
// converter against a plain vorbisfile loop on the same data.

#include "bench/PlainVorbis.h"
#include "engine/platform/Audio.h"
#include "engine/sound/Waveform.h"
#include "tests/sound/OggMaker.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace
{
// Both mixing benchmarks step through a second of RATE frames in blocks of DEVICE_FRAMES. A frame
// is one sample per channel, so a stereo block holds 1024 int16_t values.
const int RATE = 44100;
const int DEVICE_FRAMES = 512;

// Creates a 16-bit buffer sized to the samples (two bytes each) and fills it through a lock. The
// caller owns the result and must release it with Plat_SoundBufferDestroy.
PLAT_SOUNDBUFFER* MakeBuffer(int nChannels, int nRate, const std::vector<int16_t>& anSamples)
{
    PLAT_AUDIOFORMAT format = {nChannels, nRate, 16};
    PLAT_SOUNDBUFFER* p =
        Plat_SoundBufferCreate(format, static_cast<uint32_t>(anSamples.size() * 2));
    void* pData = nullptr;
    uint32_t nBytes = 0;
    Plat_SoundBufferLock(p, 0, 0, &pData, &nBytes);
    // The length comes from the lock, so it must not exceed the bytes held in anSamples.
    memcpy(pData, anSamples.data(), nBytes);
    Plat_SoundBufferUnlock(p, pData);
    return p;
}

// Eight sound channels (stereo and mono, some at other rates, with volume and
// pan) and one two-second stream buffer, all looping; one iteration renders
// one second of output in device-sized pieces.
void BM_MixerOneSecond(benchmark::State& state)
{
    const int nVoices = static_cast<int>(state.range(0));
    // Manual output is chosen before the device is opened; the loop below then asks for each block
    // itself through Plat_AudioRender.
    Plat_AudioUseManualOutput(1);
    Plat_AudioOpen(RATE);
    std::vector<PLAT_SOUNDBUFFER*> apBuffers;
    for (int i = 0; i < nVoices; ++i)
    {
        // The remainders mix the cases: voice 3, for example, is mono at 22050 Hz with volume -900
        // and pan -1500.
        int nChannels = i % 2 ? 1 : 2;
        int nRate = i % 3 == 0 ? 22050 : RATE;
        PLAT_SOUNDBUFFER* p = MakeBuffer(
            nChannels, nRate, oggmaker::Tone(nChannels, nRate, nRate / 3, 200.0 + i * 50));
        Plat_SoundBufferSetVolume(p, -300 * (i % 4));
        Plat_SoundBufferSetPan(p, (i - 4) * 1500);
        Plat_SoundBufferPlay(p, 1);
        apBuffers.push_back(p);
    }
    PLAT_SOUNDBUFFER* pStream = MakeBuffer(2, RATE, oggmaker::Tone(2, RATE, 2 * RATE, 110.0));
    Plat_SoundBufferPlay(pStream, 1);
    apBuffers.push_back(pStream);

    std::vector<int16_t> out(DEVICE_FRAMES * 2);
    for (auto _ : state)
    {
        // 44100 is not a multiple of 512, so this makes 87 calls and renders 44544 frames, a
        // little over a second.
        for (int n = 0; n < RATE; n += DEVICE_FRAMES)
            Plat_AudioRender(out.data(), DEVICE_FRAMES);
        benchmark::DoNotOptimize(out.data());
    }
    // The buffers are destroyed while the audio is still open, and outside the timed loop.
    for (PLAT_SOUNDBUFFER* p : apBuffers)
        Plat_SoundBufferDestroy(p);
    Plat_AudioClose();
    state.SetLabel("voices + 1 stream, 1 s of 44.1 kHz stereo per iteration");
}
BENCHMARK(BM_MixerOneSecond)->Arg(8)->Unit(benchmark::kMicrosecond);

// The floor: the same number of stereo voices at the output rate summed with
// saturation, without resampling or gains.
void BM_PlainIntegerMixOneSecond(benchmark::State& state)
{
    // Matches the mixer benchmark's eight voices plus its stream; change it together with the
    // Arg(8) there.
    const int nVoices = 9;
    std::vector<std::vector<int16_t>> aVoices;
    for (int i = 0; i < nVoices; ++i)
        aVoices.push_back(oggmaker::Tone(2, RATE, RATE, 200.0 + i * 50, 0.1));
    std::vector<int32_t> sum(DEVICE_FRAMES * 2);
    std::vector<int16_t> out(DEVICE_FRAMES * 2);
    for (auto _ : state)
    {
        // Only whole blocks are mixed, 86 of them (44032 frames), so that the index into a voice
        // stays inside its one second of samples.
        for (int n = 0; n + DEVICE_FRAMES <= RATE; n += DEVICE_FRAMES)
        {
            std::fill(sum.begin(), sum.end(), 0);
            // Sums are 32-bit because nine 16-bit voices can reach 294912 in magnitude; clamping
            // comes only after the last voice, so a sum of 40000 becomes 32767.
            for (const std::vector<int16_t>& voice : aVoices)
                for (int i = 0; i < DEVICE_FRAMES * 2; ++i)
                    sum[i] += voice[n * 2 + i];
            for (int i = 0; i < DEVICE_FRAMES * 2; ++i)
                out[i] = static_cast<int16_t>(sum[i] > 32767 ? 32767
                                                             : (sum[i] < -32768 ? -32768 : sum[i]));
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_PlainIntegerMixOneSecond)->Unit(benchmark::kMicrosecond);

// Encoded once, on the first call, and shared by both decoding benchmarks. They call it before
// their timed loops, so the encoding is not measured.
const std::vector<unsigned char>& TenSeconds()
{
    static std::vector<unsigned char> s_ab =
        oggmaker::Encode(oggmaker::Tone(2, RATE, 10 * RATE, 440.0), 2, RATE);
    return s_ab;
}

// What a stream does: one second (half the stream buffer) per read.
void BM_DecodeWaveform(benchmark::State& state)
{
    const std::vector<unsigned char>& abOgg = TenSeconds();
    // PCM, stereo, 16 bits: 4 bytes a frame, hence 176400 bytes a second, which is also the size
    // of the read buffer.
    tWAVEFORMATEX wfx = {1, 2, RATE, RATE * 4, 4, 16, 0};
    std::vector<char> half(RATE * 4);
    size_t nBytes = 0;
    for (auto _ : state)
    {
        void* hHandle = nullptr;
        CWaveform::StaticConvertOpen(abOgg.data(), CWaveform::FORMAT_OGG, &wfx,
                                     static_cast<unsigned int>(abOgg.size()), &hHandle);
        unsigned int n;
        // A read of 0 bytes ends the stream. Opening and closing the converter are timed too,
        // since each iteration decodes from the start with a new handle.
        while ((n = CWaveform::StaticConvertRead(half.data(), CWaveform::FORMAT_OGG, &wfx,
                                                 static_cast<unsigned int>(half.size()),
                                                 CWaveform::FORMAT_OGG, hHandle, 0)) > 0)
            nBytes += n;
        CWaveform::StaticConvertClose(CWaveform::FORMAT_OGG, &hHandle);
    }
    // nBytes adds up over all iterations, as SetBytesProcessed expects, so the reported rate is
    // decoded PCM rather than compressed input.
    state.SetBytesProcessed(static_cast<int64_t>(nBytes));
}
BENCHMARK(BM_DecodeWaveform)->Unit(benchmark::kMillisecond);

void BM_DecodePlainVorbisfile(benchmark::State& state)
{
    const std::vector<unsigned char>& abOgg = TenSeconds();
    // Allocated once and reused, so its allocation stays out of the timing.
    std::vector<char> buffer(4096);
    size_t nBytes = 0;
    for (auto _ : state)
        nBytes += plainvorbis::DecodeWhole(abOgg, buffer);
    state.SetBytesProcessed(static_cast<int64_t>(nBytes));
}
BENCHMARK(BM_DecodePlainVorbisfile)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
