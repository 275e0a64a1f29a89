/*
 * Plays games through the standings, award and results screens as scripts: lists of steps that
 * Play works through in order. Small builders make the steps for clicks, waits and scores, and
 * operator+ joins them into longer scripts. A step is a function that gets the game when its turn
 * comes, so whatever it needs from the screen is looked up then and not while the list is built.
 * Scores are written straight into the running contest, which makes the totals in the tables exact
 * sums that the checks can name.
 */
#include "game/contests/Contest.h"
#include "game/shell/HighscoreTable.h"
#include "game/shell/SportTable.h"
#include "tests/game/GameFlow.h"

#include <gtest/gtest.h>

#include <string>

using namespace gametest;

// The results, standings and award screens driven as a player drives them:
// clicks on their buttons and keys, and whichever way a screen of a running
// game is left, the run's scores end up in the tables.
namespace
{
typedef std::vector<CScriptedGame::STEP> STEPS;

// The left list is taken by value and extended, so named lists stay unchanged and several can be
// joined in one expression.
STEPS operator+(STEPS a, const STEPS& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A click on the middle of the button that fnCentre finds.
CScriptedGame::STEP Click(std::function<POINT(CScriptedGame&)> fnCentre)
{
    // Copies fnCentre into the step, since the step runs after Click has returned. The centre is
    // asked for at that time, when the screen with the button should be up.
    return [=](CScriptedGame& game)
    {
        POINT pt = fnCentre(game);
        // A missing button is reported but does not end the step: the events are still queued, and
        // the later state checks are likely to fail as well.
        EXPECT_GT(pt.x, 0) << "the screen has the button";
        // The pointer moves onto the button before the press, and press and release share one
        // point, so the three events make a complete click.
        Push(PLAT_INPUTEVENT::MOUSE_MOVE, 0, pt.x, pt.y);
        Push(PLAT_INPUTEVENT::MOUSE_DOWN, 0, pt.x, pt.y);
        Push(PLAT_INPUTEVENT::MOUSE_UP, 0, pt.x, pt.y);
        return 1;
    };
}

// The item button with the picture nFrame.
CScriptedGame::STEP ClickItem(int nFrame)
{
    return Click([=](CScriptedGame& game) { return game.ItemCentre(nFrame); });
}

CScriptedGame::STEP ClickSport(int nSport)
{
    return Click([=](CScriptedGame& game) { return game.SportButtonCentre(nSport); });
}

// Holds the script until the game is in nState. It suits changes that take an unknown time; where
// a key must act promptly, the tests use a short Wait and then check the state.
CScriptedGame::STEP UntilState(int nState)
{
    return Until([=](CScriptedGame& game) { return game.GetState() == nState; });
}

// The running contest scores nScore and is left with Escape.
STEPS Score(int nScore)
{
    // The contest state has to be reached first, because the third step uses GetContest() without
    // a null check. Escape comes after the score is set, so the contest ends with nScore.
    return {
        UntilState(CHogathlon::STATE_CONTEST),
        Wait(5),
        Do([=](CScriptedGame& game) { game.GetContest()->m_Score = nScore; }),
        Key(kKeyEscape),
    };
}

// A one-player run whose first sport scores 700,000 and whose last one, the
// hammer, 5,000,000 (more than any default total), up to the standings after
// the hammer.
STEPS RunToTheLastStandings(const char* pszName)
{
    // The turn is set to the javelin while the first standings show, so "Next" leads to the hammer
    // and the sports between are not played. They add nothing, and the total is 700,000 +
    // 5,000,000 = 5,700,000.
    return STEPS{
               Wait(3),
               Do(
                   [=](CScriptedGame& game)
                   {
                       game.SetMode(CHogathlon::MODE_SINGLEPLAYER);
                       game.GetNameEdit()->SetWindowTextA(pszName);
                       game.StartRun();
                   }),
           } +
           Score(700000) +
           STEPS{
               UntilState(CHogathlon::STATE_PRELIMINARY),
               Do([](CScriptedGame& game) { game.SetTurn(1, 0, SPORT_JAVELIN); }),
               ClickItem(11), // "Next": the hammer follows the javelin
           } +
           Score(5000000) + STEPS{UntilState(CHogathlon::STATE_PRELIMINARY), Wait(2)};
}

// How often the name stands in the table.
int Entries(const HighscoreEntry* pTable, const char* pszName)
{
    // Whole names are compared over all the ranks, so a name entered twice gives 2 and a longer
    // name that begins the same does not count.
    int n = 0;
    for (int i = 0; i < HIGHSCORE_RANKS; ++i)
        n += std::string(pTable[i].m_szName) == pszName;
    return n;
}

// Looks at rank 0 as well as at the count, so it suits only totals that lead the table.
void ExpectTotalOnce(CScriptedGame& game, const char* pszName, unsigned int nTotal)
{
    const HighscoreEntry* pOverall = game.GetHighscores()->GetOverallTable();
    EXPECT_EQ(1, Entries(pOverall, pszName)) << "the run's total entered once";
    EXPECT_STREQ(pszName, pOverall[0].m_szName);
    EXPECT_EQ(nTotal, pOverall[0].m_nScore);
}

TEST_F(GameFlowTest, EscapeOnTheStandingsAndTheAwardGoesOnAndKeepsTheTotal)
{
    // The first part of the script, up to the start of a practice contest. Score(25000) is joined
    // on behind it, and aPractised then checks the tables.
    STEPS aToTheSports = {
        Key(kKeyEscape), // on the standings: as "Next"
        Wait(2),
        Do(
            [](CScriptedGame& game)
            {
                // State and screen are checked apart: the award and the results share one menu
                // object, which shows "400" for the one and "200" for the other.
                EXPECT_EQ(CHogathlon::STATE_AWARD, game.GetState());
                EXPECT_STREQ("400", ScreenOf(game.GetResultsMenu()));
            }),
        Key(kKeyEscape), // on the award: as "OK"
        Wait(2),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_EQ(CHogathlon::STATE_RESULTS, game.GetState());
                EXPECT_STREQ("200", ScreenOf(game.GetResultsMenu()));
                // The total is checked here and again after SetState has entered the same state
                // once more, which would show a second entry as a count of 2.
                ExpectTotalOnce(game, "Solo", 5700000);
                // Shown again, the results enter nothing more.
                game.SetState(CHogathlon::STATE_RESULTS, nullptr);
                ExpectTotalOnce(game, "Solo", 5700000);
            }),
        Key(kKeyEscape), // on the results: to the sports
        Wait(2),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_EQ(CHogathlon::STATE_MENU, game.GetState());
                EXPECT_STREQ("6", ScreenOf(game.GetMainMenu()));
            }),
        // After the run a sport's button plays that sport in practice.
        ClickSport(SPORT_JAVELIN),
        Wait(2),
        Do(
            [](CScriptedGame& game)
            {
                // A failed ASSERT leaves just this step, which keeps the next line from using a
                // null contest; the script itself goes on.
                ASSERT_NE(nullptr, game.GetContest());
                EXPECT_STREQ("CJavelin", game.GetContest()->GetClass()->GetName());
                // The run was set to single player, so the click on the sport must have changed
                // the mode as well.
                EXPECT_EQ(CHogathlon::MODE_TRAINING, game.GetMode());
            }),
    };
    STEPS aPractised = {
        UntilState(CHogathlon::STATE_RESULTS),
        Do(
            [](CScriptedGame& game)
            {
                // The run's turn was moved past the javelin without playing it, so the one entry
                // expected here is the practice score of 25,000. The overall total has to stay at
                // 5,700,000.
                const HighscoreEntry* pJavelin = game.GetHighscores()->GetSportTable(SPORT_JAVELIN);
                EXPECT_EQ(1, Entries(pJavelin, "Solo")) << "the practice score is in its table";
                ExpectTotalOnce(game, "Solo", 5700000);
            }),
    };
    Play(RunToTheLastStandings("Solo") + aToTheSports + Score(25000) + aPractised);
}

