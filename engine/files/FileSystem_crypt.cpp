// The block scrambling of the content layer. Three reversible steps, chosen
// by the key's character pairs, then a final rolling add; all arithmetic is
// modulo 256. Files written by any earlier release must stay readable, so
// none of this may change.

#include "engine/files/FileSystem.h"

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

void Reverse(unsigned char* p, unsigned int m)
{
    unsigned char* q = p + m;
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
    unsigned char nStart = static_cast<unsigned char>(nParam + m);
    if (bInverse)
        for (unsigned int j = 0; j < m; ++j)
            pBlock[j] =
                static_cast<unsigned char>(pBlock[j] - static_cast<unsigned char>(nStart + j));
    else
        for (unsigned int j = 0; j < m; ++j)
            pBlock[j] =
                static_cast<unsigned char>(pBlock[j] + static_cast<unsigned char>(nStart + j));
}

// A running sum; the inverse takes each byte's difference from its
// (scrambled) predecessor, walking down so that the predecessor is unchanged.
void Chain(unsigned char* pBlock, unsigned int m, int bInverse)
{
    if (m < 2)
        return;
    if (bInverse)
        for (unsigned int j = m - 1; j > 0; --j)
            pBlock[j] = static_cast<unsigned char>(pBlock[j] - pBlock[j - 1]);
    else
        for (unsigned int j = 1; j < m; ++j)
            pBlock[j] = static_cast<unsigned char>(pBlock[j] + pBlock[j - 1]);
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
