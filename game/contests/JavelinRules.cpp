/*
 * Steps the javelin contest through its states, from the wait before a try over the run-up, throw,
 * flight and landing to the end of the try. Throw, called for the action key, moves the contest
 * from the run-up into the throw; Tick makes the other changes, mostly when an animation ends. The
 * state, level and active flag live in the contest passed in, while the level at the throw, the
 * release position and the clocks are kept here, where the drawing reads them too. Tuning and
 * frame tables must be filled before the first Tick, since an animation at 0 frames per second
 * does not end.
 */
#include "game/contests/JavelinRules.h"

#include "engine/command/Config.h"

CJavelinRules::CJavelinRules()
    : m_bJavelinLanded(0), m_JavelinAnimPos(0.0f), m_ThrowLevel(0), m_ThrowResult(0.0f),
      m_FlyingTimeFac(0.0f), m_FlyingTime(0.0f), m_ThrowDistance(0.0f), m_WidthFac(0.0f),
      m_MetreBonus(JAVELIN_DEFAULT_METRE_BONUS), m_nJavelinFrames(1), m_fJavelinFps(0.0f)
{
    // The shared try rules get this event's own idle state, the one Tick answers with TickIdle.
    m_IdleState = JAVELIN_IDLE;
    for (int i = 0; i < JAVELIN_ANIM_END - RUN_ANIM_COUNT; ++i)
    {
        // Entry i belongs to animation RUN_ANIM_COUNT + i, so the throw's first part is entry 0
        // and the look down is entry 3.
        m_anThrowFrames[i] = 1;
        m_afThrowFps[i] = 0.0f;
    }
}

void CJavelinRules::ReadThrowTuning(CConfig* pConfig)
{
    ReadRunUpTuning(pConfig, "JA");
    // The cast drops any fraction: a setting of 3.9 gives 3 tries.
    m_TryCount = static_cast<int>(pConfig->GetVarFloat("g_JA_Trys"));
    m_ThrowDistance = pConfig->GetVarFloat("g_JA_ThrowDistance");
    m_FlyingTimeFac = pConfig->GetVarFloat("g_JA_FlyingTimeFac");
    m_WidthFac = pConfig->GetVarFloat("g_JA_WidthFac");
    m_MetreBonus =
        CContestRules::StaticReadSetting(pConfig, "g_JA_MetreBonus", JAVELIN_DEFAULT_METRE_BONUS);
}

int CJavelinRules::GetAnimFrames(int nAnim) const
{
    return FramesOf(nAnim, m_anThrowFrames, JAVELIN_ANIM_END - RUN_ANIM_COUNT);
}

float CJavelinRules::GetAnimFps(int nAnim) const
{
    return FpsOf(nAnim, m_afThrowFps, JAVELIN_ANIM_END - RUN_ANIM_COUNT);
}

void CJavelinRules::Throw(CContestRules& contest)
{
    // Pressing the key again during the throw finds another animation and changes nothing, so the
    // level is taken down once per throw.
    if (m_nAnim != RUN_CYCLE)
        return;
    // No foul test here: a throw begun before the cycle ends counts, even
    // past the line.
    SetAnim(JAVELIN_ANIM_THROW_M);
    contest.m_State = JAVELIN_THROWING;
    // The level is kept before it drops: thrown at level 5, the flight and distance count 5 while
    // the contest goes on with 4.
    m_ThrowLevel = static_cast<int>(contest.m_Level);
    m_FlyingTime = 0.0f;
    if (contest.m_Level > 0)
        --contest.m_Level;
}

int CJavelinRules::AdvanceAnim(float fSeconds)
{
    // The position counts frames with a fraction: 10 frames per second over 0.05 s add 0.5. It is
    // left past the end, so the caller must set another animation or wrap it.
    m_AnimPos += GetAnimFps(m_nAnim) * fSeconds;
    return m_AnimPos >= static_cast<float>(GetAnimFrames(m_nAnim));
}

