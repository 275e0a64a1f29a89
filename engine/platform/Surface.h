#pragma once

// Surfaces of the software display: rectangular pixel buffers in the pixel
// format of the display that made them. A surface made in video memory
// counts against the display's video-memory budget until it is released;
// system-memory surfaces are not counted. After a mode change a surface is
// lost: its pixels are undefined and every copy to or from it is refused
// until it is restored (and then still undefined until it is filled again).

#include "engine/Export.h"

#include <cstdint>

struct PLAT_DISPLAY;
struct PLAT_SURFACE;

// Result codes of the display, surface and copy operations.
enum PLAT_DISPLAYRESULT : uint32_t
{
    PLAT_DISPLAY_OK = 0,
    PLAT_DISPLAY_INVALIDPARAMS = 0x80DD0001u,
    PLAT_DISPLAY_OUTOFVIDEOMEMORY = 0x80DD0002u,
    PLAT_DISPLAY_OUTOFMEMORY = 0x80DD0003u,
    PLAT_DISPLAY_INVALIDRECT = 0x80DD0004u,
    PLAT_DISPLAY_SURFACELOST = 0x80DD0005u,
    PLAT_DISPLAY_NOMODE = 0x80DD0006u,
    PLAT_DISPLAY_NOTLOCKED = 0x80DD0007u,
    PLAT_DISPLAY_NOHARDWARE = 0x80DD0008u,
};

enum PLAT_MEMORY
{
    PLAT_MEMORY_VIDEO_LOCAL,    // counted against the budget
    PLAT_MEMORY_VIDEO_NONLOCAL, // the software display has none: always refused
    PLAT_MEMORY_SYSTEM,         // plain memory, not counted
};

// A pixel layout by its bit count and channel masks.
struct PLAT_PIXELFORMAT
{
    unsigned int nBitCount;
    uint32_t nRedMask;
    uint32_t nGreenMask;
    uint32_t nBlueMask;
    uint32_t nAlphaMask;
};

// What a lock hands out: rows are nPitch bytes apart, nPitch is at least
// nWidth times the bytes per pixel.
struct PLAT_LOCK
{
    void* pPixels;
    unsigned int nPitch;
    unsigned int nWidth;
    unsigned int nHeight;
};

// nWidth x nHeight pixels in the display's format. Null on failure with the
// reason in *pnResult (when given).
ENGINE_API PLAT_SURFACE* Plat_CreateSurface(PLAT_DISPLAY* pDisplay, unsigned int nWidth,
                                            unsigned int nHeight, PLAT_MEMORY eMemory,
                                            uint32_t* pnResult);
// The same over pixels the caller keeps: rows nPitch bytes apart (at least
// nWidth times the display's bytes per pixel), already in the display's
// format. The surface draws and locks them where they are and never frees
// them; they must outlive it. Video memory is accounted as for its own.
ENGINE_API PLAT_SURFACE* Plat_CreateSurfaceOver(PLAT_DISPLAY* pDisplay, unsigned int nWidth,
                                                unsigned int nHeight, uint8_t* pPixels,
                                                unsigned int nPitch, PLAT_MEMORY eMemory,
                                                uint32_t* pnResult);
// Frees the pixels it owns and returns video memory to the budget. Null is
// ignored.
ENGINE_API void Plat_ReleaseSurface(PLAT_SURFACE* pSurface);

ENGINE_API uint32_t Plat_LockSurface(PLAT_SURFACE* pSurface, PLAT_LOCK* pLock);
// Ends a lock; whatever was written becomes the surface's new content.
ENGINE_API uint32_t Plat_UnlockSurface(PLAT_SURFACE* pSurface);

ENGINE_API int Plat_IsSurfaceLost(const PLAT_SURFACE* pSurface);
ENGINE_API uint32_t Plat_RestoreSurface(PLAT_SURFACE* pSurface);

// The source colour key: a raw pixel value of the surface's format. Pixels
// equal to it are left out by the keyed copies.
ENGINE_API void Plat_SetSurfaceColorKey(PLAT_SURFACE* pSurface, uint32_t nKey);
ENGINE_API uint32_t Plat_GetSurfaceColorKey(const PLAT_SURFACE* pSurface);

ENGINE_API unsigned int Plat_GetSurfaceWidth(const PLAT_SURFACE* pSurface);
ENGINE_API unsigned int Plat_GetSurfaceHeight(const PLAT_SURFACE* pSurface);
ENGINE_API void Plat_GetSurfaceFormat(const PLAT_SURFACE* pSurface, PLAT_PIXELFORMAT* pFormat);
