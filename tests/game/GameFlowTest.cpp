#include "engine/command/Config.h"
#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "engine/graphics/Sprite.h"
#include "engine/platform/InputDevices.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/Time.h"
#include "engine/ui/Edit.h"
#include "game/contests/Contest.h"
#include "game/shell/Entry.h"
#include "game/shell/HighscoreTable.h"
#include "game/shell/Hogathlon.h"
#include "game/shell/SportTable.h"
#include "tests/game/GameTestUtil.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <string>
#include <vector>

// The whole game in the test's process: the real devices on SDL's dummy
// drivers, the game's own data, and scripted input pushed the way the message
// pump pushes it, one 20 ms frame (one tick) at a time on the fake clock.
namespace
{
const char* const kDataDir = TROTTERS_BINARY_DIR "/game";

const int kKeyEscape = 1;
const int kKeyReturn = 28;
const int kKeySpace = 57;
const int kKeyDown = 208;

class CScriptedGame : public CHogathlon
{
    DECLARE_CLASS(CScriptedGame)
public:
    typedef std::function<int(CScriptedGame&)> STEP;

    CScriptedGame() : CHogathlon(0) {}
    explicit CScriptedGame(int bKids) : CHogathlon(bKids) {}

    void FrameFunc(const Frame& frame) override
    {
        ++m_nFrames;
        if (m_nNext < m_aSteps.size() && m_aSteps[m_nNext](*this))
            ++m_nNext;
        if (m_nNext >= m_aSteps.size() || m_nFrames > 40000)
            Quit();
        CHogathlon::FrameFunc(frame);
        Plat_AdvanceFakeClock(20000000);
    }

    void SetMode(int nMode) { m_nMode = nMode; }
    // Whose turn it is in which sport, as the middle of a run would have it.
    void SetTurn(int nPlayers, int nPlayer, int nSport)
    {
        m_nPlayerCount = nPlayers;
        m_nCurrentPlayer = nPlayer;
        SetSport(nSport);
    }
    void Item(int nValue) { ActOnItem(nValue); }
    int PressedItem() const { return m_nPressedItem; }
    // The middle of an item's button on the screen.
    POINT ItemCentre(int nFrame) const
    {
        CSprite::Frame* pFrame = m_pItemButton[0]->GetFrame(static_cast<unsigned int>(nFrame));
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
};
IMPLEMENT_CLASS_ORDERED(CScriptedGame, CHogathlon, CLASS_ORDER_PROGRAM + 200);

void Push(PLAT_INPUTEVENT::TYPE eType, int nCode, int nX = 0, int nY = 0)
{
    PLAT_INPUTEVENT event = {eType, nCode, nX, nY, 0, 0, 0};
    Plat_PushInputEvent(event);
}

// One press and release of a key, with the character it types.
CScriptedGame::STEP Key(int nKey, int nChar = 0)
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

CScriptedGame::STEP Wait(int nFrames)
{
    auto pnLeft = std::make_shared<int>(nFrames);
    return [=](CScriptedGame&) { return --*pnLeft <= 0; };
}

CScriptedGame::STEP Until(std::function<int(CScriptedGame&)> fnDone)
{
    return fnDone;
}

CScriptedGame::STEP Do(std::function<void(CScriptedGame&)> fnAction)
{
    return [=](CScriptedGame& game)
    {
        fnAction(game);
        return 1;
    };
}

const char* ScreenOf(CMenu* pMenu)
{
    return pMenu && pMenu->GetCurrentSubMenu() ? pMenu->GetCurrentSubMenu()->m_pszName : "";
}

class GameFlowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(std::string(kDataDir) + "/data.arc"))
            GTEST_SKIP() << "the game's data is not built (" << kDataDir << "/data.arc)";
        std::filesystem::copy_file(std::string(kDataDir) + "/data.arc", m_dir / "data.arc");
        std::filesystem::copy_file(std::string(kDataDir) + "/Trotters.cfg", m_dir / "Trotters.cfg");
        // The tuning as shipped, but no pre-loading wait: the fake clock only
        // moves between frames.
        std::string sTuning = ReadArchived("data/customize.cfg");
        ASSERT_FALSE(sTuning.empty()) << "the archive holds the tuning file";
        std::filesystem::create_directories(m_dir / "data");
        std::ofstream(m_dir / "data/customize.cfg", std::ios::binary)
            << sTuning << "set g_PreLoadingMinTime 0\r\nset g_EndScreenExitDelay 1\r\n";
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
    }

    std::string ReadArchived(const char* pszName)
    {
        CFileSystem fs;
        CTextOutDeviceNull null;
        fs.Init(m_dir.Path().c_str(), &null);
        CFileSystem::FILEHANDLE* pHandle = fs.OpenFile(
            pszName, CFileSystem::ACCESS_READ,
            CFileSystem::OPEN_PLAIN | CFileSystem::OPEN_CRYPT | CFileSystem::OPEN_ARCHIVES);
        std::string s;
        if (pHandle)
        {
            s.resize(static_cast<size_t>(fs.GetFileSize(pHandle)));
            s.resize(fs.ReadFile(pHandle, &s[0], static_cast<unsigned int>(s.size())));
            fs.CloseFile(pHandle);
        }
        fs.Exit();
        return s;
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
};

