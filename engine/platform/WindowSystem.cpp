#include "engine/platform/WindowSystem.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace
{
std::atomic<int> g_bLost{0};
std::atomic<int> g_bLossTaken{0};
int g_bHandlersSet = 0;

// A request about a window that another program destroyed fails with
// BadWindow; SDL goes on making such requests until the game has closed the
// window, and each failure is harmless.
int OnError(Display*, XErrorEvent* pError)
{
    fprintf(stderr, "trotters: the window system refused request %d.%d (error %d); going on.\n",
            pError->request_code, pError->minor_code, pError->error_code);
    return 0;
}

// NOTE: Xlib's own handler for a lost connection exits before the exit
// handler gets its turn, so both are replaced. Once they return, Xlib marks
// the connection broken and every later call on it returns at once.
void OnIOErrorExit(Display*, void*) {}

int OnIOError(Display* pDisplay)
{
    if (!g_bLost.exchange(1))
        fprintf(stderr, "trotters: the connection to the window system was lost; ending.\n");
    XSetIOErrorExitHandler(pDisplay, &OnIOErrorExit, nullptr);
    return 0;
}

int GetX11Info(SDL_Window* pWindow, SDL_SysWMinfo* pInfo)
{
    SDL_VERSION(&pInfo->version);
    return pWindow && SDL_GetWindowWMInfo(pWindow, pInfo) && pInfo->subsystem == SDL_SYSWM_X11;
}
} // namespace

void Plat_GuardWindowSystem(SDL_Window* pWindow)
{
    SDL_SysWMinfo info;
    if (!GetX11Info(pWindow, &info))
        return;
    // SDL installs its own error handler, which ends the process, when its
    // video starts; the window comes after that.
    if (!g_bHandlersSet)
    {
        g_bHandlersSet = 1;
        XSetErrorHandler(&OnError);
        XSetIOErrorHandler(&OnIOError);
        // The window's destruction by another program comes only as a
        // window-system event.
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    }
    XSetIOErrorExitHandler(info.info.x11.display, &OnIOErrorExit, nullptr);
}

int Plat_IsWindowSystemLost()
{
    return g_bLost.load();
}

int Plat_TakeWindowSystemLoss()
{
    return g_bLost.load() && !g_bLossTaken.exchange(1);
}

void Plat_ConfirmWindowGone(SDL_Window* pWindow)
{
    SDL_SysWMinfo info;
    if (!GetX11Info(pWindow, &info))
        return;
    // Should SDL not wait, the event is read later as the unmapping of a
    // window it no longer knows, and passed over.
    XEvent event;
    memset(&event, 0, sizeof(event));
    event.xunmap.type = UnmapNotify;
    event.xunmap.display = info.info.x11.display;
    event.xunmap.event = info.info.x11.window;
    event.xunmap.window = info.info.x11.window;
    XPutBackEvent(info.info.x11.display, &event);
}

int Plat_IsWindowDestroyedOutside(const SDL_Event& e, SDL_Window* pWindow)
{
    if (e.type != SDL_SYSWMEVENT || e.syswm.msg == nullptr ||
        e.syswm.msg->subsystem != SDL_SYSWM_X11)
        return 0;
    const XEvent& xe = e.syswm.msg->msg.x11.event;
    SDL_SysWMinfo info;
    return xe.type == DestroyNotify && GetX11Info(pWindow, &info) &&
           xe.xdestroywindow.window == info.info.x11.window;
}
