// Menu scripts from any text: the tree is built and then walked by a fixed
// mix of selections, entries, backs and searches, checking that the cursor
// always stays inside the tree.
#include "engine/command/Script.h"
#include "engine/ui/Menu.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void Check(bool bHolds)
{
    if (!bHolds)
        abort();
}

int CountNodes(const CMenu::Item* pItem)
{
    int n = 1;
    for (int i = 0; i < pItem->GetItemCount(); ++i)
    {
        Check(pItem->GetItem(i)->m_pParent == pItem);
        n += CountNodes(pItem->GetItem(i));
    }
    return n;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    CScript script;
    if (!script.InitFromText(reinterpret_cast<const char*>(pData),
                             static_cast<unsigned int>(nSize)))
        return 0;
    CMenu* pMenu = new CMenu;
    if (pMenu->InitFromScript(script))
    {
        Check(pMenu->GetRoot() != nullptr && pMenu->GetCurrentSubMenu() == pMenu->GetRoot());
        CountNodes(pMenu->GetRoot());
        // The input's own bytes choose the moves, so the fuzzer steers them.
        for (size_t i = 0; i < nSize && i < 256; ++i)
        {
            switch (pData[i] % 5)
            {
            case 0:
                pMenu->SelectNextItem();
                break;
            case 1:
                pMenu->SelectPrevItem();
                break;
            case 2:
                if (const CMenu::Item* pItem = pMenu->EnterSelectedItem())
                    Check(pItem->m_nValue >= 0 && !pItem->IsSubMenu());
                break;
            case 3:
                pMenu->Back();
                break;
            default:
                pMenu->SetCurrentSubMenu(pMenu->GetCurrentSubMenu()->m_pszName);
                break;
            }
            CMenu::Item* pCurrent = pMenu->GetCurrentSubMenu();
            Check(pCurrent != nullptr);
            Check(pCurrent->m_nSelected >= -1 &&
                  (pCurrent->m_nSelected < pCurrent->GetItemCount() ||
                   pCurrent->GetItemCount() == 0));
        }
    }
    pMenu->Release();
    return 0;
}
