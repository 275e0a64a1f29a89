#pragma once

#include <cstdlib>
#include <cstring>

// Growable array of plain elements (pointers, integers, plain records).
// Elements are moved with plain memory copies, so no element type may rely on
// its constructor, destructor or address.
template <class T> class CTArray
{
public:
    explicit CTArray(int nGrowBy = 0, int nInitialCapacity = 0)
        : m_nCount(0), m_nCapacity(0), m_nGrowBy(nGrowBy), m_pData(nullptr)
    {
        if (nInitialCapacity > 0)
            Reallocate(nInitialCapacity);
    }
    CTArray(const CTArray& other)
        : m_nCount(0), m_nCapacity(0), m_nGrowBy(other.m_nGrowBy), m_pData(nullptr)
    {
        *this = other;
    }
    ~CTArray() { RemoveAll(); }

    CTArray& operator=(const CTArray& other)
    {
        if (this == &other)
            return *this;
        RemoveAll();
        m_nGrowBy = other.m_nGrowBy;
        if (other.m_nCount > 0)
        {
            Reallocate(other.m_nCount);
            memcpy(static_cast<void*>(m_pData), other.m_pData, sizeof(T) * other.m_nCount);
            m_nCount = other.m_nCount;
        }
        return *this;
    }

    // Appends one element; returns its index.
    int Add(const T& value)
    {
        Grow(m_nCount + 1);
        memcpy(static_cast<void*>(&m_pData[m_nCount]), &value, sizeof(T));
        return m_nCount++;
    }

    // Appends n zero-filled elements; returns the index of the first.
    int AddCount(int n)
    {
        int nFirst = m_nCount;
        if (n <= 0)
            return nFirst;
        Grow(m_nCount + n);
        memset(static_cast<void*>(&m_pData[m_nCount]), 0, sizeof(T) * n);
        m_nCount += n;
        return nFirst;
    }

    // Reserves exactly n elements and empties the array.
    void SetSize(int n)
    {
        m_nCount = 0;
        Reallocate(n);
    }

    void RemoveAll()
    {
        free(m_pData);
        m_pData = nullptr;
        m_nCount = 0;
        m_nCapacity = 0;
    }

    int GetCount() const { return m_nCount; }
    int GetCapacity() const { return m_nCapacity; }
    T& operator[](int i) { return m_pData[i]; }
    const T& operator[](int i) const { return m_pData[i]; }
    T* GetData() { return m_pData; }
    const T* GetData() const { return m_pData; }

private:
    void Grow(int nNeeded)
    {
        if (nNeeded > m_nCapacity)
            Reallocate(nNeeded + m_nGrowBy);
    }
    void Reallocate(int nCapacity)
    {
        if (nCapacity <= 0)
        {
            free(m_pData);
            m_pData = nullptr;
            m_nCapacity = 0;
            return;
        }
        T* pData = static_cast<T*>(realloc(static_cast<void*>(m_pData), sizeof(T) * nCapacity));
        if (pData == nullptr)
            abort(); // like every allocation in the engine, running out is not survivable
        m_pData = pData;
        m_nCapacity = nCapacity;
    }

    int m_nCount;
    int m_nCapacity;
    int m_nGrowBy;
    T* m_pData;
};
