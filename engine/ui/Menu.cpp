/*
 * Parses a menu script into a tree of owned nodes and moves a cursor through it. InitFromScript
 * finds the root and InitMenuItems recurses into each block. Afterwards m_pCurrent points at the
 * current submenu, while each node keeps its own selection, so going back finds the parent's
 * selection still in place. Parent links give the way up; Exit frees the whole tree through the
 * root.
 */
#include "engine/ui/Menu.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

IMPLEMENT_CLASS(CMenu, CResource);

namespace
{
const unsigned int MAX_TOKEN = 1024;
} // namespace

CMenu::CMenu() : m_pRoot(nullptr), m_pCurrent(nullptr) {}

CMenu::~CMenu()
{
    Exit();
}

int CMenu::Init(CFileSystem* pFileSys, const char* pszFileName, void*)
{
    CScript script;
    if (!script.Init(pFileSys, pszFileName, CScript::FORMAT_TEXT))
        return 0;
    return InitFromScript(script);
}

int CMenu::InitFromScript(const CScript& script)
{
    Exit();
    CScript::Block cursor;
    script.GetInitialBlock(cursor);
    char szToken[MAX_TOKEN];
    const char* pszToken;
    while ((pszToken = script.GetNextToken(szToken, sizeof(szToken), cursor)) != nullptr)
    {
        if (strcasecmp(pszToken, "menu") == 0)
            break;
    }
    if (pszToken)
    {
        char szName[MAX_TOKEN];
        CScript::Block block;
        if (!script.GetNextToken(szName, sizeof(szName), cursor) ||
            !script.GetNextBlock(block, cursor))
        {
            CResource::StaticSetLoadError("its first menu has no name or no { } block");
            return 0;
        }
        // Stored before its block is read, so a load that fails midway leaves the partial tree for
        // Exit to free. m_pCurrent stays null then, and the stepping and entering methods do
        // nothing.
        m_pRoot = StaticNewItem(szName, 0, nullptr);
        if (!InitMenuItems(m_pRoot, script, block, 1))
            return 0;
    }
    m_pCurrent = m_pRoot;
    if (m_pRoot == nullptr)
        CResource::StaticSetLoadError("it holds no \"menu\"");
    return m_pRoot != nullptr;
}

// block is a copy that serves as the reading position, so advancing it leaves the caller's own
// untouched.
int CMenu::InitMenuItems(Item* pNode, const CScript& script, CScript::Block block, int nDepth)
{
    char szToken[MAX_TOKEN];
    char szName[MAX_TOKEN];
    while (script.GetNextToken(szToken, sizeof(szToken), block))
    {
        if (strcasecmp(szToken, "menu") == 0)
        {
            CScript::Block subBlock;
            if (!script.GetNextToken(szName, sizeof(szName), block) ||
                !script.GetNextBlock(subBlock, block))
            {
                CResource::StaticSetLoadError("a menu has no name or no { } block");
                return 0;
            }
            // The root's block is level 1. A block at level 256 can still hold items, but a
            // submenu in it fails the load.
            if (nDepth >= MAX_DEPTH)
            {
                CResource::StaticSetLoadError("its menus nest deeper than %d", MAX_DEPTH);
                return 0;
            }
            Item* pChild = StaticNewItem(szName, 0, pNode);
            // Linked before the recursion, so that a failure inside still leaves the child owned
            // by the tree.
            pNode->m_Items.Add(pChild);
            if (!InitMenuItems(pChild, script, subBlock, nDepth + 1))
                return 0;
        }
        else if (strcasecmp(szToken, "item") == 0)
        {
            char szValue[MAX_TOKEN];
            if (!script.GetNextToken(szName, sizeof(szName), block) ||
                !script.GetNextToken(szValue, sizeof(szValue), block))
            {
                CResource::StaticSetLoadError("an item has no name or no value");
                return 0;
            }
            // atoi turns a value that is not a number into 0, which is a value for the program.
            pNode->m_Items.Add(StaticNewItem(szName, atoi(szValue), pNode));
        }
    }
    pNode->m_nSelected = 0;
    return 1;
}

