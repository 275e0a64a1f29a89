/*
 * Moves class descriptors from a waiting chain into the object table, or onto a refused chain when
 * their name is taken, and finds and lists them from the table. The constructor only appends to
 * the waiting chain; StaticFindClass, StaticCheckRegistry and the table accessors of CObject run
 * StaticRegisterPending before they look. Both chains share the m_pNext link, so a descriptor must
 * leave one before it joins the other.
 */
#include "engine/core/Class.h"

#include "engine/core/TextOutDevice.h"
#include "engine/platform/Module.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

IMPLEMENT_CLASS(CClass, CObject);

CClass* CClass::ms_pPending = nullptr;
CClass* CClass::ms_pRefused = nullptr;

CClass::CClass()
    : m_pszName(nullptr), m_nObjectSize(0), m_pBaseClass(nullptr), m_pfnConstructor(nullptr),
      m_pNext(nullptr), m_pHolder(nullptr), m_pModule(nullptr)
{
}

// CObject names itself as its base; storing null instead ends the base chain, without which IsA
// would never stop for a class it does not find. The module is looked up from the caller's
// literal, not from the strdup copy, because a heap address belongs to no module.
CClass::CClass(const char* pszName, int nObjectSize, CClass* pBaseClass,
               PFNCONSTRUCTOR pfnConstructor)
    : m_pszName(strdup(pszName ? pszName : "")), m_nObjectSize(nObjectSize),
      m_pBaseClass(pBaseClass == this ? nullptr : pBaseClass), m_pfnConstructor(pfnConstructor),
      m_pNext(nullptr), m_pHolder(nullptr), m_pModule(Plat_GetModuleOf(pszName, nullptr))
{
    // A static descriptor does not pass through the allocator, so its registry fields are filled
    // here; index -1 makes GetIndex trigger registration and keeps ~CObject away from the table.
    m_pClass = &CClass::ms_Class;
    m_nRefCount = 1;
    m_nIndex = -1;
    // Waiting descriptors keep their construction order; the chain's tail is
    // found by walking, which costs nothing next to loading a library.
    CClass** ppLink = &ms_pPending;
    while (*ppLink)
        ppLink = &(*ppLink)->m_pNext;
    *ppLink = this;
}

CClass::~CClass()
{
    // A module unloaded before its descriptors were entered or refused
    // must not leave them in a chain.
    Unlink(&ms_pPending, this);
    Unlink(&ms_pRefused, this);
    free(m_pszName);
    m_pszName = nullptr;
}

void CClass::Unlink(CClass** ppHead, CClass* pClass)
{
    for (CClass** ppLink = ppHead; *ppLink; ppLink = &(*ppLink)->m_pNext)
    {
        if (*ppLink == pClass)
        {
            *ppLink = pClass->m_pNext;
            pClass->m_pNext = nullptr;
            return;
        }
    }
}

void CObject::StaticRegisterClasses()
{
    CClass::StaticRegisterPending();
}

void CClass::StaticRegisterPending()
{
    static int s_bEntering = 0;
    if (s_bEntering)
        return;
    s_bEntering = 1;
    while (ms_pPending)
    {
        // The first waiting descriptor's module, all of its descriptors in
        // name order; the others stay waiting for the next round.
        const void* pModule = ms_pPending->m_pModule;
        CTArray<CClass*> apModule(8);
        for (CClass** ppLink = &ms_pPending; *ppLink;)
        {
            CClass* pClass = *ppLink;
            // Taking a descriptor out rewrites the link in place, so ppLink already leads to its
            // successor; only skipping moves it on.
            if (pClass->m_pModule != pModule)
            {
                ppLink = &pClass->m_pNext;
                continue;
            }
            *ppLink = pClass->m_pNext;
            pClass->m_pNext = nullptr;
            int i = apModule.Add(pClass);
            // Insertion sort: with B and D present, C is added at 2, D moves up to 2 and C lands
            // at 1. The strict comparison keeps equal names in construction order, so the earlier
            // one gets the slot.
            for (; i > 0 && strcmp(apModule[i - 1]->m_pszName, pClass->m_pszName) > 0; --i)
                apModule[i] = apModule[i - 1];
            apModule[i] = pClass;
        }
        for (int i = 0; i < apModule.GetCount(); ++i)
        {
            CClass* pClass = apModule[i];
            // Searched for each descriptor after the previous one was entered, so a duplicate
            // within the same module is caught too.
            CClass* pHolder = FindEntered(pClass->m_pszName);
            if (pHolder)
            {
                pClass->m_pHolder = pHolder;
                CClass** ppLink = &ms_pRefused;
                while (*ppLink)
                    ppLink = &(*ppLink)->m_pNext;
                *ppLink = pClass;
                continue;
            }
            AddToObjectArray(pClass);
        }
    }
    s_bEntering = 0;
}

