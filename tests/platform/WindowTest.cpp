/*
 * Checks the window layer: class registration, the message queue, captions, mapping the mouse into
 * the picture, the keyboard events passed on to the input layer, and the message box. The fixture
 * registers one window class whose procedure records a message and then hands it to the default
 * handling, so tests can both count messages and see their usual effect. Posted messages reach the
 * procedure when the queue is dispatched, while simulated input becomes readable after the event
 * pump has run. Checks that need a real SDL window are left out when there is none.
 */
#include "engine/platform/Window.h"
#include "engine/platform/Cp1252.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/WindowInternal.h"
#include "engine/platform/WindowMessages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One message as the procedure received it; wParam is not kept.
struct RECEIVED
{
    PLAT_WINDOW* pWindow;
    unsigned int nMessage;
    intptr_t lParam;
};
// The window procedure is a plain function without access to the fixture, so its record is global
// and is cleared before a test starts.
std::vector<RECEIVED> g_aReceived;

// Records before passing the message on, because the default handling of a close destroys the
// window and so calls this procedure again from inside; the close then stands before the destroy
// in the record.
intptr_t RecordingProc(PLAT_WINDOW* pWindow, unsigned int nMessage, uintptr_t wParam,
                       intptr_t lParam)
{
    g_aReceived.push_back(RECEIVED{pWindow, nMessage, lParam});
    return Plat_DefWindowProc(pWindow, nMessage, wParam, lParam);
}

int Count(unsigned int nMessage)
{
    int n = 0;
    for (const RECEIVED& r : g_aReceived)
        n += r.nMessage == nMessage;
    return n;
}

class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_aReceived.clear();
        ASSERT_TRUE(Plat_RegisterWindowClass("TestWnd", &RecordingProc));
    }
    // A class name can be registered once at a time, so without this the registration for the next
    // test would fail.
    void TearDown() override { Plat_UnregisterWindowClass("TestWnd"); }
    void DrainQueue()
    {
        // Goes on until the queue reports that it is empty; a result other than PLAT_MESSAGE_NONE,
        // such as for a dropped message, does not end the loop.
        while (Plat_DispatchWindowMessage() != PLAT_MESSAGE_NONE)
        {
        }
    }
};
} // namespace

TEST_F(WindowTest, ClassesAreRegisteredOnce)
{
    EXPECT_TRUE(Plat_IsWindowClassRegistered("TestWnd"));
    EXPECT_FALSE(Plat_RegisterWindowClass("TestWnd", &RecordingProc));
    EXPECT_NE(Plat_GetLastError(), 0);
    EXPECT_EQ(Plat_CreateWindow("NoSuchClass", "", 10, 10, nullptr), nullptr);
    EXPECT_NE(Plat_GetLastError(), 0);
}

TEST_F(WindowTest, CreateSendsItsParameterAndCloseDestroysOnce)
{
    int nParam = 0;
    PLAT_WINDOW* pWindow = Plat_CreateWindow("TestWnd", "", 100, 60, &nParam);
    ASSERT_NE(pWindow, nullptr);
    // The create message arrives during the call itself: it is here although nothing has been
    // dispatched yet.
    ASSERT_EQ(g_aReceived.size(), 1u);
    EXPECT_EQ(g_aReceived[0].nMessage, PLAT_WM_CREATE);
    EXPECT_EQ(g_aReceived[0].lParam, reinterpret_cast<intptr_t>(&nParam));

    // Two close requests in one pass (the close box and the session's quit):
    // the window is destroyed once and the second message is dropped.
    Plat_PostMessage(pWindow, PLAT_WM_CLOSE, 0, 0);
    Plat_PostMessage(pWindow, PLAT_WM_CLOSE, 0, 0);
    // One dispatch delivers the first close, whose default handling destroys the window. The
    // second close is still in the queue.
    EXPECT_EQ(Plat_DispatchWindowMessage(), PLAT_MESSAGE_DISPATCHED);
    EXPECT_EQ(Count(PLAT_WM_DESTROY), 1);
    // Created while that old close is waiting: with a reused address, the message would be
    // delivered to this new window and close it.
    PLAT_WINDOW* pOther = Plat_CreateWindow("TestWnd", "", 10, 10, nullptr);
    EXPECT_NE(pOther, pWindow) << "a destroyed window's address is not reused";
    DrainQueue();
    EXPECT_EQ(Count(PLAT_WM_CLOSE), 1);
    EXPECT_EQ(Count(PLAT_WM_DESTROY), 1);
    // Destroyed after the counts are checked, since this sends a destroy message of its own.
    Plat_DestroyWindow(pOther);
}

