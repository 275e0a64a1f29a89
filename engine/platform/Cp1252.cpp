/*
 * Turns Windows-1252 text into UTF-8 a byte at a time: each byte becomes a code point, through the
 * table for 0x80 to 0x9F and unchanged elsewhere, then one to three bytes that are appended only
 * when they fit whole.
 */
#include "engine/platform/Cp1252.h"

#include <cstdint>

namespace
{
// 0x80 to 0x9F, where Windows-1252 differs from Latin-1. The five unassigned
// codes map to the C1 controls of the same value, as Windows maps them.
const uint16_t kHighTable[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

unsigned int Plat_Cp1252ToUtf8(const char* pszText, char* pszDest, unsigned int nSize)
{
    if (pszDest == nullptr || nSize == 0)
        return 0;
    unsigned int n = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(pszText ? pszText : "");
         *p; ++p)
    {
        unsigned int c = *p >= 0x80 && *p < 0xA0 ? kHighTable[*p - 0x80] : *p;
        char aBytes[3];
        unsigned int nBytes;
        if (c < 0x80)
        {
            aBytes[0] = static_cast<char>(c);
            nBytes = 1;
        }
        else if (c < 0x800)
        {
            // 0xE9 comes out as 0xC3 0xA9.
            aBytes[0] = static_cast<char>(0xC0 | (c >> 6));
            aBytes[1] = static_cast<char>(0x80 | (c & 0x3F));
            nBytes = 2;
        }
        else
        {
            // 0x80 maps to 0x20AC and comes out as 0xE2 0x82 0xAC.
            aBytes[0] = static_cast<char>(0xE0 | (c >> 12));
            aBytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            aBytes[2] = static_cast<char>(0x80 | (c & 0x3F));
            nBytes = 3;
        }
        // The comparison keeps a byte for the terminator: with nSize 4, a three-byte character
        // fits only at n = 0.
        if (n + nBytes >= nSize)
            break;
        for (unsigned int i = 0; i < nBytes; ++i)
            pszDest[n++] = aBytes[i];
    }
    pszDest[n] = '\0';
    return n;
}