TEST_F(GameFlowTest, EscapeOnTheStandingsStartsTheNextSportWithTheScoresKept)
{
    Play(STEPS{
             Wait(3),
             Do(
                 [](CScriptedGame& game)
                 {
                     game.SetMode(CHogathlon::MODE_SINGLEPLAYER);
                     game.GetNameEdit()->SetWindowTextA("Solo");
                     game.StartRun();
                 }),
         } +
         Score(700000) +
         STEPS{
             UntilState(CHogathlon::STATE_PRELIMINARY),
             Wait(2),
             Key(kKeyEscape),
             Wait(2),
             Key(kKeyReturn), // once restarted the whole run
             Wait(2),
             Do(
                 [](CScriptedGame& game)
                 {
                     // Escape has already started the next contest when Return arrives, so Return
                     // must leave both the contest and the run alone.
                     EXPECT_EQ(CHogathlon::STATE_CONTEST, game.GetState()) << "the next sport runs";
                     // The first score belongs to the rope, so the weight shows that the run went
                     // on by one sport; a run begun again would stand at the rope.
                     EXPECT_EQ(SPORT_WEIGHT, game.GetSport());
                     EXPECT_EQ(700000u, game.GetPlayer(0).m_anScores[SPORT_ROPE])
                         << "the score stays";
                     // Turns the running contest into the last sport, so that the next standings
                     // lead to the award. The total checked at the end is 700,000 + 1,000,000 =
                     // 1,700,000.
                     game.SetTurn(1, 0, SPORT_HAMMER);
                     game.GetContest()->m_Score = 1000000;
                 }),
             Key(kKeyEscape),
             UntilState(CHogathlon::STATE_PRELIMINARY),
             Wait(2),
             ClickItem(11), // "Next" after the last sport
             Wait(2),
             Do([](CScriptedGame& game) { EXPECT_EQ(CHogathlon::STATE_AWARD, game.GetState()); }),
             ClickItem(14), // "OK"
             Wait(2),
             Do([](CScriptedGame& game) { ExpectTotalOnce(game, "Solo", 1700000); }),
         });
}

