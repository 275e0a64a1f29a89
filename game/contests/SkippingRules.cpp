/*
 * Runs the rope skipping as a state machine whose state lives in the contest, with the position of
 * the pig's animation as its clock. Tick adds up the standing time, ends the contest at the time
 * limit, hands the state to its own step and finally moves the blink overlay, which has a position
 * of its own. The usual path goes from ready through the rope's start to skipping, then to the
 * fast cycle or to a stop, which leads to a rest or to the finish. Sounds are never played here,
 * only returned as cue bits.
 */
#include "game/contests/SkippingRules.h"

#include "engine/command/Config.h"
#include "game/contests/RunRules.h"

#include <cstdlib>

namespace
{
// Marks of the animations at which their sounds play.
const float kStepFrame = 14.0f;
const float kSwishFrame = 4.0f;
const float kFastFrame = 1.0f;
const float kSlipFrame = 1.0f;
const float kImpactFrame = 8.0f;
const float kBreathFrame = 2.0f;
const float kIdleSoundFrame = 1.0f;

// The old position at most the mark, the new one above it; fNew may have
// run past the end of a cycle of fFrames, so the mark of the next cycle
// counts too.
int Passes(float fOld, float fNew, float fMark, float fFrames = 0.0f)
{
    // The mark itself still counts as not passed, so a position that stops exactly on it fires on
    // the next tick and only once. With 20 frames and the mark at 4, a step from 18 to 25 misses
    // the first test but passes 24, the mark of the next cycle.
    if (fOld <= fMark && fNew > fMark)
        return 1;
    return fFrames > 0.0f && fOld <= fMark + fFrames && fNew > fMark + fFrames;
}

// The idle blinks' chance is counted per hundred ticks instead of five
// thousand: one in the integer part of 100 / fPsb.
int ChanceIn100(float fPsb)
{
    return CContestRules::StaticChance(fPsb * 50.0f);
}

// The second idle's chance hits on a remainder of 1 rather than 0, so that
// the two idles do not share their lucky ticks.
int ChanceOfOne(float fPsb)
{
    // Written this way round so that a NaN is turned away together with zero and negative values.
    if (!(fPsb > 0.0f))
        return 0;
    // A value of 100 gives 50, so one tick in 50 on average. Below 2 the divisor would be cut to
    // 1, whose remainder is always 0 and never 1, so such a high chance is answered with a sure
    // hit.
    float fDivisor = 5000.0f / fPsb;
    if (fDivisor < 2.0f)
        return 1;
    return rand() % static_cast<int>(fDivisor) == 1;
}

// Keeps the slowing breath from playing backwards: a rate of 12 less 5 per breath would be -3
// after three breaths, and becomes 0.
float NotBelowZero(float f)
{
    return f > 0.0f ? f : 0.0f;
}
} // namespace

CSkippingRules::CSkippingRules()
    : CTAnimTable(ROPE_START), m_nBlinkAnim(ROPE_NONE), m_BlinkAnimPos(0.0f), m_CycleTarget(0),
      m_CycleCount(0), m_bWasFast(0), m_bSkipStarted(0), m_StandTime(0), m_FastTime(0),
      m_BLessCntY(0), m_BLessCntR(0), m_BLessDecY(0.0f), m_BLessDecR(0.0f), m_BLessVelY(0.0f),
      m_BLessVelR(0.0f), m_Idle1Psb(0.0f), m_Idle2Psb(0.0f), m_Idle1BlinkPsb(0.0f),
      m_Idle2BlinkPsb(0.0f), m_Idle0BlinkPsb(0.0f), m_FallBlinkPsb(0.0f), m_TGreenSave(0.0f),
      m_TimeLimit(ROPE_DEFAULT_TIME_LIMIT)
{
}

