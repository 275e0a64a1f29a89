/*
 * Plays the real game through scripted input and checks what it shows, stores and writes. A test
 * hands Play a list of steps that push keys or mouse events, wait some ticks or look at the game
 * from inside. A step returning 0 is called again on a later tick, and a nonzero result lets the
 * script move on. Pushed input is handled by the ticks that follow, so a check stands in a later
 * step than the event it is about. Values wanted after the run are caught by reference in locals
 * of the test, and the log and files are read once Play has returned.
 */
#include "tests/game/GameFlow.h"
#include "game/contests/Contest.h"
#include "game/shell/HighscoreTable.h"
#include "game/shell/SportTable.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

using namespace gametest;

IMPLEMENT_CLASS(gametest::CScriptedGame, CHogathlon);

namespace
{
// Taps the rhythm key every fifth tick until the contest is over.
CScriptedGame::STEP TapToTheEnd()
{
    // The count lives on the heap because the lambda captures by copy and its call operator is
    // const: a plain int could not be raised there. Copies of the step share this one count, while
    // each call of TapToTheEnd starts a new one at 0.
    auto pnTick = std::make_shared<int>(0);
    return [=](CScriptedGame& game)
    {
        CContest* pContest = game.GetContest();
        // Without a contest there is nothing to tap for, so the step ends instead of holding up
        // the script; the step after it has to check the pointer for itself.
        if (pContest == nullptr)
            return 1;
        if (pContest->m_State == CONTEST_FINISHED || pContest->m_State == CONTEST_DISQUALIFIED)
            return 1;
        // The old value is tested before it is raised, so the taps fall on calls 0, 5, 10 and so
        // on. Down and up go out in the same call, which leaves the key released for the four
        // calls between.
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
    // Collects the name of each screen passed, with a space after it, so that a single comparison
    // at the end checks both the screens and their order.
    std::string sScreens;
    unsigned int nScore = 0;
    auto note = [&](CScriptedGame& game)
    { sScreens += std::string(ScreenOf(game.GetMainMenu())) + " "; };
    // The keys that type the name carry a character beside the key code; together they make the
    // "Pig" that the contest, the highscore table and the saved file are checked for. From the
    // contest on, Until waits for a state rather than a fixed number of ticks, so the length of
    // loading does not matter.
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
                // A failed ASSERT leaves just this lambda, not the test: it keeps the lines below
                // from using a null contest, and the script then goes on with its next step.
                ASSERT_NE(nullptr, game.GetContest());
                EXPECT_EQ(CONTEST_FINISHED, game.GetContest()->m_State) << "tapped to the finish";
                // Copied out while the contest still exists; the stored score, and later the saved
                // one, are compared with it.
                nScore = static_cast<unsigned int>(game.GetContest()->m_Score);
            }),
        Wait(100),
        Key(kKeySpace), // any key after the exit delay
        Until([](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_RESULTS; }),
        Do(
            [&](CScriptedGame& game)
            {
                // The results menu has a screen for each occasion: "200" here after a single
                // contest, "300" for the standings between turns and "400" for the award in the
                // multiplayer test.
                EXPECT_STREQ("200", ScreenOf(game.GetResultsMenu()));
                EXPECT_EQ(nScore, game.GetPlayer(0).m_anScores[SPORT_SPRINT])
                    << "the score is stored";
                // Ranks count from 1 while the table counts from 0, so rank 1 is the entry at
                // index 0 read on the next line. A rank of -1 means that nothing was entered.
                EXPECT_EQ(1, game.GetLastRank()) << "a finished sprint beats the default table";
                EXPECT_STREQ("Pig", game.GetHighscores()->GetSportTable(SPORT_SPRINT)[0].m_szName);
                // Checked while the game is still running, so a file written just at the end of
                // the run would not satisfy it.
                EXPECT_TRUE(std::filesystem::exists(m_dir / "Trotters.hsc"))
                    << "the table is on disk as soon as the score is in it";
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
                // The next run's name field offers the last name entered.
                game.GetNameEdit()->SetWindowTextA("");
                // The field was emptied first, so the "Pig" read back can come only from this call
                // and not from the letters typed earlier.
                game.FocusNameField();
                char szName[64];
                game.GetNameEdit()->GetWindowTextA(szName, sizeof(szName));
                EXPECT_STREQ("Pig", szName);
                EXPECT_EQ(game.GetNameEdit(), CWnd::GetFocus());
            }),
    });
    // The code the run ended with: 0 for an ordinary end, whereas a failed start gives another
    // value.
    EXPECT_EQ(0, m_nCode);
    EXPECT_EQ("21 0 4 6 ", sScreens) << "main screen, mode choice, names, sports";

    std::string sLog = Log();
    // Position 0 is demanded, not mere presence: a start line further down gives a larger position
    // and a missing one gives npos, and both fail.
    EXPECT_EQ(0u, sLog.find("**** Trotters V1.0 [")) << "the log's first line is the start line";

    // The highscores were written at the end, encrypted, with the name.
    gametest::CKeepWorkingDir cwd;
    // A file system and a table of the test's own read the file back, so the checks see what is on
    // disk and nothing the game held in memory. Init enters the base directory; the guard declared
    // before it is destroyed after it and puts the old working directory back.
    CFileSystem fs;
    CTextOutDeviceNull null;
    fs.Init(m_dir.Path().c_str(), &null);
    HighscoreTable table;
    table.Load(&fs, "Trotters.hsc");
    fs.Exit();
    EXPECT_STREQ("Pig", table.GetSportTable(SPORT_SPRINT)[0].m_szName);
    EXPECT_EQ(nScore, table.GetSportTable(SPORT_SPRINT)[0].m_nScore);
    EXPECT_STREQ("Pig", table.GetLastName());
    // This is the table of the kids mode, which an ordinary run must leave alone.
    EXPECT_FALSE(std::filesystem::exists(m_dir / "Trotters-K.hsc"));
}

