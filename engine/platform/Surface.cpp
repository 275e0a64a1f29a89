/*
 * Creates, locks and releases the pixel buffers of a display. Both public creators go through one
 * routine, which checks the size, settles the pitch, checks the video-memory budget, finds the
 * pixels and only then enters the surface in its display's list. Release undoes the same steps, so
 * the display's byte count and list stay in step with its live surfaces. Lock hands out the pixel
 * address itself, not a copy, and is refused while the surface is lost.
 */
#include "engine/platform/Surface.h"

#include "engine/platform/DisplayInternal.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// Also keeps 32-bit arithmetic in range: 16384 pixels of 4 bytes make a row of 65536 bytes.
const unsigned int kMaxSurfaceSize = 16384;
// Rows start on cache-line boundaries, as a driver's surfaces do.
const unsigned int kPitchAlign = 64;
} // namespace

namespace
{
// A surface of the display's format over pPixels, or, when they are null,
// over pixels of its own.
PLAT_SURFACE* NewSurface(PLAT_DISPLAY* pDisplay, unsigned int nWidth, unsigned int nHeight,
                         uint8_t* pPixels, unsigned int nPitch, PLAT_MEMORY eMemory,
                         uint32_t* pnResult)
{
    // Stands in for a missing pnResult, so every path below can store its result without a check.
    uint32_t nDummy;
    uint32_t& nResult = pnResult ? *pnResult : nDummy;
    if (pDisplay == nullptr || nWidth == 0 || nHeight == 0 || nWidth > kMaxSurfaceSize ||
        nHeight > kMaxSurfaceSize)
    {
        nResult = PLAT_DISPLAY_INVALIDPARAMS;
        return nullptr;
    }
    unsigned int nBytesPerPixel = pDisplay->format.nBitCount / 8;
    int bBorrowed = pPixels != nullptr;
    // Rounds the row up to a multiple of 64: 100 pixels of 2 bytes are 200 bytes and get a pitch
    // of 256. The caller's nPitch counts only for borrowed pixels.
    if (!bBorrowed)
        nPitch = (nWidth * nBytesPerPixel + kPitchAlign - 1) / kPitchAlign * kPitchAlign;
    else if (nPitch < nWidth * nBytesPerPixel)
    {
        nResult = PLAT_DISPLAY_INVALIDPARAMS;
        return nullptr;
    }
    // Widened before multiplying, because a borrowed pitch has no upper limit here.
    uint64_t nBytes = static_cast<uint64_t>(nPitch) * nHeight;
    uint64_t nBudgetBytes = 0;
    if (eMemory == PLAT_MEMORY_VIDEO_NONLOCAL)
    {
        nResult = PLAT_DISPLAY_OUTOFVIDEOMEMORY;
        return nullptr;
    }
    if (eMemory == PLAT_MEMORY_VIDEO_LOCAL)
    {
        // Compares with what is left instead of adding to what is used, so a huge nBytes cannot
        // wrap the sum. This relies on the used count never exceeding the total.
        if (nBytes > pDisplay->nTotalVideoMemory - pDisplay->nUsedVideoMemory)
        {
            nResult = PLAT_DISPLAY_OUTOFVIDEOMEMORY;
            return nullptr;
        }
        nBudgetBytes = nBytes;
    }
    // aligned_alloc wants a size that is a multiple of the alignment, which the rounded pitch
    // ensures. The pixels start uninitialised.
    if (!bBorrowed)
        pPixels = static_cast<uint8_t*>(aligned_alloc(kPitchAlign, nBytes));
    if (pPixels == nullptr)
    {
        nResult = PLAT_DISPLAY_OUTOFMEMORY;
        return nullptr;
    }
    PLAT_SURFACE* pSurface = new PLAT_SURFACE();
    pSurface->pDisplay = pDisplay;
    pSurface->nWidth = nWidth;
    pSurface->nHeight = nHeight;
    pSurface->nBytesPerPixel = nBytesPerPixel;
    pSurface->nPitch = nPitch;
    pSurface->pPixels = pPixels;
    pSurface->bBorrowed = bBorrowed;
    pSurface->nBudgetBytes = nBudgetBytes;
    // Charged only now, so the failure returns above have nothing to give back.
    pDisplay->nUsedVideoMemory += nBudgetBytes;
    pDisplay->apSurfaces.push_back(pSurface);
    nResult = PLAT_DISPLAY_OK;
    return pSurface;
}
} // namespace

