#pragma once

// Monotonic time in microseconds since Init. Time never runs backwards: a
// counter reading smaller than the one before, as when the counter is read on
// another processor or the 32-bit tick count wraps, counts as no time at all.
//
// The previous reading is shared by every timer of the process, so a timer
// only gathers the time that passed since the last GetTime of any timer. The
// system uses one timer, the application's.

#include "engine/Export.h"

#include <cstdint>

class ENGINE_API CTimer
{
public:
    CTimer();

    // Picks the performance counter when there is one, else the millisecond
    // tick count, and starts the time at 0. Returns 1.
    int Init();
    // Microseconds since Init.
    int64_t GetTime();
    // Ticks per second of the clock in use (the counter's low 32 bits, or the
    // tick count's rate from the clock increment), 0 when unknown.
    uint32_t GetFrequency() const;

private:
    int m_bHighRes;
    uint64_t m_nElapsed;   // counter ticks, or milliseconds without the counter
    uint64_t m_nFrequency; // counter ticks per second; 0 without the counter

    static uint64_t ms_nLastCounter;
    static int ms_bLastCounter;
    static uint32_t ms_nLastTick;
    static int ms_bLastTick;
};
