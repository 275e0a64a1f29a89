#include "game/contests/HurdleRules.h"

#include "engine/command/Config.h"

CHurdleRules::CHurdleRules()
    : m_HurdleCount(0), m_pHurdles(nullptr), m_JumpVerdict(1), m_nJumpFrames(1), m_fJumpFps(0.0f),
      m_nHurdleFrames(1), m_fHurdleFps(0.0f)
{
    m_IdleState = HURDLE_IDLE;
}

CHurdleRules::~CHurdleRules()
{
    delete[] m_pHurdles;
}

void CHurdleRules::ReadHurdleTuning(CConfig* pConfig)
{
    ReadTuning(pConfig, "HR");
    float fCount = pConfig->GetVarFloat("g_HR_NumHurdles");
    // A negative count would wrap to billions of hurdles.
    BuildHurdles(fCount > 0.0f ? static_cast<unsigned int>(fCount) : 0,
                 pConfig->GetVarFloat("g_HR_DistanceHurdle0"),
                 pConfig->GetVarFloat("g_HR_DistanceHurdles"));
}

void CHurdleRules::BuildHurdles(unsigned int nCount, float fFirst, float fApart)
{
    delete[] m_pHurdles;
    m_pHurdles = nCount ? new Hurdle[nCount] : nullptr;
    m_HurdleCount = nCount;
    for (unsigned int i = 0; i < nCount; ++i)
    {
        m_pHurdles[i].fPosition = fFirst + fApart * static_cast<float>(i);
        m_pHurdles[i].fKnockPos = 0.0f;
        m_pHurdles[i].fKnockFps = 0.0f;
        m_pHurdles[i].fSlideSpeed = 0.0f;
    }
}

int CHurdleRules::GetAnimFrames(int nAnim) const
{
    return FramesOf(nAnim, &m_nJumpFrames, 1);
}

float CHurdleRules::GetAnimFps(int nAnim) const
{
    return FpsOf(nAnim, &m_fJumpFps, 1);
}

void CHurdleRules::Jump(CContestRules& contest, float fEarly, float fOk, float fLate)
{
    if (m_nAnim != RUN_CYCLE)
        return;
    SetAnim(HURDLE_ANIM_JUMP);
    contest.m_State = HURDLE_JUMPING;
    float fFront = GetFront();
    // Hurdles lie in track order: the last one within reach decides, and
    // every one behind the pig says late.
    for (unsigned int i = 0; i < m_HurdleCount; ++i)
    {
        float d = m_pHurdles[i].fPosition - 20.0f - fFront;
        if (d < fLate)
            m_JumpVerdict = 1;
        else if (d < fOk)
            m_JumpVerdict = 0;
        else if (d < fEarly)
            m_JumpVerdict = -1;
    }
    if (contest.m_Level > 0)
        --contest.m_Level;
}

unsigned int CHurdleRules::Tick(int64_t nDt, int bKeyPressed, CContestRules& contest)
{
    float fSeconds = static_cast<float>(nDt) / 1000000.0f;
    unsigned int nCues = 0;

    TickStanding(nDt, contest);
    float fOldFront = GetFront();
    TickMoving(0.03f, contest);
    float fNewFront = m_bMoving ? GetFront() : 0.0f;

    if (contest.m_State == HURDLE_JUMPING)
    {
        // No finish during a jump: the pig lands in its running cycle first.
        m_AnimPos += m_fJumpFps * fSeconds;
        if (m_AnimPos >= static_cast<float>(GetAnimFrames(HURDLE_ANIM_JUMP)))
        {
            SetAnim(RUN_CYCLE);
            contest.m_State = RUN_RUNNING;
        }
    }
    else
    {
        nCues |= TickRaceState(fSeconds, bKeyPressed, contest);
    }

    nCues |= TickEndAnim(fSeconds, contest);
    TickHurdles(fSeconds, fOldFront, fNewFront, contest);
    return nCues;
}

void CHurdleRules::TickHurdles(float fSeconds, float fOldFront, float fNewFront,
                               CContestRules& contest)
{
    for (unsigned int i = 0; i < m_HurdleCount; ++i)
    {
        Hurdle& hurdle = m_pHurdles[i];
        float fEdge = hurdle.fPosition - 20.0f;
        if (hurdle.fKnockPos == 0.0f && fOldFront <= fEdge && fEdge < fNewFront &&
            m_JumpVerdict != 0)
        {
            if (contest.m_Level > 0)
                --contest.m_Level;
            hurdle.fKnockFps = m_fHurdleFps;
            hurdle.fSlideSpeed = static_cast<float>(contest.m_Level) * 10.0f;
            m_JumpVerdict = 1;
            // A fall without a frame rate would leave it standing, to be
            // knocked again: it lies down at once.
            if (hurdle.fKnockFps <= 0.0f)
                hurdle.fKnockPos = static_cast<float>(m_nHurdleFrames > 0 ? m_nHurdleFrames : 1);
        }
        hurdle.fKnockPos += fSeconds * hurdle.fKnockFps;
        float fFrames = static_cast<float>(m_nHurdleFrames > 0 ? m_nHurdleFrames : 1);
        if (hurdle.fKnockPos >= fFrames)
        {
            hurdle.fKnockPos = fFrames - 0.1f;
            hurdle.fKnockFps = 0.0f;
        }
        hurdle.fPosition += fSeconds * hurdle.fSlideSpeed;
        if (hurdle.fSlideSpeed > 0.0f)
            hurdle.fSlideSpeed -= hurdle.fSlideSpeed * 0.1f;
    }
}
