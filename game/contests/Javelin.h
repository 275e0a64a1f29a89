#pragma once

// The javelin: a number of tries, each a run-up with the rhythm key ended by
// the action key's throw; the javelin flies, lands, and the distance is
// shown in metres; the best try's score is the result. The rules are
// CJavelinRules; this class loads the pictures and sounds and draws the
// run-up track, the pig with its shadow and the landed javelin.

#include "game/contests/Contest.h"
#include "game/contests/JavelinRules.h"

class CJavelin : public CContest, public CJavelinRules
{
    DECLARE_CLASS(CJavelin)
public:
    CJavelin();
    ~CJavelin() override;

    int Init(CHogathlon* pGame) override;
    void Exit() override;
    void OnTick(int64_t nDt) override;
    void OnDraw(const CApplication::Frame& frame) override;
    void OnCmdAction(const Tokenizer& tok, CTextOutDevice* pOut) override;

protected:
    // By RUN_ANIM, then the throw and the watching; the shadows in the same
    // places (the idles and the ends have none).
    CSprite* m_apAnims[JAVELIN_ANIM_END];
    CSprite* m_apShadows[JAVELIN_ANIM_END];
    CSprite* m_pJavelinAnim;
    CSurface* m_pGrassTop;
    CSurface* m_pGrassBottom;
    CSurface* m_pTrack;
    CSurface* m_pSandPit;
    CSound* m_pSndStarter;
    CSound* m_pSndStep;
};
