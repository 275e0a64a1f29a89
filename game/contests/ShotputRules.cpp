#include "game/contests/ShotputRules.h"

#include "engine/command/Config.h"
#include "game/contests/RunRules.h"

#include <cstdlib>

namespace
{
// The frame of a turn at which the hammer swishes past.
const float kSwishFrame = 4.0f;
// The frame of the fall at which the pig hits the ground.
const float kHitFrame = 29.0f;
// The frame of the landing hammer's thud.
const float kLandFrame = 3.0f;
// The frame of the idle cycle that has its sound.
const float kIdleSoundFrame = 1.0f;

// The old position at most the mark, the new one above it.
int Passes(float fOld, float fNew, float fMark)
{
    return fOld <= fMark && fNew > fMark;
}

// The idle blinks' chance is counted per hundred ticks instead of five
// thousand: one in the integer part of 100 / fPsb.
int ChanceIn100(float fPsb)
{
    return CContestRules::StaticChance(fPsb * 50.0f);
}
} // namespace

CShotputRules::CShotputRules()
    : CTAnimTable(HAMMER_START), m_nBlinkAnim(HAMMER_NONE), m_BlinkAnimPos(0.0f),
      m_nHammerAnim(HAMMER_NONE), m_HammerAnimPos(0.0f), m_IdleRepeats(0), m_IdleCount(0),
      m_bSpinStarted(0), m_bThrowRequested(0), m_ReleasePos(0.0f), m_ThrowLevel(0), m_StandTime(0),
      m_FlightTime(0), m_TriesDone(0), m_Idle0BlinkPsb(0.0f), m_Idle1Psb(0.0f),
      m_Idle1BlinkPsb(0.0f), m_HitCycleFrame(0.0f), m_FlyingTimeFac(0.0f), m_Trys(0), m_SpinTime(0),
      m_MaxSpinTime(HAMMER_DEFAULT_SPIN_TIME), m_WidthFac(HAMMER_DEFAULT_WIDTH_FAC),
      m_MetreBonus(HAMMER_DEFAULT_METRE_BONUS), m_ThrowResult(0.0f), m_TryStartScore(0),
      m_BestThrow(0.0f)
{
}

void CShotputRules::ReadTuning(CConfig* pConfig)
{
    ReadFps(pConfig, "HA");
    m_Idle0BlinkPsb = pConfig->GetVarFloat("g_HA_Idle0BlinkPsb");
    m_Idle1Psb = pConfig->GetVarFloat("g_HA_Idle1Psb");
    m_Idle1BlinkPsb = pConfig->GetVarFloat("g_HA_Idle1BlinkPsb");
    m_HitCycleFrame = pConfig->GetVarFloat("g_HA_HitCycleFrame");
    m_FlyingTimeFac = pConfig->GetVarFloat("g_HA_FlyingTimeFac");
    m_Trys = static_cast<int>(pConfig->GetVarFloat("g_HA_Trys"));
    m_MaxSpinTime =
        CContestRules::StaticReadSetting(pConfig, "g_HA_SpinTime", HAMMER_DEFAULT_SPIN_TIME);
    m_WidthFac =
        CContestRules::StaticReadSetting(pConfig, "g_HA_WidthFac", HAMMER_DEFAULT_WIDTH_FAC);
    m_MetreBonus =
        CContestRules::StaticReadSetting(pConfig, "g_HA_MetreBonus", HAMMER_DEFAULT_METRE_BONUS);
}

void CShotputRules::RequestRelease(const CContestRules& contest)
{
    if (m_nAnim != HAMMER_CYCLE)
        return;
    m_ReleasePos = m_AnimPos;
    m_ThrowLevel = static_cast<int>(contest.m_Level);
    m_bThrowRequested = 1;
}

int CShotputRules::PlayOwn(float fSeconds)
{
    m_AnimPos += m_afAnimFps[m_nAnim >= 0 ? m_nAnim : 0] * fSeconds;
    return m_AnimPos >= static_cast<float>(GetFrames(m_nAnim));
}

void CShotputRules::StartBlink(int nAnim)
{
    m_nBlinkAnim = nAnim;
    m_BlinkAnimPos = 0.0f;
}

