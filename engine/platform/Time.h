#pragma once

// Monotonic clocks. The performance counter counts nanoseconds of the
// system's monotonic clock; the tick count is milliseconds that wrap after
// 2^32, like the Windows call it replaces.
//
// Tests replace both clocks with a fake one that moves only when told to, so
// that timing code runs the same on every machine.

#include "engine/Export.h"

#include <cstdint>

// 1 when the performance counter is available (always on POSIX, unless a test
// turned it off).
ENGINE_API int Plat_HasPerformanceCounter();
ENGINE_API uint64_t Plat_GetPerformanceCounter();
ENGINE_API uint64_t Plat_GetPerformanceFrequency();
ENGINE_API uint32_t Plat_GetTickCount();
// The performance counter of the machine's own clock, even while the fake
// clock is on: for measuring hardware against real time (a busy wait on the
// fake counter would never end). Same frequency as the performance counter.
ENGINE_API uint64_t Plat_GetMonotonicCounter();
// The system clock's time increment in 100-nanosecond units, 0 when unknown.
ENGINE_API uint32_t Plat_GetClockIncrement();

// The fake clock for tests: while enabled, the counter and the tick count read
// the fake time, which starts where it was left and moves by Advance only.
// bHighRes 0 makes the counter unavailable, to test the tick-count path.
ENGINE_API void Plat_EnableFakeClock(int bEnabled, int bHighRes);
ENGINE_API void Plat_AdvanceFakeClock(uint64_t nNanoseconds);
// Sets the fake counter reading directly (it may go backwards, as a counter
// read on another processor can).
ENGINE_API void Plat_SetFakeClock(uint64_t nNanoseconds);
