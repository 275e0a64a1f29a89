#pragma once

// The hurdle race: the sprint with a row of hurdles on the track. The rhythm
// key runs the pig as in the sprint and the action key makes it jump; the
// rules are CHurdleRules. This class loads the pictures and sounds and draws
// the track with the hurdles, those behind the pig under it and those ahead
// over it.

#include "game/contests/Contest.h"
#include "game/contests/HurdleRules.h"

class CHurdleRace : public CContest, public CHurdleRules
{
    DECLARE_CLASS(CHurdleRace)
public:
    CHurdleRace();
    ~CHurdleRace() override;

    int Init(CHogathlon* pGame) override;
    void Exit() override;
    void OnTick(int64_t nDt) override;
    void OnDraw(const CApplication::Frame& frame) override;
    void OnCmdAction(const Tokenizer& tok, CTextOutDevice* pOut) override;

protected:
    void DrawHurdle(const Hurdle& hurdle, int nDistance);

    // The pig's animations by RUN_ANIM and the jump after them; shadows of
    // the four run animations and the jump.
    CSprite* m_apAnims[RUN_ANIM_COUNT + 1];
    CSprite* m_apShadows[RUN_IDLE_START + 1];
    CSurface* m_pTrack;
    CSurface* m_pGrass;
    CSprite* m_pTrackTiles;
    CTileMap* m_pTrackMap;
    CSprite* m_pHurdleAnim;
    CSound* m_pSndStarter;
    CSound* m_pSndStep;
};
