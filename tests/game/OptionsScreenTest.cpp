/*
 * Plays the whole game from scripts and checks that what is changed on the options screen reaches
 * the sound device, the key bindings, the window, the language and the settings file. Each run is
 * a list of steps handed to Play. A step is called once a tick until it returns nonzero, so the
 * waits between pushed input and its check matter. Runs in one test share Trotters.cfg in m_dir: a
 * test seeds it before a run, the game rewrites it, and the next run starts from it. Values needed
 * after a run leave the steps through shared pointers. Some tests call the game's static helpers
 * without a run.
 */
#include "engine/command/Config.h"
#include "engine/input/InputDevice.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Window.h"
#include "engine/sound/SoundDevice.h"
#include "game/contests/Contest.h"
#include "game/shell/SportTable.h"
#include "tests/game/GameFlow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace gametest;

namespace
{
const int kKeyLeft = 203;
const int kKeyRight = 205;
// The same number serves as the key in a pushed event and as the index for GetBinding, as the
// check after the keys are reset shows.
const int kKeyK = 37;
const char* const kOptions = "16";

// A click on an item's button of the current screen.
CScriptedGame::STEP ClickItem(int nFrame)
{
    // The frame number is captured by value because the step runs long after this function has
    // returned.
    return [=](CScriptedGame& game)
    {
        // Looked up when the step runs, not when the list is built: the item must be on the screen
        // that is current at that tick.
        POINT pt = game.ItemCentre(nFrame);
        Push(PLAT_INPUTEVENT::MOUSE_MOVE, 0, pt.x, pt.y);
        Push(PLAT_INPUTEVENT::MOUSE_DOWN, 0, pt.x, pt.y);
        Push(PLAT_INPUTEVENT::MOUSE_UP, 0, pt.x, pt.y);
        // One call finishes the step. The events are only queued here, so scripts follow a click
        // with a Wait before they check anything.
        return 1;
    };
}

// A variable that is not set gives a readable text, as a std::string must not be made from a null
// pointer.
std::string Var(CScriptedGame& game, const char* pszName)
{
    const char* pszValue = game.GetConfig()->GetVarString(pszName);
    return pszValue ? pszValue : "(unset)";
}

// The key with the lowest code whose press command is exactly pszCommand. When several keys run
// the command only the first is reported: with +rhythm on both 37 and 57 the answer is "k". A
// result therefore does not prove that no other key has the command.
std::string KeyOf(CScriptedGame& game, const char* pszCommand)
{
    // The counter is an int on purpose: an unsigned char would wrap from 255 to 0 and never end
    // the loop.
    for (int nKey = 1; nKey < 256; ++nKey)
    {
        const char* pszDown = game.GetConfig()->GetBinding(static_cast<unsigned char>(nKey), 0);
        if (pszDown && std::string(pszDown) == pszCommand)
            return CInputDevice::StaticGetKeyName(static_cast<unsigned int>(nKey));
    }
    return "(none)";
}

// Asks the sound device and not the settings, so a level that was stored but never applied is
// noticed. 0 is full and -10000 is silence, in hundredths of a decibel.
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
    // The lines go after those already in the file, so they have the last word when it is read in
    // order. The stream is a temporary that closes at the end of the statement, which means the
    // file is complete before Play starts.
    void AppendConfig(const std::string& sLines)
    {
        std::ofstream(m_dir / "Trotters.cfg", std::ios::binary | std::ios::app) << sLines;
    }
    // Read as binary so that the "\r\n" the tests search for stays as it is on disk. A missing
    // file gives an empty string.
    std::string SavedConfig()
    {
        std::ifstream in(m_dir / "Trotters.cfg", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// Between the ends each step is 300: step 1 is -2700 and step 5 is -1500, which leads to 0 at step
// 10. Step 0 leaves that line, where it would be -3000, and is silence at -10000. Numbers outside
// the range count as the nearest end.
TEST(OptionLevels, StepsRunFromSilenceToFullInEvenDecibels)
{
    EXPECT_EQ(-10000, CHogathlon::StaticVolumeOfStep(0));
    EXPECT_EQ(-10000, CHogathlon::StaticVolumeOfStep(-3));
    EXPECT_EQ(-2700, CHogathlon::StaticVolumeOfStep(1));
    EXPECT_EQ(-1500, CHogathlon::StaticVolumeOfStep(5));
    EXPECT_EQ(0, CHogathlon::StaticVolumeOfStep(CHogathlon::OPTION_STEPS));
    EXPECT_EQ(0, CHogathlon::StaticVolumeOfStep(99));
}

TEST_F(OptionsScreenTest, LevelsAndKeysReachTheMixerTheBindingsAndTheFile)
{
    // The effects level is beyond the last step to test the limit. The pad buttons are moved away
    // from their defaults, so that restoring the keys in the second run has something to put
    // right.
    AppendConfig("set s_MusicVolume 5 p\r\nset s_EffectsVolume 40 p\r\nunbind pada\r\nbind pady "
                 "+rhythm\r\n");
    // Lives outside the step because the count must last from one tick to the next, and a lambda
    // that is not mutable cannot change a plain captured number.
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
            // Ten presses take the level from full to off, and the last two must change nothing.
            // It also shows that the screen counts from the limited level: from 40, twelve presses
            // would only reach 28.
            Push(PLAT_INPUTEVENT::KEY_UP, kKeyLeft);
            return ++*pnLefts >= 12;
        },
        Wait(1),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_EQ("0", Var(game, "s_EffectsVolume")) << "stops at off";
                EXPECT_EQ(-10000, EffectsLevel(game));
                // The presses on the second row must leave the music where it was.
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
                // The same key leaves the screen at the end of this script, when no row is waiting
                // for a key.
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
                // The refused Return did not end the waiting, as K is taken without choosing the
                // row again. KeyOf would also say "k" if space were still bound, since 37 comes
                // before 57, so the old key needs its own check below.
                EXPECT_EQ("k", KeyOf(game, "+rhythm"));
                EXPECT_EQ("return", KeyOf(game, "+action"));
                EXPECT_EQ(nullptr, game.GetConfig()->GetBinding(57, 0)) << "space is free";
            }),
        Key(kKeyEscape),
        Wait(1),
        Do([](CScriptedGame& game) { EXPECT_STREQ("21", ScreenOf(game.GetMainMenu())); }),
    });
    std::string sSaved = SavedConfig();
    EXPECT_NE(std::string::npos, sSaved.find("set s_MusicVolume 6 p\r\n")) << sSaved;
    EXPECT_NE(std::string::npos, sSaved.find("set s_EffectsVolume 0 p\r\n"));
    // The game writes a blank after the command, and the search text must have it too.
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
                // Five presses of Down lead from the first row to the one that restores the keys.
                // The first run had saved rhythm on K, so this is a real change back.
                EXPECT_EQ("space", KeyOf(game, "+rhythm"));
                EXPECT_EQ("return", KeyOf(game, "+action"));
                EXPECT_EQ(nullptr, game.GetConfig()->GetBinding(kKeyK, 0));
                // Finds the button by its name, so no pad code is written here, and turns a
                // missing binding into a text that can be compared.
                auto Pad = [&](const char* pszKey)
                {
                    const char* psz =
                        game.GetConfig()->GetBinding(CInputDevice::StaticGetKeyCode(pszKey), 0);
                    return std::string(psz ? psz : "(none)");
                };
                EXPECT_EQ("+rhythm", Pad("pada")) << "the pad's buttons as at first too";
                EXPECT_EQ("+action", Pad("padx"));
                EXPECT_EQ("(none)", Pad("pady"));
            }),
    });
}

