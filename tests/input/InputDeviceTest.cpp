/*
 * Raw platform input goes into a queue, Update turns it into the device's event list, and the
 * tests compare that list with the expected one. The fixture opens a device before each test with
 * a made-up set of connected devices. The queue and that set are shared by the whole process, so
 * Open clears the one and TearDown drops the other. A test that needs other hardware calls Close
 * and then Open again. The last test works without the fixture and builds its device by class
 * name.
 */
#include "engine/core/Class.h"
#include "engine/core/TextOutDevice.h"
#include "engine/input/InputDeviceDX6.h"
#include "engine/platform/InputDevices.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/Time.h"
#include "tests/support/TextOutCapture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// The device is driven with raw events pushed the way the message pump pushes
// them, and with chosen tick times, so every case runs the same everywhere.
namespace
{
// Tick times are in microseconds, so 600 * MS is 0.6 s.
const int64_t MS = 1000;

// nRepeat is 0 for the press itself and counts 1, 2, 3 for the repeats; a character carries the
// number of the key event it follows.
struct EV
{
    int nType;
    int nCode;
    int nRepeat;
    bool operator==(const EV& o) const
    {
        return nType == o.nType && nCode == o.nCode && nRepeat == o.nRepeat;
    }
};

std::ostream& operator<<(std::ostream& os, const EV& ev)
{
    return os << "{type " << ev.nType << ", code " << ev.nCode << ", repeat " << ev.nRepeat << "}";
}

const int KD = CInputDevice::EVENT_KEYDOWN;
const int KU = CInputDevice::EVENT_KEYUP;
const int CH = CInputDevice::EVENT_CHAR;
const int MD = CInputDevice::EVENT_MOUSEDOWN;
const int MU = CInputDevice::EVENT_MOUSEUP;
const int DC = CInputDevice::EVENT_DBLCLICK;
const int MX = CInputDevice::EVENT_MOUSEMOVEX;
const int MY = CInputDevice::EVENT_MOUSEMOVEY;
const int MW = CInputDevice::EVENT_MOUSEWHEEL;

class InputDeviceTest : public ::testing::Test
{
protected:
    void SetUp() override { Open(1); }
    void TearDown() override
    {
        Close();
        Plat_OverrideInputDevices(nullptr);
    }

    void Open(int bMouse)
    {
        // The 105 keys, 5 buttons and 3 axes are what InputinfoCommand reads back. The 5 stays
        // even when bMouse is 0, and the device must then still report no buttons.
        PLAT_INPUTDEVICES devices = {1, 105, bMouse, 5, 3, bMouse};
        Plat_OverrideInputDevices(&devices);
        // Input left over from an earlier test would otherwise show up in the first tick.
        Plat_ClearInputEvents();
        m_pDevice = new CInputDeviceDX6;
        ASSERT_EQ(m_pDevice->Init(nullptr), 1) << "Init succeeds";
    }
    // The null check lets TearDown call this whether or not a device is open. Exit comes before
    // the delete.
    void Close()
    {
        if (m_pDevice == nullptr)
            return;
        m_pDevice->Exit();
        delete m_pDevice;
        m_pDevice = nullptr;
    }

    // The stamp is left at 0. Such events count from the time of the tick that reads them, which
    // the repeat and double-click tests below rely on; PressesAndClicksCountFromTheirStamps builds
    // its events itself to set real stamps.
    static void Push(PLAT_INPUTEVENT::TYPE eType, int nCode, int nX = 0, int nY = 0, int nDX = 0,
                     int nDY = 0)
    {
        PLAT_INPUTEVENT event = {eType, nCode, nX, nY, 0, nDX, nDY};
        Plat_PushInputEvent(event);
    }
    // The character is queued right behind its press, because that order ties the two together. An
    // nChar of 0 stands for a key that types nothing.
    static void KeyDown(int nKey, int nChar = 0)
    {
        Push(PLAT_INPUTEVENT::KEY_DOWN, nKey);
        if (nChar)
            Push(PLAT_INPUTEVENT::CHARACTER, nChar);
    }
    static void KeyUp(int nKey) { Push(PLAT_INPUTEVENT::KEY_UP, nKey); }
    static void Button(int nButton, int bDown, int nX = 10, int nY = 20)
    {
        Push(bDown ? PLAT_INPUTEVENT::MOUSE_DOWN : PLAT_INPUTEVENT::MOUSE_UP, nButton, nX, nY);
    }

