#pragma once

// The long jump: a number of tries, each a run-up with the rhythm key ended
// by the action key's jump before the take-off line; the width is shown in
// metres after each try and the best try's score is the result. The rules
// are CLongJumpRules; this class loads the pictures and sounds and draws the
// run-up track, the sand pit as it comes near, and the pig.

#include "game/contests/Contest.h"
#include "game/contests/LongJumpRules.h"

class CLongJump : public CContest, public CLongJumpRules
{
    DECLARE_CLASS(CLongJump)
public:
    CLongJump();
    ~CLongJump() override;

    int Init(CHogathlon* pGame) override;
    void Exit() override;
    void OnTick(int64_t nDt) override;
    void OnDraw(const CApplication::Frame& frame) override;
    void OnCmdAction(const Tokenizer& tok, CTextOutDevice* pOut) override;

protected:
    // By RUN_ANIM, then the fall and the jump.
    CSprite* m_apAnims[LONGJUMP_ANIM_END];
    // The shadows are loaded with their animations, but the long jump's
    // scene has no place for them.
    CSprite* m_apShadows[RUN_IDLE_START + 1];
    CSurface* m_pGrassTop;
    CSurface* m_pGrassBottom;
    CSurface* m_pTrack;
    CSurface* m_pSandPit;
    CSound* m_pSndStarter;
    CSound* m_pSndStep;
};