// The levels as the player hears them: what the mixer puts out, with the
// music playing as the game plays it and the effect that a change sounds.
TEST_F(OptionsScreenTest, LevelsAreWhatTheMixerPutsOut)
{
    // From here on the test draws the samples itself with Plat_AudioRender, which makes the output
    // something it can measure. The switch is global, so it is set back after the run.
    Plat_AudioUseManualOutput(1);
    // NOTE: the sound device takes no channel whose last use is not at least
    // a millisecond old, and a fake clock at 0 makes every channel as new as
    // the start: the music would find none. A machine has run a while.
    Plat_AdvanceFakeClock(1000000000);
    // The loudest sample in the next nFrames of output. Each call moves the sound on, so two calls
    // in a row hear different parts of it.
    auto Peak = [](int nFrames)
    {
        // Two samples a frame make a piece of 512 values. Only whole pieces are drawn, so the
        // count is rounded up: 8820 frames become 35 pieces, or 8960 frames.
        const int kPiece = 256;
        std::vector<int16_t> piece(kPiece * 2);
        int nPeak = 0;
        for (int nDone = 0; nDone < nFrames; nDone += kPiece)
        {
            Plat_AudioRender(piece.data(), kPiece);
            Plat_AudioEventWaitSettled(0);
            // The peak is kept as an int because -32768 becomes 32768, which an int16_t cannot
            // hold.
            for (int16_t n : piece)
                nPeak = std::max(nPeak, std::abs(static_cast<int>(n)));
        }
        return nPeak;
    };
    // The loudest a sample can be at the lowest step.
    const int kStepOneCeiling = static_cast<int>(32767 * std::pow(10.0, -27.0 / 20.0)) + 2;
    // A vector and not a list in the call, because the loops below add one key press for each
    // option step.
    std::vector<CScriptedGame::STEP> aSteps = {
        Wait(3),
        ClickItem(SCREEN_OPTIONS),
        Wait(2),
        Do([=](CScriptedGame&) { EXPECT_GT(Peak(8820), kStepOneCeiling) << "the music, full"; }),
    };
    // Exactly as many presses as there are steps, so the music has to start at full for this to
    // end at off.
    for (int i = 0; i < CHogathlon::OPTION_STEPS; ++i)
        aSteps.push_back(Key(kKeyLeft));
    aSteps.push_back(Wait(1));
    aSteps.push_back(Do([=](CScriptedGame&) { EXPECT_EQ(0, Peak(8820)) << "music off"; }));
    aSteps.push_back(Key(kKeyRight));
    aSteps.push_back(Wait(1));
    aSteps.push_back(Do(
        [=](CScriptedGame&)
        {
            int nPeak = Peak(8820);
            EXPECT_GT(nPeak, 0) << "the lowest step is heard";
            // Step 1 is -2700, or -27 dB, a factor of about 0.0447. Of 32767 that leaves 1463, and
            // the 2 added for rounding makes the limit 1465.
            EXPECT_LE(nPeak, kStepOneCeiling);
        }));
    aSteps.push_back(Key(kKeyLeft)); // the music off again
    aSteps.push_back(Key(kKeyDown));
    aSteps.push_back(Key(kKeyLeft)); // the sounds at 9: the change is heard
    aSteps.push_back(Wait(1));
    // The music was turned off again first, so whatever is heard now comes from the effects.
    aSteps.push_back(
        Do([=](CScriptedGame&) { EXPECT_GT(Peak(2205), 0) << "the effect, the music off"; }));
    // The level stands at 9, so the last of the ten presses falls on a level that is already off.
    for (int i = 0; i < CHogathlon::OPTION_STEPS; ++i)
        aSteps.push_back(Key(kKeyLeft));
    aSteps.push_back(Wait(1));
    aSteps.push_back(
        Do([=](CScriptedGame&) { EXPECT_EQ(0, Peak(4410)) << "sounds off, also those playing"; }));
    Play(aSteps);
    // Other tests may run in the same process and must not inherit the manual output.
    Plat_AudioUseManualOutput(0);
}