    // The events are copied into plain values, so a test can compare a whole tick at once.
    std::vector<EV> Tick(int64_t nTime)
    {
        m_pDevice->Update(nTime);
        std::vector<EV> events;
        for (CTList<CInputDevice::Event>::Iterator it = m_pDevice->BeginEvents(); !it.IsEnd(); ++it)
            events.push_back({it->nType, it->nCode, it->nRepeat});
        return events;
    }

    CInputDeviceDX6* m_pDevice = nullptr;
};
} // namespace

TEST_F(InputDeviceTest, TickWithoutInputHasNoEvents)
{
    m_pDevice->Update(1000 * MS);
    EXPECT_TRUE(m_pDevice->BeginEvents().IsEnd()) << "no input, so BeginEvents is the end";
}

// A key held for 0.6 s, ticks every 10 ms: the press, the first repeat at the
// first tick more than 0.5 s later, then each at the first tick more than
// 33 ms after the previous one was due (533, 566, 599 ms).
TEST_F(InputDeviceTest, HeldKeyRepeatsOnTheDeviceClock)
{
    const int64_t nStart = 2000 * MS;
    KeyDown(30, 'a');
    std::vector<int64_t> anRepeatAt;
    std::vector<int> anRepeat;
    for (int64_t t = 0; t <= 600 * MS; t += 10 * MS)
    {
        for (const EV& ev : Tick(nStart + t))
        {
            if (ev.nType == KD)
            {
                anRepeatAt.push_back(t / MS);
                anRepeat.push_back(ev.nRepeat);
            }
        }
    }
    EXPECT_EQ(anRepeatAt, (std::vector<int64_t>{0, 510, 540, 570, 600}))
        << "press and repeat times (ms)";
    EXPECT_EQ(anRepeat, (std::vector<int>{0, 1, 2, 3, 4})) << "repeat numbers";
}

// The game's loop: frames at 60 Hz, fixed ticks of 20 ms, every tick handed
// the frame's time. The repeats keep their rate of one per 33 ms, where
// counting from the tick that made each one gave about 20 a second; a stall
// starts them afresh instead of making a burst.
TEST_F(InputDeviceTest, RepeatRateHoldsWithTicksOnFrames)
{
    KeyDown(57);
    int64_t nUnticked = 0;
    int nRepeats = 0, nMaxPerTick = 0;
    const int64_t nFrame = 16667;
    for (int64_t t = 1000 * MS; t < 4000 * MS; t += nFrame)
    {
        nUnticked += nFrame;
        // A frame adds 16667 and a tick takes 20000, so a frame runs one tick or none: the first
        // leaves 16667 waiting, the second reaches 33334, runs one tick and keeps 13334.
        for (; nUnticked >= 20 * MS; nUnticked -= 20 * MS)
        {
            int nThisTick = 0;
            // Counting starts a second after the press, well past the first delay of half a
            // second. Two seconds at one repeat per 33 ms give about 60.
            for (const EV& ev : Tick(t))
                nThisTick += ev.nType == KD && ev.nRepeat > 0 && t >= 2000 * MS;
            nRepeats += nThisTick;
            nMaxPerTick = std::max(nMaxPerTick, nThisTick);
        }
    }
    EXPECT_NEAR(nRepeats, 60, 1) << "repeats in the two seconds from 2 s on";
    EXPECT_EQ(nMaxPerTick, 1) << "at most one repeat a tick";

    // The last tick was just before 4 s, so about 30 repeats have come due, yet one is made. The
    // next is then counted from this tick: 5020 is too early and 5034 is more than 33 ms later.
    EXPECT_EQ(Tick(5000 * MS).size(), 1u) << "one repeat after a stall of a second";
    EXPECT_EQ(Tick(5020 * MS), (std::vector<EV>{})) << "no burst after a stall of a second";
    EXPECT_EQ(Tick(5034 * MS).size(), 1u) << "the next repeat one interval after the stall";
}

