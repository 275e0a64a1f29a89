/*
 * Steps a run-up race as a state machine: each tick counts standing time, moves the pig, applies
 * the current state's rule and plays the end animation. The rules hand control on by writing
 * contest.m_State, and the shared animation position decides when the run chain moves on. The
 * chain sets m_bMoving once the pig is under way and clears it after the stop; the distance grows
 * while it is set. Sounds are not played here but returned as cue bits. Tuning and frame counts
 * must be in place before the first tick.
 */
#include "game/contests/RunRules.h"

#include "engine/command/Config.h"

#include <cstdio>
#include <cstdlib>

namespace
{
// Prefix and name are joined into the variable's name: "SP" and "IdleMin" read g_SP_IdleMin. The
// buffer holds 63 characters; a longer name is cut.
float ReadVar(CConfig* pConfig, const char* pszPrefix, const char* pszName)
{
    char szName[64];
    snprintf(szName, sizeof(szName), "g_%s_%s", pszPrefix, pszName);
    return pConfig->GetVarFloat(szName);
}

// The old position at most the mark, the new one above it.
int Passes(float fOld, float fNew, float fMark)
{
    // With one side strict, a mark counts once as the position goes by: 0.9 to 1.0 does not fire,
    // 1.0 to 1.2 does, 1.2 to 1.4 does not.
    return fOld <= fMark && fNew > fMark;
}
} // namespace

// m_bBlinking starts set so that the first end animation plays at once instead of waiting for a
// blink's chance.
CRunRules::CRunRules()
    : CTAnimTable(RUN_NONE), m_nEndAnim(RUN_NONE), m_EndAnimPos(0.0f), m_StandTime(0),
      m_Countdown(3.0f), m_Position(0.0f), m_Speed(0.0f), m_bMoving(0), m_bBlinking(1),
      m_IdleRepeats(0), m_IdleCount(0), m_SavedState(0), m_IdleState(RUN_SPRINT_IDLE),
      m_DistanceAdd(0.0f), m_DistanceFac(0.0f), m_FinishDistance(0.0f), m_IdlePsb(0.0f),
      m_IdleMin(0), m_IdleMax(0), m_ScoreHappy(0), m_EndBlinkPsb(0.0f)
{
}

void CRunRules::ReadTuning(CConfig* pConfig, const char* pszPrefix)
{
    ReadFps(pConfig, pszPrefix);
    m_DistanceAdd = ReadVar(pConfig, pszPrefix, "DistanceAdd");
    m_DistanceFac = ReadVar(pConfig, pszPrefix, "DistanceFac");
    m_FinishDistance = ReadVar(pConfig, pszPrefix, "FinishDistance");
    m_IdlePsb = ReadVar(pConfig, "SP", "IdlePsb");
    m_IdleMin = static_cast<int>(ReadVar(pConfig, "SP", "IdleMin"));
    m_IdleMax = static_cast<int>(ReadVar(pConfig, "SP", "IdleMax"));
    // A negative float has no defined conversion straight to unsigned, so the value goes through
    // int first.
    m_ScoreHappy =
        static_cast<unsigned int>(static_cast<int>(ReadVar(pConfig, "SP", "ScoreHappy")));
    m_EndBlinkPsb = ReadVar(pConfig, "SP", "EndBlinkPsb");
}

int CRunRules::FramesOf(int nAnim, const int* anOwnFrames, int nOwn) const
{
    // RUN_ANIM_COUNT is 11, so animation 12 reads anOwnFrames[1].
    if (nAnim >= RUN_ANIM_COUNT && nAnim < RUN_ANIM_COUNT + nOwn)
    {
        int nFrames = anOwnFrames[nAnim - RUN_ANIM_COUNT];
        // A count of 0 would never let a loop end that subtracts it until the position is below
        // it.
        return nFrames > 0 ? nFrames : 1;
    }
    return GetFrames(nAnim);
}

float CRunRules::FpsOf(int nAnim, const float* afOwnFps, int nOwn) const
{
    if (nAnim >= RUN_ANIM_COUNT && nAnim < RUN_ANIM_COUNT + nOwn)
        return afOwnFps[nAnim - RUN_ANIM_COUNT];
    // A number outside both ranges, RUN_NONE included, gets rate 0 and so stands still.
    return nAnim >= 0 && nAnim < RUN_ANIM_COUNT ? m_afAnimFps[nAnim] : 0.0f;
}

int CRunRules::EndAnimFor(const CContestRules& contest, int bBlink) const
{
    int bHappy = static_cast<unsigned int>(contest.m_Score) >= m_ScoreHappy;
    if (bHappy)
        return bBlink ? RUN_END_HAPPY_BLINK : RUN_END_HAPPY;
    return bBlink ? RUN_END_UNHAPPY_BLINK : RUN_END_UNHAPPY;
}

CRunRules::~CRunRules() {}