TEST_F(WindowTest, CloseFromTheWindowSystemReachesTheProcedure)
{
    PLAT_WINDOW* pWindow = Plat_CreateWindow("TestWnd", "", 100, 60, nullptr);
    ASSERT_NE(pWindow, nullptr);
    // The window is gone once the queue has been drained, so this test does not destroy it itself.
    Plat_RequestWindowClose(pWindow);
    DrainQueue();
    EXPECT_EQ(Count(PLAT_WM_CLOSE), 1);
    EXPECT_EQ(Count(PLAT_WM_DESTROY), 1);
}

TEST_F(WindowTest, CaptionIsKeptAsGivenAndShownAsUtf8)
{
    PLAT_WINDOW* pWindow = Plat_CreateWindow("TestWnd", "Trotters", 10, 10, nullptr);
    ASSERT_NE(pWindow, nullptr);
    // These are Windows-1252 bytes: 0x80 is the euro sign and 0xE4 is the a with two dots. The
    // space between them also ends the first hex escape.
    Plat_SetWindowCaption(pWindow, "Schwein \x80 \xE4");
    EXPECT_STREQ(Plat_GetWindowCaption(pWindow), "Schwein \x80 \xE4");
    char sz[64];
    Plat_GetWindowSystemCaption(pWindow, sz, sizeof(sz));
    // Without an SDL window there is no shown caption to compare, and only the kept one is
    // checked.
    if (pWindow->pSdlWindow)
    {
        EXPECT_STREQ(sz, "Schwein \u20AC \u00E4");
    }
    Plat_DestroyWindow(pWindow);
}

TEST(Cp1252, ConvertsTheHighHalfAndCutsWholeCharacters)
{
    char sz[64];
    // From 0xA0 up the code equals the Unicode value. 0x80 and 0x9F need a table, and 0x81, which
    // has no character in the code page, becomes U+0081.
    Plat_Cp1252ToUtf8("a\x80\x9F\xA0\xFF\x81", sz, sizeof(sz));
    EXPECT_STREQ(sz, "a\u20AC\u0178\u00A0\u00FF\u0081");
    Plat_Cp1252ToUtf8("\x84Weiter\x93", sz, sizeof(sz));
    EXPECT_STREQ(sz, "\u201EWeiter\u201C") << "German quotation marks";
    // Two letters, three bytes for the euro sign and the terminator would need six bytes of room.
    // With five the sign is left out whole, and the length returned does not count the terminator.
    EXPECT_EQ(Plat_Cp1252ToUtf8("ab\x80", sz, 5), 2u) << "the euro sign needs three bytes";
    EXPECT_STREQ(sz, "ab");
}

TEST_F(WindowTest, MouseMapsIntoThePictureThroughTheBars)
{
    PLAT_WINDOW* pWindow = Plat_CreateWindow("TestWnd", "", 100, 60, nullptr);
    ASSERT_NE(pWindow, nullptr);
    Plat_SetWindowPictureSize(pWindow, 800, 600);
    Plat_SetWindowClientSize(pWindow, 1600, 600);
    // The picture is 800 wide in the middle: bars of 400 on both sides.
    struct
    {
        // A window position and the picture position expected for it. At scale 1, x 800 less the
        // bar of 400 gives 400; x 100 would give -300 and is held at 0, and 1500 would give 1100
        // and is held at 799.
        int wx, wy, px, py;
    } aCases[] = {{400, 0, 0, 0},
                  {800, 300, 400, 300},
                  {1199, 599, 799, 599},
                  {100, 10, 0, 10},
                  {1500, 700, 799, 599}};
    for (auto& c : aCases)
    {
        int x, y;
        Plat_WindowToPicture(pWindow, c.wx, c.wy, &x, &y);
        EXPECT_EQ(std::make_pair(x, y), std::make_pair(c.px, c.py)) << c.wx << "," << c.wy;
    }
    EXPECT_TRUE(Plat_SetWindowFullScreen(pWindow, 1));
    EXPECT_TRUE(Plat_IsWindowFullScreen(pWindow));
    Plat_DestroyWindow(pWindow);
}