TEST_F(GameFlowTest, ContestThatCannotBeMadeGoesBackToTheMenu)
{
    // No class at all (a sport whose event is not part of the program), a
    // class that is no contest and the abstract base of the running events:
    // none is made, and the game is back in the
    // menu with the cursor shown.
    Play({
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                // The state is checked right after the call with no tick between, so the fall back
                // to the menu has to happen inside SetState itself.
                game.SetState(CHogathlon::STATE_CONTEST, nullptr);
                EXPECT_EQ(CHogathlon::STATE_MENU, game.GetState()) << "no class: the menu";
                EXPECT_EQ(nullptr, game.GetContest());
                game.SetState(CHogathlon::STATE_CONTEST, CObject::StaticGetClass());
                EXPECT_EQ(CHogathlon::STATE_MENU, game.GetState()) << "no contest: the menu";
                EXPECT_EQ(nullptr, game.GetContest());
                // Should the lookup by name find nothing, this would only repeat the null case
                // above and still end in the menu. The log check for "CRunContest" after the run
                // tells the two apart.
                game.SetState(CHogathlon::STATE_CONTEST, CClass::StaticFindClass("CRunContest"));
                EXPECT_EQ(CHogathlon::STATE_MENU, game.GetState()) << "a base of events: the menu";
                EXPECT_EQ(nullptr, game.GetContest());
            }),
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                // A contest that can be made must still start after the three refusals, which
                // shows that they left the game usable.
                game.SetSport(SPORT_SPRINT);
                game.StartRun();
                EXPECT_EQ(CHogathlon::STATE_CONTEST, game.GetState()) << "the sprint does start";
            }),
        Wait(3),
    });
    // The message quotes the name of the refused class, and a null class gives an empty name.
    // Three different texts therefore prove that each of the attempts was reported.
    EXPECT_NE(std::string::npos, Log().find("Could not start contest \"\".")) << Log();
    EXPECT_NE(std::string::npos, Log().find("Could not start contest \"CObject\".")) << Log();
    EXPECT_NE(std::string::npos, Log().find("Could not start contest \"CRunContest\".")) << Log();
}

