#pragma once

// What the game asks of the desktop beyond its window and devices: the mouse
// cursor, the opener of links and the message box of a start that cannot go
// on. This is the game's one way to the platform layer; everything else it
// reaches through the devices and the game frame.

#include "engine/Export.h"

class ENGINE_API CDesktop
{
public:
    enum ICON
    {
        ICON_INFORMATION,
        ICON_WARNING,
        ICON_STOP,
    };

    static void StaticShowCursor(int bShow);
    // The system's hand cursor while bHand, else the arrow.
    static void StaticSetHandCursor(int bHand);
    // Hands the link to the desktop's opener as its one argument, which no
    // shell reads. 1 when the opener started, 0 when it could not.
    static int StaticOpenLink(const char* pszLink);
    // The modal message box; without a window system the text goes to
    // standard error. Returns the button pressed (1 for OK).
    static int StaticMessageBox(const char* pszText, const char* pszCaption, ICON eIcon);
};
