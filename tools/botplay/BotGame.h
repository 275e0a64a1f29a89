#pragma once

// The real game, headless and played by the bot on the fake clock: a queue
// of runs, each one contest of a sport in practice mode, or a whole
// one-player or party run through every sport. The game is the shipped
// CHogathlon with its data; this class only starts runs where a player
// would have clicked through the menus, and turns the clock. The bot plays
// every contest through the scripted input device and the key bindings.
//
// The clock moves one tick per drawn frame while a contest starts (its
// clocks begin after three drawn frames) and several ticks per frame
// after that, so that an hour of play takes a minute or so; what the rules
// see, tick by tick, is the same either way.

#include "engine/core/Class.h"
#include "game/bot/BotPlayer.h"
#include "game/shell/Hogathlon.h"

#include <cstdint>
#include <functional>
#include <string>

class CInputDeviceScript;

class CBotGame : public CHogathlon
{
    DECLARE_CLASS(CBotGame)
public:
    struct Run
    {
        int nMode;
        // The sport of a practice run; the runs of all sports start at 0.
        int nSport;
        // Players of a party run (1 to 8).
        int nPlayers;
        CBotPlayer::Plan plan;
    };
    // What one contest of a run came to.
    struct Result
    {
        int nSport;
        int nPlayer;
        CBotPlayer::Outcome outcome;
        // The score the game stored for the player, and its rating.
        unsigned int nScore;
        int nRating;
        // The game left the contest for its next screen.
        int bLeft;
        // The contest neither ended nor could be left; it was taken down.
        int bStuck;
    };
    // Gives the next run; 0 when there is none and the game should quit.
    typedef std::function<int(Run& run)> NEXTRUN;
    // Called after every contest.
    typedef std::function<void(const Run& run, const Result& result)> CONTESTDONE;
    // Called when a whole run is over (back on a menu screen).
    typedef std::function<void(const Run& run)> RUNDONE;

    CBotGame();
    CBotGame(int bKids, NEXTRUN fnNext, CONTESTDONE fnContest, RUNDONE fnRun);
    ~CBotGame() override;

    int Init() override;
    void FrameFunc(const Frame& frame) override;

    // Ticks per drawn frame once a contest is under way.
    void SetTicksPerFrame(int nTicks) { m_nTicksPerFrame = nTicks; }
    // 1 when the game could not be played (no scripted input device).
    int HasFailed() const { return m_bFailed; }

private:
    void Drive();
    void StartNextRun();
    void EndContest(int bStuck);
    void ContinueRun();

    NEXTRUN m_fnNext;
    CONTESTDONE m_fnContest;
    RUNDONE m_fnRun;
    CInputDeviceScript* m_pScript;
    CBotPlayer* m_pBot;
    Run m_Run;
    int m_bRunning;
    int m_bInContest;
    int64_t m_nContestStart;
    int m_nContestFrames;
    int m_nTicksPerFrame;
    int m_bFailed;
};

// Makes sDir a game directory for the bot: the shipped archive (linked, not
// copied) and main configuration of the build's game directory, the input
// device replaced by the scripted one, and the tuning as the archive holds
// it with no pre-loading wait (the fake clock moves only between frames).
// pszBuild is the build tree. 0 with a message in sError when the data is
// not built.
int PrepareBotDir(const std::string& sBuild, const std::string& sDir, std::string& sError);

// Runs one game in sDir (entered for the run) on the fake clock under SDL's
// dummy drivers; returns the run's code, -1 when the bot could not play.
int PlayBotGame(const std::string& sDir, int bKids, int nTicksPerFrame, CBotGame::NEXTRUN fnNext,
                CBotGame::CONTESTDONE fnContest, CBotGame::RUNDONE fnRun);

// A fresh temporary directory; empty when none could be made.
std::string MakeTempDir(const char* pszPrefix);
void RemoveDir(const std::string& sDir);