void CSkippingRules::ReadTuning(CConfig* pConfig)
{
    ReadFps(pConfig, "RS");
    m_BLessCntY = static_cast<int>(pConfig->GetVarFloat("g_RS_BLessCntY"));
    m_BLessCntR = static_cast<int>(pConfig->GetVarFloat("g_RS_BLessCntR"));
    m_BLessDecY = pConfig->GetVarFloat("g_RS_BLessDecY");
    m_BLessDecR = pConfig->GetVarFloat("g_RS_BLessDecR");
    m_BLessVelY = pConfig->GetVarFloat("g_RS_BLessVelY");
    m_BLessVelR = pConfig->GetVarFloat("g_RS_BLessVelR");
    m_Idle1Psb = pConfig->GetVarFloat("g_RS_Idle1Psb");
    m_Idle2Psb = pConfig->GetVarFloat("g_RS_Idle2Psb");
    m_Idle1BlinkPsb = pConfig->GetVarFloat("g_RS_Idle1BlinkPsb");
    m_Idle2BlinkPsb = pConfig->GetVarFloat("g_RS_Idle2BlinkPsb");
    m_Idle0BlinkPsb = pConfig->GetVarFloat("g_RS_Idle0BlinkPsb");
    m_FallBlinkPsb = pConfig->GetVarFloat("g_RS_FallBlinkPsb");
    m_TGreenSave = pConfig->GetVarFloat("g_RS_TGreenSave");
    m_TimeLimit =
        CContestRules::StaticReadSetting(pConfig, "g_RS_TimeLimit", ROPE_DEFAULT_TIME_LIMIT);
}

int CSkippingRules::IsOutOfBreath() const
{
    // Tells the two ways to finish apart, since both share CONTEST_FINISHED: a pig that ran out of
    // breath is in one of these animations, a fallen one is in ROPE_FALL.
    return m_nAnim == ROPE_BLESS_START || m_nAnim == ROPE_BLESS_CYCLE || m_nAnim == ROPE_BLESS_STOP;
}

int CSkippingRules::Play(float fSeconds, float fRate)
{
    // The position is neither wrapped nor held at the end; the caller must do that or change the
    // animation.
    m_AnimPos += fRate * fSeconds;
    return m_AnimPos >= static_cast<float>(GetFrames(m_nAnim));
}

void CSkippingRules::StartBlink(int nAnim)
{
    m_nBlinkAnim = nAnim;
    m_BlinkAnimPos = 0.0f;
}

void CSkippingRules::ToReady(CContestRules& contest)
{
    // ROPE_START serves as the standing pose too: nothing advances it in ROPE_READY, so it stays
    // at frame 0 until the rope starts.
    contest.m_State = ROPE_READY;
    SetAnim(ROPE_START);
}

