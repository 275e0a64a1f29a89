#pragma once

// The hammer throw's rules, apart from its pictures and sounds: the pig
// stands in a fixed scene and spins with the hammer as the rhythm key is
// tapped, one turn of the spin cycle faster with each level. The action key
// asks for the release during a turn; the throw is made when that turn ends,
// and it succeeds only if the key came after the hit frame of the turn,
// otherwise the pig falls over. A thrown hammer flies for a time that grows
// with the level at the release, lands, and the crowd answers the score. The
// taps' score of every try adds up to the result.
//
// The distance is g_HA_WidthFac metres per level at the release, and each
// metre earns g_HA_MetreBonus points, shown like a stay bonus; a fall
// measures nothing. A spin cannot go on for ever: after g_HA_SpinTime
// seconds of turning in a try the pig grows dizzy and falls at the end of the
// turn, unless the release was asked for, and that try scores nothing.
//
// Animations are named by HAMMER_ANIM and known here by their frame count
// and their own frame rate, which the event fills in from its sprites. An
// animation has ended when its position reaches its frame count; every
// change of the pig's animation starts it at frame 0.

#include "game/contests/ContestRules.h"
#include "game/contests/TAnimTable.h"

#include <cstdint>

class CConfig;

enum HAMMER_ANIM
{
    HAMMER_NONE = -1,
    HAMMER_START,
    HAMMER_CYCLE,
    HAMMER_STOP,
    HAMMER_THROW,
    HAMMER_LOOK_CYCLE,
    HAMMER_LOOK_DOWN,
    HAMMER_FALL,
    HAMMER_LAND,
    HAMMER_IDLE_BLINK,
    HAMMER_IDLE1_START,
    HAMMER_IDLE1_STOP,
    HAMMER_IDLE1_CYCLE,
    HAMMER_IDLE1_BLINK,
    HAMMER_ANIM_COUNT,
};

enum HAMMER_STATE
{
    HAMMER_AT_START = CONTEST_EVENT_STATES,
    HAMMER_SPIN_START,
    HAMMER_SPINNING,
    HAMMER_SPIN_STOP,
    HAMMER_THROWING,
    HAMMER_FALLING,
    HAMMER_FLYING,
    HAMMER_LANDING,
    HAMMER_IDLE,
    HAMMER_TRY_OVER,
};

// The event's own sounds, beside the shared CONTEST_CUE bits.
enum HAMMER_CUE : unsigned int
{
    CUE_HAMMER_SWISH = 1 << 8,  // a turn passes the swish frame
    CUE_HAMMER_THROW = 1 << 9,  // the release, thrown or not
    CUE_HAMMER_HIT = 1 << 10,   // the fallen pig hits the ground
    CUE_HAMMER_LAND = 1 << 11,  // the hammer's thud
    CUE_HAMMER_IDLE = 1 << 12,  // the idle's own sound
    CUE_HAMMER_CROWD = 1 << 13, // the crowd answers the score
};

// The settings that older tuning files lack.
static const float HAMMER_DEFAULT_SPIN_TIME = 10.0f;
static const float HAMMER_DEFAULT_WIDTH_FAC = 6.0f;
static const float HAMMER_DEFAULT_METRE_BONUS = 30.0f;

class CShotputRules : public CTAnimTable<HAMMER_ANIM_COUNT>
{
public:
    CShotputRules();

    // g_HA_Fps00 .. g_HA_Fps12 and the event's own values.
    void ReadTuning(CConfig* pConfig);

    // The event's steps of one tick, before the contest's own. bKeyPressed
    // is whether this tick's input held a key press. Returns the cue bits.
    unsigned int Tick(int64_t nDt, int bKeyPressed, CContestRules& contest);
    // The action key: asks for the release, only during a turn of the spin.
    void RequestRelease(const CContestRules& contest);

    int m_nBlinkAnim;
    float m_BlinkAnimPos;
    int m_nHammerAnim;
    float m_HammerAnimPos;
    int m_IdleRepeats;
    int m_IdleCount;
    int m_bSpinStarted;
    int m_bThrowRequested;
    float m_ReleasePos;
    int m_ThrowLevel;
    int64_t m_StandTime;
    int64_t m_FlightTime;
    int m_TriesDone;
    float m_Idle0BlinkPsb;
    float m_Idle1Psb;
    float m_Idle1BlinkPsb;
    float m_HitCycleFrame;
    float m_FlyingTimeFac;
    int m_Trys;
    // Time turned in this try, and the longest a spin may last.
    int64_t m_SpinTime;
    float m_MaxSpinTime;
    float m_WidthFac;
    float m_MetreBonus;
    // The last try's distance in metres; 0 after a fall.
    float m_ThrowResult;
    // The score before this try began, which a dizzy fall returns to.
    int m_TryStartScore;
    float m_BestThrow; // the farthest throw of the tries so far, in metres

private:
    unsigned int TickAtStart(CContestRules& contest);
    unsigned int TickSpinning(int64_t nDt, float fSeconds, CContestRules& contest);
    unsigned int TickIdle(float fSeconds);
    void TickTryOver(int bKeyPressed, CContestRules& contest);
    // Plays the pig's animation at its own rate; 1 when it has ended.
    int PlayOwn(float fSeconds);
    void StartBlink(int nAnim);
};
