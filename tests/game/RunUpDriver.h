#pragma once

// Drives the rules of an event with a run-up the way the game does, one
// tick at a time: the key bindings' commands first, then the event's steps,
// then the contest's clocks and rhythm model. The tuning is small and plain:
// one tap per second more reaches each level, at once (tapping every fifth
// tick climbs to level 10), animations of 25 frames per second of their own,
// run frame rates of 10 + 5 x level, and one track unit per level and tick.

#include "game/contests/ContestRules.h"
#include "game/contests/RunRules.h"
#include "tests/game/RulesSetup.h"

#include <functional>

namespace gametest
{
const int64_t kTick = 19999;

template <class RULES> class CRunUpDriver
{
public:
    CRunUpDriver()
    {
        gametest::SetOneTapALevel(m_c, 0.1f);
        const int anFrames[RUN_ANIM_COUNT] = {4, 4, 6, 16, 3, 3, 5, 10, 6, 10, 6};
        gametest::SetAnimations(m_r, anFrames, 5.0f);
        m_r.m_DistanceFac = 1.0f;
        m_r.m_ScoreHappy = 50;
        m_r.SetAnim(RUN_START_S);
        // Three frames have been drawn.
        for (int i = 0; i < 3; ++i)
            m_c.OnFrameDrawn();
    }

    // One game tick: a tap of the rhythm key, a press of the action key, or
    // another key; each of them is a key press for the event.
    unsigned int Tick(int bTap, int bAction = 0, int bKey = 0)
    {
        if (bTap)
            m_c.Execute("+rhythm", nullptr, nullptr);
        if (bAction && m_fnAction)
            m_fnAction();
        unsigned int nCues = m_r.Tick(kTick, bTap || bAction || bKey, m_c);
        m_c.AdvanceClocks(kTick, m_nNow += kTick);
        m_c.TickRhythm(kTick);
        ++m_nTicks;
        return nCues;
    }
    // Taps every fifth tick until the state is nState, at most nMax ticks.
    // Returns the ticks taken, -1 when never.
    int TapUntil(int nState, int nMax)
    {
        for (int i = 1; i <= nMax; ++i)
        {
            Tick(m_nTicks % 5 == 0);
            if (m_c.m_State == nState)
                return i;
        }
        return -1;
    }
    // Ticks without a key until the state is nState.
    int WaitUntil(int nState, int nMax)
    {
        for (int i = 1; i <= nMax; ++i)
        {
            Tick(0);
            if (m_c.m_State == nState)
                return i;
        }
        return -1;
    }

    CContestRules m_c;
    RULES m_r;
    // What the action key does: the event's jump or throw.
    std::function<void()> m_fnAction;
    int64_t m_nNow = 5000000;
    int m_nTicks = 0;
};
} // namespace gametest
