/*
 * Tests how SDL events become the engine's own input events, covering keys, typed text, mouse,
 * wheel and focus. Most tests build an SDL event by hand, feed it to the input layer and drain the
 * resulting queue, then compare what came out and in which order. The queue and the picture mapper
 * are shared by the whole process, so the fixture clears the one before each test and resets the
 * other afterwards. One test sends its event through SDL's own queue instead.
 */
#include "engine/input/InputDevice.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/InputPad.h"
#include "engine/platform/InputText.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Pops until the queue reports that it is empty, oldest event first. Since nothing is left behind,
// a test can drain after each step and see only what that step produced.
std::vector<PLAT_INPUTEVENT> Drain()
{
    std::vector<PLAT_INPUTEVENT> events;
    PLAT_INPUTEVENT event;
    while (Plat_PopInputEvent(&event))
        events.push_back(event);
    return events;
}

// Everything not set here stays zero, including the layout-dependent key symbol, so a test that
// passes shows that the scan code alone decides the key code.
SDL_Event KeyEvent(Uint32 nType, SDL_Scancode eScancode, int bRepeat = 0)
{
    SDL_Event event = {};
    event.type = nType;
    event.key.type = nType;
    event.key.state = nType == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = static_cast<Uint8>(bRepeat);
    event.key.keysym.scancode = eScancode;
    return event;
}

SDL_Event TextEvent(const char* pszUtf8)
{
    SDL_Event event = {};
    event.type = SDL_TEXTINPUT;
    // Text longer than SDL's fixed array is cut, and the terminator is always written.
    snprintf(event.text.text, sizeof(event.text.text), "%s", pszUtf8);
    return event;
}

void Feed(const SDL_Event& event)
{
    Plat_InputFeedSdlEvent(&event);
}

// The string is built from the returned byte count, not up to a terminator, so an empty result
// really means that nothing was written. The count must not be negative, as it is cast to an
// unsigned size.
std::string Convert(const char* pszUtf8)
{
    unsigned char ab[64];
    int n = Plat_Utf8ToWindows1252(pszUtf8, ab, sizeof(ab));
    return std::string(reinterpret_cast<char*>(ab), static_cast<size_t>(n));
}

// Twice the picture's size with a 100-pixel bar on the left.
void DoubleWithBar(int nX, int nY, int* pnX, int* pnY)
{
    *pnX = (nX - 100) / 2;
    *pnY = nY / 2;
}

class InputSdlTest : public ::testing::Test
{
protected:
    void SetUp() override { Plat_ClearInputEvents(); }
    // Runs even when an ASSERT ends a test early, so a mapper set there can't shift the mouse
    // positions of later tests.
    void TearDown() override { Plat_SetPictureMapper(nullptr); }
};
} // namespace

TEST_F(InputSdlTest, KeysUseTheScanCodeNumbering)
{
    struct CASE
    {
        SDL_Scancode eScancode;
        int nCode;
    };
    const CASE aCases[] = {
        {SDL_SCANCODE_ESCAPE, 1},   {SDL_SCANCODE_A, 30},
        {SDL_SCANCODE_SPACE, 57},   {SDL_SCANCODE_UP, 200},
        {SDL_SCANCODE_DOWN, 208},   {SDL_SCANCODE_RCTRL, 157},
        {SDL_SCANCODE_LCTRL, 29},   {SDL_SCANCODE_KP_ENTER, 156},
        {SDL_SCANCODE_PAGEUP, 201}, {SDL_SCANCODE_NONUSBACKSLASH, 86},
        {SDL_SCANCODE_RALT, 184},   {SDL_SCANCODE_F15, 102},
    };
    for (const CASE& c : aCases)
    {
        Feed(KeyEvent(SDL_KEYDOWN, c.eScancode));
        Feed(KeyEvent(SDL_KEYUP, c.eScancode));
        std::vector<PLAT_INPUTEVENT> events = Drain();
        std::vector<PLAT_INPUTEVENT> keys;
        // Keys such as Escape and the keypad's Enter also type a character on being pressed.
        // Characters are left out here so that each case has exactly one press and one release to
        // compare.
        for (const PLAT_INPUTEVENT& e : events)
            if (e.eType != PLAT_INPUTEVENT::CHARACTER)
                keys.push_back(e);
        ASSERT_EQ(keys.size(), 2u) << "a press and a release for scan code " << c.eScancode;
        EXPECT_EQ(keys[0].eType, PLAT_INPUTEVENT::KEY_DOWN);
        EXPECT_EQ(keys[0].nCode, c.nCode) << "scan code " << c.eScancode;
        EXPECT_EQ(keys[1].eType, PLAT_INPUTEVENT::KEY_UP);
        EXPECT_EQ(keys[1].nCode, c.nCode);
    }
    // Zero means that there is no key code, so it can't be used for a real key.
    EXPECT_EQ(Plat_InputKeyCodeFromScancode(SDL_SCANCODE_F24), 0) << "a key without a code";
}

