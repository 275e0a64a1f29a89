#pragma once

// Run-time class descriptor. Each registered class owns one static CClass
// named ms_Class, itself a CObject in the object table. Descriptors are built
// at library load in the order of ClassOrder.h (a subclass may be linked before
// its base: only the base's address is stored, never its contents).

#include "engine/Export.h"
#include "engine/core/ClassOrder.h"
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

    char* m_pszName;
    int m_nObjectSize;
    CClass* m_pBaseClass;
    PFNCONSTRUCTOR m_pfnConstructor;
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

// Defines the descriptor of a class that can be built by name. Order is the
// construction priority (CLASS_ORDER_<Name> for engine classes).
#define IMPLEMENT_CLASS_ORDERED(Name, Base, Order)                                                 \
    void Name::StaticConstructor(void* pMemory)                                                    \
    {                                                                                              \
        if (pMemory)                                                                               \
            ::new (pMemory) Name;                                                                  \
    }                                                                                              \
    CClass Name::ms_Class __attribute__((init_priority(Order))) (                                  \
        #Name, static_cast<int>(sizeof(Name)), Base::StaticGetClass(), &Name::StaticConstructor)

// The same for an abstract class: built by name it yields an object with only
// CObject behaviour, so callers check the base before constructing by name.
#define IMPLEMENT_ABSTRACT_CLASS_ORDERED(Name, Base, Order)                                        \
    void Name::StaticConstructor(void* pMemory)                                                    \
    {                                                                                              \
        CObject::StaticConstructor(pMemory);                                                       \
    }                                                                                              \
    CClass Name::ms_Class __attribute__((init_priority(Order))) (                                  \
        #Name, static_cast<int>(sizeof(Name)), Base::StaticGetClass(),                             \
        &CObject::StaticConstructor)

#define IMPLEMENT_CLASS(Name, Base) IMPLEMENT_CLASS_ORDERED(Name, Base, CLASS_ORDER_##Name)
#define IMPLEMENT_ABSTRACT_CLASS(Name, Base)                                                       \
    IMPLEMENT_ABSTRACT_CLASS_ORDERED(Name, Base, CLASS_ORDER_##Name)