unsigned int CSkippingRules::Tick(int64_t nDt, int bKeyPressed, CContestRules& contest)
{
    float fSeconds = static_cast<float>(nDt) / 1000000.0f;
    unsigned int nCues = 0;

    // Standing counts in every state but the first while the level is 0,
    // rests included: resting is no way around the standing rule.
    if (contest.IsStanding())
        m_StandTime += nDt;

    // The last whistle: whatever the pig is doing, it stops now.
    int bOver = contest.m_State == CONTEST_FINISHED || contest.m_State == CONTEST_DISQUALIFIED;
    // A fall has already cleared m_bActive, so it plays to its end instead of being cut short
    // here. FinishOutOfBreath clears it as well, which keeps the crowd from answering again on the
    // next tick. The switch below then already sees the finished state.
    if (contest.m_bActive && !bOver &&
        static_cast<double>(contest.m_RaceTime) >= static_cast<double>(m_TimeLimit) * 1000000.0)
    {
        FinishOutOfBreath(contest);
        StartBlink(ROPE_NONE);
        nCues |= CUE_ROPE_CROWD;
    }

    switch (contest.m_State)
    {
    case CONTEST_WAITING:
        if (bKeyPressed)
        {
            contest.m_State = ROPE_READY;
            contest.m_bActive = 1;
        }
        break;
    case ROPE_READY:
        nCues |= TickReady(contest);
        break;
    case ROPE_ROPE_START:
        if (Play(fSeconds, m_afAnimFps[m_nAnim]))
        {
            contest.m_State = ROPE_SKIPPING;
            SetAnim(ROPE_CYCLE);
        }
        break;
    case ROPE_SKIPPING:
        nCues |= TickSkipping(fSeconds, contest);
        break;
    case ROPE_SKIPPING_FAST:
        nCues |= TickFast(nDt, fSeconds, contest);
        break;
    case ROPE_ROPE_FALL:
    {
        float fOld = m_AnimPos;
        // The end is noted first but acted on last, so that both marks are tested against the true
        // position before it is set back to the final frame.
        int bEnded = Play(fSeconds, m_afAnimFps[m_nAnim]);
        if (Passes(fOld, m_AnimPos, kSlipFrame))
            nCues |= CUE_ROPE_FALL_SLIP;
        if (Passes(fOld, m_AnimPos, kImpactFrame))
            nCues |= CUE_ROPE_FALL_IMPACT;
        if (bEnded)
        {
            contest.m_State = CONTEST_FINISHED;
            m_AnimPos = static_cast<float>(GetFrames(m_nAnim)) - 1.0f;
        }
        break;
    }
    case ROPE_ROPE_STOP:
        if (Play(fSeconds, m_afAnimFps[m_nAnim]))
            TickStop(contest);
        break;
    case ROPE_BREATHLESS:
        // A level cuts the rest short without going through ROPE_READY. The standing time gathered
        // while resting must be cleared here, or it would count against the pig at its next stand.
        if (contest.m_Level > 0)
        {
            contest.m_State = ROPE_ROPE_START;
            SetAnim(ROPE_START);
            m_StandTime = 0;
        }
        else
        {
            int bDone = 0;
            // Each breath is slower than the one before: with a rate of 12 and a decrease of 2,
            // the third breath, at a count of 2, plays at 8 frames a second.
            nCues |= TickBreath(fSeconds, NotBelowZero(m_BLessVelR - m_CycleCount * m_BLessDecR), 0,
                                &bDone);
            if (bDone)
                ToReady(contest);
        }
        break;
    case CONTEST_FINISHED:
        if (IsOutOfBreath())
        {
            // Not read afterwards: with the hold flag set, the last breath is held and the stop
            // animation is not entered.
            int bDone = 0;
            nCues |= TickBreath(fSeconds, NotBelowZero(m_BLessVelY - m_CycleCount * m_BLessDecY), 1,
                                &bDone);
        }
        else if (m_nAnim == ROPE_FALL && m_nBlinkAnim == ROPE_NONE &&
                 CContestRules::StaticChance(m_FallBlinkPsb))
        {
            StartBlink(ROPE_FALL_BLINK);
        }
        break;
    case ROPE_IDLE1:
        nCues |= TickIdle(fSeconds, ROPE_IDLE1_START, ROPE_IDLE1_CYCLE, ROPE_IDLE1_STOP,
                          ROPE_IDLE1_BLINK, m_Idle1BlinkPsb, CUE_ROPE_IDLE1, contest);
        break;
    case ROPE_IDLE2:
        nCues |= TickIdle(fSeconds, ROPE_IDLE2_START, ROPE_IDLE2_CYCLE, ROPE_IDLE2_STOP,
                          ROPE_IDLE2_BLINK, m_Idle2BlinkPsb, CUE_ROPE_IDLE2, contest);
        break;
    default:
        break;
    }

    if (m_nBlinkAnim != ROPE_NONE)
    {
        float fOld = m_BlinkAnimPos;
        m_BlinkAnimPos += m_afAnimFps[m_nBlinkAnim] * fSeconds;
        if (Passes(fOld, m_BlinkAnimPos, 1.0f))
            nCues |= CUE_BLINK;
        if (m_BlinkAnimPos >= static_cast<float>(GetFrames(m_nBlinkAnim)))
            StartBlink(ROPE_NONE);
    }
    return nCues;
}

unsigned int CSkippingRules::TickReady(CContestRules& contest)
{
    unsigned int nCues = 0;
    // Standing time grows in other states too, but these rules judge it only here. A
    // disqualification must return at once, or a tap in the same tick could still start the rope.
    nCues |= contest.ApplyStandingRule(m_StandTime);
    if (contest.m_State == CONTEST_DISQUALIFIED)
        return nCues;
    // The first tap starts the rope; after a rest only a level does.
    if (contest.m_Level > 0 || (contest.m_Taps > 0 && !m_bSkipStarted))
    {
        m_bSkipStarted = 1;
        contest.m_bWarned = 0;
        SetAnim(ROPE_START);
        StartBlink(ROPE_NONE);
        contest.m_State = ROPE_ROPE_START;
        m_StandTime = 0;
        return nCues;
    }
    if (m_nBlinkAnim == ROPE_NONE && CContestRules::StaticChance(m_Idle0BlinkPsb))
        StartBlink(ROPE_IDLE_BLINK);
    if (CContestRules::StaticChance(m_Idle1Psb))
    {
        contest.m_State = ROPE_IDLE1;
        SetAnim(ROPE_IDLE1_START);
        // Cycles are counted before they are compared, so 0 and 1 both give one cycle: this idle
        // breathes through one to three cycles, the second idle through one or two.
        m_CycleTarget = rand() % 4;
        m_CycleCount = 0;
    }
    // The second idle wins a tick that starts both.
    if (ChanceOfOne(m_Idle2Psb))
    {
        contest.m_State = ROPE_IDLE2;
        SetAnim(ROPE_IDLE2_START);
        m_CycleTarget = rand() % 3;
        m_CycleCount = 0;
    }
    return nCues;
}

