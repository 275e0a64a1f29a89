#pragma once

// The whole game in a test's process: the real devices on SDL's dummy
// drivers, the game's own data, and scripted input pushed the way the message
// pump pushes it, one 20 ms frame (one tick) at a time on the fake clock. A
// script is a list of steps; each frame runs the current step until it says
// it is done, and the game quits after the last.

#include "engine/command/Config.h"
#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "engine/graphics/Sprite.h"
#include "engine/platform/InputDevices.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/Time.h"
#include "engine/ui/Edit.h"
#include "game/shell/Entry.h"
#include "game/shell/Hogathlon.h"
#include "tests/game/GameTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace gametest
{

static const int kKeyEscape = 1;
static const int kKeyReturn = 28;
static const int kKeySpace = 57;
static const int kKeyDown = 208;
static const int kKeyUp = 200;
static const int kKeyLeft = 203;
static const int kKeyRight = 205;
static const int kKeyTab = 15;
static const int kKeyLeftShift = 42;

// Sees every text the game lays out, with its font, box and flags, when set.
typedef std::function<void(CFont*, const char*, const RECT&, unsigned int)> TEXTWATCH;
inline TEXTWATCH& TextWatch()
{
    static TEXTWATCH s_watch;
    return s_watch;
}

class CScriptedGame : public CHogathlon
{
    DECLARE_CLASS(CScriptedGame)
public:
    typedef std::function<int(CScriptedGame&)> STEP;

    CScriptedGame() : CHogathlon(0) {}
    explicit CScriptedGame(int bKids) : CHogathlon(bKids) {}

    void FrameFunc(const Frame& frame) override
    {
        if (m_nFrames++ == 0)
            m_tFirstFrame = std::chrono::steady_clock::now();
        if (m_nNext < m_aSteps.size() && m_aSteps[m_nNext](*this))
            ++m_nNext;
        if (m_nNext >= m_aSteps.size() || m_nFrames > 40000)
            Quit();
        CHogathlon::FrameFunc(frame);
        Plat_AdvanceFakeClock(20000000);
    }

    void DrawTextInBox(CFont* pFont, const char* pszText, RECT rc, unsigned int nFlags) override
    {
        if (TextWatch())
            TextWatch()(pFont, pszText, rc, nFlags);
        CHogathlon::DrawTextInBox(pFont, pszText, rc, nFlags);
    }
    void ShowScreen(int nScreen)
    {
        if (nScreen >= SCREEN_RESULTS)
            ShowResultsScreen(nScreen);
        else
            ShowMainSubMenu(nScreen);
    }
    void SetLastRank(int nRank) { m_nLastRank = nRank; }
    void SetScore(int nPlayer, int nSport, unsigned int nScore)
    {
        m_Players[nPlayer].m_anScores[nSport] = nScore;
    }
    void StepBestScores() { StepHighscores(1, 1); }
    void SetOptionNote(const char* pszKey) { m_pszOptionNote = pszKey; }
    void SetOptionCapture(int nRow) { m_nOptionCapture = nRow; }
    void Demo() { StartDemo(); }

    void SetMode(int nMode) { m_nMode = nMode; }
    // Whose turn it is in which sport, as the middle of a run would have it.
    void SetTurn(int nPlayers, int nPlayer, int nSport)
    {
        m_nPlayerCount = nPlayers;
        m_nCurrentPlayer = nPlayer;
        SetSport(nSport);
    }
    void Item(int nValue) { ActOnItem(nValue); }
    // The contest loading screen's pictures, as a turn's loading has them.
    using CHogathlon::LoadLoadingScreen;
    using CHogathlon::UnloadLoadingScreen;
    CSprite* LoadingSprite() const { return m_pLoadingSprite; }
    int PressedItem() const { return m_nPressedItem; }
    float TickerX() const { return m_fTickerX; }
    // The middle of an item's button on the screen.
    POINT ItemCentre(int nFrame) const { return StaticCentre(m_pItemButton[0], nFrame); }
    POINT SportButtonCentre(int nFrame) const { return StaticCentre(m_pSportButton[0], nFrame); }
    // The middle of an end-screen button (the end screen is up).
    POINT EndButtonCentre(int nFrame) const { return StaticCentre(m_pEndButton[0], nFrame); }
    static POINT StaticCentre(CSprite* pSprite, int nFrame)
    {
        CSprite::Frame* pFrame =
            pSprite ? pSprite->GetFrame(static_cast<unsigned int>(nFrame)) : nullptr;
        POINT pt = {0, 0};
        if (pFrame)
        {
            pt.x = pFrame->x + (pFrame->rcSource.right - pFrame->rcSource.left) / 2;
            pt.y = pFrame->y + (pFrame->rcSource.bottom - pFrame->rcSource.top) / 2;
        }
        return pt;
    }

    std::vector<STEP> m_aSteps;
    size_t m_nNext = 0;
    int m_nFrames = 0;
    std::chrono::steady_clock::time_point m_tFirstFrame;
};

inline void Push(PLAT_INPUTEVENT::TYPE eType, int nCode, int nX = 0, int nY = 0)
{
    PLAT_INPUTEVENT event = {eType, nCode, nX, nY, 0, 0, 0};
    Plat_PushInputEvent(event);
}

// One press and release of a key, with the character it types.
inline CScriptedGame::STEP Key(int nKey, int nChar = 0)
{
    return [=](CScriptedGame&)
    {
        Push(PLAT_INPUTEVENT::KEY_DOWN, nKey);
        if (nChar)
            Push(PLAT_INPUTEVENT::CHARACTER, nChar);
        Push(PLAT_INPUTEVENT::KEY_UP, nKey);
        return 1;
    };
}

inline CScriptedGame::STEP Wait(int nFrames)
{
    auto pnLeft = std::make_shared<int>(nFrames);
    return [=](CScriptedGame&) { return --*pnLeft <= 0; };
}

inline CScriptedGame::STEP Until(std::function<int(CScriptedGame&)> fnDone)
{
    return fnDone;
}

inline CScriptedGame::STEP Do(std::function<void(CScriptedGame&)> fnAction)
{
    return [=](CScriptedGame& game)
    {
        fnAction(game);
        return 1;
    };
}

inline const char* ScreenOf(CMenu* pMenu)
{
    return pMenu && pMenu->GetCurrentSubMenu() ? pMenu->GetCurrentSubMenu()->m_pszName : "";
}

class GameFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!gametest::InstallShippedGame(m_dir.Path()))
            GTEST_SKIP() << "the game's data is not built (" << gametest::kShippedArchive << ")";
        // The tuning as shipped, but no pre-loading wait: the fake clock only
        // moves between frames.
        std::string sTuning = ReadArchived("data/customize.cfg");
        ASSERT_FALSE(sTuning.empty()) << "the archive holds the tuning file";
        std::filesystem::create_directories(m_dir / "data");
        std::ofstream(m_dir / "data/customize.cfg", std::ios::binary)
            << sTuning << "set g_PreLoadingMinTime 0\r\nset g_EndScreenExitDelay 1\r\n";
        // The tests read the English texts, whatever the machine's locale.
        const char* pszAll = getenv("LC_ALL");
        m_bHadLcAll = pszAll != nullptr;
        m_strLcAll = pszAll ? pszAll : "";
        setenv("LC_ALL", "C", 1);
        PLAT_INPUTDEVICES devices = {1, 105, 1, 5, 3, 1};
        Plat_OverrideInputDevices(&devices);
        Plat_ClearInputEvents();
        Plat_EnableFakeClock(1, 1);
    }
    void TearDown() override
    {
        Plat_EnableFakeClock(0, 1);
        Plat_OverrideInputDevices(nullptr);
        CWnd::SetFocus(nullptr);
        if (m_bHadLcAll)
            setenv("LC_ALL", m_strLcAll.c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

    // Makes the game create pszClass where the configuration names the
    // shipped device class pszShipped; 0 when the configuration does not.
    int ReplaceDeviceClass(const char* pszShipped, const char* pszClass)
    {
        std::ifstream in(m_dir / "Trotters.cfg", std::ios::binary);
        std::string sConfig((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t n = sConfig.find(pszShipped);
        if (n == std::string::npos)
            return 0;
        sConfig.replace(n, strlen(pszShipped), pszClass);
        std::ofstream(m_dir / "Trotters.cfg", std::ios::binary) << sConfig;
        return 1;
    }

    std::string ReadArchived(const char* pszName)
    {
        return gametest::ReadArchived(m_dir.Path(), pszName);
    }

    // Runs the game in the temp dir with the steps, after the window gained
    // the focus; returns the run's code.
    // nStopsAt is the step at which the game is expected to end by itself
    // (-1: the script's end).
    int Play(std::vector<CScriptedGame::STEP> aSteps, int bKids = 0, int nStopsAt = -1)
    {
        gametest::CWorkingDir cwd(m_dir.Path());
        CObject* pMemory = CObject::StaticAllocObject(CScriptedGame::StaticGetClass());
        m_pGame = ::new (pMemory) CScriptedGame(bKids);
        m_pGame->m_aSteps.push_back(
            Do([](CScriptedGame&) { Push(PLAT_INPUTEVENT::FOCUS_GAINED, 0); }));
        for (auto& step : aSteps)
            m_pGame->m_aSteps.push_back(step);
        m_nCode = RunGame(m_pGame, m_pGame->GetLog());
        size_t nExpected = nStopsAt < 0 ? m_pGame->m_aSteps.size() : static_cast<size_t>(nStopsAt);
        EXPECT_EQ(nExpected, m_pGame->m_nNext)
            << "where the script stopped (the focus step is step 0)";
        delete m_pGame;
        m_pGame = nullptr;
        return m_nCode;
    }

    std::string Log()
    {
        std::ifstream in(m_dir / "Trotters.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    gametest::CTempDir m_dir;
    CScriptedGame* m_pGame = nullptr;
    int m_nCode = -1;
    bool m_bHadLcAll = false;
    std::string m_strLcAll;
};
} // namespace gametest