unsigned int CJavelinRules::Tick(int64_t nDt, int bKeyPressed, CContestRules& contest)
{
    float fSeconds = static_cast<float>(nDt) / 1000000.0f;
    unsigned int nCues = 0;

    TickStanding(nDt, contest);
    // The pause between tries is counted on the standing clock.
    if (contest.m_State == CONTEST_WAITING && m_TriesDone < m_TryCount)
        m_StandTime += nDt;
    TickMoving(0.01f, contest);

    // The branches test this copy, so a state set inside one of them is first handled in the next
    // tick.
    int nState = contest.m_State;
    if (nState == CONTEST_WAITING)
    {
        m_Position = 0.0f;
        if (bKeyPressed && m_StandTime >= JAVELIN_TRY_PAUSE)
        {
            m_StandTime = 0;
            contest.m_State = JAVELIN_AT_START;
            contest.m_bActive = 1;
            TryStartIdle(contest);
        }
    }
    else if (nState == JAVELIN_AT_START)
    {
        nCues |= TickAtStart(contest, JAVELIN_RUNNING);
    }
    else if (nState == JAVELIN_RUNNING)
    {
        TickRunning(fSeconds, contest, nCues);
    }
    else if (nState == JAVELIN_THROWING)
    {
        if (AdvanceAnim(fSeconds))
        {
            if (m_nAnim == JAVELIN_ANIM_THROW_M)
            {
                SetAnim(JAVELIN_ANIM_THROW_S);
                // The pig has kept moving through the first part of the throw; its position is
                // taken here, and then it stops.
                m_ThrowResult = m_Position;
                m_bMoving = 0;
            }
            else
            {
                SetAnim(JAVELIN_ANIM_LOOK_CYCLE);
                contest.m_State = JAVELIN_FLYING;
                m_bMoving = 0;
            }
        }
    }
    else if (nState == JAVELIN_FLYING)
    {
        // Subtracting the length keeps the remainder, so the loop runs evenly: at 8 frames, 8.3
        // becomes 0.3.
        if (AdvanceAnim(fSeconds))
            m_AnimPos -= static_cast<float>(GetAnimFrames(m_nAnim));
        m_FlyingTime += fSeconds;
        // At level 4 and a factor of 0.5 the javelin flies until more than 2 seconds have passed;
        // at level 0 the first tick that takes time ends the flight.
        if (m_FlyingTime > static_cast<float>(m_ThrowLevel) * m_FlyingTimeFac)
        {
            m_bJavelinLanded = 1;
            m_JavelinAnimPos = 0.0f;
            SetAnim(JAVELIN_ANIM_LOOK_DOWN);
            contest.m_State = JAVELIN_LANDING;
        }
    }
    else if (nState == JAVELIN_LANDING)
    {
        float fFrames = static_cast<float>(m_nJavelinFrames > 0 ? m_nJavelinFrames : 1);
        m_JavelinAnimPos += m_fJavelinFps * fSeconds;
        // The drawing cuts the position to a whole frame, so half a frame below the end holds the
        // last picture: 6 frames give 5.5, frame 5.
        if (m_JavelinAnimPos >= fFrames)
            m_JavelinAnimPos = fFrames - 0.5f;
        if (AdvanceAnim(fSeconds))
        {
            SetAnim(RUN_START_S);
            contest.m_State = JAVELIN_TRY_OVER;
            // Released at 480 with level 5 and the line at 500, the javelin comes down 5 * 20 +
            // 480 - 500 = 80 units past it; a factor of 0.1 makes that 8 metres, worth 320 points
            // at 40 a metre.
            m_ThrowResult =
                (static_cast<float>(m_ThrowLevel) * 20.0f + m_ThrowResult - m_ThrowDistance) *
                m_WidthFac;
            if (m_ThrowResult > 0.0f)
                nCues |= contest.AwardBonus(static_cast<int>(m_ThrowResult * m_MetreBonus),
                                            "game_bonus_distance");
        }
    }
    else if (nState == JAVELIN_TRY_OVER)
    {
        SetAnim(RUN_START_S);
        contest.m_bActive = 0;
        if (TickTryOver(fSeconds, bKeyPressed, contest.m_ExitDelay))
        {
            EndTry(contest, m_ThrowResult);
            // Cleared only now, so the landed javelin stays in the picture while the try's result
            // is shown.
            m_bJavelinLanded = 0;
            m_JavelinAnimPos = 0.0f;
        }
    }
    else if (nState == CONTEST_FINISHED)
    {
        TickTriesFinished(contest);
    }
    else if (nState == JAVELIN_IDLE)
    {
        TickIdle(fSeconds, contest);
    }

    nCues |= TickEndAnim(fSeconds, contest);
    return nCues;
}

void CJavelinRules::TickRunning(float fSeconds, CContestRules& contest, unsigned int& nCues)
{
    nCues |= AdvanceRun(fSeconds, contest);
    // A long tick can end more than one animation, hence the loop; a foul or a fall back to the
    // start changes the state and leaves it. The line is tested only as an animation ends, and
    // standing exactly on it is no foul.
    while (contest.m_State == JAVELIN_RUNNING && HasRunAnimEnded())
    {
        if (m_Position > m_ThrowDistance)
        {
            SetAnim(RUN_START_S);
            contest.m_bActive = 0;
            m_bMoving = 0;
            m_ThrowResult = 0.0f;
            contest.m_State = JAVELIN_TRY_OVER;
        }
        else
        {
            StepRunChain(contest, JAVELIN_AT_START);
        }
    }
}
