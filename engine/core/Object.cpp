/*
 * Allocates objects, enters them in one table and gives their slots back on destruction. The
 * allocator writes class, index and reference count into raw memory before the constructor runs,
 * and the destructor later relies on that index to free the slot. Allocation and the public table
 * accessors first enter waiting class descriptors, so these take their slots ahead of the object
 * being made.
 */
#include "engine/core/Object.h"

#include "engine/core/Class.h"
#include "engine/core/TextOutDevice.h"

#include <cinttypes>
#include <cstdlib>
#include <new>

IMPLEMENT_CLASS(CObject, CObject);

CTArray<CObject*>& CObject::StaticObjects()
{
    static CTArray<CObject*>* s_pObjects = new CTArray<CObject*>(8, 8);
    return *s_pObjects;
}

CTList<int>& CObject::StaticFreeIndices()
{
    static CTList<int>* s_plIndices = new CTList<int>(8);
    return *s_plIndices;
}

CObject::CObject() {}

CObject::~CObject()
{
    // A descriptor destroyed after the table (at unload) has nothing to clear.
    CTArray<CObject*>& apObjects = StaticObjects();
    // Index -1, held by a waiting or refused descriptor, fails the first test; comparing with this
    // keeps another object's slot from being cleared.
    if (m_nIndex >= 0 && m_nIndex < apObjects.GetCount() && apObjects[m_nIndex] == this)
    {
        apObjects[m_nIndex] = nullptr;
        StaticFreeIndices().AddTail(m_nIndex);
    }
}

void CObject::AddRef()
{
    ++m_nRefCount;
}

void CObject::Release()
{
    // The count starts at 1 for the creator, so without any AddRef the first Release destroys the
    // object; no member may be touched after that.
    if (m_nRefCount-- == 1)
        delete this;
}

int CObject::IsInstanceOf(const CClass* pClass) const
{
    return m_pClass == pClass ? 1 : 0;
}

int CObject::IsKindOf(const CClass* pClass) const
{
    // IsA leaves out the class itself, so the exact match is tested first.
    if (m_pClass == pClass)
        return 1;
    return m_pClass && m_pClass->IsA(pClass) ? 1 : 0;
}

CClass* CObject::StaticGetClass()
{
    return &ms_Class;
}

void* CObject::operator new(size_t nSize)
{
    return StaticAllocObject(&ms_Class, nSize);
}

// Pairs with the malloc in StaticAllocObject; the destructor has already released the table slot
// by now.
void CObject::operator delete(void* pMemory, size_t)
{
    free(pMemory);
}

CObject* CObject::StaticAllocObject(CClass* pClass)
{
    return StaticAllocObject(pClass, 0);
}

// The registry fields are written into memory that holds no object yet; the
// constructor runs afterwards and leaves them alone. The vptr sanitizer would
// flag that by design, so it is off for these two functions.
#define REGISTRY_RAW_MEMORY __attribute__((no_sanitize("vptr")))

REGISTRY_RAW_MEMORY CObject* CObject::StaticAllocObject(CClass* pClass, size_t nRequested)
{
    if (pClass == nullptr)
        return nullptr;
    size_t nSize = static_cast<size_t>(pClass->GetObjectSize());
    if (nRequested > nSize)
        nSize = nRequested;
    StaticRegisterClasses();
    CObject* pObject = static_cast<CObject*>(malloc(nSize));
    if (pObject == nullptr)
        abort();
    pObject->m_pClass = pClass;
    AddToObjectArray(pObject);
    return pObject;
}

CObject* CObject::StaticConstructObject(CClass* pClass)
{
    CObject* pObject = StaticAllocObject(pClass);
    // A null pClass makes the allocation return null, so this test also keeps pClass from being
    // dereferenced.
    if (pObject && pClass->GetConstructor())
        pClass->GetConstructor()(pObject);
    return pObject;
}

CObject* CObject::StaticGetObject(int nIndex)
{
    StaticRegisterClasses();
    CTArray<CObject*>& apObjects = StaticObjects();
    if (nIndex < 0 || nIndex >= apObjects.GetCount())
        return nullptr;
    return apObjects[nIndex];
}

int CObject::StaticGetObjectCount()
{
    StaticRegisterClasses();
    return StaticObjects().GetCount();
}

REGISTRY_RAW_MEMORY void CObject::AddToObjectArray(CObject* pObject)
{
    CTList<int>& lnFree = StaticFreeIndices();
    CTArray<CObject*>& apObjects = StaticObjects();
    if (lnFree.GetCount() > 0)
    {
        CTList<int>::Iterator itHead = lnFree.Begin();
        // The index is copied before its entry is removed. If slots 3 and then 1 were freed, the
        // next two objects get 3 and then 1.
        int nIndex = *itHead;
        lnFree.Remove(itHead);
        apObjects[nIndex] = pObject;
        pObject->m_nIndex = nIndex;
    }
    else
    {
        pObject->m_nIndex = apObjects.Add(pObject);
    }
    pObject->m_nRefCount = 1;
}

void CObject::StaticDumpObjects(CTextOutDevice* pOut)
{
    if (pOut == nullptr)
        return;
    pOut->Log("Index Address    Class                  \n");
    pOut->Log("----- ---------- -----------------------\n");
    int nFound = 0;
    for (int i = 0; i < StaticGetObjectCount(); ++i)
    {
        CObject* pObject = StaticGetObject(i);
        if (pObject == nullptr)
            continue;
        // The C library's %p already writes its own "0x"; the column has one.
        pOut->Logf("% 5d 0x%08" PRIXPTR " %-31s\n", i, reinterpret_cast<uintptr_t>(pObject),
                   pObject->GetClass() ? pObject->GetClass()->GetName() : "");
        ++nFound;
    }
    pOut->Log("----- ---------- -----------------------\n");
    pOut->Logf("%d objects found.\n", nFound);
}
