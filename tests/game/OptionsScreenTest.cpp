/*
 * Plays the options screen by script and follows changes to the places where they have to arrive:
 * the config variable, the mixer's group volume, the key binding and the saved config file. A step
 * returns 1 when it is done and 0 to be called again, so one step can send input over many ticks.
 * The fixture adds lines to the config file before a game starts and reads it back after the game
 * has ended. A second start in the same test then shows whether the saved settings are used.
 */
#include "engine/command/Config.h"
#include "engine/input/InputDevice.h"
#include "engine/sound/SoundDevice.h"
#include "game/contests/Contest.h"
#include "game/shell/SportTable.h"
#include "tests/game/GameFlow.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace gametest;

namespace
{
const int kKeyLeft = 203;
const int kKeyRight = 205;
const int kKeyK = 37;
const char* const kOptions = "16";

// A click on an item's button of the current screen.
CScriptedGame::STEP ClickItem(int nFrame)
{
    // The place is asked for when the step runs, because the button belongs to the screen that is
    // up by then.
    return [=](CScriptedGame& game)
    {
        POINT pt = game.ItemCentre(nFrame);
        Push(PLAT_INPUTEVENT::MOUSE_MOVE, 0, pt.x, pt.y);
        Push(PLAT_INPUTEVENT::MOUSE_DOWN, 0, pt.x, pt.y);
        Push(PLAT_INPUTEVENT::MOUSE_UP, 0, pt.x, pt.y);
        return 1;
    };
}

std::string Var(CScriptedGame& game, const char* pszName)
{
    const char* pszValue = game.GetConfig()->GetVarString(pszName);
    return pszValue ? pszValue : "(unset)";
}

std::string KeyOf(CScriptedGame& game, const char* pszCommand)
{
    // Bindings are asked for by key, so the search tries the codes in turn. If more than one key
    // has the command, the lowest code wins.
    for (int nKey = 1; nKey < 256; ++nKey)
    {
        const char* pszDown = game.GetConfig()->GetBinding(static_cast<unsigned char>(nKey), 0);
        if (pszDown && std::string(pszDown) == pszCommand)
            return CInputDevice::StaticGetKeyName(static_cast<unsigned int>(nKey));
    }
    return "(none)";
}

int MusicLevel(CScriptedGame& game)
{
    return game.GetSoundDevice()->GetGroupVolume(CSoundDevice::GROUP_STREAMS);
}

int EffectsLevel(CScriptedGame& game)
{
    return game.GetSoundDevice()->GetGroupVolume(CSoundDevice::GROUP_SOUNDS);
}

class OptionsScreenTest : public GameFlowTest
{
protected:
    void AppendConfig(const std::string& sLines)
    {
        // The stream is a temporary and closes at the end of this statement, so the lines are in
        // the file before a game reads it. Binary mode keeps the line ends as given.
        std::ofstream(m_dir / "Trotters.cfg", std::ios::binary | std::ios::app) << sLines;
    }
    std::string SavedConfig()
    {
        std::ifstream in(m_dir / "Trotters.cfg", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST(OptionLevels, StepsRunFromSilenceToFullInEvenDecibels)
{
    // Step 0 is silence and lies outside the even steps. Steps 1 and 5 are 1200 apart, 300 a step,
    // and five more from -1500 reach 0 at step 10. Numbers outside the range are held at its ends.
    EXPECT_EQ(-10000, CHogathlon::StaticVolumeOfStep(0));
    EXPECT_EQ(-10000, CHogathlon::StaticVolumeOfStep(-3));
    EXPECT_EQ(-2700, CHogathlon::StaticVolumeOfStep(1));
    EXPECT_EQ(-1500, CHogathlon::StaticVolumeOfStep(5));
    EXPECT_EQ(0, CHogathlon::StaticVolumeOfStep(CHogathlon::OPTION_STEPS));
    EXPECT_EQ(0, CHogathlon::StaticVolumeOfStep(99));
}

TEST_F(OptionsScreenTest, LevelsAndKeysReachTheMixerTheBindingsAndTheFile)
{
    AppendConfig("set s_MusicVolume 5 p\r\nset s_EffectsVolume 40 p\r\n");
    // The count lives outside the step that uses it, shared through the pointer, so it lasts from
    // one call to the next.
    auto pnLefts = std::make_shared<int>(0);
    Play({
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_EQ(CHogathlon::StaticVolumeOfStep(5), MusicLevel(game)) << "from the file";
                EXPECT_EQ(0, EffectsLevel(game)) << "a level beyond full is full";
            }),
        ClickItem(SCREEN_OPTIONS),
        Wait(2),
        Do([](CScriptedGame& game) { EXPECT_STREQ(kOptions, ScreenOf(game.GetMainMenu())); }),
        Key(kKeyRight), // the first row is the music
        Wait(1),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_EQ("6", Var(game, "s_MusicVolume"));
                EXPECT_EQ(CHogathlon::StaticVolumeOfStep(6), MusicLevel(game)) << "at once";
            }),
        Key(kKeyDown),
        [pnLefts](CScriptedGame&)
        {
            // One press a tick, past the bottom.
            Push(PLAT_INPUTEVENT::KEY_DOWN, kKeyLeft);
            Push(PLAT_INPUTEVENT::KEY_UP, kKeyLeft);
            // Twelve presses are more than the ten steps from full to off, so the last ones must
            // change nothing.
            return ++*pnLefts >= 12;
        },
        Wait(1),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_EQ("0", Var(game, "s_EffectsVolume")) << "stops at off";
                EXPECT_EQ(-10000, EffectsLevel(game));
                EXPECT_EQ(CHogathlon::StaticVolumeOfStep(6), MusicLevel(game));
            }),
        // The rhythm key: Escape gives up waiting and is never taken; the
        // action's key is refused; a free key is taken.
        Key(kKeyDown),
        Key(kKeyDown),
        Key(kKeyReturn),
        Wait(1),
        Key(kKeyEscape),
        Wait(1),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_STREQ(kOptions, ScreenOf(game.GetMainMenu()))
                    << "Escape only stopped waiting";
                EXPECT_EQ("space", KeyOf(game, "+rhythm"));
            }),
        Key(kKeyReturn),
        Wait(1),
        Key(kKeyReturn),
        Wait(1),
        Do([](CScriptedGame& game) { EXPECT_EQ("space", KeyOf(game, "+rhythm")) << "taken"; }),
        Key(kKeyK, 'k'),
        Wait(1),
        Do(
            [](CScriptedGame& game)
            {
                // The refused Return did not end the waiting, so k was taken without choosing the
                // row again.
                EXPECT_EQ("k", KeyOf(game, "+rhythm"));
                EXPECT_EQ("return", KeyOf(game, "+action"));
                EXPECT_EQ(nullptr, game.GetConfig()->GetBinding(57, 0)) << "space is free";
            }),
        Key(kKeyEscape),
        Wait(1),
        Do([](CScriptedGame& game) { EXPECT_STREQ("21", ScreenOf(game.GetMainMenu())); }),
    });
    // Read once Play has returned. The old key must have no bind line left, or the next start
    // could bind it again.
    std::string sSaved = SavedConfig();
    EXPECT_NE(std::string::npos, sSaved.find("set s_MusicVolume 6 p\r\n")) << sSaved;
    EXPECT_NE(std::string::npos, sSaved.find("set s_EffectsVolume 0 p\r\n"));
    EXPECT_NE(std::string::npos, sSaved.find("bind k +rhythm \r\n"));
    EXPECT_EQ(std::string::npos, sSaved.find("bind space"));

    // The next start has them, and the keys go back to the first ones.
    Play({
        Wait(3),
        Do([](CScriptedGame& game) { EXPECT_EQ(-10000, EffectsLevel(game)); }),
        ClickItem(SCREEN_OPTIONS),
        Wait(2),
        Key(kKeyDown),
        Key(kKeyDown),
        Key(kKeyDown),
        Key(kKeyDown),
        Key(kKeyDown),
        Key(kKeyReturn),
        Wait(1),
        Do(
            [](CScriptedGame& game)
            {
                // Five rows below the music, Return puts the keys back, and K must lose its
                // command as well.
                EXPECT_EQ("space", KeyOf(game, "+rhythm"));
                EXPECT_EQ("return", KeyOf(game, "+action"));
                EXPECT_EQ(nullptr, game.GetConfig()->GetBinding(kKeyK, 0));
            }),
    });
}