PLAT_SURFACE* Plat_CreateSurface(PLAT_DISPLAY* pDisplay, unsigned int nWidth, unsigned int nHeight,
                                 PLAT_MEMORY eMemory, uint32_t* pnResult)
{
    return NewSurface(pDisplay, nWidth, nHeight, nullptr, 0, eMemory, pnResult);
}

PLAT_SURFACE* Plat_CreateSurfaceOver(PLAT_DISPLAY* pDisplay, unsigned int nWidth,
                                     unsigned int nHeight, uint8_t* pPixels, unsigned int nPitch,
                                     PLAT_MEMORY eMemory, uint32_t* pnResult)
{
    // Must be refused here: NewSurface takes null pixels as a request to allocate its own.
    if (pPixels == nullptr)
    {
        if (pnResult)
            *pnResult = PLAT_DISPLAY_INVALIDPARAMS;
        return nullptr;
    }
    return NewSurface(pDisplay, nWidth, nHeight, pPixels, nPitch, eMemory, pnResult);
}

void Plat_ReleaseSurface(PLAT_SURFACE* pSurface)
{
    if (pSurface == nullptr)
        return;
    PLAT_DISPLAY* pDisplay = pSurface->pDisplay;
    if (pDisplay)
    {
        // Zero for system memory, so the subtraction needs no case of its own.
        pDisplay->nUsedVideoMemory -= pSurface->nBudgetBytes;
        auto& a = pDisplay->apSurfaces;
        a.erase(std::remove(a.begin(), a.end(), pSurface), a.end());
    }
    if (!pSurface->bBorrowed)
        free(pSurface->pPixels);
    delete pSurface;
}

uint32_t Plat_LockSurface(PLAT_SURFACE* pSurface, PLAT_LOCK* pLock)
{
    if (pSurface == nullptr || pLock == nullptr)
        return PLAT_DISPLAY_INVALIDPARAMS;
    if (pSurface->bLost)
        return PLAT_DISPLAY_SURFACELOST;
    // A flag, not a count: a second lock succeeds too, and one unlock ends both.
    pSurface->bLocked = 1;
    pLock->pPixels = pSurface->pPixels;
    pLock->nPitch = pSurface->nPitch;
    pLock->nWidth = pSurface->nWidth;
    pLock->nHeight = pSurface->nHeight;
    return PLAT_DISPLAY_OK;
}

uint32_t Plat_UnlockSurface(PLAT_SURFACE* pSurface)
{
    if (pSurface == nullptr)
        return PLAT_DISPLAY_INVALIDPARAMS;
    if (!pSurface->bLocked)
        return PLAT_DISPLAY_NOTLOCKED;
    pSurface->bLocked = 0;
    // The holder of the lock may have changed any pixel.
    pSurface->bRunsValid = 0;
    return PLAT_DISPLAY_OK;
}

int Plat_IsSurfaceLost(const PLAT_SURFACE* pSurface)
{
    // Null counts as lost.
    return pSurface ? pSurface->bLost : 1;
}

uint32_t Plat_RestoreSurface(PLAT_SURFACE* pSurface)
{
    if (pSurface == nullptr)
        return PLAT_DISPLAY_INVALIDPARAMS;
    // Only the flags change; the pixel memory and its address stay the same.
    pSurface->bLost = 0;
    pSurface->bRunsValid = 0;
    return PLAT_DISPLAY_OK;
}

void Plat_SetSurfaceColorKey(PLAT_SURFACE* pSurface, uint32_t nKey)
{
    if (pSurface)
        pSurface->nColorKey = nKey;
}

uint32_t Plat_GetSurfaceColorKey(const PLAT_SURFACE* pSurface)
{
    // 0 can also be a real key, so it does not tell a null surface apart.
    return pSurface ? pSurface->nColorKey : 0;
}

unsigned int Plat_GetSurfaceWidth(const PLAT_SURFACE* pSurface)
{
    return pSurface ? pSurface->nWidth : 0;
}

unsigned int Plat_GetSurfaceHeight(const PLAT_SURFACE* pSurface)
{
    return pSurface ? pSurface->nHeight : 0;
}

void Plat_GetSurfaceFormat(const PLAT_SURFACE* pSurface, PLAT_PIXELFORMAT* pFormat)
{
    // Leaves *pFormat untouched when there is no surface or display to read from.
    if (pSurface && pSurface->pDisplay && pFormat)
        *pFormat = pSurface->pDisplay->format;
}
