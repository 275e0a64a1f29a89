#include "engine/platform/AudioLocal.h"

#include <SDL2/SDL.h>

// The output is SDL's audio device in 16-bit stereo; SDL converts to what the
// hardware takes. The device buffer is kept small (512 frames, 11.6 ms at
// 44.1 kHz) so that a tap is heard at once.
namespace
{
const int DEVICE_FRAMES = 512;

int s_bManual = 0;
SDL_AudioDeviceID s_nDevice = 0;

void SDLCALL OutputCallback(void*, Uint8* pStream, int nBytes)
{
    Plat_AudioRender(reinterpret_cast<int16_t*>(pStream), nBytes / 4);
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
        return 0;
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
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        state.nOutputFrames = have.samples;
        state.bOpen = 1;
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
}
