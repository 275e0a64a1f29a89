#pragma once

// The engine's in-memory picture: width, height, pixel format, a pixel
// buffer that the bitmap owns, and a palette for 8-bit palettised pixels.
// Rows run top to bottom without gaps. Every image enters the engine through
// a bitmap loaded from a TGA file (uncompressed or run-length encoded;
// colour-mapped, true-colour or grey).
//
// Failure policy: nothing is reported; the loaders return FORMAT_NONE and
// StaticConvert returns 0. A file is refused before anything is allocated
// when its header promises more pixels or colour map entries than the file
// holds; run-length data that ends early leaves the rest of the picture zero.

#include "engine/Export.h"

#include <cstddef>
#include <cstdint>

class CFileSystem;

class ENGINE_API CBitmap
{
public:
    // The values are stored by callers; never renumber them.
    enum FORMAT
    {
        FORMAT_NONE = 0,
        FORMAT_A8 = 1,
        FORMAT_P8 = 2,
        FORMAT_R5G6B5 = 3,
        FORMAT_A1R5G5B5 = 4,
        FORMAT_A4R4G4B4 = 5,
        FORMAT_R8G8B8 = 6,   // bytes blue, green, red
        FORMAT_A8R8G8B8 = 7, // bytes blue, green, red, alpha
    };

    struct PaletteEntry
    {
        uint8_t red;
        uint8_t green;
        uint8_t blue;
        uint8_t alpha;
    };
    struct Palette
    {
        PaletteEntry aEntries[256];
    };

    CBitmap();
    CBitmap(const CBitmap& other);
    CBitmap& operator=(const CBitmap&) = delete;
    ~CBitmap();

    // Frees the pixels; format and palette stay.
    void Exit();
    // An uninitialised picture; FORMAT_NONE (and empty) for a format of no
    // bytes per pixel.
    FORMAT Init(unsigned int nWidth, unsigned int nHeight, FORMAT eFormat);
    // Loads a TGA file. FORMAT_NONE keeps the file's own format, anything else
    // converts into it. Returns the loaded format or FORMAT_NONE.
    FORMAT Init(CFileSystem* pFileSys, const char* pszFileName, FORMAT eFormat);
    // Loads a TGA file to be drawn on a display of eDisplayFormat: a 24-bit
    // picture that display shows in 32 bits (FORMAT_A8R8G8B8) is read
    // straight into that format, one pass over its pixels instead of a
    // decode and a conversion; every other picture keeps its own format.
    FORMAT InitForDisplay(CFileSystem* pFileSys, const char* pszFileName, FORMAT eDisplayFormat);
    // The same as Init from a whole TGA file already in memory.
    FORMAT InitFromMemory(const void* pData, size_t nSize, FORMAT eFormat);

    unsigned int GetWidth() const { return m_Width; }
    unsigned int GetHeight() const { return m_Height; }
    FORMAT GetFormat() const { return m_Format; }
    uint8_t* GetPixels() const { return m_pPixels; }
    Palette* GetPalette() { return &m_Palette; }
    const Palette* GetPalette() const { return &m_Palette; }

    static unsigned int StaticGetBitsPerPixel(FORMAT eFormat);
    // Converts nWidth x nHeight pixels. Pitches of 0 stand for packed rows.
    // The palette is read for FORMAT_P8 sources only. nReserved has no effect.
    // Nonzero when the destination was written; a FORMAT_P8 destination is
    // never written.
    static int StaticConvert(void* pDest, unsigned int nDestPitch, FORMAT eDestFormat,
                             const void* pSource, const Palette* pPalette,
                             unsigned int nSourcePitch, FORMAT eSourceFormat, unsigned int nWidth,
                             unsigned int nHeight, unsigned int nReserved);

private:
    unsigned int m_Width;
    unsigned int m_Height;
    FORMAT m_Format;
    uint8_t* m_pPixels;
    Palette m_Palette;
};
