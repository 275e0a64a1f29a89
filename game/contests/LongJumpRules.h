#pragma once

// The long jump's rules apart from its pictures and sounds. Each try is a
// run-up with the rhythm key, without countdown or starter's shot; the
// action key in the running cycle jumps. Jumping from beyond the take-off
// line, or running past it, is a foul that ends in a fall and measures
// nothing. A jump glides on for a part of its animation that grows with the
// pig's speed, and its flight grows with the level at take-off; the width is
// the landing point's distance past the line in metres, never below 0. Each
// metre earns g_JU_MetreBonus points for the try, shown like a stay bonus:
// the taps alone would score a foul as high as the best jump.

#include "game/contests/TryRules.h"

enum LONGJUMP_STATE
{
    LONGJUMP_AT_START = CONTEST_EVENT_STATES,
    LONGJUMP_RUNNING,
    LONGJUMP_JUMPING,
    LONGJUMP_FOULED,
    LONGJUMP_TRY_OVER,
    LONGJUMP_IDLE,
};

// The points of a metre of width when the tuning does not say.
static const float LONGJUMP_DEFAULT_METRE_BONUS = 100.0f;

// The jump's two animations follow the run animations.
enum LONGJUMP_ANIM
{
    LONGJUMP_ANIM_FALL = RUN_ANIM_COUNT,
    LONGJUMP_ANIM_JUMP,
    LONGJUMP_ANIM_END,
};

class CLongJumpRules : public CTryRules
{
public:
    CLongJumpRules();

    // The run-up's tuning with the prefix JU, the tries, the take-off line,
    // the metres per track unit and the points per metre.
    void ReadJumpTuning(CConfig* pConfig);

    unsigned int Tick(int64_t nDt, int bKeyPressed, CContestRules& contest) override;
    // The action key.
    void Jump(CContestRules& contest);

    int GetAnimFrames(int nAnim) const;
    float GetAnimFps(int nAnim) const;

    int m_TakeoffLevel;
    float m_Flight;
    // During a jump the position at take-off; after it the width in metres.
    float m_JumpResult;
    float m_JumpDistance;
    float m_WidthFac;
    float m_MetreBonus;
    // From the sprites of the fall and the jump.
    int m_anJumpFrames[LONGJUMP_ANIM_END - RUN_ANIM_COUNT];
    float m_afJumpFps[LONGJUMP_ANIM_END - RUN_ANIM_COUNT];

private:
    void TickRunning(float fSeconds, CContestRules& contest, unsigned int& nCues);
    unsigned int TickJumping(float fSeconds, CContestRules& contest);
    void Foul(CContestRules& contest);
};
