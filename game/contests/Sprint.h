#pragma once

// The sprint: the pig waits at the start until any key, a three-second
// countdown ends with the starter's shot, and the rhythm key then runs it to
// the finish line. The level sets how fast the run animation plays and how
// far the pig moves each tick; the taps' score is the result, and the race
// time is shown at the end. The rules are CRunRules; the run-up contest
// loads the pictures and sounds and draws the track, which scrolls
// diagonally toward the lower left as the pig runs: the sprint is the plain
// run-up with nothing of its own.

#include "game/contests/RunContest.h"
#include "game/contests/RunRules.h"

class CSprint : public CRunContest, public CRunRules
{
    DECLARE_CLASS(CSprint)
public:
    CSprint();
    ~CSprint() override;

    int Init(CHogathlon* pGame) override;

protected:
    CRunRules& GetRunRules() override { return *this; }
};
