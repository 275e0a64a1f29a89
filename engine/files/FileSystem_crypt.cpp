// The block scrambling of the content layer. Three reversible steps, chosen
// by the key's character pairs, then a final rolling add; all arithmetic is
// modulo 256. Files written by any earlier release must stay readable, so
// none of this may change.

#include "engine/files/ByteVectors.h"
#include "engine/files/FileSystem.h"

#include <cstdint>
#include <cstring>

const char* const CFileSystem::DEFAULT_CRYPT_KEY = "GuKdRn";
const unsigned char CFileSystem::CRYPT_TAG[4] = {0xD3, 0xD0, 0xCB, 0xB4};

namespace
{
enum STEP
{
    STEP_REVERSE = 0,
    STEP_ROLLING_ADD = 1,
    STEP_CHAIN = 2,
};

// The sixteen-byte loops below run at memory speed; lane arithmetic wraps
// modulo 256 like the scalar form.

// Eight bytes at a time from both ends; byte swaps are cheap on every
// processor, unlike a sixteen-byte shuffle on the baseline instruction set.
void Reverse(unsigned char* p, unsigned int m)
{
    unsigned int i = 0, k = m;
    for (; k - i >= 16; i += 8, k -= 8)
    {
        uint64_t a, b;
        memcpy(&a, p + i, 8);
        memcpy(&b, p + k - 8, 8);
        a = __builtin_bswap64(a);
        b = __builtin_bswap64(b);
        memcpy(p + i, &b, 8);
        memcpy(p + k - 8, &a, 8);
    }
    unsigned char* q = p + k;
    p += i;
    while (p + 1 < q)
    {
        unsigned char c = *p;
        *p++ = *--q;
        *q = c;
    }
}

// Adds (p + m + j) to byte j, or subtracts it.
void RollingAdd(unsigned char* pBlock, unsigned int m, signed char nParam, int bInverse)
{
    const V16 ramp = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    unsigned char nStart = static_cast<unsigned char>(nParam + m);
    unsigned int j = 0;
    for (; j + 16 <= m; j += 16)
    {
        V16 add = ramp + static_cast<unsigned char>(nStart + j);
        V16 v = LoadV16(pBlock + j);
        StoreV16(pBlock + j, bInverse ? v - add : v + add);
    }
    for (; j < m; ++j)
    {
        unsigned char add = static_cast<unsigned char>(nStart + j);
        pBlock[j] = static_cast<unsigned char>(bInverse ? pBlock[j] - add : pBlock[j] + add);
    }
}

// A running sum; the inverse takes each byte's difference from its
// (scrambled) predecessor, walking down so that the predecessor is unchanged.
void Chain(unsigned char* pBlock, unsigned int m, int bInverse)
{
    if (m < 2)
        return;
    if (!bInverse)
    {
        for (unsigned int j = 1; j < m; ++j)
            pBlock[j] = static_cast<unsigned char>(pBlock[j] + pBlock[j - 1]);
        return;
    }
    unsigned int j = m;
    while (j >= 17)
    {
        j -= 16;
        StoreV16(pBlock + j, LoadV16(pBlock + j) - LoadV16(pBlock + j - 1));
    }
    for (unsigned int k = j - 1; k >= 1; --k)
        pBlock[k] = static_cast<unsigned char>(pBlock[k] - pBlock[k - 1]);
}

void RunStep(unsigned char* pBlock, unsigned int m, char a, char b, int bInverse)
{
    // The selector takes the second character as a signed byte, as stored
    // files expect; keys are letters, so it is never negative.
    int nSelector = static_cast<signed char>(b) % 3;
    if (nSelector == STEP_REVERSE)
        Reverse(pBlock, m);
    else if (nSelector == STEP_ROLLING_ADD)
        RollingAdd(pBlock, m, static_cast<signed char>(a), bInverse);
    else if (nSelector == STEP_CHAIN)
        Chain(pBlock, m, bInverse);
}
} // namespace

void CFileSystem::StaticScrambleBlock(unsigned char* pBlock, unsigned int nBytes,
                                      const char* pszKey, signed char nFinal)
{
    if (pBlock == nullptr || pszKey == nullptr)
        return;
    size_t nKey = strlen(pszKey);
    for (size_t i = 0; i + 1 < nKey; i += 2)
        RunStep(pBlock, nBytes, pszKey[i], pszKey[i + 1], 0);
    RollingAdd(pBlock, nBytes, nFinal, 0);
}

void CFileSystem::StaticUnscrambleBlock(unsigned char* pBlock, unsigned int nBytes,
                                        const char* pszKey, signed char nFinal)
{
    if (pBlock == nullptr || pszKey == nullptr)
        return;
    size_t nKey = strlen(pszKey);
    RollingAdd(pBlock, nBytes, nFinal, 1);
    for (size_t i = nKey & ~size_t(1); i >= 2; i -= 2)
        RunStep(pBlock, nBytes, pszKey[i - 2], pszKey[i - 1], 1);
}

void CFileSystem::ScrambleBlock(unsigned char* pBlock, unsigned int nBytes) const
{
    StaticScrambleBlock(pBlock, nBytes, m_szCryptKey, m_nCryptFinal);
}

void CFileSystem::UnscrambleBlock(unsigned char* pBlock, unsigned int nBytes) const
{
    StaticUnscrambleBlock(pBlock, nBytes, m_szCryptKey, m_nCryptFinal);
}

int CFileSystem::SetCryptKey(const char* pszKey)
{
    if (pszKey == nullptr)
        return 0;
    size_t nLength = strlen(pszKey);
    if (nLength < 2 || nLength > 64 || nLength % 2 != 0)
        return 0;
    for (size_t i = 0; i < nLength; ++i)
    {
        char c = pszKey[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return 0;
    }
    memcpy(m_szCryptKey, pszKey, nLength + 1);
    return 1;
}