// Presses and clicks count from their stamps, not from the tick that reads
// them: a press 15 ms before its tick repeats 15 ms earlier, and two clicks
// stamped 300 ms apart are a double click though their ticks are 400 ms apart.
TEST_F(InputDeviceTest, PressesAndClicksCountFromTheirStamps)
{
    // The stamps come from the input clock, so it is faked to make the ages exact. The fake clock
    // is set in nanoseconds: the advance of 400000000 below matches the 400 ms between the two
    // ticks.
    Plat_EnableFakeClock(1, 1);
    Plat_SetFakeClock(5000000000ull);
    auto PushStamped = [](PLAT_INPUTEVENT::TYPE eType, int nCode, int64_t nAgeUs)
    {
        PLAT_INPUTEVENT event = {eType, nCode, 0, 0, Plat_InputClockNow() - nAgeUs, 0, 0};
        Plat_PushInputEvent(event);
    };
    // The press lies at 985 ms on the tick clock, 15 ms before the tick at 1000. The first repeat
    // is due after 1485, so 1484 gives none and 1486 gives one.
    PushStamped(PLAT_INPUTEVENT::KEY_DOWN, 30, 15 * MS);
    Tick(1000 * MS);
    EXPECT_EQ(Tick(1484 * MS), (std::vector<EV>{})) << "499 ms after the press";
    EXPECT_EQ(Tick(1486 * MS), (std::vector<EV>{{KD, 30, 1}})) << "501 ms after the press";
    PushStamped(PLAT_INPUTEVENT::KEY_UP, 30, 0);

    PushStamped(PLAT_INPUTEVENT::MOUSE_DOWN, 0, 0);
    PushStamped(PLAT_INPUTEVENT::MOUSE_UP, 0, 0);
    Tick(1600 * MS);
    Plat_AdvanceFakeClock(400000000ull);
    // Stamped 100 ms before the tick at 2000, so it counts as 1900. The first click counts as
    // 1600, and the gap of 300 ms is short enough for a double click.
    PushStamped(PLAT_INPUTEVENT::MOUSE_DOWN, 0, 100 * MS);
    std::vector<EV> events = Tick(2000 * MS);
    // The fake clock is process-wide, so it is switched off before the comparison and does not
    // reach later tests.
    Plat_EnableFakeClock(0, 1);
    EXPECT_EQ(events, (std::vector<EV>{{MD, 0, 0}, {DC, 0, 0}}));
}

TEST_F(InputDeviceTest, RepeatCarriesItsCharacterAndStopsOnRelease)
{
    KeyDown(30, 'A');
    EXPECT_EQ(Tick(1000 * MS), (std::vector<EV>{{KD, 30, 0}, {CH, 65, 0}}))
        << "the press, directly followed by its character";
    EXPECT_EQ(Tick(1501 * MS), (std::vector<EV>{{KD, 30, 1}, {CH, 65, 1}}))
        << "the first repeat pair";
    // The second repeat was due at 1533, so the tick at 1600 would have made it. The release is
    // read first and cancels it.
    KeyUp(30);
    EXPECT_EQ(Tick(1600 * MS), (std::vector<EV>{{KU, 30, 0}})) << "release, no more repeats";
    EXPECT_EQ(Tick(2200 * MS), (std::vector<EV>{})) << "nothing repeats after the release";
}

TEST_F(InputDeviceTest, NewestPressTakesOverTheRepeat)
{
    KeyDown(48, 'b');
    Tick(1000 * MS);
    KeyDown(30, 'a');
    Tick(1100 * MS);
    // B's first repeat would have been due at 1500 and A's at 1600. A's press replaced B as the
    // repeating key, and although several of A's intervals have passed, one tick makes one repeat.
    std::vector<EV> events = Tick(1700 * MS);
    EXPECT_EQ(events, (std::vector<EV>{{KD, 30, 1}, {CH, 'a', 1}})) << "only A repeats";
    EXPECT_TRUE(m_pDevice->IsKeyPressed(48)) << "B is still down";
    EXPECT_EQ(Tick(1800 * MS), (std::vector<EV>{{KD, 30, 2}, {CH, 'a', 2}}));
}

