#include "engine/platform/InputText.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace
{
// The length of the UTF-8 sequence that starts with this byte, 1 for a byte
// that cannot start one (so that a malformed byte is skipped on its own).
size_t SequenceLength(unsigned char nLead)
{
    if (nLead >= 0xF0 && nLead < 0xF8)
        return 4;
    if (nLead >= 0xE0)
        return nLead < 0xF0 ? 3 : 1;
    if (nLead >= 0xC0)
        return 2;
    return 1;
}
} // namespace

int Plat_Utf8ToWindows1252(const char* pszUtf8, unsigned char* pDest, int nDestSize)
{
    if (pszUtf8 == nullptr || pDest == nullptr || nDestSize <= 0)
        return 0;
    // Opened once: the converter is stateless between calls once reset.
    static iconv_t s_hConverter = iconv_open("WINDOWS-1252", "UTF-8");
    if (s_hConverter == reinterpret_cast<iconv_t>(-1))
        return 0;
    iconv(s_hConverter, nullptr, nullptr, nullptr, nullptr);

    char* pIn = const_cast<char*>(pszUtf8);
    size_t nInLeft = strlen(pszUtf8);
    char* pOut = reinterpret_cast<char*>(pDest);
    size_t nOutLeft = static_cast<size_t>(nDestSize);
    while (nInLeft > 0 && nOutLeft > 0)
    {
        if (iconv(s_hConverter, &pIn, &nInLeft, &pOut, &nOutLeft) != static_cast<size_t>(-1))
            break;
        if (errno != EILSEQ)
            break; // an incomplete sequence at the end, or the output is full
        size_t nSkip = SequenceLength(static_cast<unsigned char>(*pIn));
        if (nSkip > nInLeft)
            nSkip = nInLeft;
        pIn += nSkip;
        nInLeft -= nSkip;
    }
    return static_cast<int>(pOut - reinterpret_cast<char*>(pDest));
}
