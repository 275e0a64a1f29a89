#include "engine/platform/AudioLocal.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

// The output is SDL's audio device in 16-bit stereo; SDL converts to what the
// hardware takes. The device buffer is kept small (512 frames, 11.6 ms at
// 44.1 kHz) so that a tap is heard at once.
//
// A machine without a sound card or sound server still plays: when SDL cannot
// open an output, a thread of ours takes the device's place and mixes into
// nothing at the device's pace on the real clock, so that buffers play, end
// and notify as they would with sound.
namespace
{
const int DEVICE_FRAMES = 512;

int s_bManual = 0;
SDL_AudioDeviceID s_nDevice = 0;
// The audio subsystem is up without a device: the output could not be opened.
int s_bSubsystemOnly = 0;

struct SILENT_OUTPUT
{
    std::thread thread;
    std::mutex mutex;
    std::condition_variable wake;
    int bStop = 0;
    int bRunning = 0;
    int bDriverSilent = 0; // SDL's own output plays into nothing
    char szReason[256] = "";
};

SILENT_OUTPUT& Silent()
{
    static SILENT_OUTPUT s_silent;
    return s_silent;
}

void SDLCALL OutputCallback(void*, Uint8* pStream, int nBytes)
{
    Plat_AudioRender(reinterpret_cast<int16_t*>(pStream), nBytes / 4);
}

void SilentLoop(int nRate)
{
    SILENT_OUTPUT& silent = Silent();
    std::vector<int16_t> scratch(2 * DEVICE_FRAMES);
    const auto period = std::chrono::microseconds(1000000LL * DEVICE_FRAMES / nRate);
    auto next = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(silent.mutex);
    while (!silent.bStop)
    {
        next += period;
        if (silent.wake.wait_until(lock, next, [&] { return silent.bStop != 0; }))
            break;
        lock.unlock();
        Plat_AudioRender(scratch.data(), DEVICE_FRAMES);
        lock.lock();
        // After a stall the output catches up at once rather than in a burst.
        auto now = std::chrono::steady_clock::now();
        if (now - next > 8 * period)
            next = now;
    }
}

int StartSilentOutput(int nRate, const char* pszReason)
{
    SILENT_OUTPUT& silent = Silent();
    snprintf(silent.szReason, sizeof(silent.szReason), "%s",
             pszReason && *pszReason ? pszReason : "no audio output");
    AUDIO_STATE& state = Audio_State();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.nOutputRate = nRate;
        state.nOutputFrames = DEVICE_FRAMES;
        state.bOpen = 1;
    }
    silent.bStop = 0;
    silent.bRunning = 1;
    silent.thread = std::thread(SilentLoop, nRate);
    return 1;
}

void StopSilentOutput()
{
    SILENT_OUTPUT& silent = Silent();
    if (!silent.bRunning)
        return;
    {
        std::lock_guard<std::mutex> lock(silent.mutex);
        silent.bStop = 1;
    }
    silent.wake.notify_all();
    silent.thread.join();
    silent.bRunning = 0;
}
} // namespace

void Plat_AudioUseManualOutput(int bManual)
{
    s_bManual = bManual ? 1 : 0;
}

int Plat_AudioOpen(int nRate)
{
    if (nRate < AUDIO_MIN_RATE || nRate > AUDIO_MAX_RATE)
        return 0;
    Plat_AudioClose();
    AUDIO_STATE& state = Audio_State();
    if (s_bManual)
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.nOutputRate = nRate;
        state.nOutputFrames = DEVICE_FRAMES;
        state.bOpen = 1;
        return 1;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return StartSilentOutput(nRate, SDL_GetError());
    SDL_AudioSpec want = {};
    want.freq = nRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = DEVICE_FRAMES;
    want.callback = &OutputCallback;
    SDL_AudioSpec have = {};
    {
        // The callback may run as soon as the device opens.
        std::lock_guard<std::mutex> lock(state.mutex);
        state.nOutputRate = nRate;
    }
    s_nDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (s_nDevice == 0)
    {
        char szReason[256];
        snprintf(szReason, sizeof(szReason), "%s", SDL_GetError());
        // NOTE: the subsystem is left up until Plat_AudioClose. Quitting it
        // here waits for SDL's ALSA driver to end its device watcher, which
        // looks only every 100 ms: half the starts on a machine without a
        // sound card waited that long.
        s_bSubsystemOnly = 1;
        return StartSilentOutput(nRate, szReason);
    }
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.nOutputFrames = have.samples;
        state.bOpen = 1;
    }
    // Chosen with SDL_AUDIODRIVER=dummy: it runs on the clock and is heard
    // nowhere, which the player is told as when no output could be opened.
    const char* pszDriver = SDL_GetCurrentAudioDriver();
    if (pszDriver && strcmp(pszDriver, "dummy") == 0)
    {
        Silent().bDriverSilent = 1;
        snprintf(Silent().szReason, sizeof(Silent().szReason), "SDL's dummy audio driver");
    }
    SDL_PauseAudioDevice(s_nDevice, 0);
    return 1;
}

void Plat_AudioClose()
{
    AUDIO_STATE& state = Audio_State();
    if (s_nDevice)
    {
        // Returns once the callback has finished its last pass.
        SDL_CloseAudioDevice(s_nDevice);
        s_nDevice = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    else if (s_bSubsystemOnly)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s_bSubsystemOnly = 0;
    StopSilentOutput();
    Silent().bDriverSilent = 0;
    std::lock_guard<std::mutex> lock(state.mutex);
    state.bOpen = 0;
}

void Plat_AudioGetCaps(PLAT_AUDIOCAPS* pCaps)
{
    if (pCaps == nullptr)
        return;
    AUDIO_STATE& state = Audio_State();
    std::lock_guard<std::mutex> lock(state.mutex);
    pCaps->nMinRate = AUDIO_MIN_RATE;
    pCaps->nMaxRate = AUDIO_MAX_RATE;
    pCaps->nMemoryUsed = static_cast<uint32_t>(state.nMemoryUsed);
    pCaps->nMemoryFree = 0;
    pCaps->nHardwareVoices = 0;
    pCaps->nOutputRate = state.bOpen ? state.nOutputRate : 0;
    pCaps->nOutputFrames = state.bOpen ? state.nOutputFrames : 0;
    pCaps->bSilent = state.bOpen && (Silent().bRunning || Silent().bDriverSilent);
}

const char* Plat_AudioGetSilentReason()
{
    return Silent().bRunning || Silent().bDriverSilent ? Silent().szReason : "";
}
