#pragma once

// The play state every event shares and the rules that move it, apart from
// any picture, sound or device, so that they can be run and checked alone:
// the race and waiting clocks, the rhythm model that turns taps of the rhythm
// key into a PowerLevel from 0 to 12, the score of every tap, the stay
// bonuses, the heart that follows the level, the rating of a result, and
// when a key lets the player leave. CContest adds the game, the pictures and
// the sounds on top; each event adds its own scene.
//
// Times are signed 64-bit microseconds; configured times are float seconds.
// The race clock and the waiting clock start at -3 and are raised by one per
// drawn frame while negative, so both begin only after three frames have
// been drawn, and taps count only from then on.
//
// The rhythm model, per tick while the rhythm section is live:
//   - the first tap only sets the reference time; from the second on, each
//     new tap sets the tap rate to one over the time since the previous tap,
//     and without a new tap the rate decays as one over the time since it;
//   - the level climbs by one when the rate reaches the next level's
//     threshold and enough taps were counted at the level (m_SMin);
//   - from level 2 on, a rate at the level's own threshold holds it for
//     m_SMax taps; otherwise the drop time runs, and past m_TDwn the level
//     is lost and its threshold and all above rise by m_FPen for good;
//   - each beat scores the level's points less m_ScoreDiffFac per level of
//     difference to the level that the rate alone would reach;
//   - staying m_StayTime seconds in a group of four levels earns its bonus.
// Rules that make a sound return it as a CONTEST_CUE bit; the caller plays it.

#include "engine/command/CommandExec.h"

#include <cstdint>

class CConfig;

enum CONTEST_STATE
{
    CONTEST_WAITING = 0,
    CONTEST_FINISHED = 1,
    CONTEST_DISQUALIFIED = 2,
    // Events number their own phases from here.
    CONTEST_EVENT_STATES = 100,
};

// Sounds that a rule asks for, once each.
enum CONTEST_CUE : unsigned int
{
    CUE_BONUS = 1 << 0,      // a stay bonus was earned
    CUE_WARNING = 1 << 1,    // the standing warning
    CUE_DEFAULTED = 1 << 2,  // disqualified
    CUE_BLINK = 1 << 3,      // the end animation's blink
    CUE_STARTER = 1 << 4,    // the starter's shot
    CUE_FOOTSTEP_1 = 1 << 5, // a footstep at the run cycle's first mark
    CUE_FOOTSTEP_2 = 1 << 6, // and at its second
};

// The order of m_TextY.
enum CONTEST_TEXT
{
    TEXT_SPORT,
    TEXT_NAME,
    TEXT_FINISHED,
    TEXT_TIME,
    TEXT_DISQUALIFIED,
    TEXT_RESULT,
    TEXT_BONUS,
    TEXT_TRY,
    TEXT_COUNT,
};

static const int LEVEL_MAX = 12;
static const int LEVEL_GROUPS = 3;
// m_BonusIndex of an event's own bonus (a cleared hurdle, a width, a
// distance), shown like a stay bonus with its own text.
static const int BONUS_EVENT = LEVEL_GROUPS;

// Standing this long warns, and this long disqualifies.
static const int64_t RUN_WARNING_TIME = 10000000;
static const int64_t RUN_DEFAULT_TIME = 15000000;

class CContestRules : public CCommandExec
{
public:
    CContestRules();

    // The tuning tables, the fall value and the text positions of the event
    // with the two-letter prefix (g_XX_FMin01 ...); unset variables read as 0.
    void ReadTuning(CConfig* pConfig, const char* pszPrefix);
    // g_ContestExitDelay, shared by every event.
    void ReadExitDelay(CConfig* pConfig);

    // "+rhythm" and "+action", any case; the rest is not ours. With a
    // completion list, adds the names the typed word begins and returns 0.
    int Execute(const char* pszLine, CTextOutDevice* pOut,
                CTList<const char*>* plCompletion) override;
    // A press of the rhythm key: the race-clock time of the latest tap.
    virtual void OnCmdRhythm(const Tokenizer& tok, CTextOutDevice* pOut);
    // A press of the action key; nothing here, events that jump or throw use it.
    virtual void OnCmdAction(const Tokenizer& tok, CTextOutDevice* pOut);

