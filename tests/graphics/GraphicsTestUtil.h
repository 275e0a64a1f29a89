#pragma once

// Helpers of the graphics tests: a surface whose picture is made in code,
// a text sink that keeps what it is given, and reading the back buffer.

#include "engine/core/Class.h"
#include "engine/core/TextOutDevice.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/RenderDeviceDX6.h"
#include "engine/graphics/Surface.h"
#include "engine/platform/Surface.h"
#include "tests/support/TextOutCapture.h"

#include <cstring>
#include <string>
#include <vector>

// A surface resource whose Init copies the CBitmap given as its parameter
// instead of reading a file; made through the resource cache like any other.
class CTestSurface : public CSurface
{
    DECLARE_CLASS(CTestSurface)
protected:
    int Init(CFileSystem*, const char*, void* pParam) override
    {
        if (pParam == nullptr)
            return 0;
        m_pBitmap = new CBitmap(*static_cast<CBitmap*>(pParam));
        m_Format = m_pBitmap->GetFormat();
        return 1;
    }
};

// A 32-bit picture from one 0xAARRGGBB value per pixel, rows top to bottom.
inline CBitmap MakeBitmap32(unsigned nWidth, unsigned nHeight, const std::vector<uint32_t>& a)
{
    CBitmap b;
    b.Init(nWidth, nHeight, CBitmap::FORMAT_A8R8G8B8);
    memcpy(b.GetPixels(), a.data(), nWidth * nHeight * 4);
    return b;
}

// Makes (or finds, by name) a test surface from the picture; the caller
// releases it.
CSurface* MakeSurface(const char* pszName, const CBitmap& bitmap);

// The back buffer's pixel at (x, y) as a raw value.
inline uint32_t BackPixel(CRenderDeviceDX6* pDevice, unsigned x, unsigned y)
{
    PLAT_LOCK lock;
    if (Plat_LockSurface(pDevice->GetBackBuffer(), &lock) != PLAT_DISPLAY_OK)
        return 0xDEADBEEF;
    unsigned nBytes = CBitmap::StaticGetBitsPerPixel(pDevice->GetBackBufferFormat()) / 8;
    uint32_t v = 0;
    memcpy(&v, static_cast<uint8_t*>(lock.pPixels) + y * lock.nPitch + x * nBytes, nBytes);
    Plat_UnlockSurface(pDevice->GetBackBuffer());
    return v;
}

// A row of the back buffer from x0 to x1 (exclusive).
inline std::vector<uint32_t> BackRow(CRenderDeviceDX6* pDevice, unsigned y, unsigned x0,
                                     unsigned x1)
{
    std::vector<uint32_t> a;
    for (unsigned x = x0; x < x1; ++x)
        a.push_back(BackPixel(pDevice, x, y));
    return a;
}