TEST_F(GameFlowTest, MultiplayerNamesAreNumberedWithoutGaps)
{
    Play({
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                game.SetMode(CHogathlon::MODE_MULTIPLAYER);
                // StartRun answers 0 when it refuses and 1 when the run begins; a refusal leaves
                // the game in the menu.
                EXPECT_EQ(0, game.StartRun()) << "no run with every name field empty";
                EXPECT_EQ(CHogathlon::STATE_MENU, game.GetState());
                // Fields 0, 1, 3 and 4 stay empty on purpose. Players are numbered by the filled
                // fields in their order, so 2 and 5 become 0 and 1.
                game.GetPlayerEdit(2)->SetWindowTextA("Ann");
                game.GetPlayerEdit(5)->SetWindowTextA("Bob");
                // Any sport but the first serves here: the last check of this step can then tell a
                // run that goes back to the rope from one that keeps the chosen sport.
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
    // The first Space comes about 10 ticks after the end screen appears and must be ignored. The
    // second comes at least 75 ticks after it, beyond the delay. If it failed to quit, the run
    // would go on into the wait of 1000 ticks.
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
    // The line break belongs to the expected text, so nothing may follow the end line, not even an
    // empty line.
    const std::string sEnd = "**** Trotters terminated with code 0 ****\n";
    // Guards the subtraction below: with a log shorter than the end line the unsigned difference
    // would wrap round, and substr would throw instead of giving a readable failure.
    ASSERT_GE(sLog.size(), sEnd.size());
    EXPECT_EQ(sEnd, sLog.substr(sLog.size() - sEnd.size())) << "and its last the end line";
}
} // namespace

namespace
{
TEST_F(GameFlowTest, KidsModeHasItsOwnTuningAndHighscoreFile)
{
    // Holds the number of hurdles in spite of its name. It starts at 0, so the check for 6 also
    // fails if the step never ran.
    float fFinish = 0.0f;
    Play(
        {
            Wait(3),
            Do(
                [&](CScriptedGame& game)
                {
                    EXPECT_TRUE(game.IsKids());
                    fFinish = game.GetConfig()->GetVarFloat("g_HR_NumHurdles");
                    // Puts a score straight into the table without playing a contest; the files
                    // are looked for once the run has ended.
                    game.GetHighscores()->InsertSportScore("Kid", SPORT_SPRINT, 123456);
                }),
        },
        1);
    // The shipped normal tuning must really say 8. Otherwise the 6 seen in the running game would
    // not prove that the kids file was read after it and won.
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
// The comparison becomes 1 or 0, the form of answer that the Until steps below pass on.
int InState(CScriptedGame& game, int nState)
{
    return game.GetState() == nState;
}

TEST_F(GameFlowTest, TurnsOfMultiplayerAndSinglePlayerRuns)
{
    // Both start at 0, so the checks for 700 and 900 at the end fail if the step that fills them
    // is never reached. The test does not play a whole run: SetTurn jumps to the turns where
    // something changes, namely the last player of a sport and the last sport.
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
                // SetTurn gave the number of players, the player at turn and the sport. Player 1
                // is the last of 2, so the turn wraps to player 0 and the sport moves on from the
                // weightlifting to the sprint.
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
                // The 700 was set by hand just before Escape, so leaving a contest early still
                // stores the score it had reached.
                anScores[0] = game.GetPlayer(0).m_anScores[SPORT_SPRINT];
                // Item 301 leaves the standings for the next turn. Player 0 of 2 has just
                // finished, so player 1 follows and the sport stays.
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
                // The value for no rank: a multiplayer contest is stored with the player, but
                // leaves the highscore table alone.
                EXPECT_EQ(-1, game.GetLastRank()) << "multiplayer enters no highscore";
                // The hammer is the last sport and player 1 the last of 2, so no turn is left and
                // the same item 301 now leads to the award.
                game.SetTurn(2, 1, SPORT_HAMMER);
                game.Item(301);
                EXPECT_EQ(CHogathlon::STATE_AWARD, game.GetState())
                    << "the award after the last sport";
                EXPECT_STREQ("400", ScreenOf(game.GetResultsMenu()));
                // Item 401 leaves the award. Where it leads depends on the mode: a multiplayer run
                // goes to the menu at once, a single-player run first shows the results, as
                // further below.
                game.Item(401);
                EXPECT_EQ(CHogathlon::STATE_MENU, game.GetState());
                EXPECT_STREQ("0", ScreenOf(game.GetMainMenu())) << "multiplayer goes to the modes";

                // A single-player run's total enters the overall table only when
                // the award is left.
                game.SetMode(CHogathlon::MODE_SINGLEPLAYER);
                game.GetNameEdit()->SetWindowTextA("Solo");
                game.StartRun();
                // With one player, player 0 is both first and last, so each turn moves straight on
                // to the next sport, here from the weightlifting to the sprint.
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
                // Jumps over the sports between, which leaves the sprint's 3000000 as the one
                // score of this run.
                game.SetTurn(1, 0, SPORT_HAMMER);
                game.Item(301);
                EXPECT_EQ(CHogathlon::STATE_AWARD, game.GetState());
                // Checked before item 401 is entered, because the entry is made on leaving the
                // award; the same index must hold "Solo" afterwards.
                EXPECT_STRNE("Solo", game.GetHighscores()->GetOverallTable()[0].m_szName)
                    << "not yet entered on the award screen";
                game.Item(401);
                EXPECT_EQ(CHogathlon::STATE_RESULTS, game.GetState());
                EXPECT_STREQ("200", ScreenOf(game.GetResultsMenu()));
                EXPECT_EQ(1, game.GetLastRank());
                EXPECT_STREQ("Solo", game.GetHighscores()->GetOverallTable()[0].m_szName);
                // The total is exactly the sprint's score, so the 700 that player 0 had in the
                // multiplayer run before is not carried over.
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
                // The centre must lie to the right of 0, which stands for a button that was found.
                // Otherwise the step ends here and no click is pushed at a useless position.
                ASSERT_GT(pt.x, 0) << "the main screen has the button of item 1";
                Push(PLAT_INPUTEVENT::MOUSE_MOVE, 0, pt.x, pt.y);
                Push(PLAT_INPUTEVENT::MOUSE_DOWN, 0, pt.x, pt.y);
            }),
        Wait(2),
        Do(
            [](CScriptedGame& game)
            {
                // Two ticks have passed since the press. The item is marked as pressed while the
                // screen is still the main one, which separates the highlight from the action.
                EXPECT_EQ(1, game.PressedItem()) << "the pressed item is highlighted";
                EXPECT_STREQ("21", ScreenOf(game.GetMainMenu())) << "a press does nothing yet";
                // ... and released on "Play" (item 0).
                POINT pt = game.ItemCentre(0);
                // The mouse is moved to another button while still held down, so press and release
                // fall on different items: a game that acted on the pressed one would open the
                // best scores instead of the modes.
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
                // This Escape leads from the mode choice back to "21". The one in the script below
                // then arrives on the main screen and must change nothing.
                Push(PLAT_INPUTEVENT::KEY_UP, kKeyEscape);
            }),
        Wait(2),
        Key(kKeyEscape),
        Wait(2),
        Do([](CScriptedGame& game) { EXPECT_STREQ("21", ScreenOf(game.GetMainMenu())); }),
    });
}
} // namespace

