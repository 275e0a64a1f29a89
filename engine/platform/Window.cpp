#include "engine/platform/Window.h"

#include "engine/platform/Cp1252.h"
#include "engine/platform/Display.h"
#include "engine/platform/DisplayInternal.h"
#include "engine/platform/InputEvents.h"
#include "engine/platform/InputPad.h"
#include "engine/platform/WindowInternal.h"
#include "engine/platform/WindowMessages.h"
#include "engine/platform/WindowSystem.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
enum
{
    ERROR_NONE = 0,
    ERROR_CLASS_EXISTS = 1410, // the numbers of the codes players may see in a log
    ERROR_CLASS_UNKNOWN = 1411,
    ERROR_WINDOW_SYSTEM = 1412,
};

struct WINDOWCLASS
{
    std::string sName;
    // Copied into each window at creation, so unregistering a class leaves its existing windows
    // working. May be null, in which case Send uses Plat_DefWindowProc.
    PLAT_WNDPROC pfnWindowProc;
};

std::vector<WINDOWCLASS> g_aClasses;
// The live windows in creation order. Being in this list is what makes a window live, and the
// front one is the one the mouse mapping uses.
std::vector<PLAT_WINDOW*> g_apWindows;
// Destroyed windows' records, kept for good (see Plat_DestroyWindow). The
// list itself is never freed either, so that the records stay reachable
// until the process ends.
std::vector<PLAT_WINDOW*>& Destroyed()
{
    static std::vector<PLAT_WINDOW*>* s_pList = new std::vector<PLAT_WINDOW*>;
    return *s_pList;
}
// Written on failure only and not cleared by a later success, so it tells something only right
// after a call that failed.
int g_nLastError = ERROR_NONE;
// Video is tried once; after a failure, later windows become records without a second attempt.
int g_bVideoTried = 0;
// The pump and the cursor calls read this flag directly instead of calling HasVideo, so that they
// do not start video themselves.
int g_bVideo = 0;
SDL_Cursor* g_pHandCursor = nullptr;

// SDL turns SIGINT and SIGTERM into a quit event; a closed terminal (SIGHUP)
// would otherwise end the game on the spot, before it writes the player's
// files. The handler only notes it: the pump turns it into a close request.
volatile std::sig_atomic_t g_bHangUp = 0;
extern "C" void OnHangUp(int)
{
    g_bHangUp = 1;
}

// Left alone where the hang-up is ignored (nohup): the player asked for that.
void CatchHangUp()
{
    struct sigaction old = {};
    if (sigaction(SIGHUP, nullptr, &old) != 0 || old.sa_handler != SIG_DFL)
        return;
    struct sigaction sa = {};
    sa.sa_handler = OnHangUp;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGHUP, &sa, nullptr);
}

// Video is started with the first window; where it cannot start (no display)
// windows exist as records only.
int HasVideo()
{
    if (!g_bVideoTried)
    {
        g_bVideoTried = 1;
        g_bVideo = SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (g_bVideo)
            CatchHangUp();
    }
    return g_bVideo;
}

// Finds the live window an SDL event belongs to. Windows that are records only have no SDL id and
// are skipped; null means the event's window is gone or was not created here.
PLAT_WINDOW* FindWindow(uint32_t nSdlWindowID)
{
    for (PLAT_WINDOW* p : g_apWindows)
    {
        if (p->pSdlWindow && SDL_GetWindowID(p->pSdlWindow) == nSdlWindowID)
            return p;
    }
    return nullptr;
}

// Calls the procedure at once and returns its result. The window may be destroyed by the time this
// returns, since the default answer to PLAT_WM_CLOSE does that.
intptr_t Send(PLAT_WINDOW* pWindow, unsigned int nMessage, uintptr_t wParam, intptr_t lParam)
{
    if (pWindow->pfnWindowProc)
        return pWindow->pfnWindowProc(pWindow, nMessage, wParam, lParam);
    return Plat_DefWindowProc(pWindow, nMessage, wParam, lParam);
}

// Packs two numbers into the low and high 16 bits: 640 and 480 give 0x01E00280. The masks keep a
// negative coordinate from spilling into the other half; -5 arrives as 0xFFFB, so a reader of
// PLAT_WM_MOVE has to take each half as a signed 16-bit number.
intptr_t PackSize(int nWidth, int nHeight)
{
    return static_cast<intptr_t>((static_cast<uint32_t>(nWidth) & 0xFFFF) |
                                 ((static_cast<uint32_t>(nHeight) & 0xFFFF) << 16));
}

