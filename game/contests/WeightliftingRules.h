#pragma once

// The weightlifting's rules, apart from its pictures and sounds: after a
// short prologue the pig strains under the weight in the red phase; a level
// above 4 lifts it into the yellow phase, above 8 into the green phase, and
// the pig holds the weight up while the level stays at 9 or more. Below 9 it
// drops the weight and the contest is finished. The phases never return, and
// each is judged only when a cycle of its animation ends, so a level reached
// in the middle of a cycle counts at its end. The rhythm section is live from
// the end of the prologue until the weight is down. Standing still is judged
// in the red and the yellow phase, so a pig that stops with the weight half
// up is out as one that never lifts it; and the last whistle blows after
// g_WL_LiftTime seconds on the race clock: the pig puts the weight down in
// whatever phase it is, so that a lift that never reaches green, or holds it,
// ends too.
//
// Animations are named by WEIGHT_ANIM and known here by their frame count and
// their own frame rate, which the event fills in from its sprites. An
// animation has ended when its position reaches its frame count; every
// change of the pig's animation starts it at frame 0.

#include "game/contests/ContestRules.h"
#include "game/contests/TAnimTable.h"

#include <cstdint>

class CConfig;

// In the order the event loads them.
enum WEIGHT_ANIM
{
    WEIGHT_PROLOG,
    WEIGHT_RED,
    WEIGHT_GREEN,
    WEIGHT_YELLOW,
    WEIGHT_DROP,
    WEIGHT_TRANS1,
    WEIGHT_TRANS2,
    WEIGHT_ANIM_COUNT,
};

enum WEIGHT_STATE
{
    WEIGHT_PROLOG_STATE = CONTEST_EVENT_STATES,
    WEIGHT_RED_STATE,
    WEIGHT_TRANS1_STATE,
    WEIGHT_YELLOW_STATE,
    WEIGHT_TRANS2_STATE,
    WEIGHT_GREEN_STATE,
    WEIGHT_DROP_STATE,
};

// The event's own sounds, beside the shared CONTEST_CUE bits.
enum WEIGHT_CUE : unsigned int
{
    CUE_WEIGHT_LOOP = 1 << 8,    // the phase's looping sound changes (m_nLoopPhase)
    CUE_WEIGHT_TRANS1 = 1 << 9,  // red to yellow
    CUE_WEIGHT_TRANS2 = 1 << 10, // yellow to green, with the crowd's cheer
    CUE_WEIGHT_DROP = 1 << 11,   // the pig lets go, with the crowd's gasp
    CUE_WEIGHT_DOWN = 1 << 12,   // the dumbbell hits the floor
    CUE_WEIGHT_CROWD = 1 << 13,  // the crowd answers the score
};

// The last whistle when the tuning does not say, in seconds.
static const float WEIGHT_DEFAULT_LIFT_TIME = 30.0f;

class CWeightliftingRules : public CTAnimTable<WEIGHT_ANIM_COUNT>
{
public:
    CWeightliftingRules();

    // g_WL_Fps00 .. g_WL_Fps12 and g_WL_LiftTime.
    void ReadTuning(CConfig* pConfig);

    // The event's steps of one tick, before the contest's own. bKeyPressed
    // is whether this tick's input held a key press. Returns the cue bits.
    unsigned int Tick(int64_t nDt, int bKeyPressed, CContestRules& contest);

    int64_t m_StandTime;
    // The phase animation (WEIGHT_RED, WEIGHT_YELLOW or WEIGHT_GREEN) whose
    // sound loops since the last CUE_WEIGHT_LOOP; -1 before the first.
    int m_nLoopPhase;
    // g_WL_LiftTime, seconds.
    float m_LiftTime;

private:
    // Plays the phase animation at the level's rate; 1 for each cycle that
    // ended (the position keeps what ran past the end).
    int CycleEnded(float fSeconds, const CContestRules& contest);
    // Plays the animation at its own rate; 1 when it has ended.
    int PlayOwn(float fSeconds);
    unsigned int EnterPhase(int nState, int nAnim, CContestRules& contest);
    unsigned int Drop(CContestRules& contest);
};
