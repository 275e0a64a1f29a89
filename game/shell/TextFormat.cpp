/*
 * Builds the text in one pass over the format. Everything is written through the put lambda, which
 * alone checks the room left and silently drops what does not fit. The final NUL is written unless
 * nSize is 0, when the buffer is not touched.
 */
#include "game/shell/TextFormat.h"

#include <cstdio>
#include <cstring>

void FormatText(char* pszDest, unsigned int nSize, const char* pszFormat,
                std::initializer_list<TextArg> args)
{
    if (nSize == 0)
        return;
    unsigned int n = 0;
    auto put = [&](const char* psz, size_t nLength)
    {
        // One byte is held back for the NUL: with nSize 4, at most 3 characters go in.
        for (size_t i = 0; i < nLength && n + 1 < nSize; ++i)
            pszDest[n++] = psz[i];
    };
    const TextArg* pNext = args.begin();
    for (const char* p = pszFormat ? pszFormat : ""; *p; ++p)
    {
        int bNumber = p[0] == '%' && p[1] == 'd' && pNext != args.end() && !pNext->pszText;
        int bText = p[0] == '%' && p[1] == 's' && pNext != args.end() && pNext->pszText;
        if (p[0] == '%' && p[1] == '%')
        {
            put("%", 1);
            ++p;
        }
        else if (bNumber)
        {
            // The longest value, -9223372036854775808, takes 20 characters and a NUL.
            char szNumber[24];
            int nLength = snprintf(szNumber, sizeof(szNumber), "%lld", pNext->nNumber);
            put(szNumber, static_cast<size_t>(nLength));
            ++pNext;
            ++p;
        }
        else if (bText)
        {
            put(pNext->pszText, strlen(pNext->pszText));
            ++pNext;
            ++p;
        }
        else
        {
            put(p, 1);
        }
    }
    pszDest[n] = '\0';
}