void TranslateWindowEvent(const SDL_WindowEvent& e)
{
    PLAT_WINDOW* pWindow = FindWindow(e.windowID);
    if (pWindow == nullptr)
        return;
    switch (e.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        Plat_PostMessage(pWindow, PLAT_WM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        if (!pWindow->bFullScreen)
        {
            pWindow->nWindowedWidth = e.data1;
            pWindow->nWindowedHeight = e.data2;
        }
        Plat_PostMessage(pWindow, PLAT_WM_SIZE, 0, PackSize(e.data1, e.data2));
        break;
    case SDL_WINDOWEVENT_MOVED:
        Plat_PostMessage(pWindow, PLAT_WM_MOVE, 0, PackSize(e.data1, e.data2));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Plat_PostMessage(pWindow, PLAT_WM_ACTIVATE, 1, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        Plat_PostMessage(pWindow, PLAT_WM_ACTIVATE, 0, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        Plat_PostMessage(pWindow, PLAT_WM_PAINT, 0, 0);
        break;
    case SDL_WINDOWEVENT_SHOWN:
        Plat_PostMessage(pWindow, PLAT_WM_SHOWWINDOW, 1, 0);
        break;
    case SDL_WINDOWEVENT_HIDDEN:
        Plat_PostMessage(pWindow, PLAT_WM_SHOWWINDOW, 0, 0);
        break;
    default:
        break;
    }
}

// The Return (or Enter) whose press toggled full screen: its release is kept
// from the game too, whether or not Alt is still held then (players often let
// go of Alt first, and a lone release of Return would work the menu).
SDL_Keycode g_nToggleKey = SDLK_UNKNOWN;

// Alt+Return toggles desktop full screen, as players expect of a game here.
// The key goes no further, so the game never sees a stray Return. A Return
// pressed before Alt went to the game, and so do its repeats and release.
int HandleFullScreenKey(const SDL_KeyboardEvent& e)
{
    SDL_Keycode nKey = e.keysym.sym;
    if (e.type != SDL_KEYDOWN)
    {
        // SDLK_UNKNOWN also means that no toggle is pending. Without the second test, the release
        // of a key that has no key code would match it and be swallowed.
        if (nKey != g_nToggleKey || nKey == SDLK_UNKNOWN)
            return 0;
        // With Alt down, Return down, Alt up, Return up, the last event ends here: it is swallowed
        // and the key is forgotten, so the next plain Return reaches the game.
        g_nToggleKey = SDLK_UNKNOWN;
        return 1;
    }
    // Holding the toggle key down switches once only; its repeats are swallowed without another
    // switch.
    if (e.repeat)
        return nKey == g_nToggleKey;
    if ((nKey != SDLK_RETURN && nKey != SDLK_KP_ENTER) || !(e.keysym.mod & KMOD_ALT))
        return 0;
    // Stored before the window is looked up, so the release is swallowed even when no window
    // matches or the switch fails.
    g_nToggleKey = nKey;
    PLAT_WINDOW* pWindow = FindWindow(e.windowID);
    if (pWindow)
        Plat_SetWindowFullScreen(pWindow, !pWindow->bFullScreen);
    return 1;
}

// Integer division rounds towards zero, which would round a negative half upwards. Here -5 gives
// -((1 + 5) / 2) = -3, where -5 / 2 would be -2; 5 gives 2.
int FloorHalf(int n)
{
    return n >= 0 ? n / 2 : -((1 - n) / 2);
}

// Centred by the size asked for: the window system may report a new size
// only later. Halves are rounded downwards, also when the window is larger
// than the screen.
void Centre(PLAT_WINDOW* pWindow)
{
    SDL_Rect bounds;
    int nDisplay = SDL_GetWindowDisplayIndex(pWindow->pSdlWindow);
    // SDL returns a negative display index on failure, and the first display stands in for it.
    // Without bounds the window stays where it is.
    if (SDL_GetDisplayBounds(nDisplay < 0 ? 0 : nDisplay, &bounds) != 0)
        return;
    // The bounds start at the display's place on the whole desktop, so the window stays on its own
    // screen: a display at x 1920, 1920 wide, with a picture 640 wide gives 1920 + 640 = 2560.
    int nX = bounds.x + FloorHalf(bounds.w - pWindow->nPictureWidth);
    int nY = bounds.y + FloorHalf(bounds.h - pWindow->nPictureHeight);
    // SDL sends nothing for the position it believes the window has, which
    // is not always where the window system put it.
    int nOldX, nOldY;
    SDL_GetWindowPosition(pWindow->pSdlWindow, &nOldX, &nOldY);
    // Moving one pixel aside first makes the second call a real change, which SDL does pass on.
    if (nOldX == nX && nOldY == nY)
        SDL_SetWindowPosition(pWindow->pSdlWindow, nX + 1, nY);
    SDL_SetWindowPosition(pWindow->pSdlWindow, nX, nY);
}

// Compares addresses and does not look into the record, so it can be asked about a window that was
// destroyed. The answer is reliable because Plat_DestroyWindow keeps old records and their
// addresses are not reused.
int IsLive(const PLAT_WINDOW* pWindow)
{
    return std::find(g_apWindows.begin(), g_apWindows.end(), pWindow) != g_apWindows.end();
}

// Mouse positions reach the input layer in picture coordinates, through the
// letterbox of the game's window (the first one; the game has only one).
void MapToPicture(int nWindowX, int nWindowY, int* pnPictureX, int* pnPictureY)
{
    Plat_WindowToPicture(g_apWindows.empty() ? nullptr : g_apWindows.front(), nWindowX, nWindowY,
                         pnPictureX, pnPictureY);
}

void DispatchQueued(void* pWindow, unsigned int nMessage, uintptr_t wParam, intptr_t lParam)
{
    PLAT_WINDOW* p = static_cast<PLAT_WINDOW*>(pWindow);
    if (IsLive(p))
        Send(p, nMessage, wParam, lParam);
}

void CloseAll()
{
    for (PLAT_WINDOW* p : g_apWindows)
        Plat_PostMessage(p, PLAT_WM_CLOSE, 0, 0);
}

void DrainWindowSystem()
{
    if (!g_bVideo)
        return;
    if (g_bHangUp)
    {
        g_bHangUp = 0;
        CloseAll();
    }
    SDL_Event e;
    while (SDL_PollEvent(&e))
    {
        switch (e.type)
        {
        case SDL_QUIT:
            // A signal or the session ending: every window is asked to close,
            // as a click on its close box would.
            CloseAll();
            break;
        case SDL_SYSWMEVENT:
            for (PLAT_WINDOW* p : g_apWindows)
            {
                if (Plat_IsWindowDestroyedOutside(e, p->pSdlWindow))
                {
                    p->bGoneOutside = 1;
                    Plat_PostMessage(p, PLAT_WM_CLOSE, 0, 0);
                }
            }
            break;
        case SDL_WINDOWEVENT:
            TranslateWindowEvent(e.window);
            Plat_InputFeedSdlEvent(&e); // focus changes
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (!HandleFullScreenKey(e.key))
                Plat_InputFeedSdlEvent(&e);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            Plat_InputFeedPadEvent(&e);
            break;
        case SDL_TEXTINPUT:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            Plat_InputFeedSdlEvent(&e);
            break;
        default:
            break;
        }
    }
    // Without a window system the windows are gone; closing them ends the
    // game by its usual path.
    if (Plat_TakeWindowSystemLoss())
        CloseAll();
}
} // namespace

int Plat_IsWindowClassRegistered(const char* pszClassName)
{
    for (const WINDOWCLASS& c : g_aClasses)
    {
        // Comparing a std::string with a null pointer is undefined, so the pointer is tested
        // first; a null name matches no class.
        if (pszClassName && c.sName == pszClassName)
            return 1;
    }
    return 0;
}

int Plat_RegisterWindowClass(const char* pszClassName, PLAT_WNDPROC pfnWindowProc)
{
    // A null or empty name gets the same code as a duplicate. Refusing duplicates keeps names
    // unique, so a lookup has one possible match.
    if (pszClassName == nullptr || *pszClassName == '\0' ||
        Plat_IsWindowClassRegistered(pszClassName))
    {
        g_nLastError = ERROR_CLASS_EXISTS;
        return 0;
    }
    g_aClasses.push_back(WINDOWCLASS{pszClassName, pfnWindowProc});
    return 1;
}

void Plat_UnregisterWindowClass(const char* pszClassName)
{
    g_aClasses.erase(std::remove_if(g_aClasses.begin(), g_aClasses.end(),
                                    [&](const WINDOWCLASS& c)
                                    { return pszClassName && c.sName == pszClassName; }),
                     g_aClasses.end());
}

int Plat_GetLastError()
{
    return g_nLastError;
}

PLAT_WINDOW* Plat_CreateWindow(const char* pszClassName, const char* pszCaption, int nWidth,
                               int nHeight, void* pCreateParam)
{
    const WINDOWCLASS* pClass = nullptr;
    for (const WINDOWCLASS& c : g_aClasses)
    {
        if (pszClassName && c.sName == pszClassName)
            pClass = &c;
    }
    if (pClass == nullptr)
    {
        g_nLastError = ERROR_CLASS_UNKNOWN;
        return nullptr;
    }
    PLAT_WINDOW* pWindow = new PLAT_WINDOW();
    pWindow->pfnWindowProc = pClass->pfnWindowProc;
    pWindow->pszCaption = strdup(pszCaption ? pszCaption : "");
    pWindow->nClientWidth = nWidth;
    pWindow->nClientHeight = nHeight;
    pWindow->nPictureWidth = nWidth;
    pWindow->nPictureHeight = nHeight;
    if (HasVideo())
    {
        char szCaption[1024];
        Plat_Cp1252ToUtf8(pWindow->pszCaption, szCaption, sizeof(szCaption));
        pWindow->pSdlWindow = SDL_CreateWindow(
            szCaption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(nWidth, 1),
            std::max(nHeight, 1), SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
        if (pWindow->pSdlWindow == nullptr)
        {
            free(pWindow->pszCaption);
            delete pWindow;
            g_nLastError = ERROR_WINDOW_SYSTEM;
            return nullptr;
        }
        Plat_GuardWindowSystem(pWindow->pSdlWindow);
    }
    g_apWindows.push_back(pWindow);
    Plat_SetMessageDispatcher(&DispatchQueued);
    Plat_SetMessagePump(&Plat_PumpWindowEvents);
    Plat_SetPictureMapper(&MapToPicture);
    Send(pWindow, PLAT_WM_CREATE, 0, reinterpret_cast<intptr_t>(pCreateParam));
    return pWindow;
}

void Plat_DestroyWindow(PLAT_WINDOW* pWindow)
{
    if (pWindow == nullptr || !IsLive(pWindow))
        return;
    Send(pWindow, PLAT_WM_DESTROY, 0, 0);
    g_apWindows.erase(std::remove(g_apWindows.begin(), g_apWindows.end(), pWindow),
                      g_apWindows.end());
    if (pWindow->pDisplay)
        Plat_DetachDisplay(pWindow->pDisplay);
    // NOTE: without its window system SDL would wait for ever for it to
    // confirm the window's end; the window went with it anyway.
    if (pWindow->pSdlWindow && !Plat_IsWindowSystemLost())
    {
        if (SDL_Renderer* pRenderer = SDL_GetRenderer(pWindow->pSdlWindow))
            SDL_DestroyRenderer(pRenderer);
        if (pWindow->bGoneOutside)
            Plat_ConfirmWindowGone(pWindow->pSdlWindow);
        SDL_DestroyWindow(pWindow->pSdlWindow);
    }
    free(pWindow->pszCaption);
    pWindow->pszCaption = nullptr;
    pWindow->pSdlWindow = nullptr;
    // Messages for it may still wait in the queue. The record is kept, so
    // that no later window takes its address and receives them.
    Destroyed().push_back(pWindow);
}

// Only PLAT_WM_CLOSE has an effect. A procedure that handles that message without passing it on
// keeps the window open.
intptr_t Plat_DefWindowProc(PLAT_WINDOW* pWindow, unsigned int nMessage, uintptr_t, intptr_t)
{
    if (nMessage == PLAT_WM_CLOSE)
        Plat_DestroyWindow(pWindow);
    return 0;
}

void Plat_SetWindowUserData(PLAT_WINDOW* pWindow, void* pData)
{
    // The window does not own this pointer; destroying the window does not free what it points to.
    if (pWindow)
        pWindow->pUserData = pData;
}

void* Plat_GetWindowUserData(const PLAT_WINDOW* pWindow)
{
    return pWindow ? pWindow->pUserData : nullptr;
}

void Plat_ShowWindow(PLAT_WINDOW* pWindow, int bShow)
{
    if (pWindow == nullptr)
        return;
    // Recorded for windows without SDL too.
    pWindow->bShown = bShow ? 1 : 0;
    if (pWindow->pSdlWindow)
    {
        if (bShow)
        {
            // Showing comes before centring, since a position set earlier may not survive.
            // SDL_PumpEvents only gathers events into SDL's queue, where the next drain still
            // finds them. A full-screen window covers its display and is not moved.
            SDL_ShowWindow(pWindow->pSdlWindow);
            // Some window systems place a window only once it is mapped.
            SDL_PumpEvents();
            if (!pWindow->bFullScreen)
                Centre(pWindow);
        }
        else
            SDL_HideWindow(pWindow->pSdlWindow);
    }
}

void Plat_SetWindowCaption(PLAT_WINDOW* pWindow, const char* pszCaption)
{
    if (pWindow == nullptr)
        return;
    free(pWindow->pszCaption);
    pWindow->pszCaption = strdup(pszCaption ? pszCaption : "");
    if (pWindow->pSdlWindow)
    {
        char szCaption[1024];
        Plat_Cp1252ToUtf8(pWindow->pszCaption, szCaption, sizeof(szCaption));
        SDL_SetWindowTitle(pWindow->pSdlWindow, szCaption);
    }
}

const char* Plat_GetWindowCaption(const PLAT_WINDOW* pWindow)
{
    // The text belongs to the window and is valid until the next caption change or the window's
    // destruction.
    return pWindow ? pWindow->pszCaption : nullptr;
}

int Plat_SetWindowIcon(PLAT_WINDOW* pWindow, const uint32_t* pPixels, int nWidth, int nHeight)
{
    if (pWindow == nullptr || pPixels == nullptr || nWidth <= 0 || nHeight <= 0)
        return 0;
    // Without a window system there is nothing to set, and valid arguments count as success.
    if (pWindow->pSdlWindow == nullptr)
        return 1;
    // The surface uses the caller's pixels in place, with rows of nWidth * 4 bytes and no padding
    // (128 bytes for a width of 32). SDL_SetWindowIcon makes its own copy, so the surface can be
    // freed at once and the pixels stay the caller's.
    SDL_Surface* pIcon = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(pPixels), nWidth, nHeight, 32, nWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (pIcon == nullptr)
        return 0;
    SDL_SetWindowIcon(pWindow->pSdlWindow, pIcon);
    SDL_FreeSurface(pIcon);
    return 1;
}

void Plat_SetWindowPictureSize(PLAT_WINDOW* pWindow, int nWidth, int nHeight)
{
    if (pWindow == nullptr || nWidth <= 0 || nHeight <= 0)
        return;
    // Stored first because Centre works from these numbers, and in full screen too, where they
    // change the mapping while the window keeps its size.
    pWindow->nPictureWidth = nWidth;
    pWindow->nPictureHeight = nHeight;
    if (pWindow->pSdlWindow == nullptr)
    {
        if (!pWindow->bFullScreen)
        {
            pWindow->nClientWidth = nWidth;
            pWindow->nClientHeight = nHeight;
        }
        return;
    }
    // The client size in the record is not updated here: while there is an SDL window,
    // Plat_GetWindowClientSize asks SDL.
    if (!pWindow->bFullScreen)
    {
        SDL_SetWindowSize(pWindow->pSdlWindow, nWidth, nHeight);
        Centre(pWindow);
    }
}

void Plat_SetWindowClientSize(PLAT_WINDOW* pWindow, int nWidth, int nHeight)
{
    if (pWindow == nullptr || nWidth <= 0 || nHeight <= 0)
        return;
    if (pWindow->pSdlWindow)
        SDL_SetWindowSize(pWindow->pSdlWindow, nWidth, nHeight);
    pWindow->nClientWidth = nWidth;
    pWindow->nClientHeight = nHeight;
    pWindow->nWindowedWidth = nWidth;
    pWindow->nWindowedHeight = nHeight;
}

void Plat_GetWindowClientSize(const PLAT_WINDOW* pWindow, int* pnWidth, int* pnHeight)
{
    int nWidth = 0, nHeight = 0;
    // SDL is asked because the player or a switch to full screen may have changed the size. A null
    // window gives 0 x 0, and either output may be null.
    if (pWindow && pWindow->pSdlWindow)
        SDL_GetWindowSize(pWindow->pSdlWindow, &nWidth, &nHeight);
    else if (pWindow)
    {
        nWidth = pWindow->nClientWidth;
        nHeight = pWindow->nClientHeight;
    }
    if (pnWidth)
        *pnWidth = nWidth;
    if (pnHeight)
        *pnHeight = nHeight;
}

int Plat_SetWindowFullScreen(PLAT_WINDOW* pWindow, int bFullScreen)
{
    if (pWindow == nullptr)
        return 0;
    bFullScreen = bFullScreen ? 1 : 0;
    if (pWindow->pSdlWindow &&
        SDL_SetWindowFullscreen(pWindow->pSdlWindow,
                                bFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return 0;
    if (pWindow->pSdlWindow && !bFullScreen && pWindow->bFullScreen &&
        pWindow->nWindowedWidth > 0 && pWindow->nWindowedHeight > 0)
        SDL_SetWindowSize(pWindow->pSdlWindow, pWindow->nWindowedWidth, pWindow->nWindowedHeight);
    pWindow->bFullScreen = bFullScreen;
    return 1;
}

int Plat_IsWindowFullScreen(const PLAT_WINDOW* pWindow)
{
    return pWindow ? pWindow->bFullScreen : 0;
}

// Takes off the letterbox's left and top edges, then scales by picture size over letterbox size.
// With a = {240, 0, 1680, 1080} and a 640 x 480 picture, window x 960 gives 720 * 640 / 1440 =
// 320, while x 100 gives -62 and is clamped to 0. Without a window the coordinates pass through
// unchanged.
void Plat_WindowToPicture(const PLAT_WINDOW* pWindow, int nWindowX, int nWindowY, int* pnPictureX,
                          int* pnPictureY)
{
    int nX = nWindowX, nY = nWindowY;
    if (pWindow && pWindow->nPictureWidth > 0 && pWindow->nPictureHeight > 0)
    {
        int nClientW, nClientH;
        Plat_GetWindowClientSize(pWindow, &nClientW, &nClientH);
        int a[4];
        Plat_GetLetterbox(nClientW, nClientH, pWindow->nPictureWidth, pWindow->nPictureHeight, a);
        // An empty letterbox would mean a division by zero; the position then stays unscaled and
        // is only clamped.
        if (a[2] > a[0] && a[3] > a[1])
        {
            // The product is taken in 64 bits, so a large coordinate times the picture width does
            // not overflow an int.
            nX = static_cast<int>(static_cast<int64_t>(nWindowX - a[0]) * pWindow->nPictureWidth /
                                  (a[2] - a[0]));
            nY = static_cast<int>(static_cast<int64_t>(nWindowY - a[1]) * pWindow->nPictureHeight /
                                  (a[3] - a[1]));
        }
        // The last valid position is the size less one, 639 for a width of 640. The sizes were
        // tested above because std::clamp needs an upper bound not below the lower one.
        nX = std::clamp(nX, 0, pWindow->nPictureWidth - 1);
        nY = std::clamp(nY, 0, pWindow->nPictureHeight - 1);
    }
    if (pnPictureX)
        *pnPictureX = nX;
    if (pnPictureY)
        *pnPictureY = nY;
}

int Plat_GetCursorPicturePosition(int* pnX, int* pnY)
{
    PLAT_WINDOW* pWindow = g_apWindows.empty() ? nullptr : g_apWindows.front();
    // Wherever this function returns 0, the outputs are left unwritten.
    if (!g_bVideo || pWindow == nullptr || pWindow->pSdlWindow == nullptr)
        return 0;
    const char* pszDriver = SDL_GetCurrentVideoDriver();
    // These two drivers draw to no screen, so there is no real pointer to ask about.
    if (pszDriver == nullptr || strcmp(pszDriver, "dummy") == 0 ||
        strcmp(pszDriver, "offscreen") == 0)
        return 0;
    int nX = 0, nY = 0;
    if (strcmp(pszDriver, "x11") == 0)
    {
        // SDL's own mouse state is where its last event left it; the server
        // knows where the pointer is. The window's position is its client
        // area's on the screen, as SDL keeps it from the server's notices.
        int nWindowX = 0, nWindowY = 0;
        SDL_GetGlobalMouseState(&nX, &nY);
        SDL_GetWindowPosition(pWindow->pSdlWindow, &nWindowX, &nWindowY);
        nX -= nWindowX;
        nY -= nWindowY;
    }
    else if (SDL_GetMouseFocus() == pWindow->pSdlWindow)
        SDL_GetMouseState(&nX, &nY); // elsewhere the pointer's entry tells SDL where it is
    else
        return 0;
    Plat_WindowToPicture(pWindow, nX, nY, pnX, pnY);
    return 1;
}

void Plat_ShowCursor(int bShow)
{
    // Before video has started the call does nothing, and the wish is not remembered for later.
    if (g_bVideo)
        SDL_ShowCursor(bShow ? SDL_ENABLE : SDL_DISABLE);
}

void Plat_SetHandCursor(int bHand)
{
    if (!g_bVideo)
        return;
    if (bHand)
    {
        // Created on first use and kept for the next time. If creation fails, the cursor stays as
        // it is and the next call tries again.
        if (g_pHandCursor == nullptr)
            g_pHandCursor = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        if (g_pHandCursor)
            SDL_SetCursor(g_pHandCursor);
    }
    else
        SDL_SetCursor(SDL_GetDefaultCursor());
}

void Plat_PumpWindowEvents()
{
    DrainWindowSystem();
}

void Plat_PostMessage(PLAT_WINDOW* pWindow, unsigned int nMessage, uintptr_t wParam,
                      intptr_t lParam)
{
    Plat_PostWindowMessage(pWindow, nMessage, wParam, lParam);
}

void Plat_GetWindowSystemCaption(const PLAT_WINDOW* pWindow, char* pszDest, unsigned int nSize)
{
    if (pszDest == nullptr || nSize == 0)
        return;
    // Reads the title back from SDL, not from the record, so it shows what the conversion to UTF-8
    // produced. A title longer than nSize - 1 bytes is cut, and the result is terminated.
    const char* pszTitle =
        pWindow && pWindow->pSdlWindow ? SDL_GetWindowTitle(pWindow->pSdlWindow) : "";
    snprintf(pszDest, nSize, "%s", pszTitle ? pszTitle : "");
}

void Plat_RequestWindowClose(PLAT_WINDOW* pWindow)
{
    if (pWindow == nullptr)
        return;
    // A window without SDL has no id by which FindWindow could match an event, so its message is
    // posted directly. On both paths the window still exists when this returns; the close takes
    // effect in a later pass of the loop.
    if (pWindow->pSdlWindow == nullptr)
    {
        Plat_PostMessage(pWindow, PLAT_WM_CLOSE, 0, 0);
        return;
    }
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    e.window.windowID = SDL_GetWindowID(pWindow->pSdlWindow);
    SDL_PushEvent(&e);
}

void Plat_SimulateKey(PLAT_WINDOW* pWindow, int nScancode, int bDown, int bAlt)
{
    if (pWindow == nullptr || pWindow->pSdlWindow == nullptr)
        return;
    SDL_Event e;
    // Zeroing also sets repeat to 0, so a press counts as a first press and can toggle full
    // screen.
    memset(&e, 0, sizeof(e));
    e.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = SDL_GetWindowID(pWindow->pSdlWindow);
    e.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(nScancode);
    // The key code follows from the current keyboard layout and is what HandleFullScreenKey
    // compares: scan code 40 gives SDLK_RETURN, which with bDown and bAlt set switches full screen
    // at the next pump.
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    e.key.keysym.mod = bAlt ? KMOD_LALT : KMOD_NONE;
    SDL_PushEvent(&e);
}

void Plat_SimulateMouseMove(PLAT_WINDOW* pWindow, int nX, int nY)
{
    if (pWindow == nullptr || pWindow->pSdlWindow == nullptr)
        return;
    SDL_Event e;
    memset(&e, 0, sizeof(e));
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(pWindow->pSdlWindow);
    e.motion.x = nX;
    e.motion.y = nY;
    // This only queues an event. SDL's own mouse state does not move, so
    // Plat_GetCursorPicturePosition does not report the simulated position.
    SDL_PushEvent(&e);
}
