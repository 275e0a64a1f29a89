/*
 * Runs the whole game under the control of a player function and keeps a record of the contests it
 * went through. CScenePlayGame starts the run in its fourth frame; after that each frame either
 * asks the player about the live contest or, with none, moves the shell on to the next turn or the
 * end. CScenePlay prepares the data, sets up the fake devices and clock, and copies the record out
 * before the game is deleted. Prepare must succeed before either way of playing.
 */
#include "tests/game/ScenePlay.h"

#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "engine/platform/InputDevices.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/Time.h"
#include "engine/ui/Edit.h"
#include "game/shell/Entry.h"
#include "game/shell/HighscoreTable.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

namespace gametest
{
IMPLEMENT_CLASS(CScenePlayGame, CHogathlon);

namespace
{
// A run whose contests have not ended in twenty minutes of play never will.
const int kMaxFrames = 60000;

void Push(PLAT_INPUTEVENT::TYPE eType, int nCode)
{
    PLAT_INPUTEVENT event = {eType, nCode, 0, 0, 0, 0, 0};
    Plat_PushInputEvent(event);
}

} // namespace

void CScenePlayGame::FrameFunc(const Frame& frame)
{
    ++m_nFrames;
    if (m_nFrames == 1)
        Push(PLAT_INPUTEVENT::FOCUS_GAINED, 0);
    if (m_nFrames == 4)
    {
        // The mode comes first because it decides where the names go: multiplayer has one edit
        // field per player, while the other modes share a single field, where the last name would
        // win.
        m_nMode = m_nRunMode;
        for (size_t i = 0; i < m_asNames.size(); ++i)
        {
            if (m_nMode == MODE_MULTIPLAYER)
                GetPlayerEdit(static_cast<int>(i))->SetWindowTextA(m_asNames[i].c_str());
            else
                GetNameEdit()->SetWindowTextA(m_asNames[i].c_str());
        }
        SetSport(m_nRunSport);
        StartRun();
        m_bStarted = GetState() == STATE_CONTEST;
        if (!m_bStarted)
            Quit();
    }
    if (m_nFrames > 4)
    {
        CContest* pContest = GetContest();
        // A changed pointer means the previous contest has ended. Its state and score come from
        // the values saved while it ran, since the old object may be gone, and sport and player
        // are read before BetweenContests can call NextTurn.
        if (pContest != m_pLastContest && m_pLastContest != nullptr)
            m_aPlayed.push_back({m_nSport, m_nCurrentPlayer, m_nLastState, m_nLastScore});
        m_pLastContest = pContest;
        if (m_nFrames > kMaxFrames)
        {
            Quit();
        }
        else if (pContest == nullptr)
        {
            BetweenContests();
        }
        else if (!m_fnPlayer(*this, *pContest))
        {
            Quit();
        }
        else
        {
            ++m_nContestFrames;
            m_nLastState = pContest->m_State;
            m_nLastScore = pContest->m_Score;
        }
    }
    CHogathlon::FrameFunc(frame);
    Plat_AdvanceFakeClock(20000000);
}

void CScenePlayGame::BetweenContests()
{
    int nState = GetState();
    // Zero in the frame where the state differs from the one last seen here. After such a change
    // the counts 0, 1 and 2 only wait, and the fourth frame acts.
    m_nStateFrames = nState == m_nLastGameState ? m_nStateFrames + 1 : 0;
    m_nLastGameState = nState;
    m_nEndState = nState;
    if (GetHighscores())
    {
        // Read before the wait and again in each such frame, so the values kept are those of the
        // last frame before the game quits.
        const HighscoreEntry* pBest = GetHighscores()->GetOverallTable();
        m_sBestName = pBest[0].m_szName;
        m_nBestTotal = pBest[0].m_nScore;
    }
    // A few frames on each screen, as a player would see it.
    if (m_nStateFrames < 3)
        return;
    // A single player's award leads on to the results, which then fall to the last branch and
    // quit. A multiplayer award quits directly, so m_nEndState is STATE_AWARD there and
    // STATE_RESULTS for the single player.
    if (nState == STATE_PRELIMINARY)
        NextTurn();
    else if (nState == STATE_AWARD && m_nMode == MODE_SINGLEPLAYER)
        SetState(STATE_RESULTS, nullptr);
    else
        Quit();
}

int CScenePlay::Prepare()
{
    if (!gametest::InstallShippedGame(m_dir.Path()))
        return 0;
    std::string sTuning = gametest::ReadArchived(m_dir.Path(), "data/customize.cfg");
    // An empty text counts as missing data; otherwise the file written below would hold nothing
    // but the one setting.
    if (sTuning.empty())
        return 0;
    std::filesystem::create_directories(m_dir / "data");
    // This replaces the file, so a test that appends settings of its own must do so after Prepare.
    std::ofstream(m_dir / "data/customize.cfg", std::ios::binary)
        << sTuning << "set g_PreLoadingMinTime 0\r\n";
    return 1;
}

int CScenePlay::Play(int nSport, CScenePlayGame::PLAYER fnPlayer)
{
    return Run(CHogathlon::MODE_TRAINING, nSport, {}, fnPlayer);
}

int CScenePlay::PlayRun(int nMode, const std::vector<std::string>& asNames,
                        CScenePlayGame::PLAYER fnPlayer)
{
    // Sport 0 is the start of the order, from which NextTurn goes on.
    return Run(nMode, 0, asNames, fnPlayer);
}

int CScenePlay::Run(int nMode, int nSport, const std::vector<std::string>& asNames,
                    CScenePlayGame::PLAYER fnPlayer)
{
    PLAT_INPUTDEVICES devices = {1, 105, 1, 5, 3, 1};
    Plat_OverrideInputDevices(&devices);
    Plat_ClearInputEvents();
    Plat_EnableFakeClock(1, 1);
    int nFrames = 0;
    {
        CWorkingDir cwd(m_dir.Path());
        CObject* pMemory = CObject::StaticAllocObject(CScenePlayGame::StaticGetClass());
        CScenePlayGame* pGame = ::new (pMemory) CScenePlayGame(m_bKids);
        pGame->m_nRunMode = nMode;
        pGame->m_nRunSport = nSport;
        pGame->m_asNames = asNames;
        pGame->m_fnPlayer = fnPlayer;
        RunGame(pGame, pGame->GetLog());
        // A run that never started gives -1, which keeps it apart from one whose player stopped at
        // once and gives 0.
        nFrames = pGame->m_bStarted ? pGame->m_nContestFrames : -1;
        m_aPlayed = pGame->m_aPlayed;
        m_nEndState = pGame->m_nEndState;
        m_sBestName = pGame->m_sBestName;
        m_nBestTotal = pGame->m_nBestTotal;
        delete pGame;
    }
    Plat_EnableFakeClock(0, 1);
    Plat_OverrideInputDevices(nullptr);
    CWnd::SetFocus(nullptr);
    // Read through the directory's own path, after the game is deleted. If the file cannot be
    // opened, the log is simply empty.
    std::ifstream in(m_dir / "Trotters.log");
    m_sLog = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return nFrames;
}

void CScenePlay::Press(int nKey)
{
    Push(PLAT_INPUTEVENT::KEY_DOWN, nKey);
    Push(PLAT_INPUTEVENT::KEY_UP, nKey);
}
} // namespace gametest