namespace
{
// Where the arrow keys mean nothing else they choose the buttons, so that a
// keyboard or a gamepad reaches every screen. Return enters the chosen
// button, and does its screen's own thing while none is chosen; moving the
// mouse takes the choice back.
TEST_F(GameFlowTest, ArrowKeysChooseTheButtonsOfAScreen)
{
    // Reads the choice of whichever screen is open at the moment of the call; -1 stands for no
    // button chosen.
    auto Selected = [](CScriptedGame& game)
    { return game.GetMainMenu()->GetCurrentSubMenu()->m_nSelected; };
    // The first Right goes from no choice to button 0 and the second to button 1. Two Lefts then
    // go from 1 to 0 and round to the last button, Exit, and Up steps back to Options, whose
    // screen is "16". Later a single Left from no choice reaches the last button directly, and a
    // single Right the first.
    Play({
        Wait(3),
        Key(kKeyRight),
        Key(kKeyRight),
        Wait(1),
        Do([=](CScriptedGame& game) { EXPECT_EQ(1, Selected(game)) << "Best scores"; }),
        Wait(5),
        Do([=](CScriptedGame& game) { EXPECT_EQ(1, Selected(game)) << "stays without the mouse"; }),
        Key(kKeyLeft),
        Key(kKeyLeft), // round to the last
        Key(kKeyUp),   // and back by one: Options
        Key(kKeyReturn),
        Wait(1),
        Do([](CScriptedGame& game) { EXPECT_STREQ("16", ScreenOf(game.GetMainMenu())); }),
        Key(kKeyEscape),
        Wait(1),
        Do(
            [=](CScriptedGame& game)
            {
                EXPECT_STREQ("21", ScreenOf(game.GetMainMenu()));
                // Options was chosen when the screen was left, so the choice must have been
                // dropped on the way and is not remembered.
                EXPECT_EQ(-1, Selected(game)) << "nothing chosen on coming back";
            }),
        Key(kKeyDown),
        Wait(1),
        Do([](CScriptedGame&) { Push(PLAT_INPUTEVENT::MOUSE_MOVE, 0, 400, 100); }),
        Wait(1),
        Do([=](CScriptedGame& game) { EXPECT_EQ(-1, Selected(game)) << "the mouse moved"; }),
        Key(kKeyReturn),
        Wait(1),
        Do([](CScriptedGame& game)
           { EXPECT_STREQ("0", ScreenOf(game.GetMainMenu())) << "the main screen's Return"; }),
        // The mode screen's arrows go along its mode buttons instead.
        Key(kKeyRight),
        Key(kKeyRight),
        Key(kKeyRight),
        Wait(1),
        Do([](CScriptedGame& game) { EXPECT_EQ(CHogathlon::MODE_MULTIPLAYER, game.GetMode()); }),
        Key(kKeyLeft),
        Key(kKeyDown),
        Key(kKeyReturn),
        Wait(1),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_EQ(CHogathlon::MODE_SINGLEPLAYER, game.GetMode());
                EXPECT_STREQ("4", ScreenOf(game.GetMainMenu()));
            }),
        Key(kKeyEscape),
        Wait(1),
        Key(kKeyEscape),
        Wait(1),
        Key(kKeyLeft), // the last button: Exit
        Key(kKeyReturn),
        Wait(1),
        Key(kKeyLeft), // the exit question's last: no
        Key(kKeyReturn),
        Wait(1),
        Do([](CScriptedGame& game) { EXPECT_STREQ("21", ScreenOf(game.GetMainMenu())); }),
        Key(kKeyLeft),
        Key(kKeyReturn),
        Wait(1),
        Key(kKeyRight), // the first: yes
        Key(kKeyReturn),
        Until([](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_ENDSCREEN; }),
    });
}

