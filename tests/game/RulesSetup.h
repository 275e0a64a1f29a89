#pragma once

// The set-up that the rules tests share: a rhythm model in which one tap a
// second reaches each level at once, and animations with frame counts of the
// test's choosing at 25 frames per second of their own.

#include "game/contests/ContestRules.h"
#include "game/contests/TAnimTable.h"

namespace gametest
{
// A level is lost after fDropTime seconds below its rate; every level scores
// 10 and staying on a level earns no bonus within a test's time.
inline void SetOneTapALevel(CContestRules& c, float fDropTime)
{
    for (int i = 0; i < LEVEL_MAX; ++i)
    {
        c.m_FMin[i] = static_cast<float>(i + 1);
        c.m_SMax[i] = 1000000;
        c.m_TDwn[i] = fDropTime;
        c.m_LevelScore[i] = 10;
    }
    for (float& fStay : c.m_StayTime)
        fStay = 1000.0f;
}

// The tapped animations play at 10 + fFpsStep x level frames per second.
template <int COUNT>
void SetAnimations(CTAnimTable<COUNT>& t, const int (&anFrames)[COUNT], float fFpsStep)
{
    for (int i = 0; i < COUNT; ++i)
    {
        t.m_anFrames[i] = anFrames[i];
        t.m_afAnimFps[i] = 25.0f;
    }
    for (int i = 0; i <= LEVEL_MAX; ++i)
        t.m_Fps[i] = 10.0f + fFpsStep * static_cast<float>(i);
}
} // namespace gametest