TEST_F(InputDeviceTest, StateFollowsTheKeys)
{
    KeyDown(57);
    Tick(1000 * MS);
    EXPECT_NE(m_pDevice->IsKeyPressed(57), 0) << "space is down";
    EXPECT_EQ(m_pDevice->IsKeyPressed(30), 0) << "A is up";
    EXPECT_EQ(m_pDevice->IsKeyPressed(300), 0) << "codes beyond the table read as up";
    KeyUp(57);
    Tick(1020 * MS);
    EXPECT_EQ(m_pDevice->IsKeyPressed(57), 0) << "space was released";
}

// Eight items a tick, as the buffered device reads them; the rest come later
// instead of being lost.
TEST_F(InputDeviceTest, ReadsEightKeyItemsPerTick)
{
    // Five presses and five releases make ten items. The first tick takes the eight for keys 16 to
    // 19, and the pair for key 20 waits its turn.
    for (int i = 0; i < 5; ++i)
    {
        KeyDown(16 + i);
        KeyUp(16 + i);
    }
    EXPECT_EQ(Tick(1000 * MS).size(), 8u) << "eight items in the first tick";
    EXPECT_EQ(Tick(1020 * MS), (std::vector<EV>{{KD, 20, 0}, {KU, 20, 0}})) << "the rest next";
}

TEST_F(InputDeviceTest, MotionBurstNeverPushesOutAPress)
{
    // The 50 moves before the press add up to 50 and 100. The press closes that sum, so the order
    // of motion and click is kept. The moves after it add up to -50 and 0, and an axis with a sum
    // of 0 gives no event.
    for (int i = 0; i < 50; ++i)
        Push(PLAT_INPUTEVENT::MOUSE_MOVE, 0, i, i, 1, 2);
    Button(0, 1, 50, 60);
    for (int i = 0; i < 50; ++i)
        Push(PLAT_INPUTEVENT::MOUSE_MOVE, 0, 100, 100, -1, 0);
    Push(PLAT_INPUTEVENT::MOUSE_WHEEL, 120);
    EXPECT_EQ(Tick(1000 * MS),
              (std::vector<EV>{{MX, 50, 0}, {MY, 100, 0}, {MD, 0, 0}, {MX, -50, 0}, {MW, 120, 0}}))
        << "motion summed per axis around the press";
    // The position is the one the last move carried, not the 50, 60 of the press and not a sum of
    // the steps.
    POINT point = m_pDevice->GetMousePosition();
    EXPECT_EQ(point.x, 100);
    EXPECT_EQ(point.y, 100);
    EXPECT_EQ(m_pDevice->IsMouseButtonPressed(0), 1) << "the button is held";
}

TEST_F(InputDeviceTest, DoubleClicksWithinTheirTime)
{
    struct CASE
    {
        int64_t nGapMs;
        bool bDouble;
    };
    // The limit is 333 ms inclusive: one millisecond more makes two single clicks.
    const CASE aCases[] = {{200, true}, {333, true}, {334, false}, {400, false}};
    for (const CASE& c : aCases)
    {
        // A new device for each case, so that the last press of one case cannot pair with the
        // first press of the next.
        Close();
        Open(1);
        Button(0, 1);
        Button(0, 0);
        Tick(1000 * MS);
        Button(0, 1);
        std::vector<EV> expected = {{MD, 0, 0}};
        if (c.bDouble)
            expected.push_back({DC, 0, 0});
        EXPECT_EQ(Tick((1000 + c.nGapMs) * MS), expected)
            << "second press " << c.nGapMs << " ms later";
    }
}

TEST_F(InputDeviceTest, ClicksInOneTickAndAThirdPress)
{
    Button(0, 1);
    Button(0, 0);
    Tick(1000 * MS);
    Button(0, 1);
    Button(0, 0);
    Button(1, 1);
    EXPECT_EQ(Tick(1200 * MS), (std::vector<EV>{{MD, 0, 0}, {DC, 0, 0}, {MU, 0, 0}, {MD, 1, 0}}))
        << "the double click follows its press; another button is no double click";
    // This press is 200 ms after button 0's previous one. A double click does not end the series,
    // and the press of button 1 in between does not break it.
    Button(0, 1);
    EXPECT_EQ(Tick(1400 * MS), (std::vector<EV>{{MD, 0, 0}, {DC, 0, 0}}))
        << "a third press soon after a double click is another one";
}

