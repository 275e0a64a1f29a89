/*
 * Copies a surface into a packed 8-bit RGB buffer and hands that to libpng's simplified write API.
 * The surface stays locked just for the copy, and the file is written after the unlock. Each pixel
 * is read as a raw integer and split by the format's channel masks, so one loop serves every
 * accepted bit count.
 */
#include "engine/platform/Png.h"

#include "engine/platform/Surface.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace
{
// One channel of a pixel, scaled from its mask's width to 8 bits.
unsigned char Channel(uint32_t nPixel, uint32_t nMask)
{
    // An empty mask has no set bit, so the shift search below would never find an end.
    if (nMask == 0)
        return 0;
    int nShift = 0;
    while (!((nMask >> nShift) & 1))
        ++nShift;
    uint32_t nMax = nMask >> nShift;
    // For mask 0xF800 the shift is 11 and nMax is 31, so a field of 16 gives 16 * 255 / 31 = 131
    // and a full field gives 255.
    return static_cast<unsigned char>(((nPixel & nMask) >> nShift) * 255u / nMax);
}

uint32_t ReadPixel(const unsigned char* p, unsigned int nBytes)
{
    // Clearing n first keeps the upper bytes zero when a pixel has fewer than four.
    uint32_t n = 0;
    memcpy(&n, p, nBytes); // the display's formats are little-endian in memory
    return n;
}
} // namespace

int Plat_SaveSurfacePng(PLAT_SURFACE* pSurface, const char* pszPath)
{
    if (pSurface == nullptr || pszPath == nullptr)
        return 0;
    PLAT_PIXELFORMAT format;
    Plat_GetSurfaceFormat(pSurface, &format);
    unsigned int nBytes = format.nBitCount / 8;
    if (nBytes < 1 || nBytes > 4 || format.nBitCount % 8 != 0)
        return 0;
    PLAT_LOCK lock;
    if (Plat_LockSurface(pSurface, &lock) != PLAT_DISPLAY_OK)
        return 0;
    std::vector<unsigned char> aRgb(static_cast<size_t>(lock.nWidth) * lock.nHeight * 3);
    for (unsigned int y = 0; y < lock.nHeight; ++y)
    {
        const unsigned char* pRow =
            static_cast<const unsigned char*>(lock.pPixels) + y * lock.nPitch;
        unsigned char* pOut = &aRgb[static_cast<size_t>(y) * lock.nWidth * 3];
        for (unsigned int x = 0; x < lock.nWidth; ++x, pOut += 3)
        {
            uint32_t nPixel = ReadPixel(pRow + x * nBytes, nBytes);
            pOut[0] = Channel(nPixel, format.nRedMask);
            pOut[1] = Channel(nPixel, format.nGreenMask);
            pOut[2] = Channel(nPixel, format.nBlueMask);
        }
    }
    unsigned int nWidth = lock.nWidth, nHeight = lock.nHeight;
    Plat_UnlockSurface(pSurface);

    png_image image;
    memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = nWidth;
    image.height = nHeight;
    image.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&image, pszPath, 0, aRgb.data(),
                                 static_cast<png_int_32>(nWidth * 3), nullptr))
    {
        png_image_free(&image);
        remove(pszPath);
        return 0;
    }
    return 1;
}
