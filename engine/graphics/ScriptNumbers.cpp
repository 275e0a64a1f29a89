/*
 * Turns one word of a script into a number without reporting errors: a null word or one without
 * digits gives 0, and reading stops at the first character that does not fit. The integer and
 * hexadecimal readers count in unsigned arithmetic, so too many digits wrap.
 */
#include "engine/graphics/ScriptNumbers.h"

#include <cstdint>
#include <cstdlib>

int Gfx_ParseInt(const char* pszWord)
{
    if (pszWord == nullptr)
        return 0;
    const char* p = pszWord;
    int bNegative = 0;
    if (*p == '-' || *p == '+')
        bNegative = *p++ == '-';
    // Wraps like the 32-bit arithmetic it stands for instead of overflowing.
    uint32_t n = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        n = n * 10 + static_cast<uint32_t>(*p - '0');
    // Unsigned negation is modulo 2^32: for "-5", 0u - 5 is 4294967291, which becomes -5 as an
    // int.
    return static_cast<int>(bNegative ? 0u - n : n);
}

unsigned int Gfx_ParseHex(const char* pszWord)
{
    if (pszWord == nullptr)
        return 0;
    const char* p = pszWord;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    unsigned int n = 0;
    for (;; ++p)
    {
        unsigned int nDigit;
        if (*p >= '0' && *p <= '9')
            nDigit = static_cast<unsigned int>(*p - '0');
        else if (*p >= 'a' && *p <= 'f')
            nDigit = static_cast<unsigned int>(*p - 'a' + 10);
        else if (*p >= 'A' && *p <= 'F')
            nDigit = static_cast<unsigned int>(*p - 'A' + 10);
        else
            break;
        n = n * 16 + nDigit;
    }
    return n;
}

float Gfx_ParseFloat(const char* pszWord)
{
    if (pszWord == nullptr)
        return 0.0f;
    // Only plain decimal forms: no "inf", "nan" or hexadecimal floats.
    const char* p = pszWord;
    if (*p == '-' || *p == '+')
        ++p;
    if (!((*p >= '0' && *p <= '9') || (*p == '.' && p[1] >= '0' && p[1] <= '9')))
        return 0.0f;
    // strtof would read "0x10" as 16, so a word with an x goes to Gfx_ParseInt, which stops at the
    // x and gives 0.
    for (const char* q = p; *q; ++q)
    {
        if (*q == 'x' || *q == 'X')
            return static_cast<float>(Gfx_ParseInt(pszWord));
    }
    return strtof(pszWord, nullptr);
}