// nDt is in microseconds. Moving comes before the state's rule, so the finish test sees this
// tick's distance; the end animation comes last, so one chosen by TickFinished starts in the same
// tick.
unsigned int CRunRules::Tick(int64_t nDt, int bKeyPressed, CContestRules& contest)
{
    float fSeconds = static_cast<float>(nDt) / 1000000.0f;
    TickStanding(nDt, contest);
    TickMoving(0.03f, contest);
    unsigned int nCues = TickRaceState(fSeconds, bKeyPressed, contest);
    nCues |= TickEndAnim(fSeconds, contest);
    return nCues;
}

unsigned int CRunRules::TickRaceState(float fSeconds, int bKeyPressed, CContestRules& contest)
{
    unsigned int nCues = 0;
    // Read once, so a state set by one rule is first acted on in the next tick.
    int nState = contest.m_State;
    if (nState == CONTEST_WAITING)
    {
        if (bKeyPressed)
            contest.m_State = RUN_COUNTDOWN;
    }
    else if (nState == RUN_COUNTDOWN)
    {
        nCues |= TickCountdown(fSeconds, contest, RUN_AT_START);
    }
    else if (nState == RUN_AT_START)
    {
        nCues |= TickAtStart(contest, RUN_RUNNING);
    }
    else if (nState == RUN_RUNNING)
    {
        nCues |= TickRunning(fSeconds, contest);
    }
    else if (nState == CONTEST_FINISHED)
    {
        TickFinished(fSeconds, contest);
    }
    else if (nState == m_IdleState)
    {
        TickIdle(fSeconds, contest);
    }
    return nCues;
}

unsigned int CRunRules::TickRunning(float fSeconds, CContestRules& contest)
{
    unsigned int nCues = AdvanceRun(fSeconds, contest);
    while (HasRunAnimEnded())
    {
        // Tested before the chain, so a pig past the line finishes even when its level has dropped
        // to 0, instead of going back to the start.
        if (m_Position >= m_FinishDistance)
        {
            SetAnim(RUN_STOP);
            contest.m_bActive = 0;
            contest.m_State = CONTEST_FINISHED;
        }
        else
        {
            StepRunChain(contest, RUN_AT_START);
        }
    }
    return nCues;
}

void CRunRules::TickFinished(float fSeconds, const CContestRules& contest)
{
    // Half a frame short of the end keeps the last picture showing: with 10 frames the position
    // rests at 9.5, drawn as frame 9.
    float fHold = static_cast<float>(GetFrames(m_nAnim)) - 0.5f;
    if (m_AnimPos < fHold)
    {
        m_bMoving = 0;
        m_AnimPos += m_afAnimFps[m_nAnim >= 0 ? m_nAnim : 0] * fSeconds;
    }
    if (m_AnimPos >= fHold)
    {
        m_AnimPos = fHold;
        // Chosen once; after that TickEndAnim swaps in the blinks, which this must not undo.
        if (m_nEndAnim == RUN_NONE)
        {
            m_nEndAnim = EndAnimFor(contest, 0);
            m_EndAnimPos = 0.0f;
        }
    }
}

void CRunRules::TickIdle(float fSeconds, CContestRules& contest)
{
    m_AnimPos += m_afAnimFps[m_nAnim >= 0 ? m_nAnim : 0] * fSeconds;
    while (m_AnimPos >= static_cast<float>(GetFrames(m_nAnim)))
    {
        if (m_nAnim == RUN_IDLE_START)
        {
            SetAnim(RUN_IDLE_CYCLE);
        }
        else if (m_nAnim == RUN_IDLE_CYCLE)
        {
            // Counted before the test, so the cycle plays once even for 0 repeats; for 3 it plays
            // three times.
            ++m_IdleCount;
            if (m_IdleCount >= m_IdleRepeats)
                SetAnim(RUN_IDLE_STOP);
            else
                m_AnimPos -= static_cast<float>(GetFrames(m_nAnim));
        }
        else
        {
            contest.m_State = m_SavedState;
            SetAnim(RUN_START_S);
        }
    }
}

unsigned int CRunRules::TickEndAnim(float fSeconds, const CContestRules& contest)
{
    if (m_nEndAnim == RUN_NONE)
        return 0;
    unsigned int nCues = 0;
    // Between blinks the position rests at frame 0. A lucky chance sets the flag, and the frames
    // run from the next tick to the animation's end.
    if (m_bBlinking)
    {
        float fOld = m_EndAnimPos;
        m_EndAnimPos += m_afAnimFps[m_nEndAnim] * fSeconds;
        if (Passes(fOld, m_EndAnimPos, 1.0f))
            nCues |= CUE_BLINK;
    }
    else if (CContestRules::StaticChance(m_EndBlinkPsb))
    {
        m_bBlinking = 1;
    }
    if (m_EndAnimPos >= static_cast<float>(GetFrames(m_nEndAnim)))
    {
        m_bBlinking = 0;
        m_nEndAnim = EndAnimFor(contest, 1);
        m_EndAnimPos = 0.0f;
    }
    return nCues;
}

