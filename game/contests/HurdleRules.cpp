/*
 * Judges jumps and moves the row of hurdles. Jump only stores a verdict in a hurdle; TickHurdles
 * acts on it later, when the pig's front crosses that hurdle's edge, and pays the bonus or knocks
 * it over. Both take the edge as 20 units before fPosition and the front from GetFront, so these
 * must change together. State and level live in the contest that is passed in, while the hurdles
 * and the animation belong to the rules.
 */
#include "game/contests/HurdleRules.h"

#include "engine/command/Config.h"

CHurdleRules::CHurdleRules()
    : m_HurdleCount(0), m_pHurdles(nullptr), m_JumpVerdict(1),
      m_ClearBonus(static_cast<int>(HURDLE_DEFAULT_CLEAR_BONUS)), m_nJumpFrames(1),
      m_fJumpFps(0.0f), m_nHurdleFrames(1), m_fHurdleFps(0.0f)
{
    // HURDLE_JUMPING has the number of RUN_SPRINT_IDLE, so a pig idling under that number would be
    // taken for a jumping one in Tick.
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
    m_ClearBonus = static_cast<int>(
        CContestRules::StaticReadSetting(pConfig, "g_HR_ClearBonus", HURDLE_DEFAULT_CLEAR_BONUS));
}

// Replaces the whole row, so no pointer to an old hurdle may be kept. With fFirst 300 and fApart
// 200 they stand at 300, 500 and 700. The starting verdict of 1 means that a hurdle nobody jumps
// for is knocked.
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
        m_pHurdles[i].nVerdict = 1;
        m_pHurdles[i].bPassed = 0;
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
    // A press in mid-jump is ignored: it costs no level and cannot change a verdict.
    if (m_nAnim != RUN_CYCLE)
        return;
    SetAnim(HURDLE_ANIM_JUMP);
    contest.m_State = HURDLE_JUMPING;
    // The jump is made for the nearest hurdle ahead that the pig has not
    // passed; one out of reach, or none left, takes no verdict.
    float fFront = GetFront();
    // Normally hurdles whose edge is already behind the front are skipped; a negative fLate
    // extends the search that far back.
    float fBehind = fLate < 0.0f ? fLate : 0.0f;
    m_JumpVerdict = 1;
    for (unsigned int i = 0; i < m_HurdleCount; ++i)
    {
        Hurdle& hurdle = m_pHurdles[i];
        // At position 390 and speed 4 the front is 430, so a hurdle at 500 gives 500 - 20 - 430 =
        // 50. With distances of 10, 60 and 120 for late, OK and early, that is on time.
        float d = hurdle.fPosition - 20.0f - fFront;
        if (hurdle.bPassed || d < fBehind)
            continue;
        if (d < fLate)
            m_JumpVerdict = 1;
        else if (d < fOk)
            m_JumpVerdict = 0;
        else if (d < fEarly)
            m_JumpVerdict = -1;
        else
            break;
        // A second jump for the same hurdle overwrites the first verdict, so an early jump can
        // still be made good.
        hurdle.nVerdict = m_JumpVerdict;
        break;
    }
    if (contest.m_Level > 0)
        --contest.m_Level;
}

unsigned int CHurdleRules::Tick(int64_t nDt, int bKeyPressed, CContestRules& contest)
{
    float fSeconds = static_cast<float>(nDt) / 1000000.0f;
    unsigned int nCues = 0;

    TickStanding(nDt, contest);
    // Taken between the two calls, so that the old and new front enclose just the movement of
    // TickMoving.
    float fOldFront = GetFront();
    TickMoving(0.03f, contest);
    // A pig that is not moving gets 0, which lies beyond no edge at or past 0, so no such hurdle
    // counts as passed.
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
    // Runs during a jump too, since that is when a cleared hurdle is passed, and after the state's
    // own step, so it sees the level that step left.
    nCues |= TickHurdles(fSeconds, fOldFront, fNewFront, contest);
    return nCues;
}

unsigned int CHurdleRules::TickHurdles(float fSeconds, float fOldFront, float fNewFront,
                                       CContestRules& contest)
{
    unsigned int nCues = 0;
    for (unsigned int i = 0; i < m_HurdleCount; ++i)
    {
        Hurdle& hurdle = m_pHurdles[i];
        float fEdge = hurdle.fPosition - 20.0f;
        // The old front is included and the new one is not: a move from 476 to 481 passes an edge
        // at 480, while an edge at exactly 481 is left for a later tick.
        if (!hurdle.bPassed && hurdle.fKnockPos == 0.0f && fOldFront <= fEdge && fEdge < fNewFront)
        {
            hurdle.bPassed = 1;
            if (hurdle.nVerdict == 0)
            {
                nCues |= contest.AwardBonus(m_ClearBonus, "game_bonus_hurdle");
            }
            else
            {
                if (contest.m_Level > 0)
                    --contest.m_Level;
                hurdle.fKnockFps = m_fHurdleFps;
                // Uses the level after the loss: level 6 drops to 5 and the hurdle slides at 50.
                // At level 0 it falls on the spot.
                hurdle.fSlideSpeed = static_cast<float>(contest.m_Level) * 10.0f;
                // A fall without a frame rate would leave it standing: it
                // lies down at once.
                if (hurdle.fKnockFps <= 0.0f)
                    hurdle.fKnockPos =
                        static_cast<float>(m_nHurdleFrames > 0 ? m_nHurdleFrames : 1);
            }
        }
        hurdle.fKnockPos += fSeconds * hurdle.fKnockFps;
        float fFrames = static_cast<float>(m_nHurdleFrames > 0 ? m_nHurdleFrames : 1);
        if (hurdle.fKnockPos >= fFrames)
        {
            // Stays just below the count, so that with 8 frames 7.9 is drawn as frame 7, the last
            // one. Being above 0, it also marks the hurdle as knocked.
            hurdle.fKnockPos = fFrames - 0.1f;
            hurdle.fKnockFps = 0.0f;
        }
        hurdle.fPosition += fSeconds * hurdle.fSlideSpeed;
        // Sheds a tenth each tick whatever the tick's length: 50, 45, 40.5.
        if (hurdle.fSlideSpeed > 0.0f)
            hurdle.fSlideSpeed -= hurdle.fSlideSpeed * 0.1f;
    }
    return nCues;
}
