#pragma once

// The hurdle race's rules apart from its pictures and sounds: the sprint's
// run with a row of hurdles. The action key makes the pig jump while it is
// in its running cycle; the jump is judged against the nearest hurdle ahead
// as early, on time or late, and every jump costs a level. A hurdle that the
// pig's front passes without an on-time verdict is knocked: it costs a level,
// plays its fall and slides on down the track, slower each tick.
//
// A verdict belongs to the hurdle the jump was made for, the nearest one
// ahead that the pig has not passed: one on-time jump clears one hurdle, and
// each hurdle cleared so earns g_HR_ClearBonus points, shown like a stay
// bonus, so that timing the jumps pays for the level every jump costs.

#include "game/contests/RunRules.h"

enum HURDLE_STATE
{
    HURDLE_JUMPING = RUN_SPRINT_IDLE,
    HURDLE_IDLE,
};

// The jump follows the run animations.
static const int HURDLE_ANIM_JUMP = RUN_ANIM_COUNT;

struct Hurdle
{
    float fPosition;
    // The fall: frame position, and frame rate while it plays (0 standing
    // and once it lies on its last frame).
    float fKnockPos;
    float fKnockFps;
    float fSlideSpeed;
    // The verdict of the last jump made for it (1 none or late, 0 on time,
    // -1 early), and whether the pig's front has passed it.
    int nVerdict;
    int bPassed;
};

// The points of a cleanly cleared hurdle when the tuning does not say.
static const float HURDLE_DEFAULT_CLEAR_BONUS = 150.0f;

class CHurdleRules : public CRunRules
{
public:
    CHurdleRules();
    ~CHurdleRules() override;

    // The sprint's tuning with the prefix HR, the row of hurdles
    // (g_HR_NumHurdles from g_HR_DistanceHurdle0, g_HR_DistanceHurdles apart)
    // and the bonus of a cleared hurdle (g_HR_ClearBonus).
    void ReadHurdleTuning(CConfig* pConfig);
    void BuildHurdles(unsigned int nCount, float fFirst, float fApart);

    // One tick before the contest's own; returns the CONTEST_CUE bits.
    unsigned int Tick(int64_t nDt, int bKeyPressed, CContestRules& contest) override;
    // The action key, with the three judging distances as configured now.
    void Jump(CContestRules& contest, float fEarly, float fOk, float fLate);

    // The pig's front: where the judging and the knocking measure from.
    float GetFront() const { return m_Position + m_Speed * 10.0f; }
    int GetAnimFrames(int nAnim) const;
    float GetAnimFps(int nAnim) const;

    unsigned int m_HurdleCount;
    Hurdle* m_pHurdles;
    // The last jump's verdict: 1 late or for no hurdle, 0 on time, -1 early.
    int m_JumpVerdict;
    int m_ClearBonus;
    // From the sprites.
    int m_nJumpFrames;
    float m_fJumpFps;
    int m_nHurdleFrames;
    float m_fHurdleFps;

private:
    unsigned int TickHurdles(float fSeconds, float fOldFront, float fNewFront,
                             CContestRules& contest);
};
