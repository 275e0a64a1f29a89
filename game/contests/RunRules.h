#pragma once

// The running machinery of the sprint, apart from its pictures and sounds:
// the start sequence (any key, a three-second countdown, the starter's
// shot), the chain of run animations that the level drives, the distance
// run, the standing rule that disqualifies a pig that does not run, idles
// while it waits, and the end animation with its blinks. The hurdle race
// repeats it with additions.
//
// Animations are named by RUN_ANIM and known here only by their frame count
// and their own frame rate, which the event fills in from its sprites. Every
// change of the run animation starts it at frame 0 (its shadow goes with it).
// An animation has ended when its position reaches its frame count; the
// finish is tested only then, so the pig finishes its current cycle after
// crossing the line, and the race clock runs until it has.

#include "game/contests/ContestRules.h"
#include "game/contests/TAnimTable.h"

#include <cstdint>

class CConfig;

enum RUN_ANIM
{
    RUN_NONE = -1,
    RUN_START_S,
    RUN_START_M,
    RUN_STOP,
    RUN_CYCLE,
    RUN_IDLE_START,
    RUN_IDLE_STOP,
    RUN_IDLE_CYCLE,
    RUN_END_HAPPY,
    RUN_END_HAPPY_BLINK,
    RUN_END_UNHAPPY,
    RUN_END_UNHAPPY_BLINK,
    RUN_ANIM_COUNT,
};

enum RUN_STATE
{
    RUN_COUNTDOWN = CONTEST_EVENT_STATES,
    RUN_AT_START,
    RUN_RUNNING,
    RUN_SPRINT_IDLE,
};

class CRunRules : public CTAnimTable<RUN_ANIM_COUNT>
{
public:
    CRunRules();
    virtual ~CRunRules();

    // The event's frame rates by level and its distances (g_XX_Fps00 ...,
    // g_XX_DistanceAdd, g_XX_DistanceFac, g_XX_FinishDistance), and the idle
    // and end animation values, which are always the sprint's (g_SP_IdlePsb,
    // g_SP_IdleMin, g_SP_IdleMax, g_SP_ScoreHappy, g_SP_EndBlinkPsb).
    void ReadTuning(CConfig* pConfig, const char* pszPrefix);

    // Steps of one tick before the contest's own: standing time, moving, the
    // state's rule and the end animation. bKeyPressed is whether this tick's
    // input held a key press. Returns the CONTEST_CUE bits to play. Each
    // event's rules have their own, which the event's contest calls.
    virtual unsigned int Tick(int64_t nDt, int bKeyPressed, CContestRules& contest);

    // An animation's frame count (never below 1) and own frame rate, the
    // event's own animations numbered on from RUN_ANIM_COUNT in the event's
    // arrays of nOwn.
    int FramesOf(int nAnim, const int* anOwnFrames, int nOwn) const;
    float FpsOf(int nAnim, const float* afOwnFps, int nOwn) const;
    // The end animation the score earns: happy at g_SP_ScoreHappy or more.
    int EndAnimFor(const CContestRules& contest, int bBlink) const;

    // The pieces of Tick, for the events whose run-up is the sprint's but
    // whose start, phases or end differ (hurdles, long jump, javelin): each
    // event calls them from its own state rules, in Tick's order.
    //
    // Tuning of an event with its own idle and end values (g_XX_IdlePsb,
    // g_XX_IdleMin, g_XX_IdleMax, g_XX_ScoreHappy, g_XX_EndBlinkPsb), and its
    // frame rates and distances; no finish line.
    void ReadRunUpTuning(CConfig* pConfig, const char* pszPrefix);
    // Standing: every state but the first, while the level is 0.
    void TickStanding(int64_t nDt, const CContestRules& contest);
    // The distance of one tick while moving; the camera's speed follows the
    // level by fSmoothing of the difference.
    void TickMoving(float fSmoothing, const CContestRules& contest);
    // The countdown: at its end the race clock starts, the starter's shot is
    // asked for and the state becomes nAtStartState. Idles may interrupt.
    unsigned int TickCountdown(float fSeconds, CContestRules& contest, int nAtStartState);
    // Waiting at the start: the standing warning and disqualification, the
    // first raised level starts the run (nRunningState), or an idle.
    unsigned int TickAtStart(CContestRules& contest, int nRunningState);
    // The run animation at the level's frame rate, with the footsteps.
    unsigned int AdvanceRun(float fSeconds, const CContestRules& contest);
    // Whether the run animation has reached its frame count.
    int HasRunAnimEnded() const;
    // One step of the run chain at an animation's end, after the event's own
    // first rule (finish or foul): stopped to nAtStartState, S to M, M to the
    // cycle, the cycle repeats, or a level of 0 stops.
    void StepRunChain(CContestRules& contest, int nAtStartState);
    void TickFinished(float fSeconds, const CContestRules& contest);
    void TickIdle(float fSeconds, CContestRules& contest);
    unsigned int TickEndAnim(float fSeconds, const CContestRules& contest);
    void TryStartIdle(CContestRules& contest);
    // The running state of a plain run: the run animation at the level's
    // rate, then at each animation's end the finish or one step of the chain.
    unsigned int TickRunning(float fSeconds, CContestRules& contest);
    // The state's rule of a race with a countdown (the sprint's and the
    // hurdles'): waiting for a key, the countdown, the start, running, the
    // finish and the idle; other states are left alone.
    unsigned int TickRaceState(float fSeconds, int bKeyPressed, CContestRules& contest);

    int m_nEndAnim;
    float m_EndAnimPos;
    int64_t m_StandTime;
    float m_Countdown;
    float m_Position;
    float m_Speed;
    int m_bMoving;
    int m_bBlinking;
    int m_IdleRepeats;
    int m_IdleCount;
    int m_SavedState;
    int m_IdleState;
    float m_DistanceAdd;
    float m_DistanceFac;
    float m_FinishDistance;
    float m_IdlePsb;
    int m_IdleMin;
    int m_IdleMax;
    unsigned int m_ScoreHappy;
    float m_EndBlinkPsb;
};