// Taps the rhythm key every fifth tick until the contest is over.
CScriptedGame::STEP TapToTheEnd()
{
    auto pnTick = std::make_shared<int>(0);
    return [=](CScriptedGame& game)
    {
        CContest* pContest = game.GetContest();
        if (pContest == nullptr)
            return 1;
        if (pContest->m_State == CONTEST_FINISHED || pContest->m_State == CONTEST_DISQUALIFIED)
            return 1;
        if ((*pnTick)++ % 5 == 0)
        {
            Push(PLAT_INPUTEVENT::KEY_DOWN, kKeySpace);
            Push(PLAT_INPUTEVENT::KEY_UP, kKeySpace);
        }
        return 0;
    };
}

TEST_F(GameFlowTest, TrainingSprintFromTheMainScreenToTheResultsAndBack)
{
    std::string sScreens;
    unsigned int nScore = 0;
    auto note = [&](CScriptedGame& game)
    { sScreens += std::string(ScreenOf(game.GetMainMenu())) + " "; };
    Play({
        Wait(3),
        Do(note),
        Key(kKeyReturn),
        Wait(2),
        Do(note), // main screen -> mode choice
        Key(kKeyReturn),
        Wait(2),
        Do(note), // training -> names
        Key(0x19, 'P'),
        Key(0x17, 'i'),
        Key(0x31, 'g'),
        Wait(2),
        Key(kKeyReturn),
        Wait(2),
        Do(note), // -> sports
        Key(kKeyDown),
        Key(kKeyDown),
        Wait(2),
        Do([](CScriptedGame& game) { EXPECT_EQ(SPORT_SPRINT, game.GetSport()) << "down twice"; }),
        Key(kKeyReturn),
        Until([](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_CONTEST; }),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_STREQ("CSprint", game.GetContest()->GetClass()->GetName());
                EXPECT_STREQ("Pig", game.GetCurrentPlayerName());
            }),
        Wait(5),
        Key(kKeySpace), // any key starts the countdown
        Wait(160),
        TapToTheEnd(),
        Do(
            [&](CScriptedGame& game)
            {
                ASSERT_NE(nullptr, game.GetContest());
                EXPECT_EQ(CONTEST_FINISHED, game.GetContest()->m_State) << "tapped to the finish";
                nScore = static_cast<unsigned int>(game.GetContest()->m_Score);
            }),
        Wait(100),
        Key(kKeySpace), // any key after the exit delay
        Until([](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_RESULTS; }),
        Do(
            [&](CScriptedGame& game)
            {
                EXPECT_STREQ("200", ScreenOf(game.GetResultsMenu()));
                EXPECT_EQ(nScore, game.GetPlayer(0).m_anScores[SPORT_SPRINT])
                    << "the score is stored";
                EXPECT_EQ(1, game.GetLastRank()) << "a finished sprint beats the default table";
                EXPECT_STREQ("Pig", game.GetHighscores()->GetSportTable(SPORT_SPRINT)[0].m_szName);
            }),
        Key(kKeyEscape),
        Wait(2),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_EQ(CHogathlon::STATE_MENU, game.GetState());
                EXPECT_STREQ("6", ScreenOf(game.GetMainMenu()))
                    << "escape lands on the sports screen";
                EXPECT_EQ(SPORT_SPRINT, game.GetSport()) << "with the sprint still chosen";
            }),
    });
    EXPECT_EQ(0, m_nCode);
    EXPECT_EQ("21 0 4 6 ", sScreens) << "main screen, mode choice, names, sports";

    std::string sLog = Log();
    EXPECT_EQ(0u, sLog.find("**** Trotters V1.0 [")) << "the log's first line is the start line";

    // The highscores were written at the end, encrypted, with the name.
    CFileSystem fs;
    CTextOutDeviceNull null;
    fs.Init(m_dir.Path().c_str(), &null);
    HighscoreTable table;
    table.Load(&fs, "Trotters.hsc");
    fs.Exit();
    EXPECT_STREQ("Pig", table.GetSportTable(SPORT_SPRINT)[0].m_szName);
    EXPECT_EQ(nScore, table.GetSportTable(SPORT_SPRINT)[0].m_nScore);
    EXPECT_STREQ("Pig", table.GetLastName());
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Trotters-K.hsc"));
}

