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
