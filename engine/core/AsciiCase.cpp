/*
 * Compares two texts byte by byte, folding only A-Z, so bytes above 127 must match exactly; a
 * shorter text differs at its terminator.
 */
#include "engine/core/AsciiCase.h"

int AsciiEqualNoCase(const char* pszA, const char* pszB)
{
    for (;; ++pszA, ++pszB)
    {
        unsigned char a = static_cast<unsigned char>(*pszA);
        unsigned char b = static_cast<unsigned char>(*pszB);
        if (a >= 'A' && a <= 'Z')
            a = static_cast<unsigned char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = static_cast<unsigned char>(b - 'A' + 'a');
        if (a != b)
            return 0;
        if (a == 0)
            return 1;
    }
}