TEST_F(GameFlowTest, SportWithoutItsClassGoesBackToTheMenu)
{
    // A sport whose event is not part of the program yet.
    int nMissing = -1;
    for (int i = SPORT_INDEX_COUNT - 1; i >= 0; --i)
    {
        if (ClassOfSportIndex(i) == nullptr)
            nMissing = i;
    }
    if (nMissing < 0)
        GTEST_SKIP() << "every sport has its event";
    Play({
        Wait(3),
        Do(
            [nMissing](CScriptedGame& game)
            {
                game.SetSport(nMissing);
                ASSERT_EQ(nullptr, game.GetSportClass()) << "the sport's event is not built";
                EXPECT_EQ(1, game.StartRun()) << "a training run starts";
                EXPECT_EQ(CHogathlon::STATE_MENU, game.GetState())
                    << "and ends at once in the menu";
                EXPECT_EQ(nullptr, game.GetContest());
            }),
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                game.SetSport(SPORT_SPRINT);
                game.StartRun();
                EXPECT_EQ(CHogathlon::STATE_CONTEST, game.GetState()) << "the sprint does start";
            }),
        Wait(3),
    });
    EXPECT_NE(std::string::npos, Log().find("Could not start contest \"\".")) << Log();
}

TEST_F(GameFlowTest, MultiplayerNamesAreNumberedWithoutGaps)
{
    Play({
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                game.SetMode(CHogathlon::MODE_MULTIPLAYER);
                EXPECT_EQ(0, game.StartRun()) << "no run with every name field empty";
                EXPECT_EQ(CHogathlon::STATE_MENU, game.GetState());
                game.GetPlayerEdit(2)->SetWindowTextA("Ann");
                game.GetPlayerEdit(5)->SetWindowTextA("Bob");
                game.SetSport(SPORT_JAVELIN);
                EXPECT_EQ(1, game.StartRun());
                EXPECT_EQ(2, game.GetPlayerCount()) << "two names, two players";
                EXPECT_STREQ("Ann", game.GetPlayer(0).GetName()) << "field 2 is player 0";
                EXPECT_STREQ("Bob", game.GetPlayer(1).GetName()) << "field 5 is player 1";
                EXPECT_EQ(0, game.GetCurrentPlayer());
                EXPECT_EQ(SPORT_ROPE, game.GetSport()) << "a run starts with the first sport";
            }),
    });
}

