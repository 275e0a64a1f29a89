#pragma once

// A menu tree read from a menu script: named submenus holding items and
// further submenus, plus the cursor (the current submenu and the selection in
// each). The menu draws nothing and reads no input; the program interprets
// names and values. An item's value of 0 or more is handed to the program
// when the item is entered; a value of -n goes back n levels.
//
// Script: words up to the first "menu" are skipped; it is followed by the
// root's name and block. Inside a block, "menu" name block is a submenu and
// "item" name value an item (keywords in any case); other words are skipped.
//
// Failure policy: Init fails for a missing file (the file system has logged
// it), for a file without a root, and for any "menu" or "item" that lacks its
// name, block or value. Submenus nest at most MAX_DEPTH deep: a deeper one
// fails the load instead of exhausting the stack. Nothing is logged here.

#include "engine/Export.h"
#include "engine/command/Script.h"
#include "engine/core/Class.h"
#include "engine/core/TArray.h"
#include "engine/files/Resource.h"

class ENGINE_API CMenu : public CResource
{
    DECLARE_CLASS(CMenu)
public:
    enum
    {
        MAX_DEPTH = 256,
    };

    // One node; a node with children is a submenu, one without is an item.
    struct Item
    {
        char* m_pszName;
        int m_nValue; // 0 for submenus
        Item* m_pParent;
        CTArray<Item*> m_Items; // children in script order, owned
        int m_nSelected;        // -1 = none

        int GetItemCount() const { return m_Items.GetCount(); }
        Item* GetItem(int i) const { return m_Items[i]; }
        int IsSubMenu() const { return m_Items.GetCount() > 0; }
    };

    CMenu();
    ~CMenu() override;

    // The parameter is not read.
    int Init(CFileSystem* pFileSys, const char* pszFileName, void* pParam) override;
    void Exit() override;

    // Builds the tree from a loaded script; the step Init runs once the file
    // is in memory. Any tree held before is freed first.
    int InitFromScript(const CScript& script);

    Item* GetRoot() const { return m_pRoot; }
    Item* GetCurrentSubMenu() const { return m_pCurrent; }
    // Depth-first below the root, submenus only, exact name; 1 when found.
    int SetCurrentSubMenu(const char* pszName);
    // The selected item when the program has to act on its value, else null
    // (a submenu was entered, or levels were gone back).
    const Item* EnterSelectedItem();
    void Back();
    void SelectNextItem();
    void SelectPrevItem();

private:
    int InitMenuItems(Item* pNode, const CScript& script, CScript::Block block, int nDepth);
    static Item* StaticNewItem(const char* pszName, int nValue, Item* pParent);
    static void StaticDeleteItem(Item* pItem);
    static Item* StaticFindSubMenu(Item* pNode, const char* pszName);

    Item* m_pRoot;
    Item* m_pCurrent;
};
