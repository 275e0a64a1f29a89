#pragma once

// The weightlifting: a lift in three phases in a fixed scene, with the
// rhythm key alone. The rules are CWeightliftingRules; this class loads the
// pictures and sounds, showing the loading screen's progress as it goes,
// keeps the current phase's sound looping, plays what the rules ask for and
// draws the scene.

#include "game/contests/Contest.h"
#include "game/contests/WeightliftingRules.h"

class CWeightlifting : public CContest, public CWeightliftingRules
{
    DECLARE_CLASS(CWeightlifting)
public:
    CWeightlifting();
    ~CWeightlifting() override;

    int Init(CHogathlon* pGame) override;
    void Exit() override;
    void OnTick(int64_t nDt) override;
    void OnDraw(const CApplication::Frame& frame) override;
    const char* FormatResult(char* pszValue, unsigned int nSize) override;

    // The channel of the current phase's looping sound; -1 before the lift.
    int GetLoopChannel() const { return m_LoopChannel; }

protected:
    // Stops the looping sound on m_LoopChannel, if any, and loops pSound on
    // a free channel in its place.
    void SwitchLoop(CSound* pSound);

    CSurface* m_pBackground;
    // The pig's animations by WEIGHT_ANIM.
    CSprite* m_apAnims[WEIGHT_ANIM_COUNT];
    CSound* m_pSndRed;
    CSound* m_pSndGreen;
    CSound* m_pSndYellow;
    CSound* m_pSndTrans1;
    CSound* m_pSndTrans2;
    CSound* m_pSndDrop;
    CSound* m_pSndDumbbell;
    int64_t m_HeldTime; // how long the weight has been held up, microseconds
};