TEST_F(GameFlowTest, EndScreenQuitsAfterItsDelay)
{
    Play(
        {
            Wait(3),
            Do([](CScriptedGame& game) { game.SetState(CHogathlon::STATE_ENDSCREEN, nullptr); }),
            Wait(10),
            Key(kKeySpace),
            Wait(5),
            Do([](CScriptedGame& game)
               { EXPECT_FALSE(game.IsQuitting()) << "a key before the delay does nothing"; }),
            // The delay is one second: a key after it quits, and the run loop
            // ends before the long wait that follows.
            Wait(60),
            Key(kKeySpace),
            Wait(1000),
        },
        0, 9);
    std::string sLog = Log();
    EXPECT_EQ(0u, sLog.find("**** Trotters V1.0 [")) << "the log's first line is the start line";
    const std::string sEnd = "**** Trotters terminated with code 0 ****\n";
    ASSERT_GE(sLog.size(), sEnd.size());
    EXPECT_EQ(sEnd, sLog.substr(sLog.size() - sEnd.size())) << "and its last the end line";
}
} // namespace

namespace
{
TEST_F(GameFlowTest, KidsModeHasItsOwnTuningAndHighscoreFile)
{
    float fFinish = 0.0f;
    Play(
        {
            Wait(3),
            Do(
                [&](CScriptedGame& game)
                {
                    EXPECT_TRUE(game.IsKids());
                    fFinish = game.GetConfig()->GetVarFloat("g_HR_NumHurdles");
                    game.GetHighscores()->InsertSportScore("Kid", SPORT_SPRINT, 123456);
                }),
        },
        1);
    std::string sNormal = ReadArchived("data/customize.cfg");
    EXPECT_NE(std::string::npos, sNormal.find("g_HR_NumHurdles 8"))
        << "the normal tuning's hurdle count, which the kids file overrides";
    EXPECT_FLOAT_EQ(6.0f, fFinish) << "the kids tuning is read over the normal one";
    EXPECT_TRUE(std::filesystem::exists(m_dir / "Trotters-K.hsc"));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Trotters.hsc"))
        << "the normal highscore file is not written in kids mode";
}
} // namespace

namespace
{
int InState(CScriptedGame& game, int nState)
{
    return game.GetState() == nState;
}

TEST_F(GameFlowTest, TurnsOfMultiplayerAndSinglePlayerRuns)
{
    unsigned int anScores[2] = {0, 0};
    Play({
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                game.SetMode(CHogathlon::MODE_MULTIPLAYER);
                game.GetPlayerEdit(0)->SetWindowTextA("Ann");
                game.GetPlayerEdit(1)->SetWindowTextA("Bob");
                EXPECT_EQ(1, game.StartRun());
                // The last player of the weightlifting has had the turn: the
                // sprint follows, for the first player.
                game.SetTurn(2, 1, SPORT_WEIGHT);
                game.NextTurn();
                EXPECT_EQ(CHogathlon::STATE_CONTEST, game.GetState());
                EXPECT_EQ(0, game.GetCurrentPlayer());
                EXPECT_EQ(SPORT_SPRINT, game.GetSport());
                EXPECT_STREQ("Ann", game.GetCurrentPlayerName());
            }),
        Wait(10),
        Do([](CScriptedGame& game) { game.GetContest()->m_Score = 700; }),
        Key(kKeyEscape),
        Until([](CScriptedGame& game) { return InState(game, CHogathlon::STATE_PRELIMINARY); }),
        Do(
            [&](CScriptedGame& game)
            {
                EXPECT_STREQ("300", ScreenOf(game.GetResultsMenu())) << "the standings";
                anScores[0] = game.GetPlayer(0).m_anScores[SPORT_SPRINT];
                game.Item(301);
                EXPECT_EQ(CHogathlon::STATE_CONTEST, game.GetState()) << "the next player's turn";
                EXPECT_EQ(1, game.GetCurrentPlayer());
                EXPECT_EQ(SPORT_SPRINT, game.GetSport()) << "in the same sport";
            }),
        Wait(10),
        Do([](CScriptedGame& game) { game.GetContest()->m_Score = 900; }),
        Key(kKeyEscape),
        Until([](CScriptedGame& game) { return InState(game, CHogathlon::STATE_PRELIMINARY); }),
        Do(
            [&](CScriptedGame& game)
            {
                anScores[1] = game.GetPlayer(1).m_anScores[SPORT_SPRINT];
                EXPECT_EQ(-1, game.GetLastRank()) << "multiplayer enters no highscore";
                game.SetTurn(2, 1, SPORT_HAMMER);
                game.Item(301);
                EXPECT_EQ(CHogathlon::STATE_AWARD, game.GetState())
                    << "the award after the last sport";
                EXPECT_STREQ("400", ScreenOf(game.GetResultsMenu()));
                game.Item(401);
                EXPECT_EQ(CHogathlon::STATE_MENU, game.GetState());
                EXPECT_STREQ("0", ScreenOf(game.GetMainMenu())) << "multiplayer goes to the modes";

                // A single-player run's total enters the overall table only when
                // the award is left.
                game.SetMode(CHogathlon::MODE_SINGLEPLAYER);
                game.GetNameEdit()->SetWindowTextA("Solo");
                game.StartRun();
                game.SetTurn(1, 0, SPORT_WEIGHT);
                game.NextTurn();
                EXPECT_EQ(CHogathlon::STATE_CONTEST, game.GetState());
            }),
        Wait(10),
        Do([](CScriptedGame& game) { game.GetContest()->m_Score = 3000000; }),
        Key(kKeyEscape),
        Until([](CScriptedGame& game) { return InState(game, CHogathlon::STATE_PRELIMINARY); }),
        Do(
            [](CScriptedGame& game)
            {
                game.SetTurn(1, 0, SPORT_HAMMER);
                game.Item(301);
                EXPECT_EQ(CHogathlon::STATE_AWARD, game.GetState());
                EXPECT_STRNE("Solo", game.GetHighscores()->GetOverallTable()[0].m_szName)
                    << "not yet entered on the award screen";
                game.Item(401);
                EXPECT_EQ(CHogathlon::STATE_RESULTS, game.GetState());
                EXPECT_STREQ("200", ScreenOf(game.GetResultsMenu()));
                EXPECT_EQ(1, game.GetLastRank());
                EXPECT_STREQ("Solo", game.GetHighscores()->GetOverallTable()[0].m_szName);
                EXPECT_EQ(3000000u, game.GetHighscores()->GetOverallTable()[0].m_nScore);
            }),
        Key(kKeyEscape),
        Wait(2),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_EQ(CHogathlon::STATE_MENU, game.GetState());
                EXPECT_STREQ("6", ScreenOf(game.GetMainMenu())) << "escape on the results";
            }),
    });
    EXPECT_EQ(700u, anScores[0]) << "Ann's sprint";
    EXPECT_EQ(900u, anScores[1]) << "Bob's sprint";
}
} // namespace

