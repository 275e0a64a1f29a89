#include "engine/input/InputDevice.h"
#include "game/contests/Contest.h"
#include "game/shell/SportTable.h"
#include "tests/game/GameFlow.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

using namespace gametest;

// The game played with SDL's virtual gamepads, whose buttons and sticks the
// test moves: the events come through SDL's own game controller layer and the
// game's message pump, as a real pad's do.
namespace
{
class CVirtualPad
{
public:
    CVirtualPad()
    {
        m_nIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                             SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        m_pJoystick = m_nIndex >= 0 ? SDL_JoystickOpen(m_nIndex) : nullptr;
    }
    ~CVirtualPad() { Unplug(); }
    void Unplug()
    {
        if (m_pJoystick == nullptr)
            return;
        SDL_JoystickID nId = SDL_JoystickInstanceID(m_pJoystick);
        SDL_JoystickClose(m_pJoystick);
        m_pJoystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == nId)
                SDL_JoystickDetachVirtual(i);
    }
    bool IsPlugged() const { return m_pJoystick != nullptr; }
    void Button(SDL_GameControllerButton eButton, int bDown)
    {
        SDL_JoystickSetVirtualButton(m_pJoystick, eButton, bDown ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis eAxis, int nValue)
    {
        SDL_JoystickSetVirtualAxis(m_pJoystick, eAxis, static_cast<Sint16>(nValue));
    }

private:
    int m_nIndex = -1;
    SDL_Joystick* m_pJoystick = nullptr;
};

class GamepadTest : public GameFlowTest
{
protected:
    void SetUp() override
    {
        GameFlowTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(0, SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER)) << SDL_GetError();
        m_pPad = std::make_shared<CVirtualPad>();
        ASSERT_TRUE(m_pPad->IsPlugged()) << SDL_GetError();
    }
    void TearDown() override
    {
        m_pPad.reset();
        m_pSecond.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        GameFlowTest::TearDown();
    }

    // A press and release of a button, a tick each (the pump moves it).
    std::vector<CScriptedGame::STEP> Press(std::shared_ptr<CVirtualPad> pPad,
                                           SDL_GameControllerButton eButton)
    {
        return {Do([=](CScriptedGame&) { pPad->Button(eButton, 1); }), Wait(2),
                Do([=](CScriptedGame&) { pPad->Button(eButton, 0); }), Wait(2)};
    }
    // The left stick pushed down and back to the middle.
    std::vector<CScriptedGame::STEP> StickDown(std::shared_ptr<CVirtualPad> pPad)
    {
        return {Do([=](CScriptedGame&) { pPad->Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000); }), Wait(2),
                Do([=](CScriptedGame&) { pPad->Axis(SDL_CONTROLLER_AXIS_LEFTY, 14000); }), Wait(2),
                Do([=](CScriptedGame&) { pPad->Axis(SDL_CONTROLLER_AXIS_LEFTY, 0); }),     Wait(2)};
    }
    std::string InputInfo(CScriptedGame& game)
    {
        CTextOutCapture out;
        game.GetInputDevice()->Execute("inputinfo", &out, nullptr);
        return out.m_sText;
    }

    std::shared_ptr<CVirtualPad> m_pPad, m_pSecond;
};

void Append(std::vector<CScriptedGame::STEP>& aSteps, std::vector<CScriptedGame::STEP> aMore)
{
    aSteps.insert(aSteps.end(), aMore.begin(), aMore.end());
}