TEST_F(GameFlowTest, EscapeOnAPartyAwardGoesToTheModes)
{
    Play(STEPS{
             Wait(3),
             Do(
                 [](CScriptedGame& game)
                 {
                     // The turn is moved to the hammer in the same step that starts the party, so
                     // the standings after this one score of 300 are already the last.
                     game.SetMode(CHogathlon::MODE_MULTIPLAYER);
                     game.GetPlayerEdit(0)->SetWindowTextA("Ann");
                     game.StartRun();
                     game.SetTurn(1, 0, SPORT_HAMMER);
                 }),
         } +
         Score(300) +
         STEPS{
             UntilState(CHogathlon::STATE_PRELIMINARY),
             Wait(2),
             Key(kKeyEscape),
             Wait(2),
             Do([](CScriptedGame& game) { EXPECT_EQ(CHogathlon::STATE_AWARD, game.GetState()); }),
             Key(kKeyEscape),
             Wait(2),
             Do(
                 [](CScriptedGame& game)
                 {
                     // A party goes from the award straight to menu screen "0", while a single
                     // player's run shows the results first.
                     EXPECT_EQ(CHogathlon::STATE_MENU, game.GetState());
                     EXPECT_STREQ("0", ScreenOf(game.GetMainMenu()));
                     EXPECT_EQ(0, Entries(game.GetHighscores()->GetOverallTable(), "Ann"))
                         << "a party enters no highscore";
                 }),
         });
}

TEST_F(GameFlowTest, PracticeResultsButtonsPlayAgainOrGoToTheSports)
{
    Play(STEPS{
             Wait(3),
             Do(
                 [](CScriptedGame& game)
                 {
                     // SetMode is not called, so the run takes the mode the game already has. The
                     // script expects the results directly after the contest, with no standings
                     // between.
                     game.GetNameEdit()->SetWindowTextA("Trainee");
                     game.SetSport(SPORT_HURDLE);
                     game.StartRun();
                 }),
         } +
         Score(300000) +
         STEPS{
             UntilState(CHogathlon::STATE_RESULTS),
             Wait(2),
             ClickItem(9), // "Again"
             Wait(2),
             Do(
                 [](CScriptedGame& game)
                 {
                     // "Again" has to make a contest of the same sport; the null check guards the
                     // class name read below it.
                     ASSERT_NE(nullptr, game.GetContest());
                     EXPECT_STREQ("CHurdleRace", game.GetContest()->GetClass()->GetName());
                 }),
         } +
         Score(310000) +
         STEPS{
             UntilState(CHogathlon::STATE_RESULTS),
             Wait(2),
             ClickItem(10), // "Sports"
             Wait(2),
             Do(
                 [](CScriptedGame& game)
                 {
                     EXPECT_EQ(CHogathlon::STATE_MENU, game.GetState());
                     EXPECT_STREQ("6", ScreenOf(game.GetMainMenu()));
                     const HighscoreEntry* pTable =
                         game.GetHighscores()->GetSportTable(SPORT_HURDLE);
                     // The scores of 300,000 and 310,000 both keep a row: a better score does not
                     // replace an earlier one of the same name.
                     EXPECT_EQ(2, Entries(pTable, "Trainee")) << "both practice scores entered";
                 }),
         });
}
} // namespace

