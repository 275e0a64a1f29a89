/*
 * Steps the long jump through its states, from the wait over the run-up to a jump or a foul and
 * the end of the try. Jump, called for the action key, leaves the run-up by itself; otherwise Tick
 * hands each state to its branch or helper. The result field changes its meaning on the way:
 * take-off position during the jump, metres once TickJumping has measured it, 0 after a foul.
 */
#include "game/contests/LongJumpRules.h"

#include "engine/command/Config.h"

CLongJumpRules::CLongJumpRules()
    : m_TakeoffLevel(0), m_Flight(0.0f), m_JumpResult(0.0f), m_JumpDistance(0.0f), m_WidthFac(0.0f),
      m_MetreBonus(LONGJUMP_DEFAULT_METRE_BONUS)
{
    m_IdleState = LONGJUMP_IDLE;
    for (int i = 0; i < LONGJUMP_ANIM_END - RUN_ANIM_COUNT; ++i)
    {
        // One frame at 0 frames per second stands still and does not end, so the sprites' values
        // must be in place before a jump is played.
        m_anJumpFrames[i] = 1;
        m_afJumpFps[i] = 0.0f;
    }
}

void CLongJumpRules::ReadJumpTuning(CConfig* pConfig)
{
    ReadRunUpTuning(pConfig, "JU");
    m_TryCount = static_cast<int>(pConfig->GetVarFloat("g_JU_Trys"));
    m_JumpDistance = pConfig->GetVarFloat("g_JU_JumpDistance");
    m_WidthFac = pConfig->GetVarFloat("g_JU_WidthFac");
    m_MetreBonus =
        CContestRules::StaticReadSetting(pConfig, "g_JU_MetreBonus", LONGJUMP_DEFAULT_METRE_BONUS);
}

int CLongJumpRules::GetAnimFrames(int nAnim) const
{
    return FramesOf(nAnim, m_anJumpFrames, LONGJUMP_ANIM_END - RUN_ANIM_COUNT);
}

float CLongJumpRules::GetAnimFps(int nAnim) const
{
    return FpsOf(nAnim, m_afJumpFps, LONGJUMP_ANIM_END - RUN_ANIM_COUNT);
}

void CLongJumpRules::Jump(CContestRules& contest)
{
    // Only the running cycle can turn into a jump, so a second press in the air does nothing.
    if (m_nAnim != RUN_CYCLE)
        return;
    SetAnim(LONGJUMP_ANIM_JUMP);
    // Taking off exactly on the line still counts. A foul here leaves the level as it is, unlike a
    // valid jump.
    if (m_Position > m_JumpDistance)
    {
        // The jump still plays; it measures nothing.
        contest.m_State = LONGJUMP_FOULED;
        m_JumpResult = 0.0f;
        return;
    }
    contest.m_State = LONGJUMP_JUMPING;
    // Kept before the level drops, so a jump at level 4 flies with 4 although the contest goes on
    // with 3.
    m_TakeoffLevel = static_cast<int>(contest.m_Level);
    m_JumpResult = m_Position;
    if (contest.m_Level > 0)
        --contest.m_Level;
}

// Ends a run-up that crossed the line without a jump. The contest stops being active at once,
// while a foul by jumping stays active until the try is over.
void CLongJumpRules::Foul(CContestRules& contest)
{
    SetAnim(LONGJUMP_ANIM_FALL);
    contest.m_bActive = 0;
    contest.m_State = LONGJUMP_FOULED;
    m_JumpResult = 0.0f;
}

unsigned int CLongJumpRules::Tick(int64_t nDt, int bKeyPressed, CContestRules& contest)
{
    float fSeconds = static_cast<float>(nDt) / 1000000.0f;
    unsigned int nCues = 0;

    TickStanding(nDt, contest);
    TickMoving(0.01f, contest);

    int nState = contest.m_State;
    if (nState == CONTEST_WAITING)
    {
        m_Position = 0.0f;
        // The drawing shifts the pig by the flight, so the last jump's value has to go before the
        // next run-up.
        m_Flight = 0.0f;
        if (bKeyPressed)
        {
            m_StandTime = 0;
            contest.m_State = LONGJUMP_AT_START;
            contest.m_bActive = 1;
            TryStartIdle(contest);
        }
    }
    else if (nState == LONGJUMP_AT_START)
    {
        nCues |= TickAtStart(contest, LONGJUMP_RUNNING);
    }
    else if (nState == LONGJUMP_RUNNING)
    {
        TickRunning(fSeconds, contest, nCues);
    }
    else if (nState == LONGJUMP_JUMPING)
    {
        nCues |= TickJumping(fSeconds, contest);
    }
    else if (nState == LONGJUMP_FOULED)
    {
        // A foul by jumping arrives here still moving, and this stops the pig while its animation
        // plays out.
        m_bMoving = 0;
        m_AnimPos += GetAnimFps(m_nAnim) * fSeconds;
        if (m_AnimPos >= static_cast<float>(GetAnimFrames(m_nAnim)))
        {
            contest.m_State = LONGJUMP_TRY_OVER;
            m_AnimPos = 0.0f;
        }
    }
    else if (nState == LONGJUMP_TRY_OVER)
    {
        SetAnim(RUN_START_S);
        contest.m_bActive = 0;
        if (TickTryOver(fSeconds, bKeyPressed, contest.m_ExitDelay))
            EndTry(contest, m_JumpResult);
    }
    else if (nState == CONTEST_FINISHED)
    {
        TickTriesFinished(contest);
    }
    else if (nState == LONGJUMP_IDLE)
    {
        TickIdle(fSeconds, contest);
    }

    nCues |= TickEndAnim(fSeconds, contest);
    return nCues;
}

void CLongJumpRules::TickRunning(float fSeconds, CContestRules& contest, unsigned int& nCues)
{
    nCues |= AdvanceRun(fSeconds, contest);
    // Ends when the current animation still has time left, or when a foul or a return to the start
    // changes the state.
    while (contest.m_State == LONGJUMP_RUNNING && HasRunAnimEnded())
    {
        if (m_Position > m_JumpDistance)
            Foul(contest);
        else
            StepRunChain(contest, LONGJUMP_AT_START);
    }
}

unsigned int CLongJumpRules::TickJumping(float fSeconds, CContestRules& contest)
{
    float fFrames = static_cast<float>(GetAnimFrames(LONGJUMP_ANIM_JUMP));
    m_AnimPos += GetAnimFps(LONGJUMP_ANIM_JUMP) * fSeconds;
    // The flight grows with the animation: at level 4, frame 10 gives 10 * 0.5 * 4 = 20 units.
    m_Flight = m_AnimPos * 0.5f * static_cast<float>(m_TakeoffLevel);
    // The faster the run-up, the longer the pig glides on before it drops.
    if (m_bMoving && m_AnimPos > fFrames * m_Speed * 0.05f)
    {
        m_bMoving = 0;
        return 0;
    }
    if (m_AnimPos < fFrames)
        return 0;
    contest.m_State = LONGJUMP_TRY_OVER;
    m_AnimPos = 0.0f;
    // Measured from the take-off position, so the glide adds nothing to the width. Taking off at
    // 490 with a flight of 20 and the line at 500 leaves 10 units, 1 metre at a factor of 0.1; a
    // landing short of the line counts as 0.
    float fWidth = (m_JumpResult + m_Flight - m_JumpDistance) * m_WidthFac;
    m_JumpResult = fWidth > 0.0f ? fWidth : 0.0f;
    return contest.AwardBonus(static_cast<int>(m_JumpResult * m_MetreBonus), "game_bonus_width");
}
