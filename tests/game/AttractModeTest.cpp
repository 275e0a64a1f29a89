// The attract mode on the whole game: a minute without input on the main
// screen starts the bot in one sport, a real key ends it without acting on
// the menu, and a demo that plays to its end enters no score.

#include "engine/input/InputDeviceScript.h"
#include "game/contests/Contest.h"
#include "tests/game/GameFlow.h"

using namespace gametest;

namespace
{
const int FRAMES_PER_SECOND = 50;

int IsDemo(CScriptedGame& game)
{
    CInputDevice* pDevice = game.GetInputDevice();
    return pDevice && pDevice->IsKindOf(CInputDeviceScript::StaticGetClass());
}

int OnMainScreen(CScriptedGame& game)
{
    return game.GetState() == CHogathlon::STATE_MENU &&
           std::string(ScreenOf(game.GetMainMenu())) == "21";
}
} // namespace

TEST_F(GameFlowTest, DemoStartsAfterAMinuteAndAKeyEndsIt)
{
    Play({
        Wait(3),
        Wait(59 * FRAMES_PER_SECOND),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_TRUE(OnMainScreen(game)) << "no demo before a minute has passed";
                EXPECT_FALSE(IsDemo(game));
            }),
        Until([](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_CONTEST; }),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_LE(game.m_nFrames, 61 * FRAMES_PER_SECOND);
                EXPECT_TRUE(IsDemo(game)) << "the bot plays";
                EXPECT_EQ(game.GetMode(), CHogathlon::MODE_TRAINING);
                EXPECT_STREQ(game.GetCurrentPlayerName(), "Piggy") << "the standard pig plays";
            }),
        Wait(8 * FRAMES_PER_SECOND),
        Do([](CScriptedGame& game)
           { EXPECT_EQ(game.GetState(), CHogathlon::STATE_CONTEST) << "still playing"; }),
        // Return would go on to the mode choice on the main screen.
        Key(kKeyReturn),
        Wait(5),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_TRUE(OnMainScreen(game)) << "back on the main screen, and only there";
                EXPECT_FALSE(IsDemo(game)) << "the real device is back";
                EXPECT_EQ(game.GetContest(), nullptr);
            }),
        // The menu takes keys again.
        Key(kKeyReturn),
        Wait(3),
        Do([](CScriptedGame& game) { EXPECT_EQ(std::string(ScreenOf(game.GetMainMenu())), "0"); }),
    });
}

TEST_F(GameFlowTest, DemoPlayedToItsEndEntersNoScore)
{
    int bSawResults = 0, nDemos = 0, bInDemo = 0;
    auto watch = [&](CScriptedGame& game)
    {
        bSawResults |= game.GetState() == CHogathlon::STATE_RESULTS;
        if (IsDemo(game) && !bInDemo)
            ++nDemos;
        bInDemo = IsDemo(game);
        return 0;
    };
    Play({
        Wait(3),
        Until(
            [&](CScriptedGame& game)
            {
                watch(game);
                // One demo has come and gone by itself.
                return nDemos == 1 && !bInDemo;
            }),
        Do(
            [&](CScriptedGame& game)
            {
                EXPECT_FALSE(bSawResults) << "a demo never shows the results";
                EXPECT_EQ(game.GetLastRank(), -1) << "nothing entered the best scores";
                EXPECT_TRUE(OnMainScreen(game));
                EXPECT_FALSE(game.IsQuitting());
            }),
    });
}
