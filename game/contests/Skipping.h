#pragma once

// Rope skipping in a fixed scene, with the rhythm key alone. The rules are
// CSkippingRules; this class loads the pictures and sounds, showing the
// loading screen's progress as it goes, plays what the rules ask for and
// draws the scene.

#include "game/contests/Contest.h"
#include "game/contests/SkippingRules.h"

class CSkipping : public CContest, public CSkippingRules
{
    DECLARE_CLASS(CSkipping)
public:
    CSkipping();
    ~CSkipping() override;

    int Init(CHogathlon* pGame) override;
    void Exit() override;
    void OnTick(int64_t nDt) override;
    void OnDraw(const CApplication::Frame& frame) override;
    const char* FormatResult(char* pszValue, unsigned int nSize) override;

protected:
    CSurface* m_pBackground;
    // The pig's animations and overlays by ROPE_ANIM.
    CSprite* m_apAnims[ROPE_ANIM_COUNT];
    CSound* m_pSndStep;
    CSound* m_pSndRope;
    CSound* m_pSndRopeFast;
    CSound* m_pSndFallSlip;
    CSound* m_pSndFallImpact;
    CSound* m_pSndIdle1;
    CSound* m_pSndIdle2;
    CSound* m_pSndBreath;
    int m_nSkips; // the times the feet landed over the rope
};
