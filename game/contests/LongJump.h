#pragma once

// The long jump: a number of tries, each a run-up with the rhythm key ended
// by the action key's jump before the take-off line; the width is shown in
// metres after each try and the best try's score is the result. The rules
// are CLongJumpRules; the run-up contest loads the pictures and sounds and
// draws the run-up field with the sand pit as it comes near, and this class
// the pig in flight and the try's texts.

#include "game/contests/LongJumpRules.h"
#include "game/contests/RunContest.h"

class CLongJump : public CRunContest, public CLongJumpRules
{
    DECLARE_CLASS(CLongJump)
public:
    CLongJump();
    ~CLongJump() override;

    int Init(CHogathlon* pGame) override;
    void OnDraw(const CApplication::Frame& frame) override;
    const char* FormatResult(char* pszValue, unsigned int nSize) override;
    const char* GetPromptKey() override;
    void OnCmdAction(const Tokenizer& tok, CTextOutDevice* pOut) override;

protected:
    CRunRules& GetRunRules() override { return *this; }
};