    // One drawn frame: the three-frame delay of both clocks.
    void OnFrameDrawn();
    // The clocks of one tick: the race clock while live and not over, the end
    // stamp at the first tick over (nNow from the game's timer), the waiting
    // clock while waiting.
    void AdvanceClocks(int64_t nDt, int64_t nNow);
    // Whether an input event of this tick lets the player leave: after the
    // end any key or button released once the exit delay has passed since
    // the end stamp, before it the Escape key released.
    int IsLeaveEvent(int bKeyUp, int bMouseUp, unsigned int nKey, int64_t nNow) const;
    // Whether the event is over and g_ContestExitDelay has passed since, so
    // that a key leaves it.
    int IsExitDelayOver(int64_t nNow) const;
    // Tap rate, level, stay bonus and tap score of one tick while live.
    // Returns CUE_BONUS when a bonus was earned.
    unsigned int TickRhythm(int64_t nDt);
    // Moves the shown heart rate toward the level's target and beats the
    // heart, for a frame of fElapsed seconds while live.
    void UpdateHeart(float fElapsed);

    // The number of thresholds, from level 1 up, that the tap rate reaches in
    // order: the level the rate alone would reach.
    int GetTapLevel() const;
    // 2 good, 1 fair, 0 bad (unsigned comparisons with the thresholds).
    int GetRatingClass(unsigned int nScore) const;
    // The variable holding the number of rating texts of a class.
    static const char* StaticRatingCountVar(int nClass);
    // The language key of rating text nIndex of a class.
    static void StaticRatingKey(int nClass, int bKids, int nIndex, char* pszDest,
                                unsigned int nSize);
    // The standing rule, for a pig that has stood still for nStandTime: the
    // warning once from RUN_WARNING_TIME on, disqualification (and the race
    // clock stopped) from RUN_DEFAULT_TIME on. A disqualified pig's score is
    // 0: whatever it earned before it stood still must not rate it or enter
    // the best scores. Returns the cues it raised; m_State tells whether the
    // pig is out.
    unsigned int ApplyStandingRule(int64_t nStandTime);
    // Whether this tick counts as standing still: in every state but the
    // first, while the level is 0 (a race clock below 0 has not started).
    int IsStanding() const;
    // The shared chance rule of idles and blinks: 1 when a random integer
    // modulo the integer part of 5000 / fPsb is 0. A probability of 0 or
    // less never fires; one above 5000 always does.
    static int StaticChance(float fPsb);
    // A setting of an event's tuning that older files may lack: its value,
    // or fDefault when the variable is not set at all.
    static float StaticReadSetting(CConfig* pConfig, const char* pszName, float fDefault);
    // An event's own bonus: nPoints (nothing when 0 or less) added to the
    // score and shown for a second with the language text pszTextKey.
    // Returns CUE_BONUS when points were given.
    unsigned int AwardBonus(int nPoints, const char* pszTextKey);

    int m_State;
    int m_bActive;
    int64_t m_EndStamp;
    float m_HeadSlide;
    int m_bWarned;
    float m_FMin[LEVEL_MAX];
    int m_SMin[LEVEL_MAX];
    int m_SMax[LEVEL_MAX];
    float m_FPen[LEVEL_MAX];
    float m_TDwn[LEVEL_MAX];
    int m_LevelScore[LEVEL_MAX];
    int m_ScoreDiffFac;
    int m_ScoreFair;
    int m_ScoreGood;
    int m_StayBonus[LEVEL_GROUPS];
    float m_StayTime[LEVEL_GROUPS];
    float m_GroupTime[LEVEL_GROUPS];
    float m_BonusShowTime;
    int m_BonusIndex;
    // The points and text key of the event's own bonus (BONUS_EVENT).
    int m_EventBonus;
    const char* m_pszEventBonusKey;
    int m_Fall;
    int m_LevelBeats;
    int64_t m_DropTime;
    float m_TextY[TEXT_COUNT];
    float m_PulseTarget[LEVEL_MAX + 1];
    float m_PulseAcc;
    float m_PulseDec;
    float m_Pulse;
    float m_HeartPhase;
    float m_TapRate;
    unsigned int m_Taps;
    unsigned int m_Level;
    int64_t m_RaceTime;
    int64_t m_WaitTime;
    int64_t m_PrevTap;
    int64_t m_LastTap;
    int m_Score;
    float m_ExitDelay;
    // The level group of the last tick that reached the stay-bonus step:
    // -1 for level 0, GROUP_UNSEEN before the first.
    int m_LastGroup;
    static const int GROUP_UNSEEN = -2;

private:
    void LevelModel(int64_t nDt, int bBeat);
};
