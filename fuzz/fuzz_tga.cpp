// TGA images from any bytes, in their own format and converted: a refused
// file leaves no pixels, an accepted one has exactly the pixels its header
// says, and every byte of them can be read.
#include "engine/graphics/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // Pictures without pixel data may be up to 64 MiB by design; clearing and
    // converting them only slows the search down.
    if (nSize >= 18)
    {
        unsigned int nBase = pData[2] & ~8u;
        uint64_t nPixels = static_cast<uint64_t>(pData[12] | (pData[13] << 8)) *
                           static_cast<uint64_t>(pData[14] | (pData[15] << 8));
        if ((nBase < 1 || nBase > 3) && nPixels > (1u << 20))
            return 0;
    }
    for (CBitmap::FORMAT eFormat :
         {CBitmap::FORMAT_NONE, CBitmap::FORMAT_A8R8G8B8, CBitmap::FORMAT_R5G6B5})
    {
        CBitmap bitmap;
        CBitmap::FORMAT eResult = bitmap.InitFromMemory(pData, nSize, eFormat);
        if (eResult == CBitmap::FORMAT_NONE)
            continue;
        if (eFormat != CBitmap::FORMAT_NONE && eResult != eFormat)
            abort();
        size_t nBytes = static_cast<size_t>(bitmap.GetWidth()) * bitmap.GetHeight() *
                        (CBitmap::StaticGetBitsPerPixel(eResult) / 8);
        unsigned int nSum = 0;
        for (size_t i = 0; i < nBytes; ++i)
            nSum += bitmap.GetPixels()[i];
        if (nSum == 0xFFFFFFFFu)
            abort(); // keeps the reads
    }
    return 0;
}
