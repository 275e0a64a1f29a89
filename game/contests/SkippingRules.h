#pragma once

// Rope skipping's rules, apart from its pictures and sounds: the first tap
// starts the rope, which then turns at a frame rate set by the level. Above
// level 4 the skipping has been fast; above level 8 the rope switches to its
// fast animation. Leaving the fast rope uses one of the saves (g_RS_Fall);
// with none left, a pig that leaves it after g_RS_TGreenSave seconds or more
// trips and the contest ends with it on the ground. A pig that has been fast
// and slows to level 4 or less (the crowd answers), or stops, finishes out
// of breath; one that stops before it has been fast rests and may start
// again. The taps' score is the result. The last whistle blows after
// g_RS_TimeLimit seconds on the race clock: a pig still skipping then
// finishes out of breath, so a steady skipper cannot skip for ever.
//
// Animations are named by ROPE_ANIM and known here by their frame count and
// their own frame rate, which the event fills in from its sprites. An
// animation has ended when its position reaches its frame count; every
// change of the pig's animation starts it at frame 0.

#include "game/contests/ContestRules.h"
#include "game/contests/TAnimTable.h"

#include <cstdint>

class CConfig;

// In the order the event loads them.
enum ROPE_ANIM
{
    ROPE_NONE = -1,
    ROPE_IDLE1_START,
    ROPE_IDLE1_STOP,
    ROPE_IDLE1_CYCLE,
    ROPE_IDLE1_BLINK,
    ROPE_IDLE2_START,
    ROPE_IDLE2_STOP,
    ROPE_IDLE2_CYCLE,
    ROPE_IDLE2_BLINK,
    ROPE_BLESS_START,
    ROPE_BLESS_CYCLE,
    ROPE_BLESS_STOP,
    ROPE_START,
    ROPE_IDLE_BLINK,
    ROPE_STOP,
    ROPE_CYCLE,
    ROPE_FAST,
    ROPE_FALL,
    ROPE_FALL_BLINK,
    ROPE_ANIM_COUNT,
};

enum ROPE_STATE
{
    ROPE_SKIPPING = CONTEST_EVENT_STATES,
    ROPE_ROPE_FALL,
    ROPE_SKIPPING_FAST,
    ROPE_IDLE1,
    ROPE_IDLE2,
    ROPE_ROPE_START,
    ROPE_ROPE_STOP,
    ROPE_READY,
    ROPE_BREATHLESS,
};

// The event's own sounds, beside the shared CONTEST_CUE bits.
enum ROPE_CUE : unsigned int
{
    CUE_ROPE_STEP = 1 << 8,         // the feet land
    CUE_ROPE_NORMAL = 1 << 9,       // the rope's swish
    CUE_ROPE_FAST = 1 << 10,        // the fast rope's swish
    CUE_ROPE_TRIP = 1 << 11,        // the pig trips: the crowd gasps
    CUE_ROPE_FALL_SLIP = 1 << 12,   // the fall begins
    CUE_ROPE_FALL_IMPACT = 1 << 18, // the pig hits the ground
    CUE_ROPE_IDLE1 = 1 << 13,
    CUE_ROPE_IDLE2 = 1 << 14,
    CUE_ROPE_BREATH = 1 << 15, // a breath while out of breath
    CUE_ROPE_CHEER = 1 << 16,  // the crowd cheers the fast rope, unless it already does
    CUE_ROPE_CROWD = 1 << 17,  // the crowd answers the score
};

// The last whistle when the tuning does not say, in seconds.
static const float ROPE_DEFAULT_TIME_LIMIT = 30.0f;

class CSkippingRules : public CTAnimTable<ROPE_ANIM_COUNT>
{
public:
    CSkippingRules();

    // g_RS_Fps00 .. g_RS_Fps12 and the event's own values.
    void ReadTuning(CConfig* pConfig);

    // The event's steps of one tick, before the contest's own. bKeyPressed
    // is whether this tick's input held a key press. Returns the cue bits.
    unsigned int Tick(int64_t nDt, int bKeyPressed, CContestRules& contest);

    // Whether the pig finishes out of breath (rather than lying).
    int IsOutOfBreath() const;

    int m_nBlinkAnim;
    float m_BlinkAnimPos;
    int m_CycleTarget;
    int m_CycleCount;
    int m_bWasFast;
    int m_bSkipStarted;
    int64_t m_StandTime;
    int64_t m_FastTime;
    int m_BLessCntY;
    int m_BLessCntR;
    float m_BLessDecY;
    float m_BLessDecR;
    float m_BLessVelY;
    float m_BLessVelR;
    float m_Idle1Psb;
    float m_Idle2Psb;
    float m_Idle1BlinkPsb;
    float m_Idle2BlinkPsb;
    float m_Idle0BlinkPsb;
    float m_FallBlinkPsb;
    // g_RS_TGreenSave, seconds.
    float m_TGreenSave;
    // g_RS_TimeLimit, seconds.
    float m_TimeLimit;

private:
    unsigned int TickReady(CContestRules& contest);
    unsigned int TickSkipping(float fSeconds, CContestRules& contest);
    unsigned int TickFast(int64_t nDt, float fSeconds, CContestRules& contest);
    void TickStop(CContestRules& contest);
    void FinishOutOfBreath(CContestRules& contest);
    // The breathless animation at fRate frames per second; 1 when its stop
    // animation has ended (never at the end, where it holds on the cycle).
    unsigned int TickBreath(float fSeconds, float fRate, int bHold, int* pbDone);
    unsigned int TickIdle(float fSeconds, int nStart, int nCycle, int nStop, int nBlink,
                          float fBlinkPsb, unsigned int nSound, CContestRules& contest);
    // Plays the pig's animation at fRate; 1 when it has ended.
    int Play(float fSeconds, float fRate);
    void StartBlink(int nAnim);
    void ToReady(CContestRules& contest);
};