void CRunRules::TryStartIdle(CContestRules& contest)
{
    if (!CContestRules::StaticChance(m_IdlePsb))
        return;
    m_SavedState = contest.m_State;
    contest.m_State = m_IdleState;
    SetAnim(RUN_IDLE_START);
    // Both ends are included: 2 to 5 gives a span of 4 and so 2 + 0..3. A span of 1 or less takes
    // the minimum and avoids a modulo by zero.
    int nSpan = m_IdleMax - m_IdleMin + 1;
    m_IdleRepeats = nSpan > 1 ? m_IdleMin + rand() % nSpan : m_IdleMin;
    m_IdleCount = 0;
}

void CRunRules::ReadRunUpTuning(CConfig* pConfig, const char* pszPrefix)
{
    ReadFps(pConfig, pszPrefix);
    m_DistanceAdd = ReadVar(pConfig, pszPrefix, "DistanceAdd");
    m_DistanceFac = ReadVar(pConfig, pszPrefix, "DistanceFac");
    m_IdlePsb = ReadVar(pConfig, pszPrefix, "IdlePsb");
    m_IdleMin = static_cast<int>(ReadVar(pConfig, pszPrefix, "IdleMin"));
    m_IdleMax = static_cast<int>(ReadVar(pConfig, pszPrefix, "IdleMax"));
    m_ScoreHappy =
        static_cast<unsigned int>(static_cast<int>(ReadVar(pConfig, pszPrefix, "ScoreHappy")));
    m_EndBlinkPsb = ReadVar(pConfig, pszPrefix, "EndBlinkPsb");
}

void CRunRules::TickStanding(int64_t nDt, const CContestRules& contest)
{
    if (contest.IsStanding())
        m_StandTime += nDt;
}

void CRunRules::TickMoving(float fSmoothing, const CContestRules& contest)
{
    if (!m_bMoving)
        return;
    float fLevel = static_cast<float>(contest.m_Level);
    m_Position += m_DistanceAdd + m_DistanceFac * fLevel;
    // Closes a fixed share of the gap per tick: with 0.03 and level 10 the speed goes 0, 0.3,
    // 0.591. It keeps its last value once the pig stops moving.
    m_Speed += (fLevel - m_Speed) * fSmoothing;
}

unsigned int CRunRules::TickCountdown(float fSeconds, CContestRules& contest, int nAtStartState)
{
    unsigned int nCues = 0;
    m_Countdown -= fSeconds;
    if (m_Countdown <= 0.0f)
    {
        // Back to 3 so that DrawStartMessage, which goes by this value, shows no "game_set" after
        // the race's first second.
        m_Countdown = 3.0f;
        contest.m_bActive = 1;
        contest.m_State = nAtStartState;
        nCues |= CUE_STARTER;
    }
    TryStartIdle(contest);
    return nCues;
}

unsigned int CRunRules::TickAtStart(CContestRules& contest, int nRunningState)
{
    unsigned int nCues = contest.ApplyStandingRule(m_StandTime);
    if (contest.m_State == CONTEST_DISQUALIFIED)
        return nCues;
    if (contest.m_Level > 0)
    {
        contest.m_State = nRunningState;
        SetAnim(RUN_START_S);
    }
    else
    {
        TryStartIdle(contest);
    }
    return nCues;
}

unsigned int CRunRules::AdvanceRun(float fSeconds, const CContestRules& contest)
{
    unsigned int nCues = 0;
    float fOld = m_AnimPos;
    // The level picks the frame rate and is capped at LEVEL_MAX to stay inside the table.
    m_AnimPos += fSeconds * m_Fps[contest.m_Level <= LEVEL_MAX ? contest.m_Level : LEVEL_MAX];
    if (m_nAnim == RUN_CYCLE)
    {
        if (Passes(fOld, m_AnimPos, 1.0f))
            nCues |= CUE_FOOTSTEP_1;
        if (Passes(fOld, m_AnimPos, 8.0f))
            nCues |= CUE_FOOTSTEP_2;
    }
    return nCues;
}

int CRunRules::HasRunAnimEnded() const
{
    return m_AnimPos >= static_cast<float>(GetFrames(m_nAnim));
}

void CRunRules::StepRunChain(CContestRules& contest, int nAtStartState)
{
    // Comes before the level is looked at: a stop once begun plays out, even if the level has
    // risen again.
    if (m_nAnim == RUN_STOP)
    {
        SetAnim(RUN_START_S);
        m_bMoving = 0;
        contest.m_State = nAtStartState;
    }
    else if (contest.m_Level > 0 && m_nAnim == RUN_START_S)
    {
        SetAnim(RUN_START_M);
        m_bMoving = 1;
    }
    else if (contest.m_Level > 0 && m_nAnim == RUN_START_M)
    {
        SetAnim(RUN_CYCLE);
    }
    else if (contest.m_Level > 0)
    {
        // Subtracting keeps the part past the end, so the cycle's rhythm does not drift: 20.6 of
        // 20 frames goes on at 0.6.
        m_AnimPos -= static_cast<float>(GetFrames(m_nAnim));
    }
    else
    {
        // m_bMoving is left alone, so a pig that was running still covers ground until the stop
        // animation ends.
        SetAnim(RUN_STOP);
    }
}
