#include "engine/platform/MessageBox.h"

#include <cstdio>

int Plat_MessageBox(const char* pszText, const char* pszCaption, PLAT_MESSAGEBOX_ICON)
{
    if (pszCaption && *pszCaption)
        fprintf(stderr, "%s: %s\n", pszCaption, pszText ? pszText : "");
    else
        fprintf(stderr, "%s\n", pszText ? pszText : "");
    return 1;
}
