#include "engine/core/Class.h"

#include "engine/core/TextOutDevice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

IMPLEMENT_CLASS(CClass, CObject);

CClass::CClass()
    : m_pszName(nullptr), m_nObjectSize(0), m_pBaseClass(nullptr), m_pfnConstructor(nullptr)
{
}

CClass::CClass(const char* pszName, int nObjectSize, CClass* pBaseClass,
               PFNCONSTRUCTOR pfnConstructor)
    : m_pszName(strdup(pszName ? pszName : "")), m_nObjectSize(nObjectSize),
      m_pBaseClass(pBaseClass == this ? nullptr : pBaseClass), m_pfnConstructor(pfnConstructor)
{
    m_pClass = &CClass::ms_Class;
    AddToObjectArray(this);
}

CClass::~CClass()
{
    free(m_pszName);
    m_pszName = nullptr;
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
    if (pszName == nullptr)
        return nullptr;
    for (int i = 0; i < StaticGetObjectCount(); ++i)
    {
        CObject* pObject = StaticGetObject(i);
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
    int nCount = DumpTree(pOut, CObject::StaticGetClass(), 0);
    pOut->Log("---------------------------- -----------\n");
    pOut->Logf("%d classes found.\n", nCount);
}