// Full screen switches at once, and the window's size is kept from the
// moment the player gives it (in the file before any exit) for the next start.
TEST_F(OptionsScreenTest, FullScreenAndTheWindowsSizeTakeEffectAndAreKept)
{
    // Both measures in one text, such as "960x720", so one comparison covers them.
    auto Size = [](CScriptedGame& game)
    {
        int nWidth = 0, nHeight = 0;
        Plat_GetWindowClientSize(game.GetWindow(), &nWidth, &nHeight);
        return std::to_string(nWidth) + "x" + std::to_string(nHeight);
    };
    // Filled by a step while the game still runs. Reading the file after Play would not show
    // whether the exit had written the settings.
    auto psOnDisk = std::make_shared<std::string>();
    Play({
        Wait(3),
        ClickItem(SCREEN_OPTIONS),
        Wait(2),
        Key(kKeyDown),
        Key(kKeyDown),
        Key(kKeyReturn),
        Wait(2),
        Do(
            [](CScriptedGame& game)
            {
                // The window and the variable are checked separately, as either could change
                // without the other.
                EXPECT_TRUE(Plat_IsWindowFullScreen(game.GetWindow())) << "at once";
                EXPECT_EQ("1", Var(game, "r_FullScreen"));
            }),
        Key(kKeyRight), // a switch switches sideways too
        Wait(2),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_FALSE(Plat_IsWindowFullScreen(game.GetWindow()));
                EXPECT_EQ("0", Var(game, "r_FullScreen"));
                // Sets the size on the window itself, as a player dragging its edge would, and
                // only once it has left full screen. The long wait that follows gives the game
                // time to notice the size and write it.
                Plat_SetWindowClientSize(game.GetWindow(), 960, 720);
            }),
        Wait(40),
        Do([=](CScriptedGame&) { *psOnDisk = SavedConfig(); }),
    });
    EXPECT_NE(std::string::npos, psOnDisk->find("set r_WindowWidth 960 p\r\n")) << *psOnDisk;
    EXPECT_NE(std::string::npos, psOnDisk->find("set r_WindowHeight 720 p\r\n"));
    EXPECT_NE(std::string::npos, psOnDisk->find("set r_FullScreen 0 p\r\n"));

    // Puts back the file as it was during the run, replacing whatever the exit wrote, so the
    // second start depends on the early save alone.
    std::ofstream(m_dir / "Trotters.cfg", std::ios::binary) << *psOnDisk;
    Play({
        Wait(3),
        Do([=](CScriptedGame& game)
           { EXPECT_EQ("960x720", Size(game)) << "as the player left it"; }),
    });
}

