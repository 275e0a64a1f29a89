// Where the action key's right moment lies in each event, read off the
// contest's state the way a player reads it off the screen: the next hurdle
// coming closer, the line of the long jump and the javelin, the hammer's
// turn. Each aim gives the seconds until that moment from the pig's speed
// now, so that an early press can come before it.

#include "engine/command/Config.h"
#include "game/bot/BotPlayer.h"
#include "game/contests/Contest.h"
#include "game/contests/HurdleRules.h"
#include "game/contests/JavelinRules.h"
#include "game/contests/LongJumpRules.h"
#include "game/contests/ShotputRules.h"
#include "game/shell/Hogathlon.h"

#include <algorithm>

namespace
{
// The run-up's smoothing of the camera: the pig's front runs ahead of its
// position by ten times the smoothed level.
const float HURDLE_SMOOTHING = 0.03f;
const float TICK_SECONDS = 0.02f;
// How long before the hammer's dizziness the bot lets go at the latest.
const float DIZZY_MARGIN = 1.5f;

float ConfigFloat(CHogathlon* pGame, const char* pszName)
{
    CConfig* pConfig = pGame ? pGame->GetConfig() : nullptr;
    return pConfig ? pConfig->GetVarFloat(pszName) : 0.0f;
}

// Track units a run-up moves in one tick at the contest's level.
float StepOf(const CRunRules& run, const CContestRules& c)
{
    return run.m_DistanceAdd + run.m_DistanceFac * static_cast<float>(c.m_Level);
}
} // namespace

int CBotPlayer::FindAim(CContest* pContest, int64_t nNow, Aim& aim)
{
    aim.fSeconds = 0.0f;
    aim.nTarget = -1;
    aim.bReady = 0;
    if (dynamic_cast<CHurdleRules*>(pContest))
        return AimHurdles(pContest, aim);
    if (dynamic_cast<CTryRules*>(pContest))
        return AimLine(pContest, aim);
    if (dynamic_cast<CShotputRules*>(pContest))
        return AimHammer(pContest, nNow, aim);
    return 0;
}

// The middle of the on-time window before the nearest standing hurdle that
// the pig has not passed yet.
int CBotPlayer::AimHurdles(CContest* pContest, Aim& aim)
{
    CHurdleRules& run = *dynamic_cast<CHurdleRules*>(pContest);
    const CContestRules& c = *pContest;
    if (c.m_State != RUN_RUNNING && c.m_State != HURDLE_JUMPING)
        return 0;
    float fOk = ConfigFloat(m_pGame, "g_HR_DistanceJumpOK");
    float fLate = ConfigFloat(m_pGame, "g_HR_DistanceJumpLate");
    float fLevel = static_cast<float>(c.m_Level);
    float fStep = StepOf(run, c) + 10.0f * HURDLE_SMOOTHING * (fLevel - run.m_Speed);
    if (!run.m_bMoving || fStep <= 0.0f)
        return 0;
    float fFront = run.GetFront();
    for (unsigned int i = 0; i < run.m_HurdleCount; ++i)
    {
        const Hurdle& hurdle = run.m_pHurdles[i];
        float d = hurdle.fPosition - 20.0f - fFront;
        if (hurdle.fKnockPos != 0.0f || d < fLate)
            continue;
        float fIdeal = (fOk + fLate) * 0.5f;
        aim.fSeconds = (d - fIdeal) / fStep * TICK_SECONDS;
        aim.nTarget = static_cast<int>(i);
        aim.bReady = run.m_nAnim == RUN_CYCLE && c.m_State == RUN_RUNNING;
        return 1;
    }
    return 0;
}

// The last tick before the line: the long jump's take-off, the javelin's
// throw. Later fouls (the long jump) or runs past the line.
int CBotPlayer::AimLine(CContest* pContest, Aim& aim)
{
    const CContestRules& c = *pContest;
    float fLine;
    CTryRules* pRun;
    if (CLongJumpRules* pJump = dynamic_cast<CLongJumpRules*>(pContest))
    {
        if (c.m_State != LONGJUMP_RUNNING)
            return 0;
        fLine = pJump->m_JumpDistance;
        pRun = pJump;
    }
    else if (CJavelinRules* pThrow = dynamic_cast<CJavelinRules*>(pContest))
    {
        if (c.m_State != JAVELIN_RUNNING)
            return 0;
        fLine = pThrow->m_ThrowDistance;
        pRun = pThrow;
    }
    else
    {
        return 0;
    }
    float fStep = StepOf(*pRun, c);
    if (!pRun->m_bMoving || fStep <= 0.0f)
        return 0;
    // Pressed in a tick, the key is judged where the pig stands before that
    // tick's step: the moment is the tick whose step would cross the line.
    float d = fLine - pRun->m_Position;
    aim.fSeconds = (d - fStep * 0.5f) / fStep * TICK_SECONDS;
    aim.nTarget = pRun->m_TriesDone;
    aim.bReady = pRun->m_nAnim == RUN_CYCLE;
    return 1;
}

// After the spin time, the next time the turn passes the middle of its
// release window (from the hit frame to the end of the turn).
int CBotPlayer::AimHammer(CContest* pContest, int64_t nNow, Aim& aim)
{
    CShotputRules& hammer = *dynamic_cast<CShotputRules*>(pContest);
    const CContestRules& c = *pContest;
    if (c.m_State != HAMMER_SPINNING || hammer.m_nAnim != HAMMER_CYCLE)
        return 0;
    if (m_nSpinTry != hammer.m_TriesDone)
    {
        m_nSpinTry = hammer.m_TriesDone;
        m_nSpinSince = nNow;
    }
    // A player learns how long the pig can spin before it grows dizzy.
    float fSpin = m_Plan.fSpinTime;
    if (hammer.m_MaxSpinTime > DIZZY_MARGIN)
        fSpin = std::min(fSpin, hammer.m_MaxSpinTime - DIZZY_MARGIN);
    if (nNow - m_nSpinSince < static_cast<int64_t>(fSpin * 1000000.0f))
        return 0;
    unsigned int nLevel = c.m_Level <= LEVEL_MAX ? c.m_Level : LEVEL_MAX;
    float fFps = hammer.m_Fps[nLevel];
    if (fFps <= 0.0f)
        return 0;
    float fFrames = static_cast<float>(hammer.GetFrames(HAMMER_CYCLE));
    float fIdeal = (hammer.m_HitCycleFrame + fFrames) * 0.5f;
    float fAhead = fIdeal - hammer.m_AnimPos;
    if (fAhead < 0.0f)
        fAhead += fFrames;
    aim.fSeconds = fAhead / fFps;
    aim.nTarget = hammer.m_TriesDone;
    aim.bReady = !hammer.m_bThrowRequested;
    return 1;
}
