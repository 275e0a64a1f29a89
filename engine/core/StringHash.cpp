/*
 * Hashes zero-terminated text in one pass; empty text gives 0, and "ab" gives 97 * 31 + 98 = 3105.
 */
#include "engine/core/StringHash.h"

uint32_t StringHashA(const char* pszText)
{
    uint32_t nHash = 0;
    for (const char* p = pszText; *p; ++p)
        nHash =
            nHash * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
    return nHash;
}

uint32_t StringHashW(const uint16_t* pszText)
{
    uint32_t nHash = 0;
    for (const uint16_t* p = pszText; *p; ++p)
        nHash = nHash * 31u + *p;
    return nHash;
}
