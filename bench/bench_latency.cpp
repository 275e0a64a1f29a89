// Tap to sound through the real loop: a key press goes into the window
// system's queue at a random moment, the run loop pumps it, a tick's bindings
// run the command that plays a short sound, and the mixer, run on the real
// clock in device-sized pieces (512 frames at 44.1 kHz, as the output device
// asks for them), mixes its first sample. The time from the press to that
// piece is one measurement; the benchmark reports their median and 99th
// percentile over two hundred taps.
//
// Run it where the game runs, so that presenting paces the loop as it does
// for players (under Xvfb: DISPLAY=:n bench_latency); with SDL's dummy video
// driver there is no refresh to wait for and the loop spins.

#include "engine/app/Game.h"
#include "engine/command/Config.h"
#include "engine/core/TextOutDevice.h"
#include "engine/files/Resource.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Display.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundDevice.h"
#include "tests/sound/ArchiveMaker.h"
#include "tests/sound/OggMaker.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextOutCapture.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

const int kTaps = 200;
const int kPieceFrames = 512;
const int kRate = 44100;

// The mixer's output, driven on the real clock instead of by a sound card.
class CRealTimeOutput
{
public:
    CRealTimeOutput() : m_Thread([this] { Run(); }) {}
    ~CRealTimeOutput()
    {
        m_bStop = 1;
        m_Thread.join();
    }
    // The time of the first piece with sound in it since Arm.
    void Arm() { m_bArmed = 1; }
    int Heard(Clock::time_point* pAt)
    {
        if (m_bArmed)
            return 0;
        *pAt = m_At;
        return 1;
    }
    int Silent() const { return m_bSilent; }

private:
    void Run()
    {
        std::vector<int16_t> anPiece(kPieceFrames * 2);
        auto next = Clock::now();
        const auto period = std::chrono::nanoseconds(1000000000ll * kPieceFrames / kRate);
        while (!m_bStop)
        {
            std::this_thread::sleep_until(next);
            next += period;
            Plat_AudioRender(anPiece.data(), kPieceFrames);
            int bSound =
                std::any_of(anPiece.begin(), anPiece.end(), [](int16_t n) { return n != 0; });
            m_bSilent = !bSound;
            if (bSound && m_bArmed)
            {
                m_At = Clock::now();
                m_bArmed = 0;
            }
        }
    }
    std::atomic<int> m_bStop{0};
    std::atomic<int> m_bArmed{0};
    std::atomic<int> m_bSilent{1};
    Clock::time_point m_At;
    std::thread m_Thread;
};

class CTapGame : public CGame
{
public:
    int Init() override
    {
        if (!CGame::Init())
            return 0;
        m_pTap = static_cast<CSound*>(CResource::StaticConstructResource(
            CSound::StaticGetClass(), GetFileSys(), "tap.ogg", nullptr));
        if (m_pTap)
            GetSoundDevice()->PreCacheSound(-2, m_pTap);
        m_bRunning = m_pTap != nullptr;
        return m_pTap != nullptr;
    }
    void Exit() override
    {
        if (m_pTap)
            m_pTap->Release();
        m_pTap = nullptr;
        CGame::Exit();
    }
    void OnTick() override
    {
        ExecuteBindings();
        if (m_bDone)
            Quit();
    }
    void OnDraw(const Frame&) override
    {
        CRenderDevice* pDevice = GetRenderDevice();
        pDevice->Clear(0, pDevice->ColorToBBColor(0xFFC40109), 1.0f, 0);
        pDevice->BeginScene();
        pDevice->EndScene();
        pDevice->Present();
    }
    int Execute(const char* pszLine, CTextOutDevice* pOut,
                CTList<const char*>* plCompletion) override
    {
        if (plCompletion == nullptr && strcmp(pszLine, "+tap") == 0)
        {
            GetSoundDevice()->PlaySoundA(-2, m_pTap, 0);
            return 1;
        }
        return CGame::Execute(pszLine, pOut, plCompletion);
    }

    std::atomic<int> m_bRunning{0};
    std::atomic<int> m_bDone{0};
    std::atomic<int> m_bEnded{0};

private:
    CSound* m_pTap = nullptr;
};

void PushKey(int bDown)
{
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_SPACE;
    e.key.keysym.sym = SDLK_SPACE;
    SDL_PushEvent(&e);
}

// Taps at random moments, each once the previous sound has ended; the
// delays of those that were heard, in milliseconds.
std::vector<double> Tap(CTapGame& game, CRealTimeOutput& output)
{
    std::vector<double> afDelays;
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> gap(40000, 90000);
    while (!game.m_bRunning)
    {
        if (game.m_bEnded)
            return afDelays;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int i = 0; i < kTaps; ++i)
    {
        std::this_thread::sleep_for(std::chrono::microseconds(gap(random)));
        output.Arm();
        auto pressed = Clock::now();
        PushKey(1);
        Clock::time_point heard;
        auto limit = pressed + std::chrono::milliseconds(500);
        while (!output.Heard(&heard) && Clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (output.Heard(&heard))
            afDelays.push_back(std::chrono::duration<double, std::milli>(heard - pressed).count());
        PushKey(0);
        while (!output.Silent())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    game.m_bDone = 1;
    return afDelays;
}

double Percentile(std::vector<double> af, double fShare)
{
    if (af.empty())
        return 0.0;
    std::sort(af.begin(), af.end());
    size_t n = static_cast<size_t>(fShare * static_cast<double>(af.size() - 1) + 0.5);
    return af[std::min(n, af.size() - 1)];
}

void BM_TapToFirstMixedSample(benchmark::State& state)
{
    CTempDir dir;
    std::vector<unsigned char> abTap =
        oggmaker::Encode(oggmaker::Tone(1, 22050, 1100, 880.0), 1, 22050);
    archivemaker::Write(dir / "tap.arc", {{"tap.ogg", abTap}});
    std::ofstream(dir / "tap.cfg", std::ios::binary)
        << "set g_RenderDevice CRenderDeviceDX6\r\nset g_InputDevice CInputDeviceDX6\r\n"
           "set g_SoundDevice CSoundDeviceDX6\r\nset r_Width 800\r\nset r_Height 600\r\n"
           "set r_BitDepth 32\r\nbind space +tap\r\nset r_PresentPath "
        << (state.range(0) ? "accelerated" : "auto") << "\r\n";
    Plat_AudioUseManualOutput(1);
    for (auto _ : state)
    {
        CTapGame* pGame = new CTapGame;
        CRealTimeOutput output;
        std::vector<double> afDelays;
        std::thread tapper([&] { afDelays = Tap(*pGame, output); });
        CTextOutCapture log;
        pGame->Run(&log, dir.Path().c_str(), "tap.cfg");
        pGame->m_bEnded = 1;
        tapper.join();
        if (afDelays.empty())
            state.SkipWithError(("nothing was heard; the log:\n" + log.m_sText).c_str());
        delete pGame;
        state.counters["median_ms"] = Percentile(afDelays, 0.5);
        state.counters["p99_ms"] = Percentile(afDelays, 0.99);
        state.counters["heard"] = static_cast<double>(afDelays.size());
    }
    const char* pszDriver = SDL_GetCurrentVideoDriver();
    state.SetLabel(pszDriver ? pszDriver : "no video");
}
// The path chosen for the machine, and the accelerated renderer forced (on a
// machine without a graphics processor: OpenGL on the software rasteriser).
BENCHMARK(BM_TapToFirstMixedSample)
    ->ArgName("accelerated")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
} // namespace

BENCHMARK_MAIN();
