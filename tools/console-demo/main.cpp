// The engine's console over a running frame: a window with a moving scene,
// the console opened and closed with the key left of 1 (the grave accent),
// commands of the whole application chain with completion on Tab. See
// README.md.
#include "tools/console-demo/DemoFont.h"

#include "engine/app/Application.h"
#include "engine/command/Config.h"
#include "engine/core/Class.h"
#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDeviceDX6.h"
#include "engine/graphics/TextBox.h"
#include "engine/input/InputDevice.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/Surface.h"
#include "engine/platform/Window.h"
#include "engine/ui/Console.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
const char* const kWindowClass = "ConsoleDemoWnd";
const int kWidth = 800;
const int kHeight = 600;
const unsigned int kEscape = 1;

// Passes the text on as it comes: the format is ignored and no line end is added.
class CStdoutLog : public CTextOutDevice
{
public:
    void Serialize(FORMAT, const char* pszText) override { fputs(pszText, stdout); }
};

// Writes the back buffer (32-bit pixels, bytes blue, green, red, alpha) as a
// binary PPM.
int WriteScreenshot(CRenderDeviceDX6* pDevice, const char* pszPath)
{
    // The surface stays locked from here to the unlock at the end, so a failed fopen must still
    // run down to it and not return early.
    PLAT_LOCK lock;
    if (Plat_LockSurface(pDevice->GetBackBuffer(), &lock) != 0)
        return 0;
    FILE* pFile = fopen(pszPath, "wb");
    if (pFile)
    {
        fprintf(pFile, "P6\n%u %u\n255\n", lock.nWidth, lock.nHeight);
        std::vector<unsigned char> aRow(lock.nWidth * 3);
        for (unsigned int y = 0; y < lock.nHeight; ++y)
        {
            // Rows are stepped by the pitch, which can be larger than the width times 4.
            const unsigned char* p =
                static_cast<const unsigned char*>(lock.pPixels) + y * lock.nPitch;
            for (unsigned int x = 0; x < lock.nWidth; ++x)
            {
                // PPM wants red, green, blue: the pixel bytes 10 20 30 FF are written as 30 20 10,
                // without the alpha.
                aRow[x * 3 + 0] = p[x * 4 + 2];
                aRow[x * 3 + 1] = p[x * 4 + 1];
                aRow[x * 3 + 2] = p[x * 4 + 0];
            }
            fwrite(aRow.data(), 1, aRow.size(), pFile);
        }
        fclose(pFile);
    }
    Plat_UnlockSurface(pDevice->GetBackBuffer());
    return pFile != nullptr;
}
} // namespace

// Runs the demo as an application: Init builds window, devices, font and console, FrameFunc takes
// input and draws, and Exit takes everything down. With a screenshot path set, keys are scripted
// as well and the demo quits by itself at frame 60.
class CConsoleDemo : public CApplication
{
    DECLARE_CLASS(CConsoleDemo)
public:
    CConsoleDemo()
        : m_pWindow(nullptr), m_pRender(nullptr), m_pInput(nullptr), m_pFont(nullptr),
          m_pConsole(nullptr), m_nFrame(0), m_pszScreenshot(nullptr)
    {
    }

    // Only the pointer is kept, so the text must outlive the run; main passes a string from argv,
    // which does.
    void SetScreenshot(const char* pszPath) { m_pszScreenshot = pszPath; }

