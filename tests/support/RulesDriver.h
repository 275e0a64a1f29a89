#pragma once

// Drives the rules of one event the way a contest's tick does: the bound
// key's command first, then the event's steps, then the contest's clocks and
// rhythm model. The event's tests derive their driver from it and give the
// rules their tuning in the constructor.

#include "game/contests/ContestRules.h"

#include <cstdint>
#include <functional>

namespace gametest
{
template <class RULES> class CTRulesDriver
{
public:
    explicit CTRulesDriver(int64_t nTick = 20000) : m_nTick(nTick) {}

    // One game tick: a tap of the rhythm key, a press of the action key
    // (m_fnAction), or another key; each of them is a key press for the event.
    unsigned int Tick(int bTap, int bAction = 0, int bKey = 0)
    {
        if (bTap)
            m_c.Execute("+rhythm", nullptr, nullptr);
        if (bAction && m_fnAction)
            m_fnAction();
        unsigned int nCues = m_r.Tick(m_nTick, bTap || bAction || bKey, m_c);
        m_c.AdvanceClocks(m_nTick, m_nNow += m_nTick);
        m_c.TickRhythm(m_nTick);
        ++m_nTicks;
        m_nAllCues |= nCues;
        if (m_fnCues)
            m_fnCues(nCues);
        return nCues;
    }
    // Ticks until the state is nState, at most nMax ticks, tapping every
    // nEvery ticks (0: never). Returns the ticks taken, -1 when never.
    int TickUntil(int nState, int nMax, int nEvery)
    {
        for (int i = 1; i <= nMax; ++i)
        {
            Tick(nEvery > 0 && m_nTicks % nEvery == 0);
            if (m_c.m_State == nState)
                return i;
        }
        return -1;
    }
    void TickFor(int nTicks, int nEvery)
    {
        for (int i = 0; i < nTicks; ++i)
            Tick(nEvery > 0 && m_nTicks % nEvery == 0);
    }

    const int64_t m_nTick;
    CContestRules m_c;
    RULES m_r;
    // What the action key does: the event's jump, throw or release.
    std::function<void()> m_fnAction;
    // Sees the cues of every tick as it ends.
    std::function<void(unsigned int)> m_fnCues;
    int64_t m_nNow = 5000000;
    int m_nTicks = 0;
    unsigned int m_nAllCues = 0;
};
} // namespace gametest