// Settings written before the game knew gamepads bind no pad button. The
// defaults are added where they take nothing from the player, and once only.
TEST(OldSettings, GainThePadsDefaultButtonsWithoutLosingTheirOwn)
{
    // A null command means that the button runs nothing. nAdded is the number of bindings the
    // first call must report.
    struct CASE
    {
        const char* pszWhat;
        std::vector<const char*> asLines;
        const char *pszPadRhythm, *pszPadAction; // what pada and padx run afterwards
        const char* pszPadY;
        int nAdded;
    };
    // A default needs a free button and an action that no pad button has yet. With +rhythm on
    // pady, pada stays empty. With +action on pada, rhythm finds its button taken and action
    // already has one, so nothing is added. A button running some other command counts as taken
    // too, and a file with g_PadBindings set is left alone even though it binds no pad button.
    const CASE aCases[] = {
        {"an old file",
         {"bind k +rhythm", "bind return +action"},
         "+rhythm",
         "+action",
         nullptr,
         2},
        {"a pad button of its own",
         {"bind space +rhythm", "bind return +action", "bind pady +rhythm"},
         nullptr,
         "+action",
         "+rhythm",
         1},
        {"the default button taken",
         {"bind space +rhythm", "bind return +action", "bind pada +action"},
         "+action",
         nullptr,
         nullptr,
         0},
        {"an up command on the button",
         {"bind space +rhythm", "bind pada sysinfo -x"},
         "sysinfo",
         "+action",
         nullptr,
         1},
        {"added before",
         {"set g_PadBindings 1 p", "bind space +rhythm"},
         nullptr,
         nullptr,
         nullptr,
         0},
    };
    for (const CASE& c : aCases)
    {
        // A new one for each case, so that neither bindings nor g_PadBindings carry over from the
        // case before.
        CConfig config;
        for (const char* pszLine : c.asLines)
            config.Execute(pszLine, nullptr, nullptr);
        EXPECT_EQ(c.nAdded, CHogathlon::StaticAddPadKeys(&config)) << c.pszWhat;
        // Gives the press command only: for "sysinfo -x" that is "sysinfo".
        auto Down = [&](const char* pszKey)
        {
            const char* psz = config.GetBinding(CInputDevice::StaticGetKeyCode(pszKey), 0);
            return std::string(psz ? psz : "(none)");
        };
        EXPECT_EQ(c.pszPadRhythm ? c.pszPadRhythm : "(none)", Down("pada")) << c.pszWhat;
        EXPECT_EQ(c.pszPadAction ? c.pszPadAction : "(none)", Down("padx")) << c.pszWhat;
        EXPECT_EQ(c.pszPadY ? c.pszPadY : "(none)", Down("pady")) << c.pszWhat;
        // Whatever was added, each key the player bound must still run its own command.
        for (const char* pszLine : c.asLines)
        {
            std::string sLine = pszLine;
            if (sLine.compare(0, 5, "bind ") != 0)
                continue;
            // For "bind pada sysinfo -x" the key starts at 5 and the next blank is at 9, which
            // gives "pada". The rest is "sysinfo -x".
            std::string sKey = sLine.substr(5, sLine.find(' ', 5) - 5);
            std::string sCommand = sLine.substr(sLine.find(' ', 5) + 1);
            // Cut at the first blank to leave out the release command. Without a blank, find gives
            // npos and substr keeps the whole text, as with "+rhythm".
            EXPECT_EQ(sCommand.substr(0, sCommand.find(' ')), Down(sKey.c_str()))
                << c.pszWhat << ": the player's own " << sKey;
        }
        // Set even when nothing was added, which is what keeps a later start from binding a button
        // that the player has cleared.
        EXPECT_EQ(1.0f, config.GetVarFloat("g_PadBindings")) << c.pszWhat;
        EXPECT_EQ(0, CHogathlon::StaticAddPadKeys(&config)) << c.pszWhat << ": only once";
    }
}

