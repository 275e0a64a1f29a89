// A real click on a real X server, with openbox on it: the pointer rests in
// the middle of the screen before the window appears and never moves, so the
// window system sends no motion for where it is after the window grew to its
// size or went full screen. The press must still land under the pointer.
// Skipped, with a message, where Xvfb, openbox or xdotool cannot run.

#include "engine/graphics/RenderDeviceDX6.h"
#include "engine/input/InputDeviceDX6.h"
#include "engine/platform/Display.h"
#include "engine/platform/Window.h"
#include "tests/support/TextOutCapture.h"
#include "tests/support/Xvfb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
intptr_t MouseWindowProc(PLAT_WINDOW* pWindow, unsigned int nMessage, uintptr_t wParam,
                         intptr_t lParam)
{
    return Plat_DefWindowProc(pWindow, nMessage, wParam, lParam);
}

class CPointerScene
{
public:
    ~CPointerScene()
    {
        if (m_pDevice)
        {
            m_pDevice->Exit();
            delete m_pDevice;
        }
        m_Input.Exit();
        Plat_DestroyWindow(m_pWindow);
    }

    // xdotool on the display of DISPLAY.
    static int Xdo(const std::string& sArgs)
    {
        return system(("xdotool " + sArgs + " >/dev/null 2>&1").c_str()) == 0;
    }

    // Where the server says the pointer is, in picture coordinates of the
    // window as the server has placed and sized it (xwininfo, xdotool):
    // what the click must report, told without asking SDL.
    POINT ServerPointer() const
    {
        POINT at = {-1, -1};
        long nX = -1, nY = -1, nLeft = -1, nTop = -1, nWidth = 0, nHeight = 0;
        Read("xdotool getmouselocation", "x:%ld y:%ld", &nX, &nY);
        std::string sInfo = "xwininfo -id $(xdotool search --name '^Trotters$' | head -n 1)";
        Read(sInfo + " | grep 'Absolute upper-left X'", " Absolute upper-left X: %ld", &nLeft);
        Read(sInfo + " | grep 'Absolute upper-left Y'", " Absolute upper-left Y: %ld", &nTop);
        Read(sInfo + " | grep 'Width'", " Width: %ld", &nWidth);
        Read(sInfo + " | grep 'Height'", " Height: %ld", &nHeight);
        if (nX < 0 || nLeft < 0 || nWidth <= 0 || nHeight <= 0)
            return at;
        int a[4];
        Plat_GetLetterbox(static_cast<int>(nWidth), static_cast<int>(nHeight), 800, 600, a);
        at.x = std::clamp<long>((nX - nLeft - a[0]) * 800 / (a[2] - a[0]), 0, 799);
        at.y = std::clamp<long>((nY - nTop - a[1]) * 600 / (a[3] - a[1]), 0, 599);
        return at;
    }

    int Open()
    {
        if (!Plat_IsWindowClassRegistered("MouseWnd"))
            Plat_RegisterWindowClass("MouseWnd", &MouseWindowProc);
        m_pWindow = Plat_CreateWindow("MouseWnd", "Trotters", 100, 60, nullptr);
        if (m_pWindow == nullptr)
            return 0;
        Plat_ShowWindow(m_pWindow, 1);
        m_pDevice = static_cast<CRenderDeviceDX6*>(
            CObject::StaticConstructObject(CRenderDeviceDX6::StaticGetClass()));
        CTextOutCapture log;
        return m_pDevice->Init(m_pWindow, 800, 600, 32, 0, 0, &log) && m_Input.Init(m_pWindow);
    }

