#include "engine/platform/Time.h"

#include <atomic>
#include <time.h>

namespace
{
const uint64_t kNanosecondsPerSecond = 1000000000ull;
const uint64_t kNanosecondsPerMillisecond = 1000000ull;
// The tick count moves in whole milliseconds: 10,000 units of 100 ns.
const uint32_t kTickIncrement = 10000;

// The clock measurement reads the counter from its own threads, so the fake
// clock's state is atomic even though only tests change it.
std::atomic<int> s_bFakeEnabled(0);
std::atomic<int> s_bFakeHighRes(1);
std::atomic<uint64_t> s_nFakeNanoseconds(0);

uint64_t ReadMonotonicNanoseconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * kNanosecondsPerSecond +
           static_cast<uint64_t>(ts.tv_nsec);
}

uint64_t ReadNanoseconds()
{
    if (s_bFakeEnabled.load())
        return s_nFakeNanoseconds.load();
    return ReadMonotonicNanoseconds();
}
} // namespace

int Plat_HasPerformanceCounter()
{
    if (s_bFakeEnabled.load())
        return s_bFakeHighRes.load();
    return 1;
}

uint64_t Plat_GetPerformanceCounter()
{
    return ReadNanoseconds();
}

uint64_t Plat_GetPerformanceFrequency()
{
    return kNanosecondsPerSecond;
}

uint64_t Plat_GetMonotonicCounter()
{
    return ReadMonotonicNanoseconds();
}

uint32_t Plat_GetTickCount()
{
    // Truncation to 32 bits is the wrap-around every 49.7 days that callers
    // of a tick count expect.
    return static_cast<uint32_t>(ReadNanoseconds() / kNanosecondsPerMillisecond);
}

uint32_t Plat_GetClockIncrement()
{
    return kTickIncrement;
}

void Plat_EnableFakeClock(int bEnabled, int bHighRes)
{
    s_bFakeHighRes.store(bHighRes ? 1 : 0);
    s_bFakeEnabled.store(bEnabled ? 1 : 0);
}

void Plat_AdvanceFakeClock(uint64_t nNanoseconds)
{
    s_nFakeNanoseconds.fetch_add(nNanoseconds);
}

void Plat_SetFakeClock(uint64_t nNanoseconds)
{
    s_nFakeNanoseconds.store(nNanoseconds);
}
