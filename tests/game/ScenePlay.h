#pragma once

// One training contest of the fixed-scene events played in the test's
// process: the whole game on SDL's dummy drivers with the shipped data and
// tuning (without the pre-loading wait), driven frame by frame on the fake
// clock, one 20 ms tick a frame, by a function that sees the running
// contest and presses keys the way the message pump would.

#include "game/contests/Contest.h"
#include "game/shell/Hogathlon.h"
#include "tests/game/GameTestUtil.h"

#include <functional>
#include <string>

namespace gametest
{
class CScenePlayGame : public CHogathlon
{
    DECLARE_CLASS(CScenePlayGame)
public:
    // Called every frame while a contest runs; 0 ends the play.
    typedef std::function<int(CScenePlayGame&, CContest&)> PLAYER;

    CScenePlayGame() : CHogathlon(0) {}
    void FrameFunc(const Frame& frame) override;

    int m_nSport = -1;
    PLAYER m_fnPlayer;
    int m_nFrames = 0;
    int m_bStarted = 0;
    int m_nContestFrames = 0;
    // What the last frame of the contest showed.
    int m_nLastState = -1;
    int m_nLastScore = 0;
};

class CScenePlay
{
public:
    // 0 when the game's data is not built.
    int Prepare();
    // Plays the sport's training contest; returns the frames it ran.
    int Play(int nSport, CScenePlayGame::PLAYER fnPlayer);
    // A press and release of the key with the code, for this frame's tick.
    static void Press(int nKey);

    static const int KEY_SPACE = 57;
    static const int KEY_RETURN = 28;

    CTempDir m_dir;
    std::string m_sLog;
};
} // namespace gametest