TEST_F(InputDeviceTest, InactiveWindowSeesNothing)
{
    KeyDown(30);
    Button(0, 1, 300, 200);
    Tick(1000 * MS);
    // Makes sure there is a held key for the loss of focus to clear.
    ASSERT_NE(m_pDevice->IsKeyPressed(30), 0);

    // The queue is read in order, so the presses behind this one already fall into the inactive
    // time. The held key and button go up without release events; only the state changes.
    Push(PLAT_INPUTEVENT::FOCUS_LOST, 0);
    KeyDown(31, 's');
    Button(1, 1, 400, 300);
    EXPECT_EQ(Tick(1020 * MS), (std::vector<EV>{})) << "no events while inactive";
    for (unsigned int nKey = 0; nKey < 256; ++nKey)
        EXPECT_EQ(m_pDevice->IsKeyPressed(nKey), 0) << "key " << nKey << " reads as up";
    EXPECT_EQ(m_pDevice->IsMouseButtonPressed(0), 0);
    POINT point = m_pDevice->GetMousePosition();
    EXPECT_EQ(point.x, 0);
    EXPECT_EQ(point.y, 0);

    // Presses from the inactive time are dropped, not kept for later: key 31 gives no event now
    // and does not read as down.
    Push(PLAT_INPUTEVENT::FOCUS_GAINED, 0);
    EXPECT_EQ(Tick(1040 * MS), (std::vector<EV>{})) << "presses made while inactive are never seen";
    EXPECT_EQ(m_pDevice->IsKeyPressed(31), 0);
    KeyDown(32, 'd');
    EXPECT_EQ(Tick(1060 * MS), (std::vector<EV>{{KD, 32, 0}, {CH, 'd', 0}}));
}

TEST_F(InputDeviceTest, WithoutMouseOnlyTheKeyboardWorks)
{
    Close();
    Open(0);
    EXPECT_EQ(m_pDevice->IsMousePresent(), 0);
    EXPECT_EQ(m_pDevice->IsKeyboardPresent(), 1);
    // Mouse input is still queued here; the device has to ignore it without losing the key press
    // behind it.
    Button(0, 1, 100, 100);
    Push(PLAT_INPUTEVENT::MOUSE_MOVE, 0, 200, 200, 5, 5);
    KeyDown(57);
    EXPECT_EQ(Tick(1000 * MS), (std::vector<EV>{{KD, 57, 0}}));
    POINT point = m_pDevice->GetMousePosition();
    EXPECT_EQ(point.x, 0) << "the position stays at the origin";
    EXPECT_EQ(point.y, 0);
    EXPECT_EQ(m_pDevice->GetMouseButtonCount(), 0u);
}

TEST_F(InputDeviceTest, CharacterWithoutKeyStandsAlone)
{
    // No press comes before this character, and the next one follows a release. Both must come
    // through as events of their own, in queue order.
    Push(PLAT_INPUTEVENT::CHARACTER, 0xE9);
    KeyUp(18);
    Push(PLAT_INPUTEVENT::CHARACTER, 0xE4);
    EXPECT_EQ(Tick(1000 * MS), (std::vector<EV>{{CH, 0xE9, 0}, {KU, 18, 0}, {CH, 0xE4, 0}}));
}

