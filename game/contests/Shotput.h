#pragma once

// The hammer throw: the pig spins with the hammer in a fixed scene as the
// rhythm key is tapped, and the action key releases it at the end of the
// turn. Several tries; their taps' score adds up. The rules are
// CShotputRules; this class loads the pictures and sounds, plays what the
// rules ask for and draws the scene, the landed hammer and the try texts.

#include "game/contests/Contest.h"
#include "game/contests/ShotputRules.h"

class CShotput : public CContest, public CShotputRules
{
    DECLARE_CLASS(CShotput)
public:
    CShotput();
    ~CShotput() override;

    int Init(CHogathlon* pGame) override;
    void Exit() override;
    void OnTick(int64_t nDt) override;
    void OnDraw(const CApplication::Frame& frame) override;
    const char* FormatResult(char* pszValue, unsigned int nSize) override;
    const char* GetPromptKey() override;
    void OnCmdAction(const Tokenizer& tok, CTextOutDevice* pOut) override;

protected:
    CSurface* m_pBackground;
    // The pig's animations, the overlays and the landed hammer by HAMMER_ANIM.
    CSprite* m_apAnims[HAMMER_ANIM_COUNT];
    CSound* m_pSndHammer;
    CSound* m_pSndThrow;
    CSound* m_pSndHit;
    CSound* m_pSndLand;
    CSound* m_pSndIdle;
};
