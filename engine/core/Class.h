#pragma once

// Run-time class descriptor. Each registered class owns one static CClass
// named ms_Class, itself a CObject in the object table.
//
// Registration runs in two steps, so that no order of static construction
// matters and no compiler-specific priority is needed. Constructing a
// descriptor only links it to a chain of waiting descriptors; it touches
// nothing else, and a subclass may come before its base (only the base's
// address is stored). The first use of the registry (finding a class, making
// or listing objects, an index) enters the waiting descriptors into the object
// table: module by module in the order they were loaded, which puts the
// engine's before those of the program that uses it, and by name within a
// module. The table's order is therefore the same for every build and link
// order, and classlist and objectlist show it as it is.
//
// Names are unique. A descriptor whose name is already taken is refused: it
// gets no slot, StaticFindClass keeps finding the first, and
// StaticCheckRegistry, which the run loop calls before anything else, reports
// both and fails the start.

#include "engine/Export.h"
#include "engine/core/Object.h"

#include <new>

class ENGINE_API CClass : public CObject
{
public:
    typedef void (*PFNCONSTRUCTOR)(void* pMemory);

    CClass(const char* pszName, int nObjectSize, CClass* pBaseClass, PFNCONSTRUCTOR pfnConstructor);
    ~CClass() override;

    const char* GetName() const { return m_pszName; }
    int GetObjectSize() const { return m_nObjectSize; }
    CClass* GetBaseClass() const { return m_pBaseClass; }
    PFNCONSTRUCTOR GetConstructor() const { return m_pfnConstructor; }
    // Walks the base chain; a class is not IsA of itself.
    int IsA(const CClass* pClass) const;
    // An abstract class builds only a bare CObject: nothing virtual of its own
    // may be called on what it constructs.
    int IsAbstract() const { return m_pfnConstructor == &CObject::StaticConstructor; }

    // Exact, case-sensitive name match; null when none.
    static CClass* StaticFindClass(const char* pszName);
    // Logs every refused descriptor with the one that holds its name, at
    // FORMAT_ERROR; 1 when there is none.
    static int StaticCheckRegistry(CTextOutDevice* pOut);
    // The classlist listing.
    static void StaticDumpClasses(CTextOutDevice* pOut);

    static CClass ms_Class;
    static CClass* StaticGetClass() { return &ms_Class; }
    static void StaticConstructor(void* pMemory);
    static void* operator new(size_t nSize) { return StaticAllocObject(&ms_Class, nSize); }
    static void operator delete(void* pMemory, size_t nSize)
    {
        CObject::operator delete(pMemory, nSize);
    }

private:
    CClass(); // only for the placement constructor of the registry
    static int DumpTree(CTextOutDevice* pOut, CClass* pClass, int nDepth);
    // Enters the waiting descriptors into the object table (see above).
    static void StaticRegisterPending();
    static void Unlink(CClass** ppHead, CClass* pClass);
    // StaticFindClass over the descriptors entered so far.
    static CClass* FindEntered(const char* pszName);

    char* m_pszName;
    int m_nObjectSize;
    CClass* m_pBaseClass;
    PFNCONSTRUCTOR m_pfnConstructor;
    // The waiting or refused descriptors form chains through this link.
    CClass* m_pNext;
    // A refused descriptor: the one that holds its name.
    CClass* m_pHolder;
    // The module that defines the class, told by where its name literal
    // lies: the descriptor itself may have been copied into the program by
    // the dynamic linker.
    const void* m_pModule;

    // Zero-initialised, so they exist before any descriptor is constructed.
    static CClass* ms_pPending;
    static CClass* ms_pRefused;

    friend class CObject;
};

// Declares the descriptor, its accessor, the allocating operator new and the
// placement constructor of a registered class. Put it in the class's body.
#define DECLARE_CLASS(Name)                                                                        \
public:                                                                                            \
    static CClass ms_Class;                                                                        \
    static CClass* StaticGetClass()                                                                \
    {                                                                                              \
        return &ms_Class;                                                                          \
    }                                                                                              \
    static void StaticConstructor(void* pMemory);                                                  \
    static void* operator new(size_t nSize)                                                        \
    {                                                                                              \
        return StaticAllocObject(&ms_Class, nSize);                                                \
    }                                                                                              \
    static void operator delete(void* pMemory, size_t nSize)                                       \
    {                                                                                              \
        CObject::operator delete(pMemory, nSize);                                                  \
    }

// Defines the descriptor of a class that can be built by name.
#define IMPLEMENT_CLASS(Name, Base)                                                                \
    void Name::StaticConstructor(void* pMemory)                                                    \
    {                                                                                              \
        if (pMemory)                                                                               \
            ::new (pMemory) Name;                                                                  \
    }                                                                                              \
    CClass Name::ms_Class(#Name, static_cast<int>(sizeof(Name)), Base::StaticGetClass(),           \
                          &Name::StaticConstructor)

// The same for an abstract class: built by name it yields an object with only
// CObject behaviour, so callers check the base before constructing by name.
#define IMPLEMENT_ABSTRACT_CLASS(Name, Base)                                                       \
    void Name::StaticConstructor(void* pMemory)                                                    \
    {                                                                                              \
        CObject::StaticConstructor(pMemory);                                                       \
    }                                                                                              \
    CClass Name::ms_Class(#Name, static_cast<int>(sizeof(Name)), Base::StaticGetClass(),           \
                          &CObject::StaticConstructor)