// The same addition as above, but through a real start of the game: it must happen after the file
// is read and its result must be saved. The file has no g_PadBindings, which marks it as old.
TEST_F(OptionsScreenTest, OldSettingsFileGainsThePadButtonsAtTheStart)
{
    // As an earlier game wrote it: its own bindings and nothing of pads.
    std::ofstream(m_dir / "Trotters.cfg", std::ios::binary)
        << "unbindall\r\n\r\nset s_MusicVolume 4 p\r\n\r\nbind k +rhythm \r\nbind return "
           "+action \r\n";
    Play({
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                // The pad button now runs +rhythm as well; KeyOf still names K because its code is
                // lower.
                EXPECT_EQ("k", KeyOf(game, "+rhythm")) << "the player's key stays";
                EXPECT_STREQ("+rhythm", game.GetConfig()->GetBinding(
                                            CInputDevice::StaticGetKeyCode("pada"), 0));
                EXPECT_STREQ("+action", game.GetConfig()->GetBinding(
                                            CInputDevice::StaticGetKeyCode("padx"), 0));
            }),
    });
    std::string sSaved = SavedConfig();
    EXPECT_NE(std::string::npos, sSaved.find("bind k +rhythm \r\n")) << sSaved;
    EXPECT_NE(std::string::npos, sSaved.find("bind pada +rhythm \r\n")) << sSaved;
    EXPECT_NE(std::string::npos, sSaved.find("bind padx +action \r\n")) << sSaved;
    // With this line in the file the next start adds nothing.
    EXPECT_NE(std::string::npos, sSaved.find("set g_PadBindings 1 p\r\n")) << sSaved;
    EXPECT_NE(std::string::npos, Log().find("gamepad's default buttons")) << Log();
}