unsigned int CSkippingRules::TickSkipping(float fSeconds, CContestRules& contest)
{
    unsigned int nCues = 0;
    unsigned int nLevel = contest.m_Level <= LEVEL_MAX ? contest.m_Level : LEVEL_MAX;
    // Nothing in these rules clears this again. Once above level 4, the pig's next stop ends the
    // contest instead of leading to a rest.
    if (nLevel > 4)
        m_bWasFast = 1;
    float fFrames = static_cast<float>(GetFrames(ROPE_CYCLE));
    float fOld = m_AnimPos;
    m_AnimPos += fSeconds * m_Fps[nLevel];
    if (Passes(fOld, m_AnimPos, kStepFrame, fFrames))
        nCues |= CUE_ROPE_STEP;
    if (Passes(fOld, m_AnimPos, kSwishFrame, fFrames))
        nCues |= CUE_ROPE_NORMAL;
    while (contest.m_State == ROPE_SKIPPING && m_AnimPos >= fFrames)
    {
        // Slowing is judged only when a turn is complete, so the rope is never stopped in mid-air.
        // Going from level 5 to 4 stops the pig with the crowd's answer; a pig that never passed 4
        // skips on at level 3 and stops only at 0.
        m_AnimPos -= fFrames;
        // A fast pig that slows stops with the crowd's answer; one that
        // stops dead gets none.
        if ((m_bWasFast && nLevel <= 4) || nLevel == 0)
        {
            contest.m_State = ROPE_ROPE_STOP;
            SetAnim(ROPE_STOP);
            if (nLevel > 0)
                nCues |= CUE_ROPE_CROWD;
        }
    }
    // Unlike stopping, the change to the fast cycle does not wait for the end of the turn.
    if (contest.m_State == ROPE_SKIPPING && nLevel > 8)
    {
        contest.m_State = ROPE_SKIPPING_FAST;
        SetAnim(ROPE_FAST);
        nCues |= CUE_ROPE_CHEER;
    }
    return nCues;
}

unsigned int CSkippingRules::TickFast(int64_t nDt, float fSeconds, CContestRules& contest)
{
    unsigned int nCues = 0;
    unsigned int nLevel = contest.m_Level <= LEVEL_MAX ? contest.m_Level : LEVEL_MAX;
    float fFrames = static_cast<float>(GetFrames(ROPE_FAST));
    float fOld = m_AnimPos;
    m_AnimPos += fSeconds * m_Fps[nLevel];
    if (Passes(fOld, m_AnimPos, kFastFrame, fFrames))
        nCues |= CUE_ROPE_STEP | CUE_ROPE_FAST;
    while (m_AnimPos >= fFrames)
        m_AnimPos -= fFrames;
    if (nLevel <= 8)
    {
        // Dropping to level 8 or below after a long fast spell trips the pig. With m_TGreenSave at
        // 2, a spell of 1.5 seconds goes back to normal skipping, while one of 2.5 seconds ends in
        // a fall if m_Fall is 0. A positive m_Fall prevents the fall and is lowered by one on
        // every such return, after a short spell too.
        if (contest.m_Fall == 0 &&
            static_cast<double>(m_FastTime) >= static_cast<double>(m_TGreenSave) * 1000000.0)
        {
            contest.m_State = ROPE_ROPE_FALL;
            SetAnim(ROPE_FALL);
            contest.m_bActive = 0;
            nCues |= CUE_ROPE_TRIP;
        }
        else
        {
            contest.m_State = ROPE_SKIPPING;
            SetAnim(ROPE_CYCLE);
            if (contest.m_Fall > 0)
                --contest.m_Fall;
            m_FastTime = 0;
        }
    }
    m_FastTime += nDt;
    return nCues;
}

