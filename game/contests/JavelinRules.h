#pragma once

// The javelin's rules apart from its pictures and sounds. Each try is a
// run-up with the rhythm key, without countdown; a new try can start only
// two seconds after the last one ended. The action key in the running cycle
// throws in two parts: the run-up ends with the first, and the second
// releases the javelin where the pig stands then. The javelin flies for a
// time that grows with the level at the throw, lands, and the distance is
// measured from the throw line; releasing beyond the line adds the excess.
// Running past the line without throwing is a foul of distance 0. Each metre
// earns g_JA_MetreBonus points for the try, shown like a stay bonus: the taps
// alone would score a foul as high as the best throw.

#include "game/contests/TryRules.h"

enum JAVELIN_STATE
{
    JAVELIN_AT_START = CONTEST_EVENT_STATES,
    JAVELIN_RUNNING,
    JAVELIN_THROWING,
    JAVELIN_FLYING,
    JAVELIN_LANDING,
    JAVELIN_TRY_OVER,
    JAVELIN_IDLE,
};

// The throw's and the watching's animations follow the run animations.
enum JAVELIN_ANIM
{
    JAVELIN_ANIM_THROW_M = RUN_ANIM_COUNT,
    JAVELIN_ANIM_THROW_S,
    JAVELIN_ANIM_LOOK_CYCLE,
    JAVELIN_ANIM_LOOK_DOWN,
    JAVELIN_ANIM_END,
};

// The points of a metre when the tuning does not say.
static const float JAVELIN_DEFAULT_METRE_BONUS = 40.0f;

// How long a try must be over before the next one starts.
static const int64_t JAVELIN_TRY_PAUSE = 2000000;

class CJavelinRules : public CTryRules
{
public:
    CJavelinRules();

    // The run-up's tuning with the prefix JA, the tries, the throw line, the
    // flight, the metres and the points per metre.
    void ReadThrowTuning(CConfig* pConfig);

    unsigned int Tick(int64_t nDt, int bKeyPressed, CContestRules& contest) override;
    // The action key.
    void Throw(CContestRules& contest);

    int GetAnimFrames(int nAnim) const;
    float GetAnimFps(int nAnim) const;

    int m_bJavelinLanded;
    float m_JavelinAnimPos;
    int m_ThrowLevel;
    // The release position, then the distance in metres.
    float m_ThrowResult;
    float m_FlyingTimeFac;
    float m_FlyingTime;
    float m_ThrowDistance;
    float m_WidthFac;
    float m_MetreBonus;
    // From the sprites of the throw, the watching and the landed javelin.
    int m_anThrowFrames[JAVELIN_ANIM_END - RUN_ANIM_COUNT];
    float m_afThrowFps[JAVELIN_ANIM_END - RUN_ANIM_COUNT];
    int m_nJavelinFrames;
    float m_fJavelinFps;

private:
    void TickRunning(float fSeconds, CContestRules& contest, unsigned int& nCues);
    int AdvanceAnim(float fSeconds);
};
