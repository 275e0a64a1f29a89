#pragma once

// The javelin: a number of tries, each a run-up with the rhythm key ended by
// the action key's throw; the javelin flies, lands, and the distance is
// shown in metres; the best try's score is the result. The rules are
// CJavelinRules; the run-up contest loads the pictures and sounds and draws
// the run-up field with the pig and its shadow, and this class adds the
// throw, the landed javelin and the try's texts.

#include "game/contests/JavelinRules.h"
#include "game/contests/RunContest.h"

class CJavelin : public CRunContest, public CJavelinRules
{
    DECLARE_CLASS(CJavelin)
public:
    CJavelin();
    ~CJavelin() override;

    int Init(CHogathlon* pGame) override;
    void Exit() override;
    void OnDraw(const CApplication::Frame& frame) override;
    const char* FormatResult(char* pszValue, unsigned int nSize) override;
    const char* GetPromptKey() override;
    void OnCmdAction(const Tokenizer& tok, CTextOutDevice* pOut) override;

protected:
    CRunRules& GetRunRules() override { return *this; }

    CSprite* m_pJavelinAnim;
};