namespace
{
TEST_F(GameFlowTest, OnlyTheReleaseActsOnAnItem)
{
    Play({
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                // Pressed on "Best scores" (item 1)...
                POINT pt = game.ItemCentre(1);
                ASSERT_GT(pt.x, 0) << "the main screen has the button of item 1";
                Push(PLAT_INPUTEVENT::MOUSE_MOVE, 0, pt.x, pt.y);
                Push(PLAT_INPUTEVENT::MOUSE_DOWN, 0, pt.x, pt.y);
            }),
        Wait(2),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_EQ(1, game.PressedItem()) << "the pressed item is highlighted";
                EXPECT_STREQ("21", ScreenOf(game.GetMainMenu())) << "a press does nothing yet";
                // ... and released on "Play" (item 0).
                POINT pt = game.ItemCentre(0);
                Push(PLAT_INPUTEVENT::MOUSE_MOVE, 0, pt.x, pt.y);
                Push(PLAT_INPUTEVENT::MOUSE_UP, 0, pt.x, pt.y);
            }),
        Wait(2),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_STREQ("0", ScreenOf(game.GetMainMenu()))
                    << "the release acts on its own item";
                EXPECT_EQ(-1, game.PressedItem()) << "and clears the pressed highlight";
                // Escape goes back; on the main screen it has nowhere to go.
                Push(PLAT_INPUTEVENT::KEY_DOWN, kKeyEscape);
                Push(PLAT_INPUTEVENT::KEY_UP, kKeyEscape);
            }),
        Wait(2),
        Key(kKeyEscape),
        Wait(2),
        Do([](CScriptedGame& game) { EXPECT_STREQ("21", ScreenOf(game.GetMainMenu())); }),
    });
}
} // namespace