unsigned int CShotputRules::Tick(int64_t nDt, int bKeyPressed, CContestRules& contest)
{
    float fSeconds = static_cast<float>(nDt) / 1000000.0f;
    unsigned int nCues = 0;

    // Standing counts only while the spin is the player's to make: a pig
    // that waits on a fallen try or watches its hammer fly is not standing
    // idle, and must not come closer to disqualification for it.
    if (contest.m_bActive && contest.IsStanding())
        m_StandTime += nDt;

    switch (contest.m_State)
    {
    case CONTEST_WAITING:
        if (bKeyPressed)
        {
            SetAnim(HAMMER_START);
            contest.m_State = HAMMER_AT_START;
            contest.m_bActive = 1;
            m_TryStartScore = contest.m_Score;
        }
        break;
    case HAMMER_AT_START:
        nCues |= TickAtStart(contest);
        break;
    case HAMMER_SPIN_START:
        if (PlayOwn(fSeconds))
        {
            contest.m_State = HAMMER_SPINNING;
            SetAnim(HAMMER_CYCLE);
        }
        break;
    case HAMMER_SPINNING:
        nCues |= TickSpinning(nDt, fSeconds, contest);
        break;
    case HAMMER_SPIN_STOP:
        if (PlayOwn(fSeconds))
        {
            contest.m_State = HAMMER_AT_START;
            SetAnim(HAMMER_START);
        }
        break;
    case HAMMER_THROWING:
        if (PlayOwn(fSeconds))
        {
            SetAnim(HAMMER_LOOK_CYCLE);
            contest.m_State = HAMMER_FLYING;
        }
        break;
    case HAMMER_FALLING:
    {
        float fOld = m_AnimPos;
        if (PlayOwn(fSeconds))
        {
            m_AnimPos = static_cast<float>(GetFrames(m_nAnim)) - 0.5f;
            contest.m_State = HAMMER_TRY_OVER;
        }
        if (Passes(fOld, m_AnimPos, kHitFrame))
            nCues |= CUE_HAMMER_HIT;
        break;
    }
    case HAMMER_FLYING:
        m_FlightTime += nDt;
        while (PlayOwn(fSeconds))
        {
            fSeconds = 0.0f;
            m_AnimPos -= static_cast<float>(GetFrames(m_nAnim));
            // The level has stood still since the release: the rhythm
            // section is off.
            if (static_cast<double>(m_FlyingTimeFac) * contest.m_Level * 1000000.0 <
                static_cast<double>(m_FlightTime))
            {
                m_nHammerAnim = HAMMER_LAND;
                m_HammerAnimPos = 0.0f;
                SetAnim(HAMMER_LOOK_DOWN);
                contest.m_State = HAMMER_LANDING;
            }
        }
        break;
    case HAMMER_LANDING:
    {
        if (PlayOwn(fSeconds))
        {
            m_AnimPos = static_cast<float>(GetFrames(m_nAnim)) - 0.5f;
            contest.m_State = HAMMER_TRY_OVER;
            m_ThrowResult = static_cast<float>(m_ThrowLevel) * m_WidthFac;
            if (m_ThrowResult > 0.0f)
                nCues |= contest.AwardBonus(static_cast<int>(m_ThrowResult * m_MetreBonus),
                                            "game_bonus_distance");
            nCues |= CUE_HAMMER_CROWD;
        }
        break;
    }
    case HAMMER_IDLE:
        nCues |= TickIdle(fSeconds);
        if (m_nAnim == HAMMER_START)
            contest.m_State = HAMMER_AT_START;
        break;
    case HAMMER_TRY_OVER:
        TickTryOver(bKeyPressed, contest);
        break;
    default:
        break;
    }

    if (m_nBlinkAnim != HAMMER_NONE)
    {
        float fOld = m_BlinkAnimPos;
        m_BlinkAnimPos += m_afAnimFps[m_nBlinkAnim] * fSeconds;
        if (Passes(fOld, m_BlinkAnimPos, 1.0f))
            nCues |= CUE_BLINK;
        if (m_BlinkAnimPos >= static_cast<float>(GetFrames(m_nBlinkAnim)))
            StartBlink(HAMMER_NONE);
    }
    if (m_nHammerAnim != HAMMER_NONE)
    {
        float fOld = m_HammerAnimPos;
        float fHold = static_cast<float>(GetFrames(m_nHammerAnim)) - 0.5f;
        m_HammerAnimPos += m_afAnimFps[m_nHammerAnim] * fSeconds;
        if (Passes(fOld, m_HammerAnimPos, kLandFrame))
            nCues |= CUE_HAMMER_LAND;
        if (m_HammerAnimPos >= fHold)
            m_HammerAnimPos = fHold;
    }
    return nCues;
}

unsigned int CShotputRules::TickAtStart(CContestRules& contest)
{
    unsigned int nCues = 0;
    nCues |= contest.ApplyStandingRule(m_StandTime);
    if (contest.m_State == CONTEST_DISQUALIFIED)
        return nCues;
    // The first tap of a try starts the spin at once; after a stop only a
    // level does.
    if (contest.m_Level > 0 || (contest.m_Taps > 0 && !m_bSpinStarted))
    {
        m_bSpinStarted = 1;
        contest.m_bWarned = 0;
        contest.m_State = HAMMER_SPIN_START;
        SetAnim(HAMMER_START);
        StartBlink(HAMMER_NONE);
        m_StandTime = 0;
        return nCues;
    }
    if (m_nBlinkAnim == HAMMER_NONE && CContestRules::StaticChance(m_Idle0BlinkPsb))
        StartBlink(HAMMER_IDLE_BLINK);
    if (CContestRules::StaticChance(m_Idle1Psb))
    {
        contest.m_State = HAMMER_IDLE;
        SetAnim(HAMMER_IDLE1_START);
        m_IdleRepeats = rand() % 4;
        m_IdleCount = 0;
    }
    return nCues;
}