    // Frames until the window has the size, and the server agrees on where
    // the pointer is over it on two reads some frames apart (the window
    // manager has placed it). A busy machine may take its time; the limit,
    // a minute, is far beyond that.
    int FramesUntilClientSize(int nWidth, int nHeight)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        POINT previous = {-2, -2};
        while (std::chrono::steady_clock::now() < end)
        {
            int w = 0, h = 0;
            Plat_GetWindowClientSize(m_pWindow, &w, &h);
            Frames(15);
            if (w != nWidth || h != nHeight)
                continue;
            POINT at = ServerPointer();
            if (at.x >= 0 && at.x == previous.x && at.y == previous.y)
                return 1;
            previous = at;
        }
        return 0;
    }

    // The picture position the input device reports at the tick that reads
    // a click made with xdotool, (-1, -1) when no press arrived.
    POINT Click()
    {
        Frames(2);
        POINT at = {-1, -1};
        if (!Xdo("click 1"))
            return at;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (at.x < 0 && std::chrono::steady_clock::now() < end)
        {
            Frame();
            for (CTList<CInputDevice::Event>::Iterator it = m_Input.BeginEvents(); !it.IsEnd();
                 ++it)
                if (it->nType == CInputDevice::EVENT_MOUSEDOWN && it->nCode == 0)
                    at = m_Input.GetMousePosition();
        }
        return at;
    }

    void ToggleFullScreen()
    {
        const int RETURN = 40;
        Plat_SimulateKey(m_pWindow, RETURN, 1, 1);
        Plat_SimulateKey(m_pWindow, RETURN, 0, 1);
    }

private:
    template <typename... T>
    static void Read(const std::string& sCommand, const char* pszFormat, T*... pValues)
    {
        FILE* pPipe = popen((sCommand + " 2>/dev/null").c_str(), "r");
        if (pPipe == nullptr)
            return;
        char szLine[256] = {};
        if (fgets(szLine, sizeof(szLine), pPipe))
            sscanf(szLine, pszFormat, pValues...);
        pclose(pPipe);
    }

    void Frame()
    {
        usleep(20000);
        m_nTime += 20000;
        Plat_PumpWindowEvents();
        m_Input.Update(m_nTime);
        m_pDevice->Present();
    }
    void Frames(int n)
    {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    PLAT_WINDOW* m_pWindow = nullptr;
    CRenderDeviceDX6* m_pDevice = nullptr;
    CInputDeviceDX6 m_Input;
    int64_t m_nTime = 1000000;
};
} // namespace

TEST(XvfbMouse, ClickWithoutMotionLandsUnderThePointer)
{
    xvfb::CXvfb server;
    if (!server.IsRunning())
        GTEST_SKIP() << "Xvfb could not be started here; the real-window test needs it";
    if (system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xdotool is not installed";
    if (!server.StartWindowManager())
        GTEST_SKIP() << "openbox (or xprop) could not be started here";
    setenv("DISPLAY", server.Name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);

    CPointerScene scene;
    // The middle of the 1280 x 800 screen, before any window is there.
    ASSERT_TRUE(scene.Xdo("mousemove 640 400"));
    ASSERT_TRUE(scene.Open());
    ASSERT_TRUE(scene.FramesUntilClientSize(800, 600));
    POINT expected = scene.ServerPointer();
    POINT at = scene.Click();
    ASSERT_GE(expected.x, 0) << "xdotool and xwininfo tell where the pointer is";
    EXPECT_GT(expected.x, 200) << "the pointer is well inside the window";
    EXPECT_EQ(std::make_pair(at.x, at.y), std::make_pair(expected.x, expected.y))
        << "the window grew to its size under the still pointer";

    // Full screen (SDL puts the pointer where it last saw it in the window).
    scene.ToggleFullScreen();
    ASSERT_TRUE(scene.FramesUntilClientSize(xvfb::kScreenW, xvfb::kScreenH));
    expected = scene.ServerPointer();
    at = scene.Click();
    EXPECT_EQ(std::make_pair(at.x, at.y), std::make_pair(expected.x, expected.y)) << "full screen";

    scene.ToggleFullScreen();
    ASSERT_TRUE(scene.FramesUntilClientSize(800, 600));
    expected = scene.ServerPointer();
    at = scene.Click();
    EXPECT_EQ(std::make_pair(at.x, at.y), std::make_pair(expected.x, expected.y))
        << "back in the window";
}
