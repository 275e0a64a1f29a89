#pragma once

// The sprint: the pig waits at the start until any key, a three-second
// countdown ends with the starter's shot, and the rhythm key then runs it to
// the finish line. The level sets how fast the run animation plays and how
// far the pig moves each tick; the taps' score is the result, and the race
// time is shown at the end. The rules are CRunRules; this class loads the
// pictures and sounds and draws the track, which scrolls diagonally toward
// the lower left as the pig runs.

#include "game/contests/Contest.h"
#include "game/contests/RunRules.h"

class CSprint : public CContest, public CRunRules
{
    DECLARE_CLASS(CSprint)
public:
    CSprint();
    ~CSprint() override;

    int Init(CHogathlon* pGame) override;
    void Exit() override;
    void OnTick(int64_t nDt) override;
    void OnDraw(const CApplication::Frame& frame) override;

protected:
    // The pig's animations by RUN_ANIM, and the shadows of the four run
    // animations (the idles and the ends have none).
    CSprite* m_apAnims[RUN_ANIM_COUNT];
    CSprite* m_apShadows[RUN_IDLE_START];
    CSurface* m_pTrack;
    CSurface* m_pGrass;
    CSprite* m_pTrackTiles;
    CTileMap* m_pTrackMap;
    CSound* m_pSndStarter;
    CSound* m_pSndStep;
};
