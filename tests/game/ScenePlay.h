#pragma once

// Contests played in the test's process: the whole game on SDL's dummy
// drivers with the shipped data and tuning (without the pre-loading wait),
// driven frame by frame on the fake clock, one 20 ms tick a frame, by a
// function that sees the running contest and presses keys the way the
// message pump would. A training run plays one contest; a single-player or
// multiplayer run goes on from each preliminary result to the next turn, as
// its button would, until the award screen.

#include "game/contests/Contest.h"
#include "game/shell/Hogathlon.h"
#include "tests/game/GameTestUtil.h"

#include <functional>
#include <string>
#include <vector>

namespace gametest
{
class CScenePlayGame : public CHogathlon
{
    DECLARE_CLASS(CScenePlayGame)
public:
    // Called every frame while a contest runs; 0 ends the play.
    typedef std::function<int(CScenePlayGame&, CContest&)> PLAYER;

    CScenePlayGame() : CHogathlon(0) {}
    explicit CScenePlayGame(int bKids) : CHogathlon(bKids) {}
    void FrameFunc(const Frame& frame) override;

    // The run: a mode, the sport of a training run, the players' names.
    int m_nRunMode = MODE_TRAINING;
    int m_nRunSport = -1;
    std::vector<std::string> m_asNames;
    PLAYER m_fnPlayer;
    // Every contest of the run as it ended: its sport, player, state and score.
    struct Played
    {
        int nSport;
        int nPlayer;
        int nState;
        int nScore;
    };
    std::vector<Played> m_aPlayed;
    // The state the run ended in, and the overall table's best entry then.
    int m_nEndState = -1;
    std::string m_sBestName;
    unsigned int m_nBestTotal = 0;
    int m_nFrames = 0;
    int m_bStarted = 0;
    int m_nContestFrames = 0;
    // What the last frame of the contest showed.
    int m_nLastState = -1;
    int m_nLastScore = 0;

private:
    void BetweenContests();
    CContest* m_pLastContest = nullptr;
    int m_nStateFrames = 0;
    int m_nLastGameState = -1;
};

class CScenePlay
{
public:
    // 0 when the game's data is not built.
    int Prepare();
    // Plays the sport's training contest; returns the frames it ran.
    int Play(int nSport, CScenePlayGame::PLAYER fnPlayer);
    // Plays a whole run of the mode with the named players; returns the
    // frames its contests ran, and leaves the game's record in pGame's
    // place: the played contests and the overall table's best entry.
    int PlayRun(int nMode, const std::vector<std::string>& asNames,
                CScenePlayGame::PLAYER fnPlayer);

    // Runs in kids mode when set before playing.
    int m_bKids = 0;
    std::vector<CScenePlayGame::Played> m_aPlayed;
    int m_nEndState = -1;
    std::string m_sBestName;
    unsigned int m_nBestTotal = 0;
    // A press and release of the key with the code, for this frame's tick.
    static void Press(int nKey);

    static const int KEY_SPACE = 57;
    static const int KEY_RETURN = 28;

    CTempDir m_dir;
    std::string m_sLog;

private:
    int Run(int nMode, int nSport, const std::vector<std::string>& asNames,
            CScenePlayGame::PLAYER fnPlayer);
};
} // namespace gametest
