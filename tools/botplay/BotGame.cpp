/*
 * Plays queued runs of the real game by steering it from inside its own frame loop. PlayBotGame
 * enters a directory made ready by PrepareBotDir, turns on the fake clock and runs the application
 * until fnNext has no more runs. Before each frame Drive compares the game's state with m_bRunning
 * and m_bInContest, and so starts a run, closes a contest that was just left, or moves the game on
 * to its next contest. Results go out through the callbacks, and the bot gets a new seed after
 * each contest. The working directory, environment and fake clock belong to the whole process, so
 * games must not overlap within one.
 */
#include "tools/botplay/BotGame.h"

#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "engine/input/InputDeviceScript.h"
#include "engine/platform/Time.h"
#include "engine/ui/Edit.h"
#include "game/contests/Contest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

IMPLEMENT_CLASS(CBotGame, CHogathlon);

namespace
{
// Frames drawn one tick apart when a contest begins: its clocks start after
// three, and the start texts and the head slide in over the first few.
const int WARM_FRAMES = 10;
// A tick is 20 ms of play, so ten ticks to a frame move the clock by 0.2 s.
const uint64_t TICK_NANOSECONDS = 20000000;
// A contest that goes on this long past the bot's play cap is stuck.
const int64_t STUCK_AFTER_CAP = 60000000;

const char* const kPlayerNames[CHogathlon::PLAYERS_MAX] = {
    "Bot One", "Bot Two", "Bot Three", "Bot Four", "Bot Five", "Bot Six", "Bot Seven", "Bot Eight",
};

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file of the archive as the game reads it; empty when there is none.
std::string ReadArchived(const std::string& sDir, const char* pszName)
{
    // Remembered so that the caller's working directory holds, whatever fs.Init does to it.
    std::filesystem::path old = std::filesystem::current_path();
    CFileSystem fs;
    CTextOutDeviceNull null;
    std::string s;
    if (fs.Init(sDir.c_str(), &null))
    {
        CFileSystem::FILEHANDLE* pHandle = fs.OpenFile(
            pszName, CFileSystem::ACCESS_READ,
            CFileSystem::OPEN_PLAIN | CFileSystem::OPEN_CRYPT | CFileSystem::OPEN_ARCHIVES);
        if (pHandle)
        {
            // Sized for the whole file first, then cut to the count that ReadFile returns.
            s.resize(static_cast<size_t>(fs.GetFileSize(pHandle)));
            s.resize(fs.ReadFile(pHandle, &s[0], static_cast<unsigned int>(s.size())));
            fs.CloseFile(pHandle);
        }
        fs.Exit();
    }
    std::error_code ec;
    std::filesystem::current_path(old, ec);
    return s;
}
} // namespace

// Without callbacks the game quits on its first frame, as StartNextRun takes an empty fnNext for
// the end of the queue.
CBotGame::CBotGame() : CBotGame(0, nullptr, nullptr, nullptr) {}

CBotGame::CBotGame(int bKids, NEXTRUN fnNext, CONTESTDONE fnContest, RUNDONE fnRun)
    : CHogathlon(bKids), m_fnNext(fnNext), m_fnContest(fnContest), m_fnRun(fnRun),
      m_pScript(nullptr), m_pBot(nullptr), m_Run(), m_bRunning(0), m_bInContest(0),
      m_nContestStart(0), m_nContestFrames(0), m_nTicksPerFrame(10), m_bFailed(0)
{
}

// The bot is owned here; the script device belongs to the application.
CBotGame::~CBotGame()
{
    delete m_pBot;
}

int CBotGame::Init()
{
    if (!CHogathlon::Init())
        return 0;
    CInputDevice* pDevice = GetInputDevice();
    // The class is checked because the cast below is unchecked. The device comes from the
    // configuration, which PrepareBotDir rewrites to name the scripted one.
    if (pDevice == nullptr || !pDevice->IsKindOf(CInputDeviceScript::StaticGetClass()))
    {
        m_bFailed = 1;
        if (GetLog())
            GetLog()->Logf(CTextOutDevice::FORMAT_ERROR,
                           "The bot needs the scripted input device (g_InputDevice).\n");
        Quit();
        // Init still succeeds, so that the game shuts down in the usual way; PlayBotGame turns
        // m_bFailed into -1. m_pBot stays null, which keeps FrameFunc from calling Drive.
        return 1;
    }
    m_pScript = static_cast<CInputDeviceScript*>(pDevice);
    // This plan just fills the bot until StartNextRun sets the run's own.
    m_pBot = new CBotPlayer(this, CBotPlayer::StaticDefaultPlan(7.0f, 1));
    m_pScript->SetPlayer(m_pBot);
    return 1;
}