TEST_F(GameFlowTest, LinkButtonOpensTheLinkAsOneArgumentAndQuits)
{
    // A stand-in for the desktop's opener, first in PATH, that writes down
    // the arguments it was given.
    std::filesystem::create_directories(m_dir / "bin");
    const std::string sOpened = m_dir / "opened.txt";
    {
        std::ofstream script(m_dir / "bin/xdg-open");
        // printf repeats its format for each argument, so the bar marks where an argument ends:
        // one argument leaves one bar at the end, while a link split at its spaces would leave
        // several. The single quotes keep the output path in one piece.
        script << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << sOpened << "'\n";
    }
    // A file made by ofstream is not executable, and the search through PATH would not run it.
    std::filesystem::permissions(m_dir / "bin/xdg-open", std::filesystem::perms::owner_all);
    // An unset PATH becomes an empty string, since a std::string must not be built from a null
    // pointer.
    std::string sPath = getenv("PATH") ? getenv("PATH") : "";
    // Programs started by the game inherit this environment, and being first in the list lets the
    // script win over an installed xdg-open.
    setenv("PATH", (m_dir / "bin:" + sPath).c_str(), 1);
    // The text is chosen so that a shell would give itself away: it would end the command at the
    // semicolon and run the rest, creating a file named "pwned".
    const char* pszLink = "Manual.html; touch pwned";
    Play(
        {
            Wait(3),
            Do(
                [=](CScriptedGame& game)
                {
                    game.GetConfig()->SetVarString("g_Link01", pszLink, 0);
                    game.SetState(CHogathlon::STATE_ENDSCREEN, nullptr);
                }),
            Wait(3),
            Do(
                [](CScriptedGame& game)
                {
                    POINT pt = game.EndButtonCentre(0);
                    ASSERT_GT(pt.x, 0) << "the end screen has its first link button";
                    // Move, press and release go out in one step, so the whole click is waiting
                    // for the game at its next ticks.
                    Push(PLAT_INPUTEVENT::MOUSE_MOVE, 0, pt.x, pt.y);
                    Push(PLAT_INPUTEVENT::MOUSE_DOWN, 0, pt.x, pt.y);
                    Push(PLAT_INPUTEVENT::MOUSE_UP, 0, pt.x, pt.y);
                }),
            // The click quits at once, before this wait is over.
            Wait(1000),
        },
        0, 5);
    // Restored before the checks below, because a failing ASSERT returns from the test at once and
    // would leave the changed PATH to the tests after it.
    setenv("PATH", sPath.c_str(), 1);
    std::string sArgs;
    // The opener is a process of its own and may write after the game has ended, so its file is
    // polled for up to 500 times 10 ms, about 5 seconds. The shell creates the file empty before
    // printf fills it, which is why the loop waits for content and not for the file.
    for (int i = 0; i < 500 && sArgs.empty(); ++i)
    {
        std::ifstream in(sOpened);
        sArgs.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (sArgs.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A document without a scheme goes to the opener as an absolute path.
    const std::string sExpected = std::string(pszLink) + "|";
    // Strictly longer, because a directory must stand before the link. This also keeps the
    // subtraction below from wrapping: the expected text has 25 characters, and the last 26 are
    // compared so as to include the slash before it.
    ASSERT_GT(sArgs.size(), sExpected.size()) << sArgs;
    EXPECT_EQ('/', sArgs[0]) << sArgs;
    EXPECT_EQ("/" + sExpected, sArgs.substr(sArgs.size() - sExpected.size() - 1))
        << "the link is the opener's one argument";
    EXPECT_FALSE(std::filesystem::exists(m_dir / "pwned")) << "no shell read the link";
}
} // namespace

namespace
{
TEST_F(GameFlowTest, SportButtonStartsItsSportAtOnce)
{
    Play({
        Wait(3),
        Do([](CScriptedGame& game) { game.GetMainMenu()->SetCurrentSubMenu("6"); }),
        Wait(2),
        Do(
            [](CScriptedGame& game)
            {
                POINT pt = game.SportButtonCentre(SPORT_JAVELIN);
                // A missing button ends the step before any event is pushed; the checks on the
                // contest further down then fail as well.
                ASSERT_GT(pt.x, 0) << "the sports screen has the javelin's button";
                Push(PLAT_INPUTEVENT::MOUSE_MOVE, 0, pt.x, pt.y);
                Push(PLAT_INPUTEVENT::MOUSE_DOWN, 0, pt.x, pt.y);
            }),
        Wait(2),
        Do(
            [](CScriptedGame& game)
            {
                // Asked for again because the steps share no variables; the release lands on the
                // same button as the press, which makes it a click.
                POINT pt = game.SportButtonCentre(SPORT_JAVELIN);
                Push(PLAT_INPUTEVENT::MOUSE_UP, 0, pt.x, pt.y);
            }),
        Wait(2),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_EQ(CHogathlon::STATE_CONTEST, game.GetState()) << "the click starts the run";
                EXPECT_EQ(SPORT_JAVELIN, game.GetSport());
                ASSERT_NE(nullptr, game.GetContest());
                EXPECT_STREQ("CJavelin", game.GetContest()->GetClass()->GetName());
                // The menu keeps its current screen while a contest runs, so it can be read here
                // without leaving the contest.
                EXPECT_STREQ("6", ScreenOf(game.GetMainMenu()))
                    << "the menu comes back on the sports screen";
            }),
    });
}
} // namespace

