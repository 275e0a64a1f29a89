#include "engine/platform/MessageBox.h"

#include "engine/platform/Cp1252.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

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
        if (SDL_ShowSimpleMessageBox(nFlags, szCaption, szText, nullptr) == 0)
            return 1;
    }
    if (pszCaption && *pszCaption)
        fprintf(stderr, "%s: %s\n", pszCaption, pszText ? pszText : "");
    else
        fprintf(stderr, "%s\n", pszText ? pszText : "");
    return 1;
}