TEST_F(WindowTest, PumpFeedsTheInputLayerAndKeepsAltReturn)
{
    PLAT_WINDOW* pWindow = Plat_CreateWindow("TestWnd", "", 100, 60, nullptr);
    ASSERT_NE(pWindow, nullptr);
    if (pWindow->pSdlWindow == nullptr)
    {
        // The skip returns from the test at once, so the window has to be destroyed before it.
        Plat_DestroyWindow(pWindow);
        GTEST_SKIP() << "no window system here";
    }
    Plat_SetWindowPictureSize(pWindow, 800, 600);
    Plat_SetWindowClientSize(pWindow, 1600, 600);
    // Creating and resizing the window may have produced events of their own; they are pumped and
    // thrown away, so that only the simulated ones are counted below.
    Plat_PumpWindowEvents();
    Plat_ClearInputEvents();

    // SDL scancodes. The input layer uses other numbers, so space arrives there as 57.
    const int RETURN = 40, SPACE = 44;
    // The last two arguments say whether the key is down and whether Alt is held.
    Plat_SimulateKey(pWindow, SPACE, 1, 0);
    Plat_SimulateKey(pWindow, RETURN, 1, 1); // Alt+Return
    Plat_SimulateKey(pWindow, RETURN, 0, 1);
    Plat_SimulateMouseMove(pWindow, 800, 300);
    // Alt let go before Return: that release is the toggle's too.
    Plat_SimulateKey(pWindow, RETURN, 1, 1);
    // A release follows the fate of its press, not the state of Alt at that moment: this one is
    // swallowed without Alt, and the last one below is passed on although Alt is held.
    Plat_SimulateKey(pWindow, RETURN, 0, 0);
    // Return pressed before Alt belongs to the game, release and all.
    Plat_SimulateKey(pWindow, RETURN, 1, 0);
    Plat_SimulateKey(pWindow, RETURN, 0, 1);
    Plat_PumpWindowEvents();

    std::vector<PLAT_INPUTEVENT> aEvents;
    PLAT_INPUTEVENT event;
    while (Plat_PopInputEvent(&event))
        aEvents.push_back(event);
    ASSERT_EQ(aEvents.size(), 5u) << "space, the move, then the Return pressed without Alt (key, "
                                     "character, release); Alt+Return stays with the window";
    EXPECT_EQ(aEvents[0].eType, PLAT_INPUTEVENT::KEY_DOWN);
    EXPECT_EQ(aEvents[0].nCode, 57) << "space's key code";
    EXPECT_EQ(aEvents[1].eType, PLAT_INPUTEVENT::MOUSE_MOVE);
    EXPECT_EQ(std::make_pair(aEvents[1].nX, aEvents[1].nY), std::make_pair(400, 300))
        << "the middle of the window is the middle of the picture";
    EXPECT_EQ(aEvents[2].eType, PLAT_INPUTEVENT::KEY_DOWN);
    EXPECT_EQ(aEvents[3].eType, PLAT_INPUTEVENT::CHARACTER);
    EXPECT_EQ(aEvents[4].eType, PLAT_INPUTEVENT::KEY_UP);
    EXPECT_EQ(aEvents[4].nCode, aEvents[2].nCode);
    EXPECT_FALSE(Plat_IsWindowFullScreen(pWindow)) << "two toggles: full screen and back";
    Plat_DestroyWindow(pWindow);
}

TEST(MessageBox, WithoutAScreenGoesToStandardError)
{
    // The tests run under the dummy video driver: no box can appear.
    testing::internal::CaptureStderr();
    EXPECT_EQ(Plat_MessageBox("Application could not be initialized.", "", PLAT_ICON_STOP), 1)
        << "OK is the answer";
    // Fetching the text also ends the capture, so standard error works normally again afterwards.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Application could not be initialized.\n");
}
