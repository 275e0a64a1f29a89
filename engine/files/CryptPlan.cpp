#include "engine/files/CryptPlan.h"

#include "engine/files/ByteVectors.h"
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

typedef uint32_t V4 __attribute__((vector_size(16)));
typedef uint16_t V8 __attribute__((vector_size(16)));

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
// The sixteen-byte pass over [j, nEnd); Constants(j) yields the constants
// of bytes j to j + 15, in order. Returns where it stopped.
template <class FN>
int RunShape(int nShape, const unsigned char* x, unsigned char* pDest, int m, int j, int nEnd,
             FN Constants)
{
    switch (nShape)
    {
    case SHAPE_NONE:
        for (; j + 16 <= nEnd; j += 16)
            StoreV16(pDest + j, LoadV16(x + j) + Constants(j));
        break;
    case SHAPE_DELTA:
        for (; j + 16 <= nEnd; j += 16)
            StoreV16(pDest + j, LoadV16(x + j) - LoadV16(x + j - 1) + Constants(j));
        break;
    case SHAPE_REVERSE:
        for (; j + 16 <= nEnd; j += 16)
            StoreV16(pDest + j, Flip(LoadV16(x + m - 16 - j)) + Constants(j));
        break;
    case SHAPE_DELTA_REVERSE:
        for (; j + 16 <= nEnd; j += 16)
            StoreV16(pDest + j,
                     Flip(LoadV16(x + m - 16 - j) - LoadV16(x + m - 17 - j)) + Constants(j));
        break;
    case SHAPE_REVERSE_DELTA:
        for (; j + 16 <= nEnd; j += 16)
            StoreV16(pDest + j,
                     Flip(LoadV16(x + m - 16 - j) - LoadV16(x + m - 15 - j)) + Constants(j));
        break;
    }
    return j;
}
} // namespace

CCryptPlan::CCryptPlan()
    : m_nRefs(1), m_nFinal(0), m_nBlockSize(0), m_nShape(-1), m_pConstants(nullptr),
      m_bLinearConstants(0), m_nConstantBase(0), m_nConstantStep(0)
{
    m_szKey[0] = 0;
}

CCryptPlan::~CCryptPlan()
{
    free(m_pConstants);
}

int CCryptPlan::Matches(const char* pszKey, signed char nFinal) const
{
    return nFinal == m_nFinal && strcmp(pszKey, m_szKey) == 0 ? 1 : 0;
}

void CCryptPlan::Release()
{
    if (--m_nRefs == 0)
        delete this;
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

    m_bLinearConstants = 0;
    if (nBlockSize >= 64)
    {
        unsigned char nStep = static_cast<unsigned char>(m_pConstants[17] - m_pConstants[16]);
        unsigned char nBase = static_cast<unsigned char>(m_pConstants[16] - 16 * nStep);
        m_bLinearConstants = 1;
        for (unsigned int j = 16; j + 16 < nBlockSize && m_bLinearConstants; ++j)
            m_bLinearConstants = m_pConstants[j] == static_cast<unsigned char>(nBase + j * nStep);
        m_nConstantBase = nBase;
        m_nConstantStep = nStep;
    }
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
    if (m_bLinearConstants)
    {
        const V16 ramp = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        V16 cv = ramp * m_nConstantStep +
                 static_cast<unsigned char>(m_nConstantBase + j * m_nConstantStep);
        V16 step = V16{} + static_cast<unsigned char>(16 * m_nConstantStep);
        j = RunShape(m_nShape, x, pDest, m, j, nEnd,
                     [&](int)
                     {
                         V16 v = cv;
                         cv += step;
                         return v;
                     });
    }
    else
    {
        j = RunShape(m_nShape, x, pDest, m, j, nEnd, [&](int k) { return LoadV16(c + k); });
    }
    for (; j < m; ++j)
        pDest[j] = static_cast<unsigned char>(ScalarShape(m_nShape, x, m, j) + c[j]);
}