// A training sprint from the main screen to the results with nothing but a
// gamepad: A and Start go on, the stick picks the sport, A is the rhythm key;
// then the pad is unplugged and another plugged in, whose B goes back.
TEST_F(GamepadTest, SprintPlayedWithAVirtualGamepad)
{
    std::string sScreens;
    auto note = [&](CScriptedGame& game)
    { sScreens += std::string(ScreenOf(game.GetMainMenu())) + " "; };
    std::shared_ptr<CVirtualPad> pPad = m_pPad;
    std::vector<CScriptedGame::STEP> aSteps = {
        Wait(3),
        Do(
            [&](CScriptedGame& game) {
                EXPECT_NE(std::string::npos, InputInfo(game).find("Gamepad 1:")) << InputInfo(game);
            }),
        Do(note)};
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_A));
    aSteps.push_back(Do(note)); // main screen -> mode choice
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_A));
    aSteps.push_back(Do(note)); // training -> names
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_START));
    aSteps.push_back(Do(note)); // the standard name -> sports
    Append(aSteps, StickDown(pPad));
    Append(aSteps, StickDown(pPad));
    aSteps.push_back(Do([](CScriptedGame& game)
                        { EXPECT_EQ(SPORT_SPRINT, game.GetSport()) << "the stick down twice"; }));
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_A));
    aSteps.push_back(
        Until([](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_CONTEST; }));
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_A)); // any key starts the countdown
    aSteps.push_back(Wait(160));
    // Taps of A, two ticks down and three up, until the race is over.
    auto pnTick = std::make_shared<int>(0);
    aSteps.push_back(
        [=](CScriptedGame& game)
        {
            CContest* pContest = game.GetContest();
            if (pContest == nullptr || pContest->m_State == CONTEST_FINISHED ||
                pContest->m_State == CONTEST_DISQUALIFIED)
            {
                pPad->Button(SDL_CONTROLLER_BUTTON_A, 0);
                return 1;
            }
            pPad->Button(SDL_CONTROLLER_BUTTON_A, (*pnTick)++ % 5 < 2);
            return 0;
        });
    aSteps.push_back(
        Do([](CScriptedGame& game)
           { EXPECT_EQ(CONTEST_FINISHED, game.GetContest()->m_State) << "tapped to the finish"; }));
    aSteps.push_back(Wait(100));
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_A)); // any key after the exit delay
    aSteps.push_back(
        Until([](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_RESULTS; }));
    aSteps.push_back(Do(
        [&](CScriptedGame& game)
        {
            EXPECT_GT(game.GetPlayer(0).m_anScores[SPORT_SPRINT], 0u) << "the sprint scored";
            m_pPad->Unplug();
            m_pSecond = std::make_shared<CVirtualPad>();
        }));
    aSteps.push_back(Wait(3));
    aSteps.push_back(Do(
        [&](CScriptedGame& game)
        {
            std::string sInfo = InputInfo(game);
            EXPECT_NE(std::string::npos, sInfo.find("Gamepad 1:")) << sInfo;
            EXPECT_EQ(std::string::npos, sInfo.find("Gamepad 2:"))
                << "the first is gone: " << sInfo;
            m_pSecond->Button(SDL_CONTROLLER_BUTTON_B, 1);
        }));
    aSteps.push_back(Wait(2));
    aSteps.push_back(Do([&](CScriptedGame&) { m_pSecond->Button(SDL_CONTROLLER_BUTTON_B, 0); }));
    aSteps.push_back(Wait(2));
    aSteps.push_back(Do(
        [](CScriptedGame& game)
        {
            EXPECT_EQ(CHogathlon::STATE_MENU, game.GetState());
            EXPECT_STREQ("6", ScreenOf(game.GetMainMenu())) << "B on the new pad goes back";
        }));
    Play(aSteps);
    EXPECT_EQ(0, m_nCode);
    EXPECT_EQ("21 0 4 6 ", sScreens) << "main screen, mode choice, names, sports";
}
// The options screen with nothing but a gamepad: the d-pad reaches it from
// the main screen and moves over its rows, A waits for a new button, B gives
// up waiting and goes back; the new button then plays a sprint while the old
// one no longer taps, and the keyboard's key was left alone.
TEST_F(GamepadTest, OptionsScreenWorkedWithAGamepad)
{
    std::shared_ptr<CVirtualPad> pPad = m_pPad;
    auto Binding = [](CScriptedGame& game, const char* pszKey)
    {
        const char* psz = game.GetConfig()->GetBinding(CInputDevice::StaticGetKeyCode(pszKey), 0);
        return std::string(psz ? psz : "(none)");
    };
    std::vector<CScriptedGame::STEP> aSteps = {Wait(3)};
    for (int i = 0; i < 4; ++i)
        Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    aSteps.push_back(Do(
        [](CScriptedGame& game)
        {
            EXPECT_STREQ("21", ScreenOf(game.GetMainMenu()));
            EXPECT_EQ(3, game.GetMainMenu()->GetCurrentSubMenu()->m_nSelected)
                << "the fourth button, Options";
        }));
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_A));
    aSteps.push_back(
        Do([](CScriptedGame& game) { EXPECT_STREQ("16", ScreenOf(game.GetMainMenu())); }));
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)); // the music down a step
    aSteps.push_back(Do([](CScriptedGame& game)
                        { EXPECT_STREQ("9", game.GetConfig()->GetVarString("s_MusicVolume")); }));
    for (int i = 0; i < 3; ++i)
        Append(aSteps, StickDown(pPad)); // to the rhythm row
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_A));
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_Y));
    aSteps.push_back(Do(
        [=](CScriptedGame& game)
        {
            EXPECT_EQ("+rhythm", Binding(game, "pady")) << "the new button";
            EXPECT_EQ("(none)", Binding(game, "pada")) << "one button plays it";
            EXPECT_EQ("+rhythm", Binding(game, "space")) << "the keyboard's key stays";
        }));
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_A));
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_X)); // the action's: refused
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_B)); // gives up waiting
    aSteps.push_back(Do(
        [=](CScriptedGame& game)
        {
            EXPECT_STREQ("16", ScreenOf(game.GetMainMenu())) << "B only stopped the waiting";
            EXPECT_EQ("+action", Binding(game, "padx"));
            EXPECT_EQ("+rhythm", Binding(game, "pady"));
            EXPECT_EQ("(none)", Binding(game, "padb")) << "B is never a key of a contest";
        }));
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_B));
    aSteps.push_back(
        Do([](CScriptedGame& game) { EXPECT_STREQ("21", ScreenOf(game.GetMainMenu())); }));
    // A training sprint, tapped with Y.
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_A)); // main screen -> mode choice
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_A)); // training -> names
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_START));
    Append(aSteps, StickDown(pPad));
    Append(aSteps, StickDown(pPad));
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_A));
    aSteps.push_back(
        Until([](CScriptedGame& game) { return game.GetState() == CHogathlon::STATE_CONTEST; }));
    aSteps.push_back(Do([](CScriptedGame& game)
                        { EXPECT_STREQ("CSprint", game.GetContest()->GetClass()->GetName()); }));
    Append(aSteps, Press(pPad, SDL_CONTROLLER_BUTTON_Y)); // starts the countdown
    aSteps.push_back(Wait(160));
    auto pnTick = std::make_shared<int>(0);
    auto Tap = [=](SDL_GameControllerButton eButton, int nTicks)
    {
        return [=](CScriptedGame& game)
        {
            CContest* pContest = game.GetContest();
            if (pContest == nullptr || pContest->m_State == CONTEST_FINISHED ||
                pContest->m_State == CONTEST_DISQUALIFIED || *pnTick >= nTicks)
            {
                pPad->Button(eButton, 0);
                *pnTick = 0;
                return 1;
            }
            pPad->Button(eButton, (*pnTick)++ % 5 < 2);
            return 0;
        };
    };
    aSteps.push_back(Tap(SDL_CONTROLLER_BUTTON_A, 150)); // the old button: three seconds
    aSteps.push_back(Do(
        [](CScriptedGame& game)
        {
            ASSERT_NE(nullptr, game.GetContest());
            EXPECT_EQ(0, game.GetContest()->m_Score) << "A taps no more";
        }));
    aSteps.push_back(Tap(SDL_CONTROLLER_BUTTON_Y, 100000));
    aSteps.push_back(Do(
        [](CScriptedGame& game)
        {
            ASSERT_NE(nullptr, game.GetContest());
            EXPECT_EQ(CONTEST_FINISHED, game.GetContest()->m_State) << "Y ran the pig home";
            EXPECT_GT(game.GetContest()->m_Score, 0);
        }));
    Play(aSteps);
    EXPECT_EQ(0, m_nCode);
}
} // namespace
