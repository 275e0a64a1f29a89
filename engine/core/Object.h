#pragma once

// Every object that is found by name, listed, reference counted or created
// from a class name derives from CObject. All live objects, the class
// descriptors among them, sit in one table; a freed slot goes to the back of
// a free list and is reused oldest first, so indices stay small and the table
// never shrinks.
//
// The three fields below are set by the allocator, never by a constructor: a
// CObject must be created through its class's operator new or
// StaticConstructObject, never on the stack, as a member or in an array.
//
// NOTE: the constructor is out of line on purpose. A compiler may treat an
// object's storage as undefined when its constructor begins (GCC's lifetime
// dead-store elimination) and so forget the allocator's fields; behind a call
// into the engine it has to assume that the call wrote them. Only the engine
// itself, where the allocator and constructors meet, is built with
// -fno-lifetime-dse; programs and libraries using it need no such flag.

#include "engine/Export.h"
#include "engine/core/TArray.h"
#include "engine/core/TList.h"

#include <cstddef>

class CClass;
class CTextOutDevice;

class ENGINE_API CObject
{
public:
    CObject();
    virtual ~CObject();
    virtual void AddRef();
    // Destroys the object when the count was 1 before the call.
    virtual void Release();

    CClass* GetClass() const { return m_pClass; }
    // A class descriptor gets its index once the registry is first used.
    int GetIndex() const
    {
        if (m_nIndex < 0)
            StaticRegisterClasses();
        return m_nIndex;
    }
    int GetRefCount() const { return static_cast<int>(m_nRefCount); }
    // 1 when the object's class is exactly pClass.
    int IsInstanceOf(const CClass* pClass) const;
    // 1 when the object's class is pClass or derives from it.
    int IsKindOf(const CClass* pClass) const;

    // Allocates and registers an object of the class without constructing it.
    static CObject* StaticAllocObject(CClass* pClass);
    // Allocates, registers and runs the class's placement constructor.
    static CObject* StaticConstructObject(CClass* pClass);
    // The table entry at nIndex; null for a freed or unknown slot.
    static CObject* StaticGetObject(int nIndex);
    // Counts freed slots too.
    static int StaticGetObjectCount();
    // The objectlist listing.
    static void StaticDumpObjects(CTextOutDevice* pOut);

    static CClass ms_Class;
    static CClass* StaticGetClass();
    static void StaticConstructor(void* pMemory);
    static void* operator new(size_t nSize);
    static void operator delete(void* pMemory, size_t nSize);

protected:
    // Allocates at least the class's instance size; a larger request comes from
    // a derived class that does not register itself and must not overrun.
    static CObject* StaticAllocObject(CClass* pClass, size_t nRequested);

    unsigned int m_nRefCount;
    CClass* m_pClass;
    int m_nIndex;

private:
    static void AddToObjectArray(CObject* pObject);
    // Enters the class descriptors constructed since the last call (CClass).
    static void StaticRegisterClasses();
    // The object table and its free list, made on first use and kept for the
    // whole process, so that no order of static construction or destruction
    // can meet them missing.
    static CTArray<CObject*>& StaticObjects();
    static CTList<int>& StaticFreeIndices();

    friend class CClass;
};