void CSkippingRules::TickStop(CContestRules& contest)
{
    if (m_bWasFast)
    {
        FinishOutOfBreath(contest);
        return;
    }
    contest.m_State = ROPE_BREATHLESS;
    m_CycleTarget = m_BLessCntR;
    if (m_CycleTarget == 0)
    {
        // No rest: the next tap starts the rope again as a first tap.
        ToReady(contest);
        // TickReady takes any counted tap as the first one while m_bSkipStarted is 0, so the old
        // taps must go or the rope would start again by itself.
        contest.m_Taps = 0;
        m_bSkipStarted = 0;
        return;
    }
    SetAnim(ROPE_BLESS_START);
    m_CycleCount = 0;
}

void CSkippingRules::FinishOutOfBreath(CContestRules& contest)
{
    // Reached from the time limit and from the stop of a pig that was fast. Y values set the
    // length and pace of this breathing, R values those of a rest between skips.
    contest.m_State = CONTEST_FINISHED;
    contest.m_bActive = 0;
    m_CycleTarget = m_BLessCntY;
    SetAnim(ROPE_BLESS_START);
    m_CycleCount = 0;
}

unsigned int CSkippingRules::TickBreath(float fSeconds, float fRate, int bHold, int* pbDone)
{
    unsigned int nCues = 0;
    float fFrames = static_cast<float>(GetFrames(m_nAnim));
    // The last breath is over and held, so neither position nor sound may go on. The test for a
    // count above 0 lets one breath play even when the target is 0.
    if (bHold && m_nAnim == ROPE_BLESS_CYCLE && m_CycleCount > 0 && m_CycleCount >= m_CycleTarget)
        return 0;
    float fOld = m_AnimPos;
    Play(fSeconds, fRate);
    if (m_nAnim == ROPE_BLESS_CYCLE && Passes(fOld, m_AnimPos, kBreathFrame, fFrames))
        nCues |= CUE_ROPE_BREATH;
    while (m_AnimPos >= static_cast<float>(GetFrames(m_nAnim)))
    {
        if (m_nAnim == ROPE_BLESS_START)
        {
            SetAnim(ROPE_BLESS_CYCLE);
        }
        else if (m_nAnim == ROPE_BLESS_CYCLE)
        {
            ++m_CycleCount;
            if (m_CycleCount >= m_CycleTarget)
            {
                if (bHold)
                {
                    // Half a frame before the end lies within the last frame: 9.5 for a cycle of
                    // 10.
                    m_AnimPos = fFrames - 0.5f;
                    break;
                }
                SetAnim(ROPE_BLESS_STOP);
            }
            else
            {
                m_AnimPos -= fFrames;
            }
        }
        else
        {
            *pbDone = 1;
            // The position stays past the end, so the caller has to change the animation. The flag
            // is only ever set here, never cleared, and must come in as 0.
            break;
        }
    }
    return nCues;
}

// Plays either idle through its start, cycles and stop, told apart only by the arguments. Taps and
// level are not looked at, so a tap made during an idle takes effect only after ToReady has
// brought the pig back to standing.
unsigned int CSkippingRules::TickIdle(float fSeconds, int nStart, int nCycle, int nStop, int nBlink,
                                      float fBlinkPsb, unsigned int nSound, CContestRules& contest)
{
    unsigned int nCues = 0;
    float fOld = m_AnimPos;
    Play(fSeconds, m_afAnimFps[m_nAnim]);
    if (m_nAnim == nCycle &&
        Passes(fOld, m_AnimPos, kIdleSoundFrame, static_cast<float>(GetFrames(nCycle))))
        nCues |= nSound;
    while (m_AnimPos >= static_cast<float>(GetFrames(m_nAnim)))
    {
        if (m_nAnim == nStart)
        {
            SetAnim(nCycle);
            if (ChanceIn100(fBlinkPsb))
                StartBlink(nBlink);
        }
        else if (m_nAnim == nCycle)
        {
            ++m_CycleCount;
            if (ChanceIn100(fBlinkPsb))
                StartBlink(nBlink);
            // With a target of 3, the first two cycles wrap and keep the part of a frame they ran
            // over; the third goes on to the stop animation.
            if (m_CycleCount >= m_CycleTarget)
                SetAnim(nStop);
            else
                m_AnimPos -= static_cast<float>(GetFrames(nCycle));
        }
        else
        {
            ToReady(contest);
            break;
        }
    }
    return nCues;
}
