/*
 * Passes the game's desktop requests straight to the platform layer and keeps no state; only the
 * message box icon is translated on the way.
 */
#include "engine/app/Desktop.h"

#include "engine/platform/MessageBox.h"
#include "engine/platform/Process.h"
#include "engine/platform/Window.h"

void CDesktop::StaticShowCursor(int bShow)
{
    Plat_ShowCursor(bShow);
}

void CDesktop::StaticSetHandCursor(int bHand)
{
    Plat_SetHandCursor(bHand);
}

int CDesktop::StaticOpenLink(const char* pszLink)
{
    return Plat_StartProcess("xdg-open", pszLink);
}

int CDesktop::StaticMessageBox(const char* pszText, const char* pszCaption, ICON eIcon)
{
    // An ICON value that matches neither test below is shown with the information icon.
    PLAT_MESSAGEBOX_ICON eWanted = PLAT_ICON_INFORMATION;
    if (eIcon == ICON_WARNING)
        eWanted = PLAT_ICON_WARNING;
    else if (eIcon == ICON_STOP)
        eWanted = PLAT_ICON_STOP;
    return Plat_MessageBox(pszText, pszCaption, eWanted);
}