    // Returns 0 at the first step that fails. Members not reached by then are still null from the
    // constructor, and Exit allows for that.
    int Init() override
    {
        if (!Plat_IsWindowClassRegistered(kWindowClass) &&
            !Plat_RegisterWindowClass(kWindowClass, &CConsoleDemo::StaticWindowProc))
            return 0;
        m_pWindow = Plat_CreateWindow(kWindowClass, "Trotters console demo", kWidth, kHeight, this);
        if (m_pWindow == nullptr)
            return 0;
        Plat_SetWindowUserData(m_pWindow, this);
        m_pRender = static_cast<CRenderDevice*>(
            CObject::StaticConstructObject(CClass::StaticFindClass("CRenderDeviceDX6")));
        m_pInput = static_cast<CInputDevice*>(
            CObject::StaticConstructObject(CClass::StaticFindClass("CInputDeviceDX6")));
        // Tested left to right, so neither device is initialised unless both objects exist.
        if (m_pRender == nullptr || m_pInput == nullptr ||
            !m_pRender->Init(m_pWindow, kWidth, kHeight, 32, 0, 0, GetTextOut()) ||
            !m_pInput->Init(m_pWindow))
            return 0;
        m_pFont = CreateDemoFont(GetFileSys(), m_pRender, 2);
        if (m_pFont == nullptr)
            return 0;
        Plat_ShowWindow(m_pWindow, 1);
        // Everything typed goes down this application's chain: its own
        // commands, then the configuration's.
        m_pConsole = new CConsole(this);
        m_pConsole->Log("Trotters console. Press ` to open or close it, Escape to quit.\n");
        m_pConsole->Log("Try: classl<Tab>, varlist, set g_Speed 3, get g_Speed\n");
        // Gives Draw a speed to read before anything has been typed.
        GetConfig()->SetVarString("g_Speed", "1", 0);
        return 1;
    }

    // Undoes Init in reverse: the font goes before the device it was made for, and the window
    // after both devices that were set up on it. Each pointer is nulled, so a second call finds
    // nothing to free.
    void Exit() override
    {
        delete m_pConsole;
        m_pConsole = nullptr;
        if (m_pFont)
            m_pFont->Release();
        m_pFont = nullptr;
        if (m_pInput)
        {
            m_pInput->Exit();
            delete m_pInput;
        }
        m_pInput = nullptr;
        if (m_pRender)
        {
            m_pRender->Exit();
            delete m_pRender;
        }
        m_pRender = nullptr;
        if (m_pWindow)
        {
            // Cleared first, so that a destroy message caused by the next call finds no demo and
            // does not call Quit.
            Plat_SetWindowUserData(m_pWindow, nullptr);
            Plat_DestroyWindow(m_pWindow);
        }
        m_pWindow = nullptr;
    }

    void FrameFunc(const Frame& frame) override
    {
        ++m_nFrame;
        if (m_pszScreenshot)
            Script();
        m_pInput->Update(frame.nTime);
        // Escape quits only when the console did not take the input itself.
        if (!m_pConsole->HandleInput(m_pInput))
        {
            for (CTList<CInputDevice::Event>::Iterator it = m_pInput->BeginEvents(); !it.IsEnd();
                 ++it)
                if (it->nType == CInputDevice::EVENT_KEYDOWN && it->nCode == kEscape)
                    Quit();
        }
        Draw(frame);
        // Taken between Draw and Present, while the back buffer still holds the finished frame.
        if (m_pszScreenshot && m_nFrame == kScreenshotFrame)
        {
            WriteScreenshot(static_cast<CRenderDeviceDX6*>(m_pRender), m_pszScreenshot);
            Quit();
        }
        m_pRender->Present();
    }

private:
    static const int kScreenshotFrame = 60;

    // The keys of the screenshot: open the console, set and read a variable,
    // list the names that start with "bi", then complete "varl" and run it.
    void Script()
    {
        static const char s_szTyped[] = "set g_Speed 3\rget g_Speed\rbi\t\b\bvarl\t\r";
        // The counter is raised before Script runs, so the first frame is 1. The console is opened
        // in frame 2, ahead of the first character in frame 4.
        if (m_nFrame == 2)
        {
            Push(PLAT_INPUTEVENT::FOCUS_GAINED, 0);
            Push(PLAT_INPUTEVENT::KEY_DOWN, 41);
            Push(PLAT_INPUTEVENT::KEY_UP, 41);
        }
        // One character a frame: the 37 characters go out in frames 4 to 40, well before the
        // picture at frame 60. The sizeof below also counts the closing zero, which must not be
        // typed.
        int nChar = m_nFrame - 4;
        if (nChar >= 0 && nChar < static_cast<int>(sizeof(s_szTyped)) - 1)
            Push(PLAT_INPUTEVENT::CHARACTER, static_cast<unsigned char>(s_szTyped[nChar]));
    }
    static void Push(PLAT_INPUTEVENT::TYPE eType, int nCode)
    {
        PLAT_INPUTEVENT event = {};
        event.eType = eType;
        event.nCode = nCode;
        Plat_PushInputEvent(event);
    }