// The caller must add the node to the parent's m_Items; pParent alone does not make it owned.
CMenu::Item* CMenu::StaticNewItem(const char* pszName, int nValue, Item* pParent)
{
    // Item holds a CTArray, so it is built with new rather than a raw block.
    Item* pItem = new Item;
    pItem->m_pszName = strdup(pszName);
    if (pItem->m_pszName == nullptr)
        abort();
    pItem->m_nValue = nValue;
    pItem->m_pParent = pParent;
    pItem->m_nSelected = -1;
    return pItem;
}

void CMenu::StaticDeleteItem(Item* pItem)
{
    // Children go first, while the array that holds them still exists.
    for (int i = 0; i < pItem->m_Items.GetCount(); ++i)
        StaticDeleteItem(pItem->m_Items[i]);
    free(pItem->m_pszName);
    delete pItem;
}

void CMenu::Exit()
{
    if (m_pRoot)
        StaticDeleteItem(m_pRoot);
    m_pRoot = nullptr;
    m_pCurrent = nullptr;
}

CMenu::Item* CMenu::StaticFindSubMenu(Item* pNode, const char* pszName)
{
    for (int i = 0; i < pNode->m_Items.GetCount(); ++i)
    {
        Item* pChild = pNode->m_Items[i];
        // A submenu whose block had no entries counts as an item here, and EnterSelectedItem hands
        // it out with value 0.
        if (!pChild->IsSubMenu())
            continue;
        if (strcmp(pChild->m_pszName, pszName) == 0)
            return pChild;
        if (Item* pFound = StaticFindSubMenu(pChild, pszName))
            return pFound;
    }
    return nullptr;
}

int CMenu::SetCurrentSubMenu(const char* pszName)
{
    if (m_pRoot == nullptr || pszName == nullptr)
        return 0;
    Item* pFound = StaticFindSubMenu(m_pRoot, pszName);
    if (pFound == nullptr)
        return 0;
    // The submenu's selection stays as it was, whereas EnterSelectedItem resets it to the first
    // entry.
    m_pCurrent = pFound;
    return 1;
}

const CMenu::Item* CMenu::EnterSelectedItem()
{
    if (m_pCurrent == nullptr || m_pCurrent->m_nSelected < 0 ||
        m_pCurrent->m_nSelected >= m_pCurrent->m_Items.GetCount())
        return nullptr;
    Item* pChild = m_pCurrent->m_Items[m_pCurrent->m_nSelected];
    if (pChild->IsSubMenu())
    {
        m_pCurrent = pChild;
        pChild->m_nSelected = 0;
        return nullptr;
    }
    // A negative value climbs that many parents but stops at the root: -2 entered one level below
    // the root goes up once.
    if (pChild->m_nValue >= 0)
        return pChild;
    // Counted up towards zero: the negation of the smallest int does not exist.
    for (int n = pChild->m_nValue; n < 0 && m_pCurrent->m_pParent; ++n)
        m_pCurrent = m_pCurrent->m_pParent;
    return nullptr;
}

void CMenu::Back()
{
    if (m_pCurrent && m_pCurrent->m_pParent)
        m_pCurrent = m_pCurrent->m_pParent;
}

void CMenu::SelectNextItem()
{
    if (m_pCurrent == nullptr)
        return;
    int n = m_pCurrent->m_Items.GetCount();
    int& s = m_pCurrent->m_nSelected;
    // With three items, 2 wraps to 0.
    if (s == n - 1)
        s = 0;
    else if (s < n - 1)
        ++s;
}

void CMenu::SelectPrevItem()
{
    if (m_pCurrent == nullptr)
        return;
    int n = m_pCurrent->m_Items.GetCount();
    int& s = m_pCurrent->m_nSelected;
    // With three items, 0 wraps to 2. In an empty root 0 becomes -1, which the range check in
    // EnterSelectedItem rejects.
    if (s == 0)
        s = n - 1;
    else if (s > 0)
        --s;
}