int CClass::StaticCheckRegistry(CTextOutDevice* pOut)
{
    StaticRegisterPending();
    // A null pOut skips the messages but leaves the result unchanged.
    for (CClass* pClass = ms_pRefused; pClass && pOut; pClass = pClass->m_pNext)
    {
        const char* pszFirst = "";
        const char* pszSecond = "";
        Plat_GetModuleOf(pClass->m_pHolder->m_pModule, &pszFirst);
        Plat_GetModuleOf(pClass->m_pModule, &pszSecond);
        const CClass* pFirstBase = pClass->m_pHolder->m_pBaseClass;
        const CClass* pSecondBase = pClass->m_pBaseClass;
        pOut->Logf(CTextOutDevice::FORMAT_ERROR,
                   "Class \"%s\" is registered twice: by \"%s\" (base %s, %d bytes) and by "
                   "\"%s\" (base %s, %d bytes); the second is refused.\n",
                   pClass->m_pszName, pszFirst, pFirstBase ? pFirstBase->m_pszName : "none",
                   pClass->m_pHolder->m_nObjectSize, pszSecond,
                   pSecondBase ? pSecondBase->m_pszName : "none", pClass->m_nObjectSize);
    }
    return ms_pRefused == nullptr ? 1 : 0;
}

int CClass::IsA(const CClass* pClass) const
{
    for (const CClass* pBase = m_pBaseClass; pBase; pBase = pBase->m_pBaseClass)
    {
        if (pBase == pClass)
            return 1;
    }
    return 0;
}

CClass* CClass::StaticFindClass(const char* pszName)
{
    StaticRegisterPending();
    return FindEntered(pszName);
}

CClass* CClass::FindEntered(const char* pszName)
{
    if (pszName == nullptr)
        return nullptr;
    CTArray<CObject*>& apObjects = StaticObjects();
    for (int i = 0; i < apObjects.GetCount(); ++i)
    {
        CObject* pObject = apObjects[i];
        // The table mixes descriptors with ordinary objects and freed slots, so the cast below
        // holds only after this test.
        if (pObject == nullptr || !pObject->IsKindOf(&ms_Class))
            continue;
        CClass* pClass = static_cast<CClass*>(pObject);
        if (pClass->m_pszName && strcmp(pClass->m_pszName, pszName) == 0)
            return pClass;
    }
    return nullptr;
}

int CClass::DumpTree(CTextOutDevice* pOut, CClass* pClass, int nDepth)
{
    for (int i = 0; i < nDepth; ++i)
        pOut->Log(" ");
    char szFormat[32];
    // Each level's blank is taken from the size column: at depth 2, two blanks and a width of 9
    // end where the root's width of 11 does.
    snprintf(szFormat, sizeof(szFormat), "%%-28s %% %dd\n", 11 - nDepth);
    pOut->Logf(szFormat, pClass->GetName(), pClass->GetObjectSize());
    int nCount = 1;
    for (int i = 0; i < StaticGetObjectCount(); ++i)
    {
        CObject* pObject = StaticGetObject(i);
        if (pObject == nullptr || !pObject->IsInstanceOf(&ms_Class))
            continue;
        CClass* pChild = static_cast<CClass*>(pObject);
        if (pChild->m_pBaseClass == pClass)
            nCount += DumpTree(pOut, pChild, nDepth + 1);
    }
    return nCount;
}

void CClass::StaticDumpClasses(CTextOutDevice* pOut)
{
    if (pOut == nullptr)
        return;
    pOut->Log("Class                        Object Size\n");
    pOut->Log("---------------------------- -----------\n");
    // Refused descriptors hold no slot, so neither they nor classes derived from them are reached
    // or counted.
    int nCount = DumpTree(pOut, CObject::StaticGetClass(), 0);
    pOut->Log("---------------------------- -----------\n");
    pOut->Logf("%d classes found.\n", nCount);
}
