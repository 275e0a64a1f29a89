#include "engine/platform/MessageBox.h"

#include "engine/platform/Cp1252.h"

#include <SDL.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// A box needs a window system to appear on; the dummy and offscreen drivers
// of tests and servers have none, and a box there would wait for nobody.
int HasScreen()
{
    const char* pszDriver = getenv("SDL_VIDEODRIVER");
    if (pszDriver && (strcmp(pszDriver, "dummy") == 0 || strcmp(pszDriver, "offscreen") == 0))
        return 0;
    const char* pszX = getenv("DISPLAY");
    const char* pszWayland = getenv("WAYLAND_DISPLAY");
    return (pszX && *pszX) || (pszWayland && *pszWayland);
}

// The box's process group while the game waits for it.
volatile sig_atomic_t s_nBoxGroup = 0;
const int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction s_aPrevious[3];

// In the game: a terminated game takes its box with it, then the signal does
// what it did before the box.
void OnGameEnded(int nSignal)
{
    if (s_nBoxGroup > 0)
        kill(-static_cast<pid_t>(s_nBoxGroup), SIGKILL);
    for (int i = 0; i < 3; ++i)
    {
        if (kEndSignals[i] == nSignal)
        {
            sigaction(nSignal, &s_aPrevious[i], nullptr);
            raise(nSignal);
        }
    }
}

// In the box's process: the game is gone (even killed outright), so the box
// and SDL's own child that draws it go too.
void OnParentGone(int)
{
    kill(0, SIGKILL);
}

// SDL draws the box in a child process of its own, which would outlive a
// game killed while the box is up. So the box runs in a process of ours, in
// a process group of its own that holds SDL's child too, and that group ends
// when the game ends. 1 when the box was shown, 0 when it could not be.
int ShowInOwnProcess(uint32_t nFlags, const char* pszCaption, const char* pszText)
{
    pid_t nGame = getpid();
    pid_t nChild = fork();
    if (nChild < 0)
        return 0;
    if (nChild == 0)
    {
        setpgid(0, 0);
        signal(SIGTERM, OnParentGone);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != nGame)
            _exit(2);
        _exit(SDL_ShowSimpleMessageBox(nFlags, pszCaption, pszText, nullptr) == 0 ? 0 : 1);
    }
    // Either side may set the group first; both do, so that no signal finds
    // the child still in the game's group.
    setpgid(nChild, nChild);
    s_nBoxGroup = nChild;
    struct sigaction action = {};
    action.sa_handler = OnGameEnded;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i)
        sigaction(kEndSignals[i], &action, &s_aPrevious[i]);
    int nStatus = 0;
    pid_t nWaited;
    while ((nWaited = waitpid(nChild, &nStatus, 0)) < 0 && errno == EINTR)
    {
    }
    s_nBoxGroup = 0;
    for (int i = 0; i < 3; ++i)
        sigaction(kEndSignals[i], &s_aPrevious[i], nullptr);
    return nWaited == nChild && WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 0;
}
} // namespace

int Plat_MessageBox(const char* pszText, const char* pszCaption, PLAT_MESSAGEBOX_ICON eIcon)
{
    if (HasScreen())
    {
        char szText[2048], szCaption[512];
        Plat_Cp1252ToUtf8(pszText, szText, sizeof(szText));
        Plat_Cp1252ToUtf8(pszCaption, szCaption, sizeof(szCaption));
        uint32_t nFlags = eIcon == PLAT_ICON_STOP      ? SDL_MESSAGEBOX_ERROR
                          : eIcon == PLAT_ICON_WARNING ? SDL_MESSAGEBOX_WARNING
                                                       : SDL_MESSAGEBOX_INFORMATION;
        // The box is modal and has one button, OK.
        if (ShowInOwnProcess(nFlags, szCaption, szText))
            return 1;
    }
    if (pszCaption && *pszCaption)
        fprintf(stderr, "%s: %s\n", pszCaption, pszText ? pszText : "");
    else
        fprintf(stderr, "%s\n", pszText ? pszText : "");
    return 1;
}