    // Later calls paint over earlier ones, so the console overlay has to come last.
    void Draw(const Frame& frame)
    {
        m_pRender->Clear(0, m_pRender->ColorToBBColor(0x00306030), 1.0f, 0);
        m_pRender->BeginScene();
        // A track and a row of boxes that run along it, so that the console
        // is seen to sit over a live frame.
        m_pRender->DrawRect(0, 420, kWidth, 120, m_pRender->ColorToBBColor(0x00B05A30));
        // The lines lie at 440, 452 and so on to 524, inside the track, which covers 420 to 540.
        for (int i = 0; i < 8; ++i)
            m_pRender->DrawRect(0, 440 + i * 12, kWidth, 2, m_pRender->ColorToBBColor(0x00F0E0D0));
        const float fSpeed = GetConfig()->GetVarFloat("g_Speed");
        const double t = frame.nTime / 1e6;
        for (int i = 0; i < 5; ++i)
        {
            // Box 2 at t = 10 and speed 1 stands at 840 + 300 = 1140, wrapped at 800 to 340; at
            // speed 3 it is 2820, wrapped to 420. The speed scales the whole elapsed time, not a
            // step, so a new g_Speed makes the boxes jump at once.
            int x =
                static_cast<int>(std::fmod(t * 60.0 * fSpeed * (1 + i * 0.2) + i * 150, kWidth));
            // Each box has 0x20 less in one byte and 0x10 more in the next: box 4 gets 0x007FC080.
            // With five boxes no byte runs over into its neighbour.
            unsigned long nColor = 0x00FF8080 - 0x00200000 * i + 0x00001000 * i;
            m_pRender->DrawRect(x, 400 - i * 8, 40, 40, m_pRender->ColorToBBColor(nColor));
        }
        RECT title = {0, 540, kWidth, 600};
        static const char s_szTitle[] = "TROTTERS ENGINE - CONSOLE DEMO";
        DrawTextBox(m_pRender, s_szTitle, sizeof(s_szTitle) - 1, m_pFont, &title,
                    TEXTBOX_ONELINE | TEXTBOX_VCENTER | TEXTBOX_HCENTER, nullptr);
        m_pConsole->DrawOverlay(m_pRender, m_pFont, frame.nTime, kWidth);
        m_pRender->EndScene();
    }

    static intptr_t StaticWindowProc(PLAT_WINDOW* pWindow, unsigned int nMessage, uintptr_t wParam,
                                     intptr_t lParam)
    {
        // Null until Init has stored the pointer and again once Exit has cleared it, hence the
        // test below.
        CConsoleDemo* pDemo = static_cast<CConsoleDemo*>(Plat_GetWindowUserData(pWindow));
        if (nMessage == PLAT_WM_DESTROY && pDemo)
            pDemo->Quit();
        return Plat_DefWindowProc(pWindow, nMessage, wParam, lParam);
    }

    PLAT_WINDOW* m_pWindow;
    CRenderDevice* m_pRender;
    CInputDevice* m_pInput;
    CFont* m_pFont;
    CConsole* m_pConsole;
    int m_nFrame;
    const char* m_pszScreenshot;
};

IMPLEMENT_CLASS(CConsoleDemo, CApplication);

int main(int argc, char** argv)
{
    CConsoleDemo* pDemo = new CConsoleDemo;
    if (argc == 3 && strcmp(argv[1], "--screenshot") == 0)
        pDemo->SetScreenshot(argv[2]);
    else if (argc != 1)
    {
        fprintf(stderr, "usage: console-demo [--screenshot FILE.ppm]\n");
        delete pDemo;
        return 2;
    }
    CStdoutLog log;
    int nResult = pDemo->Run(&log, ".", "console-demo.cfg");
    delete pDemo;
    return nResult;
}