// The press alone yields no character; that comes from the separate text event. The two UTF-8
// bytes decode to 3 * 64 + 36 = 228, which is 0xE4.
TEST_F(InputSdlTest, TextArrivesAsWindows1252AfterItsKey)
{
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_APOSTROPHE));
    Feed(TextEvent("\xC3\xA4")); // a-umlaut typed on a German layout
    std::vector<PLAT_INPUTEVENT> events = Drain();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].eType, PLAT_INPUTEVENT::KEY_DOWN);
    EXPECT_EQ(events[1].eType, PLAT_INPUTEVENT::CHARACTER);
    EXPECT_EQ(events[1].nCode, 0xE4) << "the Windows-1252 byte of a-umlaut";
}

TEST_F(InputSdlTest, Utf8ConversionDropsWhatWindows1252Lacks)
{
    struct CASE
    {
        const char* pszUtf8;
        std::string sExpected;
    };
    // The euro sign shows that this is more than cutting code points down to a byte: U+20AC
    // becomes 0x80. The literal with the "b" is split because a hexadecimal escape would otherwise
    // take the "b" as another digit. Unconvertible or broken input is skipped without a
    // substitute, and the text after it goes on.
    const CASE aCases[] = {
        {"A", "A"},
        {"\xC3\xA9", "\xE9"},     // e-acute
        {"\xE2\x82\xAC", "\x80"}, // euro sign
        {"\xC2\xB4", "\xB4"},     // acute accent
        {"\xC5\x91", ""},         // o with double acute: not in Windows-1252
        {"a\xC5\x91"
         "b",
         "ab"},                   // dropped in the middle
        {"\xF0\x9F\x90\xB7", ""}, // a pig face
        {"\xFFx", "x"},           // a malformed byte
        {"\xC3", ""},             // a cut sequence
    };
    for (const CASE& c : aCases)
        EXPECT_EQ(Convert(c.pszUtf8), c.sExpected) << "converting \"" << c.pszUtf8 << "\"";
}

// Five events go in and three come out. The text event after the repeated press looks just like
// the first one, so the input layer has to remember that the key event before it was a repeat.
TEST_F(InputSdlTest, WindowSystemRepeatsAndTheirTextAreDropped)
{
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A));
    Feed(TextEvent("a"));
    Feed(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, 1));
    Feed(TextEvent("a"));
    Feed(KeyEvent(SDL_KEYUP, SDL_SCANCODE_A));
    std::vector<PLAT_INPUTEVENT> events = Drain();
    ASSERT_EQ(events.size(), 3u) << "press, its character, release";
    EXPECT_EQ(events[0].eType, PLAT_INPUTEVENT::KEY_DOWN);
    EXPECT_EQ(events[1].eType, PLAT_INPUTEVENT::CHARACTER);
    EXPECT_EQ(events[2].eType, PLAT_INPUTEVENT::KEY_UP);
}

// No text event is fed here, so the character must come from the key press itself. Return and the
// keypad's Enter both give 13.
TEST_F(InputSdlTest, EditingKeysTypeControlCharacters)
{
    const SDL_Scancode aeKeys[] = {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_TAB, SDL_SCANCODE_RETURN,
                                   SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_ESCAPE};
    const int anChars[] = {8, 9, 13, 13, 27};
    // The count must match the length of both arrays, which are read in parallel.
    for (int i = 0; i < 5; ++i)
    {
        Feed(KeyEvent(SDL_KEYDOWN, aeKeys[i]));
        std::vector<PLAT_INPUTEVENT> events = Drain();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].eType, PLAT_INPUTEVENT::CHARACTER);
        EXPECT_EQ(events[1].nCode, anChars[i]) << "scan code " << aeKeys[i];
    }
}

TEST_F(InputSdlTest, MousePositionsMapIntoThePicture)
{
    struct CASE
    {
        int nWindowX, nWindowY;
        int nX, nY;
    };
    // The mapper turns 900 into (900 - 100) / 2 = 400. Over the left bar 50 gives -25, which is
    // clamped to 0, and 1800 gives 850, clamped to 799. Vertically 1300 gives 650, clamped to 599.
    const CASE aCases[] = {
        {900, 600, 400, 300},   // the middle
        {50, 10, 0, 5},         // over the left bar
        {1800, 1300, 799, 599}, // beyond the right and bottom edges
    };
    Plat_SetPictureMapper(&DoubleWithBar);
    for (const CASE& c : aCases)
    {
        SDL_Event event = {};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = c.nWindowX;
        event.motion.y = c.nWindowY;
        event.motion.xrel = 3;
        event.motion.yrel = -4;
        Feed(event);
        std::vector<PLAT_INPUTEVENT> events = Drain();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].eType, PLAT_INPUTEVENT::MOUSE_MOVE);
        EXPECT_EQ(events[0].nX, c.nX) << "window x " << c.nWindowX;
        EXPECT_EQ(events[0].nY, c.nY) << "window y " << c.nWindowY;
        // Movement is passed on as SDL reports it: neither the mapper's halving nor the clamping
        // touches the deltas.
        EXPECT_EQ(events[0].nDeltaX, 3);
        EXPECT_EQ(events[0].nDeltaY, -4);
    }
    // Without a mapper, window coordinates count as picture coordinates, yet they are still
    // limited to 0 to 799 and 0 to 599.
    Plat_SetPictureMapper(nullptr);
    SDL_Event event = {};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.button = SDL_BUTTON_RIGHT;
    event.button.x = -5;
    event.button.y = 700;
    Feed(event);
    std::vector<PLAT_INPUTEVENT> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].eType, PLAT_INPUTEVENT::MOUSE_DOWN);
    EXPECT_EQ(events[0].nCode, 1) << "the right button is button 1";
    EXPECT_EQ(events[0].nX, 0) << "clamped without a mapper too";
    EXPECT_EQ(events[0].nY, 599);
}