void CBotGame::FrameFunc(const Frame& frame)
{
    if (m_pBot && !m_bQuit)
        Drive();
    CHogathlon::FrameFunc(frame);
    int nTicks = 1;
    // The count moves only during a contest. Up to ten, a frame is worth one tick; beyond that,
    // m_nTicksPerFrame. Outside a contest it is one tick throughout.
    if (m_nState == STATE_CONTEST && ++m_nContestFrames > WARM_FRAMES)
        nTicks = m_nTicksPerFrame;
    Plat_AdvanceFakeClock(TICK_NANOSECONDS * static_cast<uint64_t>(nTicks));
}

void CBotGame::Drive()
{
    if (m_nState == STATE_CONTEST)
    {
        // The first frame that finds the contest running marks its start, for the stuck test
        // below.
        if (!m_bInContest)
        {
            m_bInContest = 1;
            m_nContestStart = m_pScript->GetTime();
            m_nContestFrames = 0;
        }
        // Without a cap there is no stuck test. Times are in microseconds: a cap of 180 s lets a
        // contest run for 240 s before it is taken down.
        int64_t nCap = m_Run.plan.nPlayCap > 0 ? m_Run.plan.nPlayCap : 0;
        if (nCap > 0 && m_pScript->GetTime() - m_nContestStart > nCap + STUCK_AFTER_CAP)
            EndContest(1);
        return;
    }
    // The game left the contest during an earlier frame. EndContest clears the flag, so the next
    // frame falls through to ContinueRun.
    if (m_bInContest)
        EndContest(0);
    else if (m_bRunning)
        ContinueRun();
    else
        StartNextRun();
}

void CBotGame::StartNextRun()
{
    Run run;
    if (!m_fnNext || !m_fnNext(run))
    {
        Quit();
        return;
    }
    m_Run = run;
    m_bRunning = 1;
    m_nMode = run.nMode;
    if (run.nMode == MODE_MULTIPLAYER)
    {
        // All the fields are written, the unused ones with an empty name, so that no player of an
        // earlier, larger party stays on.
        for (int k = 0; k < PLAYERS_MAX; ++k)
            m_pPlayerEdit[k]->SetWindowTextA(k < run.nPlayers ? kPlayerNames[k] : "");
    }
    else
    {
        m_pNameEdit->SetWindowTextA(kPlayerNames[0]);
        SetSport(run.nSport);
    }
    // The game's own chances (idles, blinks, rating texts) follow the run's
    // seed, so that a run plays the same every time.
    srand(run.plan.nSeed);
    m_pBot->SetPlan(run.plan);
    // If the game refuses to start, the next frame asks for another run; fnRun is not called for
    // this one.
    if (!StartRun())
        m_bRunning = 0;
}

void CBotGame::EndContest(int bStuck)
{
    Result result = {};
    result.nSport = m_nSport;
    result.nPlayer = m_nCurrentPlayer;
    // Taken before SetPlan below gives the bot its next plan.
    result.outcome = m_pBot->GetOutcome();
    result.bStuck = bStuck;
    if (bStuck)
    {
        // A stuck contest may have no duration of its own. It gets the time since its start, so
        // that a caller adding up hours, as RunLongRun does, still moves forward.
        if (result.outcome.nDuration == 0)
            result.outcome.nDuration = m_pScript->GetTime() - m_nContestStart;
        SetState(STATE_MENU, nullptr);
    }
    result.bLeft = !bStuck;
    // Guards the index into the scores; for any other sport the score stays 0.
    if (m_nSport >= 0 && m_nSport < 7)
        result.nScore = m_Players[result.nPlayer].m_anScores[m_nSport];
    const CBotPlayer::Outcome& o = result.outcome;
    result.nRating = result.nScore > static_cast<unsigned int>(o.nScoreGood)   ? 2
                     : result.nScore > static_cast<unsigned int>(o.nScoreFair) ? 1
                                                                               : 0;
    m_bInContest = 0;
    if (m_fnContest)
        m_fnContest(m_Run, result);
    // Every contest of a run is played afresh, with a seed of its own.
    CBotPlayer::Plan plan = m_Run.plan;
    // Derived from the run's own seed, not the last contest's, so it depends just on the run,
    // sport and player. Sport times 8 plus a player from 0 to 7 differs for each pair: seed 1,
    // sport 2, player 3 gives 131 + 19 = 150.
    plan.nSeed = m_Run.plan.nSeed * 131u + static_cast<unsigned int>(m_nSport * 8 + result.nPlayer);
    m_pBot->SetPlan(plan);
    // The menu was forced above, so the run is closed at once and any contests it had left are
    // dropped.
    if (bStuck)
        ContinueRun();
}