namespace
{
// Gives the index of the name field that has the focus, or -1 when none has it, so a failed check
// also tells where the focus went.
int Focused(CScriptedGame& game)
{
    for (int k = 0; k < CHogathlon::PLAYERS_MAX; ++k)
    {
        if (CWnd::GetFocus() == game.GetPlayerEdit(k))
            return k;
    }
    return -1;
}

// Follows the focus by index through the fields 0 to 7, first with Tab and Shift+Tab, then with
// Return, which on the last field starts the game.
TEST_F(GameFlowTest, APartysNamesFitTheirPanelAndTabAndReturnGoThroughThem)
{
    STEPS aSteps = {
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                // Inside the panel, above the ticker, none over another.
                for (int k = 0; k < CHogathlon::PLAYERS_MAX; ++k)
                {
                    RECT rc;
                    game.GetPlayerEdit(k)->GetWindowRect(rc);
                    EXPECT_GE(rc.left, 70) << k;
                    EXPECT_LE(rc.right, 730) << k;
                    EXPECT_GE(rc.top, 150) << k;
                    EXPECT_LE(rc.bottom, 325) << "field " << k << " stays above the ticker";
                    // Compares each field with the ones before it, so a pair is looked at once.
                    // Two fields are apart if one lies wholly to a side of the other; edges that
                    // touch are allowed.
                    for (int j = 0; j < k; ++j)
                    {
                        RECT rcOther;
                        game.GetPlayerEdit(j)->GetWindowRect(rcOther);
                        EXPECT_TRUE(rc.left >= rcOther.right || rc.right <= rcOther.left ||
                                    rc.top >= rcOther.bottom || rc.bottom <= rcOther.top)
                            << "fields " << j << " and " << k;
                    }
                }
                game.SetMode(CHogathlon::MODE_MULTIPLAYER);
                // Puts the focus on a name field before any key is sent. The "A" typed first must
                // end up as the name of player 0.
                game.FocusNameField();
                game.GetMainMenu()->SetCurrentSubMenu("4");
            }),
        Wait(2),
        Key(0x1E, 'A'),
        Key(kKeyTab),
        Wait(1),
        Key(0x30, 'B'),
        Wait(1),
        Do([](CScriptedGame& game) { EXPECT_EQ(1, Focused(game)) << "Tab: the next field"; }),
        Do([](CScriptedGame&) { Push(PLAT_INPUTEVENT::KEY_DOWN, kKeyLeftShift); }),
        Key(kKeyTab),
        Do([](CScriptedGame&) { Push(PLAT_INPUTEVENT::KEY_UP, kKeyLeftShift); }),
        Wait(1),
        Do([](CScriptedGame& game) { EXPECT_EQ(0, Focused(game)) << "Shift+Tab: back"; }),
        Do(
            [](CScriptedGame&)
            {
                // A quick Shift+Tab, all within one tick.
                Push(PLAT_INPUTEVENT::KEY_DOWN, kKeyLeftShift);
                // Shift is released before the tick is over, so it has to count as held at the
                // moment of the Tab; its state at the end of the tick would give a plain Tab. From
                // field 0 the step back wraps round to field 7.
                Push(PLAT_INPUTEVENT::KEY_DOWN, kKeyTab);
                Push(PLAT_INPUTEVENT::KEY_UP, kKeyTab);
                Push(PLAT_INPUTEVENT::KEY_UP, kKeyLeftShift);
            }),
        Wait(1),
        Do([](CScriptedGame& game) { EXPECT_EQ(7, Focused(game)) << "round to the last"; }),
        Key(kKeyTab),
        Wait(1),
        Key(kKeyReturn),
        Wait(1),
        Do(
            [](CScriptedGame& game)
            {
                // From field 7 the Tab wraps to field 0, and Return moves on to field 1 without
                // starting the party.
                EXPECT_EQ(1, Focused(game)) << "Return on a field goes to the next";
                EXPECT_EQ(CHogathlon::STATE_MENU, game.GetState());
            }),
    };
    // Six Tabs lead from field 1 to field 7, where Return has its other meaning.
    for (int i = 0; i < 6; ++i)
        aSteps.push_back(Key(kKeyTab));
    aSteps.push_back(Wait(1));
    aSteps.push_back(Do([](CScriptedGame& game) { EXPECT_EQ(7, Focused(game)) << "the last"; }));
    aSteps.push_back(Key(kKeyReturn));
    aSteps.push_back(UntilState(CHogathlon::STATE_CONTEST));
    aSteps.push_back(Do(
        [](CScriptedGame& game)
        {
            // Just two of the fields were filled, so the empty ones must add no players. The names
            // also show that Tab and Return left no characters in the fields.
            EXPECT_EQ(2, game.GetPlayerCount()) << "Return on the last field starts the party";
            EXPECT_STREQ("A", game.GetPlayer(0).GetName());
            EXPECT_STREQ("B", game.GetPlayer(1).GetName());
        }));
    Play(aSteps);
}
} // namespace
