#pragma once

// The hurdle race: the sprint with a row of hurdles on the track. The rhythm
// key runs the pig as in the sprint and the action key makes it jump; the
// rules are CHurdleRules. The run-up contest loads and draws the sprint's
// track for it; this class adds the jump, the hurdles' picture, and the
// hurdles around the pig, those behind it under it and those ahead over it.

#include "game/contests/HurdleRules.h"
#include "game/contests/RunContest.h"

class CHurdleRace : public CRunContest, public CHurdleRules
{
    DECLARE_CLASS(CHurdleRace)
public:
    CHurdleRace();
    ~CHurdleRace() override;

    int Init(CHogathlon* pGame) override;
    void Exit() override;
    void OnDraw(const CApplication::Frame& frame) override;
    void OnCmdAction(const Tokenizer& tok, CTextOutDevice* pOut) override;

protected:
    CRunRules& GetRunRules() override { return *this; }
    // The hurdles whose distance ahead of the pig is at most the camera's
    // lead (bBehind), or the others.
    void DrawHurdles(int nLead, int bBehind);

    CSprite* m_pHurdleAnim;
};
