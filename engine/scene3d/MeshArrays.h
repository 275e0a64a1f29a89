#pragma once

// Array helpers shared by the mesh's readers and setters: zero-filled
// arrays from the heap, as every allocation in the engine, fatal when memory
// runs out. Callers bound the sizes first.

#include <cstddef>
#include <cstdlib>
#include <new>

template <class T> T* NewMeshArray(size_t nCount)
{
    T* p = new (std::nothrow) T[nCount ? nCount : 1]();
    if (p == nullptr)
        abort();
    return p;
}

template <class T> void DeleteMeshArray(T*& p)
{
    delete[] p;
    p = nullptr;
}
