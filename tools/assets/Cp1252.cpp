/*
 * Converts between Windows-1252 and Unicode through iconv, one function per direction, each
 * keeping its own converter in a static that is opened on first call; a failed open is kept too,
 * so later calls return 0.
 */
#include "Cp1252.h"

#include <cstdio>
#include <iconv.h>

namespace
{
// One converter per direction for the whole run; reset before each use.
iconv_t Converter(const char* pszTo, const char* pszFrom)
{
    iconv_t h = iconv_open(pszTo, pszFrom);
    if (h == (iconv_t)-1)
        fprintf(stderr, "assets: no converter from %s to %s\n", pszFrom, pszTo);
    return h;
}
} // namespace

unsigned Cp1252ToUnicode(unsigned nByte)
{
    static iconv_t s_h = Converter("UTF-32LE", "WINDOWS-1252");
    if (s_h == (iconv_t)-1 || nByte > 0xFF)
        return 0;
    iconv(s_h, nullptr, nullptr, nullptr, nullptr);
    char cIn = (char)nByte;
    unsigned char abOut[8] = {};
    char* pIn = &cIn;
    char* pOut = (char*)abOut;
    size_t nIn = 1, nOut = sizeof(abOut);
    // One character must fill exactly four of the eight bytes: 0x80 gives AC 20 00 00, joined
    // below, low byte first, as 0x20AC.
    if (iconv(s_h, &pIn, &nIn, &pOut, &nOut) == (size_t)-1 || nOut != sizeof(abOut) - 4)
        return 0;
    return abOut[0] | abOut[1] << 8 | abOut[2] << 16 | (unsigned)abOut[3] << 24;
}

int Utf8ToCp1252(const std::string& strIn, std::string* pOut, const std::string& strName)
{
    static iconv_t s_h = Converter("WINDOWS-1252", "UTF-8");
    // Cleared before strIn is read, so the two must be different strings; after a failure the
    // result stays empty.
    pOut->clear();
    if (s_h == (iconv_t)-1)
        return 0;
    iconv(s_h, nullptr, nullptr, nullptr, nullptr);
    std::string strOut(strIn.size(), '\0'); // never longer than its UTF-8
    char* pIn = const_cast<char*>(strIn.data());
    char* pDest = &strOut[0];
    size_t nIn = strIn.size(), nOut = strOut.size();
    if (iconv(s_h, &pIn, &nIn, &pDest, &nOut) == (size_t)-1)
    {
        fprintf(stderr, "assets: %s: a character outside Windows-1252 at byte %zu\n",
                strName.c_str(), strIn.size() - nIn);
        return 0;
    }
    // nOut counts the unused bytes: a two-byte "é" leaves 1, so the size drops from 2 to 1.
    strOut.resize(strOut.size() - nOut);
    *pOut = strOut;
    return 1;
}