unsigned int CShotputRules::TickSpinning(int64_t nDt, float fSeconds, CContestRules& contest)
{
    unsigned int nCues = 0;
    float fOld = m_AnimPos;
    unsigned int nLevel = contest.m_Level <= LEVEL_MAX ? contest.m_Level : LEVEL_MAX;
    m_AnimPos += fSeconds * m_Fps[nLevel];
    m_SpinTime += nDt;
    int bDizzy = static_cast<double>(m_SpinTime) >= static_cast<double>(m_MaxSpinTime) * 1000000.0;
    if (Passes(fOld, m_AnimPos, kSwishFrame))
        nCues |= CUE_HAMMER_SWISH;
    float fFrames = static_cast<float>(GetFrames(HAMMER_CYCLE));
    while (m_nAnim == HAMMER_CYCLE && m_AnimPos >= fFrames)
    {
        // One turn completed: the level and the release are judged now.
        m_AnimPos -= fFrames;
        if (contest.m_Level == 0)
        {
            contest.m_State = HAMMER_SPIN_STOP;
            SetAnim(HAMMER_STOP);
        }
        if (m_bThrowRequested)
        {
            contest.m_bActive = 0;
            m_ThrowResult = 0.0f;
            if (m_ReleasePos > m_HitCycleFrame)
            {
                contest.m_State = HAMMER_THROWING;
                SetAnim(HAMMER_THROW);
            }
            else
            {
                contest.m_State = HAMMER_FALLING;
                SetAnim(HAMMER_FALL);
            }
            // Each flight is timed from its own release.
            m_FlightTime = 0;
            nCues |= CUE_HAMMER_THROW;
        }
        else if (bDizzy)
        {
            // A spin that was never let go is no throw: the try scores
            // nothing, or spinning on would pay better than throwing.
            contest.m_bActive = 0;
            contest.m_State = HAMMER_FALLING;
            contest.m_Score = m_TryStartScore;
            SetAnim(HAMMER_FALL);
        }
    }
    return nCues;
}

unsigned int CShotputRules::TickIdle(float fSeconds)
{
    unsigned int nCues = 0;
    float fOld = m_AnimPos;
    PlayOwn(fSeconds);
    if (m_nAnim == HAMMER_IDLE1_CYCLE && Passes(fOld, m_AnimPos, kIdleSoundFrame))
        nCues |= CUE_HAMMER_IDLE;
    while (m_AnimPos >= static_cast<float>(GetFrames(m_nAnim)))
    {
        if (m_nAnim == HAMMER_IDLE1_START)
        {
            SetAnim(HAMMER_IDLE1_CYCLE);
            if (ChanceIn100(m_Idle1BlinkPsb))
                StartBlink(HAMMER_IDLE1_BLINK);
        }
        else if (m_nAnim == HAMMER_IDLE1_CYCLE)
        {
            ++m_IdleCount;
            if (m_IdleCount >= m_IdleRepeats)
            {
                SetAnim(HAMMER_IDLE1_STOP);
            }
            else
            {
                m_AnimPos -= static_cast<float>(GetFrames(m_nAnim));
                if (ChanceIn100(m_Idle1BlinkPsb))
                    StartBlink(HAMMER_IDLE1_BLINK);
            }
        }
        else
        {
            SetAnim(HAMMER_START);
        }
    }
    return nCues;
}

void CShotputRules::TickTryOver(int bKeyPressed, CContestRules& contest)
{
    if (!bKeyPressed)
        return;
    ++m_TriesDone;
    if (m_ThrowResult > m_BestThrow)
        m_BestThrow = m_ThrowResult;
    m_SpinTime = 0;
    m_ThrowResult = 0.0f;
    if (m_Trys <= m_TriesDone)
    {
        contest.m_State = CONTEST_FINISHED;
        return;
    }
    // The next try starts from the standing pig; the score carries on.
    contest.m_State = CONTEST_WAITING;
    contest.m_bActive = 0;
    contest.m_Level = 0;
    // Each try counts its own taps: with the last try's taps and rate the
    // level would climb, and the pig spin, before the first tap.
    contest.m_Taps = 0;
    m_bSpinStarted = 0;
    m_bThrowRequested = 0;
    m_nHammerAnim = HAMMER_NONE;
    m_HammerAnimPos = 0.0f;
    SetAnim(HAMMER_START);
}
