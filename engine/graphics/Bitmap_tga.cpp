#include "engine/graphics/Bitmap.h"

#include "engine/files/Resource.h"
#include <cstring>

// The TGA reader. Every read is checked against the end of the data: the
// header's promises (colour map, pixels) are compared with what the file
// holds before anything is allocated, and a run-length stream that ends early
// stops there, leaving the rest of the picture zero.

namespace
{
enum
{
    TGA_HEADER_SIZE = 18,
    TGA_COLORMAPPED = 1,
    TGA_TRUECOLOR = 2,
    TGA_GREY = 3,
    TGA_RLE = 8, // added to the three types above
};

// The largest picture without pixel data that is made (cleared) at all.
const uint64_t MAX_EMPTY_BYTES = 64ull * 1024 * 1024;

unsigned int ReadWord(const uint8_t* p)
{
    return static_cast<unsigned int>(p[0] | (p[1] << 8));
}

int HasPixelReader(unsigned int nType)
{
    unsigned int nBase = nType & ~static_cast<unsigned int>(TGA_RLE);
    return nBase >= TGA_COLORMAPPED && nBase <= TGA_GREY;
}

void ReadColorMap(const uint8_t* p, unsigned int nLength, unsigned int nEntryBits,
                  CBitmap::Palette* pPalette)
{
    unsigned int nEntryBytes = (nEntryBits + 7) / 8;
    for (unsigned int i = 0; i < nLength && i < 256; ++i, p += nEntryBytes)
    {
        CBitmap::PaletteEntry& e = pPalette->aEntries[i];
        if (nEntryBits == 24)
            e = CBitmap::PaletteEntry{p[2], p[1], p[0], 255};
        else if (nEntryBits == 32)
            e = CBitmap::PaletteEntry{p[2], p[1], p[0], p[3]};
        else if (nEntryBits == 16)
        {
            unsigned int v = ReadWord(p);
            e = CBitmap::PaletteEntry{static_cast<uint8_t>(((v >> 10) & 31) << 3),
                                      static_cast<uint8_t>(((v >> 5) & 31) << 3),
                                      static_cast<uint8_t>((v & 31) << 3),
                                      static_cast<uint8_t>((v & 0x8000) ? 255 : 0)};
        }
    }
}

// Clears the pixels a run-length stream that ended after nRead of them did
// not reach: it fills the last row first, upwards.
void ClearUnread(uint8_t* pPixels, unsigned int nWidth, unsigned int nHeight,
                 unsigned int nBytesPerPixel, uint64_t nRead)
{
    size_t nRowBytes = static_cast<size_t>(nWidth) * nBytesPerPixel;
    uint64_t nFullRows = nRead / nWidth;
    if (nFullRows >= nHeight)
        return;
    size_t nRow = nHeight - 1 - static_cast<size_t>(nFullRows);
    size_t nDone = static_cast<size_t>(nRead % nWidth) * nBytesPerPixel;
    memset(pPixels + nRow * nRowBytes + nDone, 0, nRowBytes - nDone);
    memset(pPixels, 0, nRow * nRowBytes);
}

// One pixel of the file's nIn bytes into the picture's nOut: the same bytes,
// or for a 24-bit file read into 32 bits blue, green, red and an alpha of 0,
// the bytes the conversion between those two formats gives.
template <unsigned int nIn, unsigned int nOut>
inline void PutPixel(uint8_t* pOut, const uint8_t* pIn)
{
    memcpy(pOut, pIn, nIn);
    if (nOut > nIn)
        pOut[nIn] = 0;
}

// Packets into the picture from the start of its last row, upwards, until
// the top row is full or the data ends; the pixels written. The sizes are
// fixed per instance, and a packet goes in spans that end at a row's end,
// so that a pixel's copy is a few moves without a test of its own.
template <unsigned int nIn, unsigned int nOut>
uint64_t ReadRunLength(const uint8_t* p, const uint8_t* pEnd, uint8_t* pPixels, unsigned int nWidth,
                       unsigned int nHeight)
{
    size_t nRowBytes = static_cast<size_t>(nWidth) * nOut;
    uint64_t nTotal = static_cast<uint64_t>(nWidth) * nHeight, nRead = 0;
    if (nTotal == 0)
        return 0;
    unsigned int nColumn = 0;
    uint8_t* pRow = pPixels + (nHeight - 1) * nRowBytes;
    while (p < pEnd)
    {
        unsigned int nHead = *p++;
        unsigned int nCount = (nHead & 127) + 1;
        int bRepeat = (nHead & 128) != 0;
        uint8_t aValue[nOut] = {};
        if (bRepeat)
        {
            if (static_cast<size_t>(pEnd - p) < nIn)
                return nRead;
            PutPixel<nIn, nOut>(aValue, p);
            p += nIn;
        }
        // A raw packet cut by the end of the data keeps its whole pixels.
        unsigned int nTake = nCount;
        if (!bRepeat && static_cast<size_t>(pEnd - p) / nIn < nCount)
            nTake = static_cast<unsigned int>(static_cast<size_t>(pEnd - p) / nIn);
        while (nTake > 0)
        {
            unsigned int nSpan = nWidth - nColumn < nTake ? nWidth - nColumn : nTake;
            uint8_t* pOut = pRow + static_cast<size_t>(nColumn) * nOut;
            if (bRepeat)
                for (unsigned int i = 0; i < nSpan; ++i)
                    memcpy(pOut + i * nOut, aValue, nOut);
            else if (nIn == nOut)
                memcpy(pOut, p, static_cast<size_t>(nSpan) * nIn);
            else
                for (unsigned int i = 0; i < nSpan; ++i)
                    PutPixel<nIn, nOut>(pOut + i * nOut, p + i * nIn);
            if (!bRepeat)
                p += static_cast<size_t>(nSpan) * nIn;
            nTake -= nSpan;
            nCount -= nSpan;
            nRead += nSpan;
            if (nRead == nTotal)
                return nRead;
            nColumn += nSpan;
            if (nColumn == nWidth)
            {
                nColumn = 0;
                pRow -= nRowBytes;
            }
        }
        if (nCount > 0)
            return nRead;
    }
    return nRead;
}

uint64_t ReadRunLength(const uint8_t* p, const uint8_t* pEnd, uint8_t* pPixels, unsigned int nWidth,
                       unsigned int nHeight, unsigned int nIn, unsigned int nOut)
{
    switch (nIn * 8 + nOut)
    {
    case 1 * 8 + 1:
        return ReadRunLength<1, 1>(p, pEnd, pPixels, nWidth, nHeight);
    case 2 * 8 + 2:
        return ReadRunLength<2, 2>(p, pEnd, pPixels, nWidth, nHeight);
    case 3 * 8 + 3:
        return ReadRunLength<3, 3>(p, pEnd, pPixels, nWidth, nHeight);
    case 3 * 8 + 4:
        return ReadRunLength<3, 4>(p, pEnd, pPixels, nWidth, nHeight);
    default:
        return ReadRunLength<4, 4>(p, pEnd, pPixels, nWidth, nHeight);
    }
}
} // namespace