TEST_F(OptionsScreenTest, KeyReboundOnTheOptionsScreenPlaysASprint)
{
    auto pnTaps = std::make_shared<int>(0);
    // Three Downs lead from the music to the row of the rhythm key. On the sports screen two lead
    // to the third sport, which the class name then confirms as the sprint.
    Play({
        Wait(3),
        ClickItem(SCREEN_OPTIONS),
        Wait(2),
        Key(kKeyDown),
        Key(kKeyDown),
        Key(kKeyDown),
        Key(kKeyReturn),
        Wait(1),
        Key(kKeyK, 'k'),
        Wait(1),
        Key(kKeyEscape),
        Wait(1),
        Key(kKeyReturn), // main screen -> modes
        Wait(1),
        Key(kKeyReturn), // practice -> names
        Wait(1),
        Key(0x19, 'P'),
        Wait(1),
        Key(kKeyReturn), // -> sports
        Wait(1),
        Key(kKeyDown),
        Key(kKeyDown),
        Key(kKeyReturn),
        Until([](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_CONTEST; }),
        Do([](CScriptedGame& game)
           { EXPECT_STREQ("CSprint", game.GetContest()->GetClass()->GetName()); }),
        Wait(5),
        Key(kKeyK, 'k'), // starts the countdown
        Wait(160),
        [=](CScriptedGame& game)
        {
            CContest* pContest = game.GetContest();
            // Ends the tapping when the race is decided or gone, or once the count has passed
            // 2000, so a race without a finish fails the check below and does not hang the test.
            if (pContest == nullptr || pContest->m_State == CONTEST_FINISHED ||
                pContest->m_State == CONTEST_DISQUALIFIED || *pnTaps > 2000)
                return 1;
            // Counts calls rather than taps: a press and release go out at 0, 5, 10 and so on,
            // with four calls without a key between them.
            if ((*pnTaps)++ % 5 == 0)
            {
                Push(PLAT_INPUTEVENT::KEY_DOWN, kKeyK);
                Push(PLAT_INPUTEVENT::KEY_UP, kKeyK);
            }
            return 0;
        },
        Do(
            [](CScriptedGame& game)
            {
                ASSERT_NE(nullptr, game.GetContest());
                EXPECT_EQ(CONTEST_FINISHED, game.GetContest()->m_State)
                    << "the new key ran the pig to the finish";
                EXPECT_GT(game.GetContest()->m_Score, 0);
            }),
    });
}
} // namespace