void CBotGame::ContinueRun()
{
    switch (m_nState)
    {
    case STATE_PRELIMINARY:
        NextTurn();
        return;
    case STATE_AWARD:
        // The award's "go on": the one-player total enters the best scores.
        ActOnItem(401);
        // If the award led anywhere else, the menu is forced, so that the next Drive finds a state
        // that ends the run.
        if (m_nState != STATE_MENU && m_nState != STATE_RESULTS)
            SetState(STATE_MENU, nullptr);
        return;
    case STATE_RESULTS:
    case STATE_MENU:
    default:
        // Cleared before StartNextRun, which sets it again if there is another run.
        m_bRunning = 0;
        if (m_fnRun)
            m_fnRun(m_Run);
        StartNextRun();
        return;
    }
}

int PrepareBotDir(const std::string& sBuild, const std::string& sDir, std::string& sError)
{
    const std::string sArchive = sBuild + "/game/data.arc";
    const std::string sConfig = sBuild + "/data-tree/Trotters.cfg";
    if (!std::filesystem::exists(sArchive) || !std::filesystem::exists(sConfig))
    {
        sError = "the game's data is not built (" + sArchive + ")";
        return 0;
    }
    std::error_code ec;
    // The target must be absolute, because a relative one would be looked up from sDir. An
    // existing data.arc in sDir makes this fail.
    std::filesystem::create_symlink(std::filesystem::absolute(sArchive), sDir + "/data.arc", ec);
    if (ec)
    {
        sError = "cannot link the archive into " + sDir + ": " + ec.message();
        return 0;
    }
    std::string sMain = ReadFile(sConfig);
    const std::string sShipped = "CInputDeviceDX6";
    size_t n = sMain.find(sShipped);
    if (n == std::string::npos)
    {
        sError = "the main configuration names no input device";
        return 0;
    }
    sMain.replace(n, sShipped.size(), "CInputDeviceScript");
    std::ofstream(sDir + "/Trotters.cfg", std::ios::binary) << sMain;
    // Has to follow the linking, since the tuning is read through the archive in sDir.
    std::string sTuning = ReadArchived(sDir, "data/customize.cfg");
    if (sTuning.empty())
    {
        sError = "the archive holds no tuning file";
        return 0;
    }
    // The stream below creates no directories, so this one must exist first.
    std::filesystem::create_directories(sDir + "/data", ec);
    std::ofstream(sDir + "/data/customize.cfg", std::ios::binary)
        << sTuning << "\r\nset g_PreLoadingMinTime 0\r\n";
    return 1;
}

int PlayBotGame(const std::string& sDir, int bKids, int nTicksPerFrame, CBotGame::NEXTRUN fnNext,
                CBotGame::CONTESTDONE fnContest, CBotGame::RUNDONE fnRun)
{
    // Set before the game starts, as SDL reads them when it opens video and audio; the 1 replaces
    // values already there.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(sDir);
    // On before the game is built and off after it is deleted, so that the game sees one clock all
    // its life.
    Plat_EnableFakeClock(1, 1);
    CBotGame* pGame = new CBotGame(bKids, fnNext, fnContest, fnRun);
    pGame->SetTicksPerFrame(nTicksPerFrame);
    int nCode = pGame->CApplication::Run(pGame->GetLog(), ".", "Trotters.cfg");
    // Must be read before the delete.
    if (pGame->HasFailed())
        nCode = -1;
    delete pGame;
    Plat_EnableFakeClock(0, 1);
    std::error_code ec;
    std::filesystem::current_path(old, ec);
    return nCode;
}

std::string MakeTempDir(const char* pszPrefix)
{
    std::random_device rd;
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int i = 0; i < 100; ++i)
    {
        std::filesystem::path p = base / (std::string(pszPrefix) + std::to_string(rd()));
        std::error_code ec;
        // False without an error means that the name was taken, so the caller only gets a
        // directory made by this call. Otherwise another number is tried, up to 100 times.
        if (std::filesystem::create_directory(p, ec))
            return p.string();
    }
    return std::string();
}

void RemoveDir(const std::string& sDir)
{
    std::error_code ec;
    // An empty name is what a failed MakeTempDir returns, and RunLongRun passes it on. remove_all
    // deletes the link to the archive, not the archive it points to.
    if (!sDir.empty())
        std::filesystem::remove_all(sDir, ec);
}