TEST_F(InputSdlTest, WheelAndFocus)
{
    SDL_Event event = {};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = 1;
    Feed(event);
    // The vertical step is still 1 from before, so only the direction flag can turn the sign.
    event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    Feed(event);
    // The members of an SDL event share their memory, so the wheel's values are wiped before the
    // window fields are used.
    event = SDL_Event();
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed(event);
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Feed(event);
    std::vector<PLAT_INPUTEVENT> events = Drain();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].nCode, 120) << "one notch away from the user";
    EXPECT_EQ(events[1].nCode, -120) << "a flipped wheel turns the sign";
    EXPECT_EQ(events[2].eType, PLAT_INPUTEVENT::FOCUS_LOST);
    EXPECT_EQ(events[3].eType, PLAT_INPUTEVENT::FOCUS_GAINED);
}

// Each event carries its running number as its code. With ten more than fit, numbers 0 to 9 are
// pushed out and the queue runs from 10 to its size plus 9.
TEST_F(InputSdlTest, QueueDropsTheOldestWhenFull)
{
    for (int i = 0; i < PLAT_INPUTQUEUE_SIZE + 10; ++i)
    {
        PLAT_INPUTEVENT event = {PLAT_INPUTEVENT::KEY_DOWN, i, 0, 0, 0, 0, 0};
        Plat_PushInputEvent(event);
    }
    std::vector<PLAT_INPUTEVENT> events = Drain();
    ASSERT_EQ(events.size(), static_cast<size_t>(PLAT_INPUTQUEUE_SIZE));
    EXPECT_EQ(events.front().nCode, 10) << "the ten oldest were dropped";
    EXPECT_EQ(events.back().nCode, PLAT_INPUTQUEUE_SIZE + 9);
}

// The way the message pump gets them: through SDL's own queue.
TEST_F(InputSdlTest, EventsFromSdlsQueue)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event event = KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    SDL_Event polled;
    while (SDL_PollEvent(&polled))
        Plat_InputFeedSdlEvent(&polled);
    SDL_Quit();
    // The input queue doesn't depend on SDL still running, so it can be drained after SDL_Quit.
    // SDL may have queued events of its own as well, which is why the test searches for the key
    // press and doesn't compare counts.
    std::vector<PLAT_INPUTEVENT> events = Drain();
    bool bFound = false;
    for (const PLAT_INPUTEVENT& e : events)
        bFound = bFound || (e.eType == PLAT_INPUTEVENT::KEY_DOWN && e.nCode == 57);
    EXPECT_TRUE(bFound) << "the space press came through SDL's queue";
}

// Checks both directions: first that each code a scan code leads to has a name, then how many
// named keyboard codes are reached by some scan code.
TEST_F(InputSdlTest, EveryMappedKeyHasAName)
{
    int nMapped = 0;
    for (int nScancode = 0; nScancode < SDL_NUM_SCANCODES; ++nScancode)
    {
        int nCode = Plat_InputKeyCodeFromScancode(nScancode);
        if (nCode == 0)
            continue;
        ++nMapped;
        EXPECT_NE(CInputDevice::StaticGetKeyName(static_cast<unsigned int>(nCode)), nullptr)
            << "scan code " << nScancode << " gives key code " << nCode << ", which has no name";
    }
    // Of the 144 named keys, only "@", ":", "_", "ax", "unlabled" (keys of
    // old Japanese machines), "kanji", "numcomma" and "wake" have no SDL scan
    // code.
    std::vector<bool> abReached(256, false);
    // Scan codes without a key mark entry 0, which the count below skips by starting at 1. Key
    // codes must stay below 256 to fit the table.
    for (int nScancode = 0; nScancode < SDL_NUM_SCANCODES; ++nScancode)
        abReached[Plat_InputKeyCodeFromScancode(nScancode)] = true;
    int nNamed = 0, nReached = 0;
    // The keyboard's codes; the gamepads' keys come after them.
    for (unsigned int nCode = 1; nCode < PLAT_PADKEY_A; ++nCode)
    {
        if (CInputDevice::StaticGetKeyName(nCode) == nullptr)
            continue;
        ++nNamed;
        if (abReached[nCode])
            ++nReached;
    }
    EXPECT_EQ(nNamed, 144);
    EXPECT_EQ(nReached, 144 - 8) << "named keys that SDL can report";
    // nMapped counts scan codes and nReached counts distinct codes, so two scan codes sharing one
    // code add two to the first but one to the second.
    EXPECT_GT(nMapped, nReached);
}