TEST_F(InputDeviceTest, InputinfoCommand)
{
    CTextOutCapture out;
    EXPECT_EQ(m_pDevice->Execute("INPUTINFO", &out, nullptr), 1) << "capitals run the command";
    EXPECT_EQ(out.m_sText, "Input device: CInputDeviceDX6\n"
                           "Keyboard:     105 keys\n"
                           "Mouse:        5 buttons, 3 axes\n"
                           "Gamepads:     none connected\n");
    EXPECT_EQ(m_pDevice->Execute("renderinfo", &out, nullptr), 0) << "other commands pass on";

    // With a completion list the command does not run: the list receives the command names that
    // begin with the typed text, and the result is 0.
    CTList<const char*> lCompletion;
    EXPECT_EQ(m_pDevice->Execute("inp", &out, &lCompletion), 0);
    ASSERT_EQ(lCompletion.GetCount(), 1);
    EXPECT_STREQ(*lCompletion.Begin(), "inputinfo");

    Close();
    Open(0);
    // Cleared so that the comparison sees the second report alone.
    out.m_sText.clear();
    m_pDevice->Execute("inputinfo", &out, nullptr);
    EXPECT_EQ(out.m_sText, "Input device: CInputDeviceDX6\n"
                           "Keyboard:     105 keys\n"
                           "Mouse:        not connected\n"
                           "Gamepads:     none connected\n");
}

// From SDL's events to the device's, the way the message pump feeds them:
// the character follows the key press and is what the layout typed.
TEST_F(InputDeviceTest, CharactersFollowTheLayoutAndShift)
{
    struct CASE
    {
        SDL_Scancode eScancode;
        const char* pszText; // UTF-8, as SDL types it
        int nKey;
        int nChar;
    };
    // The key code follows from the scan code and the character from the typed text, reduced to
    // one byte. The bytes C3 A4 decode to U+00E4 and give 0xE4; the euro sign, U+20AC, becomes
    // 0x80 as in Windows-1252.
    const CASE aCases[] = {
        {SDL_SCANCODE_A, "A", 30, 65},                   // shift held on a US layout
        {SDL_SCANCODE_APOSTROPHE, "\xC3\xA4", 40, 0xE4}, // a-umlaut on a German layout
        {SDL_SCANCODE_2, "\xC3\xA9", 3, 0xE9},           // e-acute on a French layout
        {SDL_SCANCODE_E, "\xE2\x82\xAC", 18, 0x80},      // AltGr+E: the euro sign
    };
    int64_t nTime = 1000 * MS;
    for (const CASE& c : aCases)
    {
        // The modifiers stay zero even in the shift case, so the capital A can come only from the
        // text event.
        SDL_Event key = {};
        key.type = SDL_KEYDOWN;
        key.key.type = SDL_KEYDOWN;
        key.key.keysym.scancode = c.eScancode;
        Plat_InputFeedSdlEvent(&key);
        SDL_Event text = {};
        text.type = SDL_TEXTINPUT;
        snprintf(text.text.text, sizeof(text.text.text), "%s", c.pszText);
        Plat_InputFeedSdlEvent(&text);
        // Without the release the key would still be held when the next case begins.
        key.type = SDL_KEYUP;
        key.key.type = SDL_KEYUP;
        Plat_InputFeedSdlEvent(&key);
        EXPECT_EQ(Tick(nTime),
                  (std::vector<EV>{{KD, c.nKey, 0}, {CH, c.nChar, 0}, {KU, c.nKey, 0}}))
            << "scan code " << c.eScancode;
        nTime += 20 * MS;
    }
}

// The game frame finds the device by the class name of its configuration.
TEST(InputDeviceClass, ConstructedByName)
{
    CClass* pClass = CClass::StaticFindClass("CInputDeviceDX6");
    ASSERT_NE(pClass, nullptr);
    EXPECT_TRUE(pClass->IsA(CInputDevice::StaticGetClass())) << "derives from the interface";
    EXPECT_TRUE(CInputDevice::StaticGetClass()->IsA(CObject::StaticGetClass()));
    CInputDevice* pDevice = static_cast<CInputDevice*>(CObject::StaticConstructObject(pClass));
    ASSERT_NE(pDevice, nullptr);
    EXPECT_EQ(pDevice->Init(nullptr), 1);
    pDevice->Update(1000000);
    EXPECT_TRUE(pDevice->BeginEvents().IsEnd());
    CTextOutCapture out;
    pDevice->OnCmdInputinfo(nullptr, &out);
    // Only the first line is checked. The devices are not overridden in this test, so the rest of
    // the report depends on the machine.
    EXPECT_EQ(out.m_sText.rfind("Input device: CInputDeviceDX6\n", 0), 0u) << out.m_sText;
    pDevice->Exit();
    delete pDevice;
}
