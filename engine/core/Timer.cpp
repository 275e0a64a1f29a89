#include "engine/core/Timer.h"

#include "engine/platform/Time.h"

namespace
{
const uint64_t kMicrosecondsPerSecond = 1000000;

// Elapsed counter ticks in microseconds, exact and without overflow for any
// frequency below 1.8e13: the whole seconds and the remainder are converted
// apart, because a nanosecond count times a million leaves 64 bits after
// about 2.5 hours.
uint64_t TicksToMicroseconds(uint64_t nTicks, uint64_t nFrequency)
{
    if (nFrequency == 0)
        return 0;
    return (nTicks / nFrequency) * kMicrosecondsPerSecond +
           (nTicks % nFrequency) * kMicrosecondsPerSecond / nFrequency;
}
} // namespace

uint64_t CTimer::ms_nLastCounter = 0;
int CTimer::ms_bLastCounter = 0;
uint32_t CTimer::ms_nLastTick = 0;
int CTimer::ms_bLastTick = 0;

CTimer::CTimer() : m_bHighRes(0), m_nElapsed(0), m_nFrequency(0) {}

int CTimer::Init()
{
    m_nFrequency = Plat_HasPerformanceCounter() ? Plat_GetPerformanceFrequency() : 0;
    m_bHighRes = m_nFrequency != 0;
    m_nElapsed = 0;
    GetTime();
    return 1;
}

int64_t CTimer::GetTime()
{
    if (m_bHighRes)
    {
        uint64_t nReading = Plat_GetPerformanceCounter();
        uint64_t nStep = 0;
        if (ms_bLastCounter && nReading >= ms_nLastCounter)
            nStep = nReading - ms_nLastCounter;
        ms_nLastCounter = nReading;
        ms_bLastCounter = 1;
        m_nElapsed += nStep;
        return static_cast<int64_t>(TicksToMicroseconds(m_nElapsed, m_nFrequency));
    }

    uint32_t nReading = Plat_GetTickCount();
    uint32_t nStep = 0;
    if (ms_bLastTick && nReading >= ms_nLastTick)
        nStep = nReading - ms_nLastTick;
    ms_nLastTick = nReading;
    ms_bLastTick = 1;
    m_nElapsed += nStep;
    return static_cast<int64_t>(m_nElapsed * 1000);
}

uint32_t CTimer::GetFrequency() const
{
    if (m_bHighRes)
        return static_cast<uint32_t>(m_nFrequency);
    uint32_t nIncrement = Plat_GetClockIncrement();
    return nIncrement ? 10000000u / nIncrement : 0;
}
