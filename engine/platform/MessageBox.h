#pragma once

// The modal message box of start-up failures. Without a window system it goes
// to standard error. Returns the button the user pressed (1 for OK).

#include "engine/Export.h"

enum PLAT_MESSAGEBOX_ICON
{
    PLAT_ICON_INFORMATION,
    PLAT_ICON_WARNING,
    PLAT_ICON_STOP,
};

ENGINE_API int Plat_MessageBox(const char* pszText, const char* pszCaption,
                               PLAT_MESSAGEBOX_ICON eIcon);
