/*
 * Holds a picture as one heap buffer of tightly packed rows and converts pixel rectangles between
 * formats. Init and the copy constructor allocate that buffer, and Exit, which the destructor and
 * Init also call, frees it. Conversion is static and works on the caller's memory: StaticConvert
 * checks its arguments, fills in default pitches and copies equal formats directly. For other
 * pairs, Converter and ConverterTo turn the two run-time formats into one ConvertRows instance,
 * which passes pixels through RGBA by Decode and Encode. A new format needs a case in both of
 * these, in both selectors, in BytesOf and in StaticGetBitsPerPixel.
 */
#include "engine/graphics/Bitmap.h"

#include "engine/platform/Memory.h"

#include <cstdlib>
#include <cstring>

namespace
{
// The common form between Decode and Encode: channels run from 0 to 255 whatever the width they
// are stored in.
struct RGBA
{
    unsigned int r, g, b, a;
};

// Widens a channel of n bits by multiplying by 255 and dividing by its maximum, rounding down: a
// 5-bit 31 gives 255, a 5-bit 16 gives 131. Colour formats without alpha yield alpha 0, not 255,
// and A8 yields black. The palette is read for P8 only and must not be null there.
inline RGBA Decode(const uint8_t* p, CBitmap::FORMAT eFormat, const CBitmap::Palette* pPalette)
{
    switch (eFormat)
    {
    case CBitmap::FORMAT_A8:
        return RGBA{0, 0, 0, p[0]};
    case CBitmap::FORMAT_P8:
    {
        const CBitmap::PaletteEntry& e = pPalette->aEntries[p[0]];
        return RGBA{e.red, e.green, e.blue, e.alpha};
    }
    case CBitmap::FORMAT_R5G6B5:
    {
        // Assembled from single bytes, low byte first, so neither the host's byte order nor the
        // alignment of p matters. Bytes 00 F8 make 0xF800, which is full red.
        unsigned int v = p[0] | (p[1] << 8);
        return RGBA{((v >> 11) & 31) * 255 / 31, ((v >> 5) & 63) * 255 / 63, (v & 31) * 255 / 31,
                    0};
    }
    case CBitmap::FORMAT_A1R5G5B5:
    {
        unsigned int v = p[0] | (p[1] << 8);
        return RGBA{((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31,
                    (v & 0x8000) ? 255u : 0u};
    }
    case CBitmap::FORMAT_A4R4G4B4:
    {
        unsigned int v = p[0] | (p[1] << 8);
        return RGBA{((v >> 8) & 15) * 255 / 15, ((v >> 4) & 15) * 255 / 15, (v & 15) * 255 / 15,
                    ((v >> 12) & 15) * 255 / 15};
    }
    case CBitmap::FORMAT_R8G8B8:
        return RGBA{p[2], p[1], p[0], 0};
    default:
        return RGBA{p[2], p[1], p[0], p[3]};
    }
}

// Narrows by the reverse scaling, again rounding down: green 200 becomes 200 * 63 / 255 = 49. P8
// has no case and would be written as four bytes, so StaticConvert has to refuse it beforehand.
inline void Encode(uint8_t* p, CBitmap::FORMAT eFormat, const RGBA& c)
{
    unsigned int v;
    switch (eFormat)
    {
    case CBitmap::FORMAT_A8:
        p[0] = static_cast<uint8_t>(c.a);
        return;
    case CBitmap::FORMAT_R5G6B5:
        v = ((c.r * 31 / 255) << 11) | ((c.g * 63 / 255) << 5) | (c.b * 31 / 255);
        break;
    case CBitmap::FORMAT_A1R5G5B5:
        // The single alpha bit is set for alpha 255 only; 254 / 255 is already 0.
        v = ((c.a / 255) << 15) | ((c.r * 31 / 255) << 10) | ((c.g * 31 / 255) << 5) |
            (c.b * 31 / 255);
        break;
    case CBitmap::FORMAT_A4R4G4B4:
        v = ((c.a * 15 / 255) << 12) | ((c.r * 15 / 255) << 8) | ((c.g * 15 / 255) << 4) |
            (c.b * 15 / 255);
        break;
    case CBitmap::FORMAT_R8G8B8:
        p[0] = static_cast<uint8_t>(c.b);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.r);
        return;
    default:
        p[0] = static_cast<uint8_t>(c.b);
        p[1] = static_cast<uint8_t>(c.g);
        p[2] = static_cast<uint8_t>(c.r);
        p[3] = static_cast<uint8_t>(c.a);
        return;
    }
    // The 16-bit formats leave the switch by break and are stored here, low byte first as Decode
    // reads them.
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

typedef void (*ConvertRowsFn)(uint8_t* pDest, size_t nDestPitch, const uint8_t* pSource,
                              size_t nSourcePitch, const CBitmap::Palette* pPalette,
                              unsigned int nWidth, unsigned int nHeight);

// Must agree with StaticGetBitsPerPixel / 8, which sizes the buffers and default pitches. It is
// constexpr so that ConvertRows knows its pixel steps at compile time; a format not named here
// counts as 2 bytes.
constexpr unsigned int BytesOf(CBitmap::FORMAT eFormat)
{
    return eFormat == CBitmap::FORMAT_A8 || eFormat == CBitmap::FORMAT_P8 ? 1
           : eFormat == CBitmap::FORMAT_R8G8B8                            ? 3
           : eFormat == CBitmap::FORMAT_A8R8G8B8                          ? 4
                                                                          : 2;
}

// One loop per pair of formats, so that the per-pixel format switches fold
// away; an 8-bit source goes through a table of its 256 converted values.
// Both give the bytes the per-pixel Decode and Encode give.
template <CBitmap::FORMAT eSource, CBitmap::FORMAT eDest>
void ConvertRows(uint8_t* pDest, size_t nDestPitch, const uint8_t* pSource, size_t nSourcePitch,
                 const CBitmap::Palette* pPalette, unsigned int nWidth, unsigned int nHeight)
{
    constexpr unsigned int nIn = BytesOf(eSource), nOut = BytesOf(eDest);
    if (nIn == 1)
    {
        // Four bytes hold the widest output pixel; with a narrower one just the first nOut bytes
        // are set and copied. Building the table reads all 256 palette entries of a P8 source,
        // whichever indices the picture uses.
        uint8_t aTable[256][4];
        for (unsigned int i = 0; i < 256; ++i)
        {
            uint8_t nIndex = static_cast<uint8_t>(i);
            Encode(aTable[i], eDest, Decode(&nIndex, eSource, pPalette));
        }
        for (unsigned int y = 0; y < nHeight; ++y)
        {
            uint8_t* pOut = pDest + y * nDestPitch;
            const uint8_t* pRow = pSource + y * nSourcePitch;
            for (unsigned int x = 0; x < nWidth; ++x, pOut += nOut)
                memcpy(pOut, aTable[pRow[x]], nOut);
        }
        return;
    }
    for (unsigned int y = 0; y < nHeight; ++y)
    {
        // The pitches are size_t, so the row offset is computed in that width. Bytes between the
        // end of a row's pixels and the next row are left untouched.
        uint8_t* pOut = pDest + y * nDestPitch;
        const uint8_t* pIn = pSource + y * nSourcePitch;
        for (unsigned int x = 0; x < nWidth; ++x, pOut += nOut, pIn += nIn)
            Encode(pOut, eDest, Decode(pIn, eSource, pPalette));
    }
}

// Second half of the selection: the source is already a template argument, the destination still a
// run-time value. FORMAT_P8 would fall into the default.
template <CBitmap::FORMAT eSource> ConvertRowsFn ConverterTo(CBitmap::FORMAT eDest)
{
    switch (eDest)
    {
    case CBitmap::FORMAT_A8:
        return ConvertRows<eSource, CBitmap::FORMAT_A8>;
    case CBitmap::FORMAT_R5G6B5:
        return ConvertRows<eSource, CBitmap::FORMAT_R5G6B5>;
    case CBitmap::FORMAT_A1R5G5B5:
        return ConvertRows<eSource, CBitmap::FORMAT_A1R5G5B5>;
    case CBitmap::FORMAT_A4R4G4B4:
        return ConvertRows<eSource, CBitmap::FORMAT_A4R4G4B4>;
    case CBitmap::FORMAT_R8G8B8:
        return ConvertRows<eSource, CBitmap::FORMAT_R8G8B8>;
    default:
        return ConvertRows<eSource, CBitmap::FORMAT_A8R8G8B8>;
    }
}

// The switches run once per conversion instead of once per pixel. Seven sources by six
// destinations are instantiated.
ConvertRowsFn Converter(CBitmap::FORMAT eSource, CBitmap::FORMAT eDest)
{
    switch (eSource)
    {
    case CBitmap::FORMAT_A8:
        return ConverterTo<CBitmap::FORMAT_A8>(eDest);
    case CBitmap::FORMAT_P8:
        return ConverterTo<CBitmap::FORMAT_P8>(eDest);
    case CBitmap::FORMAT_R5G6B5:
        return ConverterTo<CBitmap::FORMAT_R5G6B5>(eDest);
    case CBitmap::FORMAT_A1R5G5B5:
        return ConverterTo<CBitmap::FORMAT_A1R5G5B5>(eDest);
    case CBitmap::FORMAT_A4R4G4B4:
        return ConverterTo<CBitmap::FORMAT_A4R4G4B4>(eDest);
    case CBitmap::FORMAT_R8G8B8:
        return ConverterTo<CBitmap::FORMAT_R8G8B8>(eDest);
    default:
        return ConverterTo<CBitmap::FORMAT_A8R8G8B8>(eDest);
    }
}
} // namespace

CBitmap::CBitmap() : m_Width(0), m_Height(0), m_Format(FORMAT_NONE), m_pPixels(nullptr)
{
    memset(&m_Palette, 0, sizeof(m_Palette));
}

CBitmap::CBitmap(const CBitmap& other)
    : m_Width(other.m_Width), m_Height(other.m_Height), m_Format(other.m_Format),
      m_pPixels(nullptr), m_Palette(other.m_Palette)
{
    // The cast comes first so that the product is formed in size_t; in 32 bits, 65536 by 65536
    // would wrap to 0.
    size_t nBytes = static_cast<size_t>(m_Width) * m_Height * (StaticGetBitsPerPixel(m_Format) / 8);
    if (other.m_pPixels && nBytes > 0)
    {
        m_pPixels = static_cast<uint8_t*>(malloc(nBytes));
        if (m_pPixels == nullptr)
            abort();
        memcpy(m_pPixels, other.m_pPixels, nBytes);
    }
}

CBitmap::~CBitmap()
{
    Exit();
}

void CBitmap::Exit()
{
    // free accepts null, so Exit may run repeatedly or before any Init. m_Format and m_Palette
    // keep their values.
    free(m_pPixels);
    m_pPixels = nullptr;
    m_Width = 0;
    m_Height = 0;
}

CBitmap::FORMAT CBitmap::Init(unsigned int nWidth, unsigned int nHeight, FORMAT eFormat)
{
    // The old picture goes before the new format is checked, so a refused format, answered with
    // FORMAT_NONE, also leaves the bitmap without pixels.
    Exit();
    unsigned int nBytesPerPixel = StaticGetBitsPerPixel(eFormat) / 8;
    if (nBytesPerPixel == 0)
        return FORMAT_NONE;
    m_Width = nWidth;
    m_Height = nHeight;
    m_Format = eFormat;
    size_t nBytes = static_cast<size_t>(nWidth) * nHeight * nBytesPerPixel;
    // One byte at least, so that an empty picture still has a buffer.
    m_pPixels = static_cast<uint8_t*>(malloc(nBytes ? nBytes : 1));
    if (m_pPixels == nullptr)
        abort();
    // Every pixel is written next, by the loader or the caller.
    Plat_PrepareForWriting(m_pPixels, nBytes);
    return eFormat;
}

// 0 means that the format has no pixel storage; Init and StaticConvert both refuse a format on
// that answer.
unsigned int CBitmap::StaticGetBitsPerPixel(FORMAT eFormat)
{
    switch (eFormat)
    {
    case FORMAT_A8:
    case FORMAT_P8:
        return 8;
    case FORMAT_R5G6B5:
    case FORMAT_A1R5G5B5:
    case FORMAT_A4R4G4B4:
        return 16;
    case FORMAT_R8G8B8:
        return 24;
    case FORMAT_A8R8G8B8:
        return 32;
    default:
        return 0;
    }
}

// Returns 1 when converted, 0 when refused with nothing written. The buffers must not overlap,
// since rows are copied with memcpy. The last parameter is ignored.
int CBitmap::StaticConvert(void* pDest, unsigned int nDestPitch, FORMAT eDestFormat,
                           const void* pSource, const Palette* pPalette, unsigned int nSourcePitch,
                           FORMAT eSourceFormat, unsigned int nWidth, unsigned int nHeight,
                           unsigned int)
{
    // Stands before the equal-format copy, so even P8 to P8 is refused.
    if (eDestFormat == FORMAT_P8)
        return 0;
    unsigned int nDestBytes = StaticGetBitsPerPixel(eDestFormat) / 8;
    unsigned int nSourceBytes = StaticGetBitsPerPixel(eSourceFormat) / 8;
    // Formats without pixels, or a palettised source without its palette,
    // give nothing to convert.
    if (pDest == nullptr || pSource == nullptr || nDestBytes == 0 || nSourceBytes == 0 ||
        (eSourceFormat == FORMAT_P8 && pPalette == nullptr))
        return 0;
    // Pitch 0 means packed rows without alignment: 10 pixels of R8G8B8 give 30 bytes.
    if (nDestPitch == 0)
        nDestPitch = nWidth * nDestBytes;
    if (nSourcePitch == 0)
        nSourcePitch = nWidth * nSourceBytes;
    uint8_t* pDestRow = static_cast<uint8_t*>(pDest);
    const uint8_t* pSourceRow = static_cast<const uint8_t*>(pSource);

    // Copying keeps equal formats exact, which Decode and Encode would not: a 5-bit 16 widens to
    // 131 and comes back as 131 * 31 / 255 = 15.
    if (eDestFormat == eSourceFormat)
    {
        // With equal pitches one copy takes the padding along, so both buffers must span the full
        // pitch on the last row too. The row loop copies pixels only.
        if (nDestPitch == nSourcePitch)
            memcpy(pDestRow, pSourceRow, static_cast<size_t>(nDestPitch) * nHeight);
        else
            for (unsigned int y = 0; y < nHeight; ++y)
                memcpy(pDestRow + static_cast<size_t>(y) * nDestPitch,
                       pSourceRow + static_cast<size_t>(y) * nSourcePitch,
                       static_cast<size_t>(nWidth) * nDestBytes);
        return 1;
    }
    Converter(eSourceFormat, eDestFormat)(pDestRow, nDestPitch, pSourceRow, nSourcePitch, pPalette,
                                          nWidth, nHeight);
    return 1;
}