// A kill leaves what the file held while the game ran: the settings are in it
// once they have been still for a moment, without waiting for the exit.
TEST_F(OptionsScreenTest, SettingsOutliveAKilledGame)
{
    // Holds the file as it was before the exit, which is all that a killed game would leave
    // behind.
    auto psOnDisk = std::make_shared<std::string>();
    Play({
        Wait(3),
        ClickItem(SCREEN_OPTIONS),
        Wait(2),
        Key(kKeyLeft), // music 9
        Key(kKeyDown),
        Key(kKeyLeft), // sounds 9
        Key(kKeyLeft), // sounds 8
        Key(kKeyDown),
        Key(kKeyDown),
        Key(kKeyReturn),
        Wait(1),
        Key(kKeyK, 'k'),
        Key(kKeyDown),
        Key(kKeyDown),
        Key(kKeyDown),
        Key(kKeyDown),
        Key(kKeyReturn), // kids mode on, for the next start
        Wait(40),        // still on the options screen
        Do([=](CScriptedGame&) { *psOnDisk = SavedConfig(); }),
    });
    // The numbers count down from 10, so this needs a starting file with both levels at full.
    EXPECT_NE(std::string::npos, psOnDisk->find("set s_MusicVolume 9 p\r\n")) << *psOnDisk;
    EXPECT_NE(std::string::npos, psOnDisk->find("set s_EffectsVolume 8 p\r\n"));
    EXPECT_NE(std::string::npos, psOnDisk->find("set g_KidsMode 1 p\r\n"));
    EXPECT_NE(std::string::npos, psOnDisk->find("bind k +rhythm \r\n"));
    EXPECT_NE(std::string::npos, psOnDisk->find("bind pada +rhythm \r\n"))
        << "a new key leaves the pad's button alone";

    // The next start from that file, as after a kill: no normal exit wrote it.
    std::ofstream(m_dir / "Trotters.cfg", std::ios::binary) << *psOnDisk;
    Play({
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                // Steps 9 and 8 are -300 and -600. The sound device is asked, so this shows that
                // the saved levels are applied at the start and not just read.
                EXPECT_EQ(CHogathlon::StaticVolumeOfStep(9), MusicLevel(game));
                EXPECT_EQ(CHogathlon::StaticVolumeOfStep(8), EffectsLevel(game));
                EXPECT_EQ("k", KeyOf(game, "+rhythm"));
                EXPECT_EQ("1", Var(game, "g_KidsMode"));
            }),
    });
}

// Shows that a rebound key works in a contest and not only in the list of bindings. The way there
// goes through the normal screens, with a player name typed on the way.
TEST_F(OptionsScreenTest, KeyReboundOnTheOptionsScreenPlaysASprint)
{
    // Counts ticks and not presses; a press is sent on every fifth.
    auto pnTaps = std::make_shared<int>(0);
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
            // Called each tick until the contest is finished, disqualified or gone. The limit of
            // 2000 ends the step if the pig never arrives, so a failure shows in the check below
            // and does not hang the run. The null test must come first, as the others read the
            // contest.
            CContest* pContest = game.GetContest();
            if (pContest == nullptr || pContest->m_State == CONTEST_FINISHED ||
                pContest->m_State == CONTEST_DISQUALIFIED || *pnTaps > 2000)
                return 1;
            // Presses fall on counts 0, 5, 10 and so on, at most 401 of them. Only K is sent, so
            // the old key cannot have helped.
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
                // ASSERT leaves only this lambda, which is enough to keep the lines below from
                // using a null contest.
                ASSERT_NE(nullptr, game.GetContest());
                EXPECT_EQ(CONTEST_FINISHED, game.GetContest()->m_State)
                    << "the new key ran the pig to the finish";
                EXPECT_GT(game.GetContest()->m_Score, 0);
            }),
    });
}
} // namespace

