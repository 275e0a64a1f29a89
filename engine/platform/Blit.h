#pragma once

// The copies of the software display. Both surfaces of a copy belong to the
// same display and so share its pixel format. A copy that would read or write
// outside either surface, or whose rectangle is empty or inverted, is refused
// with PLAT_DISPLAY_INVALIDRECT and changes nothing: callers clip first.
//
// The keyed copies skip source pixels equal to the source's colour key. The
// unscaled one does it by runs: the first keyed copy from a surface records,
// row by row, the runs of pixels that are not the key, so that later copies
// move whole runs and never compare a pixel again. The runs are made again
// when the key or the content changes. Narrow copies (rows of 32 to 128
// bytes, glyphs) compare and blend a word of pixels at a time instead, where
// the processor has the words for it (see Plat_SetWideCopies).

#include "engine/Export.h"
#include "engine/platform/Surface.h"

#include <cstdint>

// A rectangle in pixels, right and bottom exclusive.
struct PLAT_RECT
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Unscaled copy of pSrcRect (null: the whole source) with its top left at
// (nX, nY) of the destination.
ENGINE_API uint32_t Plat_BltFast(PLAT_SURFACE* pDest, int nX, int nY, PLAT_SURFACE* pSrc,
                                 const PLAT_RECT* pSrcRect, int bSrcColorKey);
// Stretched copy, nearest pixel, of pSrcRect into pDestRect (null: the whole
// surface on either side).
ENGINE_API uint32_t Plat_Blt(PLAT_SURFACE* pDest, const PLAT_RECT* pDestRect, PLAT_SURFACE* pSrc,
                             const PLAT_RECT* pSrcRect, int bSrcColorKey);
// The keyed copy moves runs, and blends narrow rows, in the widest words the
// processor has (AVX2 where there is one, chosen when the library loads). 0
// keeps it to the portable copier (runs only), for tests of both; returns
// whether wide copies are in use.
ENGINE_API int Plat_SetWideCopies(int bEnabled);
// Fills the rectangle (null: the whole surface) with a raw pixel value.
ENGINE_API uint32_t Plat_ColorFill(PLAT_SURFACE* pDest, const PLAT_RECT* pRect, uint32_t nColor);
