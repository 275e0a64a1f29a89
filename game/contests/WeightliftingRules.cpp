/*
 * Drives the lift as a state machine, one step a tick. Tick checks the time limit first, then
 * advances the current animation: prologue, transitions and drop run at their own rate through
 * PlayOwn, the three phases at the level's rate through CycleEnded. EnterPhase and Drop change
 * state and animation together and return the cue that Tick passes on.
 */
#include "game/contests/WeightliftingRules.h"

#include "engine/command/Config.h"
#include "game/contests/RunRules.h"

CWeightliftingRules::CWeightliftingRules()
    : CTAnimTable(WEIGHT_PROLOG), m_StandTime(0), m_nLoopPhase(-1),
      m_LiftTime(WEIGHT_DEFAULT_LIFT_TIME)
{
}

void CWeightliftingRules::ReadTuning(CConfig* pConfig)
{
    ReadFps(pConfig, "WL");
    m_LiftTime =
        CContestRules::StaticReadSetting(pConfig, "g_WL_LiftTime", WEIGHT_DEFAULT_LIFT_TIME);
}

int CWeightliftingRules::PlayOwn(float fSeconds)
{
    // The position is not wrapped, so the caller must change the animation or pull the position
    // back once this returns 1.
    m_AnimPos += m_afAnimFps[m_nAnim] * fSeconds;
    return m_AnimPos >= static_cast<float>(GetFrames(m_nAnim));
}

int CWeightliftingRules::CycleEnded(float fSeconds, const CContestRules& contest)
{
    // Keeps the index inside m_Fps, which ends at LEVEL_MAX.
    unsigned int nLevel = contest.m_Level <= LEVEL_MAX ? contest.m_Level : LEVEL_MAX;
    m_AnimPos += fSeconds * m_Fps[nLevel];
    float fFrames = static_cast<float>(GetFrames(m_nAnim));
    if (m_AnimPos < fFrames)
        return 0;
    // Carries the excess over so that the cycle keeps its pace: with 10 frames, 9.8 + 0.5 gives
    // 10.3 and goes on from 0.3.
    m_AnimPos -= fFrames;
    // After a very long tick a whole cycle may still be left, as 25 - 10 = 15 of 10 frames; it
    // restarts at 0 and counts as one cycle.
    if (m_AnimPos >= fFrames)
        m_AnimPos = 0.0f;
    return 1;
}

unsigned int CWeightliftingRules::EnterPhase(int nState, int nAnim, CContestRules& contest)
{
    contest.m_State = nState;
    SetAnim(nAnim);
    m_nLoopPhase = nAnim;
    return CUE_WEIGHT_LOOP;
}

unsigned int CWeightliftingRules::Drop(CContestRules& contest)
{
    contest.m_State = WEIGHT_DROP_STATE;
    SetAnim(WEIGHT_DROP);
    return CUE_WEIGHT_DROP;
}

unsigned int CWeightliftingRules::Tick(int64_t nDt, int bKeyPressed, CContestRules& contest)
{
    float fSeconds = static_cast<float>(nDt) / 1000000.0f;
    unsigned int nCues = 0;

    if (contest.IsStanding())
        m_StandTime += nDt;

    // The last whistle, in any phase of the lift.
    int nState = contest.m_State;
    // Relies on the enum's order: red to green also spans both transitions. The drop lies outside,
    // so it is not started again on each later tick. The comparison is in double because a float
    // cannot hold each microsecond count near 30,000,000.
    if (nState >= WEIGHT_RED_STATE && nState <= WEIGHT_GREEN_STATE &&
        static_cast<double>(contest.m_RaceTime) >= static_cast<double>(m_LiftTime) * 1000000.0)
        return Drop(contest);

    switch (contest.m_State)
    {
    case CONTEST_WAITING:
        if (bKeyPressed)
            contest.m_State = WEIGHT_PROLOG_STATE;
        break;
    case WEIGHT_PROLOG_STATE:
        if (PlayOwn(fSeconds))
        {
            nCues |= EnterPhase(WEIGHT_RED_STATE, WEIGHT_RED, contest);
            // The race clock and the rhythm model start with the lift.
            contest.m_bActive = 1;
        }
        break;
    case WEIGHT_RED_STATE:
        nCues |= contest.ApplyStandingRule(m_StandTime);
        // Leaves before the cycle is judged, so a transition cannot overwrite the
        // disqualification.
        if (contest.m_State == CONTEST_DISQUALIFIED)
            break;
        // CycleEnded stands first because it also moves the animation; behind the level test the
        // pig would freeze at level 4 or less.
        if (CycleEnded(fSeconds, contest) && contest.m_Level > 4)
        {
            contest.m_State = WEIGHT_TRANS1_STATE;
            SetAnim(WEIGHT_TRANS1);
            nCues |= CUE_WEIGHT_TRANS1;
        }
        break;
    case WEIGHT_TRANS1_STATE:
        if (PlayOwn(fSeconds))
            nCues |= EnterPhase(WEIGHT_YELLOW_STATE, WEIGHT_YELLOW, contest);
        break;
    case WEIGHT_YELLOW_STATE:
        nCues |= contest.ApplyStandingRule(m_StandTime);
        if (contest.m_State == CONTEST_DISQUALIFIED)
            break;
        if (CycleEnded(fSeconds, contest) && contest.m_Level > 8)
        {
            contest.m_State = WEIGHT_TRANS2_STATE;
            SetAnim(WEIGHT_TRANS2);
            nCues |= CUE_WEIGHT_TRANS2;
        }
        break;
    case WEIGHT_TRANS2_STATE:
        if (PlayOwn(fSeconds))
            nCues |= EnterPhase(WEIGHT_GREEN_STATE, WEIGHT_GREEN, contest);
        break;
    case WEIGHT_GREEN_STATE:
        // Level 9 both opens this phase and keeps it, while 8 at the end of a cycle drops the
        // weight. The standing rule is not applied here.
        if (CycleEnded(fSeconds, contest) && contest.m_Level < 9)
            nCues |= Drop(contest);
        break;
    case WEIGHT_DROP_STATE:
        if (PlayOwn(fSeconds))
        {
            contest.m_bActive = 0;
            contest.m_State = CONTEST_FINISHED;
            // Holds the last picture: with 12 frames the position becomes 11.5, drawn as frame 11,
            // where 12 would be past the end.
            m_AnimPos = static_cast<float>(GetFrames(m_nAnim)) - 0.5f;
            nCues |= CUE_WEIGHT_DOWN | CUE_WEIGHT_CROWD;
        }
        break;
    default:
        break;
    }
    return nCues;
}