namespace
{
// Sets an environment variable for one scope, as it was before afterwards.
class CEnv
{
public:
    // A null pszValue removes the variable for the scope, which is not the same as setting it to
    // an empty text.
    CEnv(const char* pszName, const char* pszValue) : m_strName(pszName)
    {
        // The old value is read and copied before the change, because setenv may make the pointer
        // from getenv invalid.
        const char* pszOld = getenv(pszName);
        m_bHad = pszOld != nullptr;
        if (pszOld)
            m_strOld = pszOld;
        if (pszValue)
            setenv(pszName, pszValue, 1);
        else
            unsetenv(pszName);
    }
    // A variable that did not exist before is removed again and not left behind empty.
    ~CEnv()
    {
        if (m_bHad)
            setenv(m_strName.c_str(), m_strOld.c_str(), 1);
        else
            unsetenv(m_strName.c_str());
    }

private:
    std::string m_strName, m_strOld;
    // Needed beside m_strOld, since an empty old value and no old value look the same there.
    bool m_bHad = false;
};

// LC_ALL goes before LC_MESSAGES, and that before LANG; the first that is not empty decides. So
// "en_US" in LC_ALL gives "en" although the other two are German. German of any country gives
// "de", while French and no locale at all give "en".
TEST(LanguageChoice, FromTheLocaleInTheLibrarysOrder)
{
    struct
    {
        const char *pszAll, *pszMessages, *pszLang, *pszExpected;
    } aCases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de"}, {nullptr, nullptr, "fr_FR.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "en"},       {nullptr, "de_AT", "en_GB.UTF-8", "de"},
        {"en_US", "de_DE", "de_DE", "en"},       {"", "", "de_CH", "de"}, // empty ones do not count
    };
    for (const auto& c : aCases)
    {
        // All three are set in every case, so the locale of the machine running the tests has no
        // say. They are restored at the end of each round, before the next case begins.
        CEnv all("LC_ALL", c.pszAll), messages("LC_MESSAGES", c.pszMessages),
            lang("LANG", c.pszLang);
        EXPECT_STREQ(c.pszExpected, CHogathlon::StaticLocaleLanguage())
            << (c.pszLang ? c.pszLang : "(no LANG)");
    }
}

TEST_F(OptionsScreenTest, FirstStartSpeaksTheLocalesLanguageAndTheOptionsSwitchIt)
{
    // Must stand before Play, because the language is chosen when the game starts. LC_ALL and
    // LC_MESSAGES are removed, as either would go before LANG.
    CEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", "de_DE.UTF-8");
    Play({
        Wait(3),
        Do(
            [](CScriptedGame& game)
            {
                EXPECT_EQ("de", Var(game, "g_Language"));
                EXPECT_STREQ("Sprint", game.SportName(SPORT_SPRINT));
                EXPECT_STREQ("Weitsprung", game.SportName(SPORT_JUMP));
            }),
        ClickItem(SCREEN_OPTIONS),
        Wait(2),
        Key(kKeyUp), // the last row but one is the language
        Key(kKeyUp),
        Key(kKeyReturn),
        Wait(1),
        Do(
            [](CScriptedGame& game)
            {
                // From the first row, Up goes round to the last row, and the second Up reaches the
                // language.
                EXPECT_EQ("en", Var(game, "g_Language"));
                EXPECT_STREQ("Long Jump", game.SportName(SPORT_JUMP)) << "at once";
            }),
    });
    // Once saved, the player's choice is in the file, while LANG still asks for German.
    EXPECT_NE(std::string::npos, SavedConfig().find("set g_Language en p\r\n"));
}
} // namespace
