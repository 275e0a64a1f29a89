#pragma once

// Drives the rules of an event with a run-up (CTRulesDriver) in a small and
// plain tuning: one tap per second more reaches each level, at once (tapping
// every fifth tick climbs to level 10), animations of 25 frames per second of
// their own, run frame rates of 10 + 5 x level, and one track unit per level
// and tick.

#include "game/contests/ContestRules.h"
#include "game/contests/RunRules.h"
#include "tests/game/RulesSetup.h"
#include "tests/support/RulesDriver.h"

namespace gametest
{
const int64_t kTick = 19999;

template <class RULES> class CRunUpDriver : public CTRulesDriver<RULES>
{
public:
    CRunUpDriver() : CTRulesDriver<RULES>(kTick)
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

    using CTRulesDriver<RULES>::Tick;
    using CTRulesDriver<RULES>::m_c;
    using CTRulesDriver<RULES>::m_r;
    using CTRulesDriver<RULES>::m_nTicks;
};
} // namespace gametest