CBitmap::FORMAT CBitmap::InitFromMemory(const void* pData, size_t nSize, FORMAT eFormat)
{
    const uint8_t* pFile = static_cast<const uint8_t*>(pData);
    if (pFile == nullptr || nSize < TGA_HEADER_SIZE)
    {
        CResource::StaticSetLoadError("it is shorter than a TGA header");
        return FORMAT_NONE;
    }
    unsigned int nIdLength = pFile[0];
    unsigned int nColorMapType = pFile[1];
    unsigned int nImageType = pFile[2];
    unsigned int nColorMapLength = ReadWord(pFile + 5);
    unsigned int nColorMapBits = pFile[7];
    unsigned int nWidth = ReadWord(pFile + 12);
    unsigned int nHeight = ReadWord(pFile + 14);
    unsigned int nDepth = pFile[16];

    int bAccepted = nDepth == 8 || (nColorMapType <= 1 && HasPixelReader(nImageType) &&
                                    (nDepth == 16 || nDepth == 24 || nDepth == 32));
    if (!bAccepted)
    {
        CResource::StaticSetLoadError("TGA image type %u with %u bits per pixel is not supported",
                                      nImageType, nDepth);
        return FORMAT_NONE;
    }
    FORMAT eOwn = nDepth == 8    ? (nColorMapLength ? FORMAT_P8 : FORMAT_A8)
                  : nDepth == 16 ? FORMAT_A1R5G5B5
                  : nDepth == 24 ? FORMAT_R8G8B8
                                 : FORMAT_A8R8G8B8;
    if (eFormat == FORMAT_NONE)
        eFormat = eOwn;

    // Entries of any size are skipped whole, so that the pixels are found
    // where they are even behind a colour map of an unusual entry size or of
    // more than 256 entries.
    uint64_t nColorMapBytes = static_cast<uint64_t>(nColorMapLength) * ((nColorMapBits + 7) / 8);
    uint64_t nPixelStart = TGA_HEADER_SIZE + nIdLength + nColorMapBytes;
    if (nPixelStart > nSize)
    {
        CResource::StaticSetLoadError("its TGA colour map runs past the end of the file");
        return FORMAT_NONE;
    }
    uint64_t nAvailable = nSize - nPixelStart;
    unsigned int nBytesPerPixel = nDepth / 8;
    uint64_t nPixels = static_cast<uint64_t>(nWidth) * nHeight;
    if (HasPixelReader(nImageType))
    {
        // The least a file can spend on its pixels: one packet of 128 per
        // header byte and pixel value when run-length encoded.
        uint64_t nLeast = (nImageType & TGA_RLE) ? (nPixels + 127) / 128 * (1 + nBytesPerPixel)
                                                 : nPixels * nBytesPerPixel;
        if (nLeast > nAvailable)
        {
            CResource::StaticSetLoadError(
                "its TGA header claims %u x %u pixels, more than the file's %llu bytes hold",
                nWidth, nHeight, static_cast<unsigned long long>(nSize));
            return FORMAT_NONE;
        }
    }
    else if (nPixels * nBytesPerPixel > MAX_EMPTY_BYTES)
    {
        // A type without pixel data promises nothing the file could fail to
        // hold, so its size is bounded here instead.
        return FORMAT_NONE;
    }

    // A 24-bit picture asked for in 32 bits is read straight into them: one
    // pass over its pixels instead of a decode and a conversion.
    int bWiden = eOwn == FORMAT_R8G8B8 && eFormat == FORMAT_A8R8G8B8 && HasPixelReader(nImageType);
    FORMAT eRead = bWiden ? eFormat : eOwn;
    unsigned int nOutBytes = bWiden ? 4 : nBytesPerPixel;
    CBitmap temporary;
    CBitmap* pTarget = eFormat == eRead ? this : &temporary;
    if (pTarget->Init(nWidth, nHeight, eRead) == FORMAT_NONE)
        return FORMAT_NONE;
    // Only what no pixel data reaches is cleared: the rows are written once.
    if (!HasPixelReader(nImageType))
        memset(pTarget->m_pPixels, 0, static_cast<size_t>(nPixels) * nBytesPerPixel);
    ReadColorMap(pFile + TGA_HEADER_SIZE + nIdLength, nColorMapLength, nColorMapBits, &m_Palette);

    const uint8_t* pPixelData = pFile + nPixelStart;
    size_t nRowBytes = static_cast<size_t>(nWidth) * nBytesPerPixel;
    size_t nOutRowBytes = static_cast<size_t>(nWidth) * nOutBytes;
    if (HasPixelReader(nImageType) && !(nImageType & TGA_RLE))
    {
        for (unsigned int y = 0; y < nHeight; ++y)
        {
            uint8_t* pRow = pTarget->m_pPixels + (nHeight - 1 - y) * nOutRowBytes;
            if (bWiden)
                StaticConvert(pRow, 0, eRead, pPixelData + y * nRowBytes, nullptr, 0, eOwn, nWidth,
                              1, 0);
            else
                memcpy(pRow, pPixelData + y * nRowBytes, nRowBytes);
        }
    }
    else if (HasPixelReader(nImageType) && nPixels > 0)
        ClearUnread(pTarget->m_pPixels, nWidth, nHeight, nOutBytes,
                    ReadRunLength(pPixelData, pFile + nSize, pTarget->m_pPixels, nWidth, nHeight,
                                  nBytesPerPixel, nOutBytes));

    if (pTarget == &temporary)
    {
        if (Init(nWidth, nHeight, eFormat) == FORMAT_NONE ||
            !StaticConvert(m_pPixels, 0, eFormat, temporary.m_pPixels, &m_Palette, 0, eRead, nWidth,
                           nHeight, 0))
        {
            Exit();
            return FORMAT_NONE;
        }
    }
    return m_Format;
}
