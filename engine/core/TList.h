#pragma once

#include <cstdlib>
#include <cstring>

// Doubly linked list whose nodes come from blocks of a fixed number of nodes.
// Nodes are never allocated one by one; removed nodes return to a free chain
// and blocks are given back only by RemoveAll and the destructor. Values are
// copied as plain memory, like CTArray's.
template <class T> class CTList
{
    struct Node
    {
        Node* pNext;
        Node* pPrev;
        T value;
    };
    struct Block
    {
        Block* pNext;
        // followed by m_nBlockSize nodes
    };

public:
    class Iterator
    {
    public:
        Iterator() : m_pList(nullptr), m_pNode(nullptr) {}
        Iterator(CTList* pList, Node* pNode) : m_pList(pList), m_pNode(pNode) {}
        // A null node is the end.
        int IsEnd() const { return m_pNode == nullptr; }
        Iterator& operator++()
        {
            if (m_pNode)
                m_pNode = m_pNode->pNext;
            return *this;
        }
        T& operator*() const { return m_pNode->value; }
        T* operator->() const { return &m_pNode->value; }
        bool operator==(const Iterator& o) const { return m_pNode == o.m_pNode; }
        bool operator!=(const Iterator& o) const { return m_pNode != o.m_pNode; }

    private:
        friend class CTList;
        CTList* m_pList;
        Node* m_pNode;
    };

    explicit CTList(int nBlockSize = 8)
        : m_pHead(nullptr), m_pTail(nullptr), m_nCount(0), m_pFree(nullptr), m_pBlocks(nullptr),
          m_nBlockSize(nBlockSize > 0 ? nBlockSize : 1)
    {
    }
    ~CTList() { RemoveAll(); }
    CTList(const CTList&) = delete;
    CTList& operator=(const CTList&) = delete;

    void AddHead(const T& value, Iterator* pOut = nullptr)
    {
        Link(NewNode(value), nullptr, m_pHead, pOut);
    }
    void AddTail(const T& value, Iterator* pOut = nullptr)
    {
        Link(NewNode(value), m_pTail, nullptr, pOut);
    }

    // Inserts before or after pos; with a null position, before means at the
    // head and after means at the tail.
    void Insert(const Iterator& pos, const T& value, int bBefore, Iterator* pOut = nullptr)
    {
        Node* pAt = pos.m_pNode;
        if (pAt == nullptr)
        {
            if (bBefore)
                AddHead(value, pOut);
            else
                AddTail(value, pOut);
            return;
        }
        if (bBefore)
            Link(NewNode(value), pAt->pPrev, pAt, pOut);
        else
            Link(NewNode(value), pAt, pAt->pNext, pOut);
    }

    void Remove(const Iterator& it)
    {
        Node* pNode = it.m_pNode;
        if (pNode == nullptr)
            return;
        if (pNode->pPrev)
            pNode->pPrev->pNext = pNode->pNext;
        else
            m_pHead = pNode->pNext;
        if (pNode->pNext)
            pNode->pNext->pPrev = pNode->pPrev;
        else
            m_pTail = pNode->pPrev;
        --m_nCount;
        pNode->pNext = m_pFree;
        m_pFree = pNode;
    }

    void RemoveAll()
    {
        while (m_pBlocks)
        {
            Block* pNext = m_pBlocks->pNext;
            free(m_pBlocks);
            m_pBlocks = pNext;
        }
        m_pHead = m_pTail = m_pFree = nullptr;
        m_nCount = 0;
    }

    int GetCount() const { return m_nCount; }
    Iterator Begin() { return Iterator(this, m_pHead); }
    Iterator End() { return Iterator(this, nullptr); }

private:
    Node* NewNode(const T& value)
    {
        if (m_pFree == nullptr)
        {
            size_t nBytes = sizeof(Node) * m_nBlockSize + NodeOffset();
            Block* pBlock = static_cast<Block*>(calloc(1, nBytes));
            if (pBlock == nullptr)
                abort();
            pBlock->pNext = m_pBlocks;
            m_pBlocks = pBlock;
            Node* pNodes = reinterpret_cast<Node*>(reinterpret_cast<char*>(pBlock) + NodeOffset());
            // Pushed from the top down so that the lowest-addressed node comes out first.
            for (int i = m_nBlockSize - 1; i >= 0; --i)
            {
                pNodes[i].pNext = m_pFree;
                m_pFree = &pNodes[i];
            }
        }
        Node* pNode = m_pFree;
        m_pFree = pNode->pNext;
        memcpy(static_cast<void*>(&pNode->value), &value, sizeof(T));
        return pNode;
    }
    static size_t NodeOffset()
    {
        size_t nAlign = alignof(Node);
        return (sizeof(Block) + nAlign - 1) / nAlign * nAlign;
    }
    void Link(Node* pNode, Node* pPrev, Node* pNext, Iterator* pOut)
    {
        pNode->pPrev = pPrev;
        pNode->pNext = pNext;
        if (pPrev)
            pPrev->pNext = pNode;
        else
            m_pHead = pNode;
        if (pNext)
            pNext->pPrev = pNode;
        else
            m_pTail = pNode;
        ++m_nCount;
        if (pOut)
            *pOut = Iterator(this, pNode);
    }

    Node* m_pHead;
    Node* m_pTail;
    int m_nCount;
    Node* m_pFree;
    Block* m_pBlocks;
    int m_nBlockSize;
};
