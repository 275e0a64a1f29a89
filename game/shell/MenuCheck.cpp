/*
 * Walks a loaded menu tree and stops at the first fault, which it describes in the caller's
 * buffer; on success the buffer is left untouched. CheckMenuScript makes sure of a root and at
 * least one button, looks for each needed screen, and then checks the items from the root down.
 * The helpers count on that order, as they test neither for themselves.
 */
#include "game/shell/MenuCheck.h"

#include "engine/ui/Menu.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
// Refuses an empty name, a sign or a space, which strtoul would accept.
int IsNumber(const char* psz)
{
    if (*psz == 0)
        return 0;
    for (; *psz; ++psz)
    {
        if (*psz < '0' || *psz > '9')
            return 0;
    }
    return 1;
}

// Searches depth first, the node itself included. An item that is no submenu does not count, even
// with the right name.
int HasScreen(const CMenu::Item* pNode, const char* pszName)
{
    if (!pNode->IsSubMenu())
        return 0;
    if (strcmp(pNode->m_pszName, pszName) == 0)
        return 1;
    for (int i = 0; i < pNode->GetItemCount(); ++i)
    {
        if (HasScreen(pNode->GetItem(i), pszName))
            return 1;
    }
    return 0;
}

int CheckItems(const CMenu::Item* pNode, int nDepth, unsigned int nButtons, char* pszWhy,
               size_t nWhySize)
{
    for (int i = 0; i < pNode->GetItemCount(); ++i)
    {
        const CMenu::Item* pItem = pNode->GetItem(i);
        if (pItem->IsSubMenu())
        {
            if (!CheckItems(pItem, nDepth + 1, nButtons, pszWhy, nWhySize))
                return 0;
            continue;
        }
        // With 8 buttons, "7" passes and "8" is refused.
        if (!IsNumber(pItem->m_pszName) || strtoul(pItem->m_pszName, nullptr, 10) >= nButtons)
        {
            snprintf(pszWhy, nWhySize, "screen %s has a button \"%s\", but only 0 to %u exist",
                     pNode->m_pszName, pItem->m_pszName, nButtons - 1);
            return 0;
        }
        // nDepth is the number of screens above pNode, 0 for the root. At depth 1, -1 passes and
        // -2 is refused.
        if (pItem->m_nValue < 0 && -static_cast<long>(pItem->m_nValue) > nDepth)
        {
            snprintf(pszWhy, nWhySize,
                     "a button of screen %s goes back %d screens, but only %d lie above it",
                     pNode->m_pszName, -pItem->m_nValue, nDepth);
            return 0;
        }
    }
    return 1;
}
} // namespace

int CheckMenuScript(const CMenu* pMenu, const char* const* apszScreens, int nScreens,
                    unsigned int nButtons, char* pszWhy, size_t nWhySize)
{
    CMenu::Item* pRoot = pMenu ? pMenu->GetRoot() : nullptr;
    if (pRoot == nullptr || nButtons == 0)
    {
        snprintf(pszWhy, nWhySize, "it has no screens or there are no buttons");
        return 0;
    }
    for (int i = 0; i < nScreens; ++i)
    {
        if (!HasScreen(pRoot, apszScreens[i]))
        {
            snprintf(pszWhy, nWhySize, "it has no screen %s", apszScreens[i]);
            return 0;
        }
    }
    return CheckItems(pRoot, 0, nButtons, pszWhy, nWhySize);
}
