#include "engine/files/CryptPlan.h"

#include "engine/files/FileSystem.h"

#include <cstdlib>
#include <cstring>

namespace
{
// The linear part of an unscrambling, in the order it is applied.
enum SHAPE
{
    SHAPE_NONE,          // constants only
    SHAPE_DELTA,         // y[j] = x[j] - x[j-1]
    SHAPE_REVERSE,       // y[j] = x[m-1-j]
    SHAPE_DELTA_REVERSE, // the difference, then the reversal
    SHAPE_REVERSE_DELTA, // the reversal, then the difference
};

typedef unsigned char V16 __attribute__((vector_size(16)));
typedef uint32_t V4 __attribute__((vector_size(16)));
typedef uint16_t V8 __attribute__((vector_size(16)));

inline V16 Load(const unsigned char* p)
{
    V16 v;
    memcpy(&v, p, sizeof(v));
    return v;
}

inline void Store(unsigned char* p, V16 v)
{
    memcpy(p, &v, sizeof(v));
}

// Byte reversal from shuffles that the baseline instruction set has: the
// dwords, the words in each dword, then the bytes in each word.
inline V16 Flip(V16 v)
{
    V4 d;
    memcpy(&d, &v, sizeof(d));
#if defined(__clang__)
    d = __builtin_shufflevector(d, d, 3, 2, 1, 0);
    V8 w;
    memcpy(&w, &d, sizeof(w));
    w = __builtin_shufflevector(w, w, 1, 0, 3, 2, 5, 4, 7, 6);
#else
    const V4 dwords = {3, 2, 1, 0};
    d = __builtin_shuffle(d, dwords);
    V8 w;
    memcpy(&w, &d, sizeof(w));
    const V8 words = {1, 0, 3, 2, 5, 4, 7, 6};
    w = __builtin_shuffle(w, words);
#endif
    w = static_cast<V8>((w << 8) | (w >> 8));
    memcpy(&v, &w, sizeof(v));
    return v;
}

// Byte j of the shape's output before the constants; indices outside the
// block read as 0, which is what the first byte of a difference sees.
inline unsigned char At(const unsigned char* x, int m, int i)
{
    return i >= 0 && i < m ? x[i] : 0;
}

unsigned char ScalarShape(int nShape, const unsigned char* x, int m, int j)
{
    switch (nShape)
    {
    case SHAPE_DELTA:
        return static_cast<unsigned char>(At(x, m, j) - At(x, m, j - 1));
    case SHAPE_REVERSE:
        return At(x, m, m - 1 - j);
    case SHAPE_DELTA_REVERSE:
        return static_cast<unsigned char>(At(x, m, m - 1 - j) - At(x, m, m - 2 - j));
    case SHAPE_REVERSE_DELTA:
        return static_cast<unsigned char>(At(x, m, m - 1 - j) - At(x, m, m - j));
    default:
        return x[j];
    }
}
} // namespace

CCryptPlan::CCryptPlan() : m_nFinal(0), m_nBlockSize(0), m_nShape(-1), m_pConstants(nullptr)
{
    m_szKey[0] = 0;
}

CCryptPlan::~CCryptPlan()
{
    free(m_pConstants);
}

void CCryptPlan::Init(const char* pszKey, signed char nFinal, unsigned int nBlockSize)
{
    size_t nKey = strlen(pszKey);
    if (nKey >= sizeof(m_szKey))
        nKey = sizeof(m_szKey) - 1;
    memcpy(m_szKey, pszKey, nKey);
    m_szKey[nKey] = 0;
    m_nFinal = nFinal;
    m_nBlockSize = nBlockSize;

    // The reversals and differences in unscrambling order: the pairs from
    // the last to the first, the rolling adds left out.
    int aSteps[32];
    int nSteps = 0;
    for (size_t i = nKey & ~size_t(1); i >= 2; i -= 2)
    {
        int nSelector = static_cast<signed char>(m_szKey[i - 1]) % 3;
        if (nSelector == 0 || nSelector == 2)
            aSteps[nSteps++] = nSelector;
    }
    // Two reversals in a row cancel.
    int aKept[32];
    int nKept = 0;
    for (int i = 0; i < nSteps; ++i)
    {
        if (aSteps[i] == 0 && nKept > 0 && aKept[nKept - 1] == 0)
            --nKept;
        else
            aKept[nKept++] = aSteps[i];
    }
    m_nShape = -1;
    if (nKept == 0)
        m_nShape = SHAPE_NONE;
    else if (nKept == 1)
        m_nShape = aKept[0] == 2 ? SHAPE_DELTA : SHAPE_REVERSE;
    else if (nKept == 2 && aKept[0] != aKept[1])
        m_nShape = aKept[0] == 2 ? SHAPE_DELTA_REVERSE : SHAPE_REVERSE_DELTA;

    // The constants are what a block of zeros unscrambles to: the linear
    // part maps zeros to zeros.
    free(m_pConstants);
    m_pConstants = static_cast<unsigned char*>(calloc(nBlockSize, 1));
    if (m_pConstants == nullptr)
        abort();
    CFileSystem::StaticUnscrambleBlock(m_pConstants, nBlockSize, m_szKey, m_nFinal);
}

void CCryptPlan::Unscramble(const unsigned char* pSource, unsigned char* pDest,
                            unsigned int nBytes) const
{
    if (nBytes != m_nBlockSize || m_nShape < 0)
    {
        memcpy(pDest, pSource, nBytes);
        CFileSystem::StaticUnscrambleBlock(pDest, nBytes, m_szKey, m_nFinal);
        return;
    }
    const unsigned char* x = pSource;
    const unsigned char* c = m_pConstants;
    int m = static_cast<int>(nBytes);
    int j = 0;
    // The first and the last sixteen bytes may reach outside the block;
    // they go byte by byte.
    for (; j < 16 && j < m; ++j)
        pDest[j] = static_cast<unsigned char>(ScalarShape(m_nShape, x, m, j) + c[j]);
    int nEnd = m - 16;
    switch (m_nShape)
    {
    case SHAPE_NONE:
        for (; j + 16 <= nEnd; j += 16)
            Store(pDest + j, Load(x + j) + Load(c + j));
        break;
    case SHAPE_DELTA:
        for (; j + 16 <= nEnd; j += 16)
            Store(pDest + j, Load(x + j) - Load(x + j - 1) + Load(c + j));
        break;
    case SHAPE_REVERSE:
        for (; j + 16 <= nEnd; j += 16)
            Store(pDest + j, Flip(Load(x + m - 16 - j)) + Load(c + j));
        break;
    case SHAPE_DELTA_REVERSE:
        for (; j + 16 <= nEnd; j += 16)
            Store(pDest + j, Flip(Load(x + m - 16 - j) - Load(x + m - 17 - j)) + Load(c + j));
        break;
    case SHAPE_REVERSE_DELTA:
        for (; j + 16 <= nEnd; j += 16)
            Store(pDest + j, Flip(Load(x + m - 16 - j) - Load(x + m - 15 - j)) + Load(c + j));
        break;
    }
    for (; j < m; ++j)
        pDest[j] = static_cast<unsigned char>(ScalarShape(m_nShape, x, m, j) + c[j]);
}