namespace
{
TEST(GameStartTest, MissingDataFailsTheStartWithTheEndLine)
{
    // The devices start, the shell's first picture is missing: Init fails
    // half-way, Exit releases what was loaded, and the log still ends.
    gametest::CTempDir dir;
    // Declared after the temporary directory and so destroyed before it: the process has left the
    // directory by the time it is removed.
    gametest::CWorkingDir cwd(dir.Path());
    // The stream is a temporary that ends with this statement, so the configuration is written out
    // and closed before the game is made.
    std::ofstream(dir / "Trotters.cfg", std::ios::binary)
        << "set g_RenderDevice CRenderDeviceDX6\r\nset g_InputDevice CInputDeviceDX6\r\n"
           "set g_SoundDevice CSoundDeviceDX6\r\nset r_Width 800\r\nset r_Height 600\r\n"
           "set r_BitDepth 32\r\n";
    // The engine's allocator supplies the memory for the given class and the constructor then runs
    // in that memory, so the two steps belong together in this order.
    CObject* pMemory = CObject::StaticAllocObject(CHogathlon::StaticGetClass());
    CHogathlon* pGame = ::new (pMemory) CHogathlon(0);
    int nCode = RunGame(pGame, pGame->GetLog());
    delete pGame;
    EXPECT_NE(0, nCode) << "a failed start is no success";

    std::ifstream in(dir / "Trotters.log");
    // The extra brackets round the first iterator are needed: without them the line would declare
    // a function instead of reading the file.
    std::string sLog((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, sLog.find("\"Data/Surfaces/Loading/PreLoading.spr\""))
        << "the missing picture is named: " << sLog;
    // The code is built into the expected line, so the log must name the same value that RunGame
    // returned.
    const std::string sEnd =
        "**** Trotters terminated with code " + std::to_string(nCode) + " ****\n";
    ASSERT_GE(sLog.size(), sEnd.size());
    EXPECT_EQ(sEnd, sLog.substr(sLog.size() - sEnd.size()));
    EXPECT_FALSE(std::filesystem::exists(dir / "Trotters.hsc")) << "nothing to save";
}
} // namespace

namespace
{
TEST_F(GameFlowTest, PreLoadingScreenStaysItsMinimumTime)
{
    // On the real clock: the pre-loading screen stays up for at least
    // g_PreLoadingMinTime, however quick the loading (here well under a
    // second without the wait).
    Plat_EnableFakeClock(0, 1);
    // Read before the stream below opens the same name under the test's directory, since opening
    // it empties a file that is already there. The full tuning is kept and one line added at its
    // end, so the other variables hold their usual values.
    std::string sTuning = ReadArchived("data/customize.cfg");
    std::ofstream(m_dir / "data/customize.cfg", std::ios::binary)
        << sTuning << "set g_PreLoadingMinTime 2.5\r\n";
    // Taken before Play, so the measured span also covers the start of the game. That does no
    // harm, as only a lower bound is checked.
    auto tStart = std::chrono::steady_clock::now();
    // Stays at the clock's zero point if the step never runs; the difference is then negative and
    // the check fails.
    std::chrono::steady_clock::time_point tFirst;
    Play({
        Do([&](CScriptedGame& game) { tFirst = game.m_tFirstFrame; }),
    });
    EXPECT_GE(std::chrono::duration<double>(tFirst - tStart).count(), 2.5)
        << "the first frame comes after the minimum pre-loading time";
}
} // namespace
