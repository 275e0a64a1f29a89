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
// when the key or the content changes. Narrow copies (rows of up to 128
// bytes, glyphs) compare a word of pixels at a time with the key instead,
// where the processor has the words for it (see Plat_SetWideCopies).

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
// The keyed copy moves runs, and copies narrow rows by comparing them with
// the key, in the widest words the processor has, chosen when the library
// loads: AVX-512 (narrow rows stored under a mask), else AVX2 (narrow rows
// blended), else the portable copier (runs only). nWidest limits the choice
// (2 AVX-512, 1 AVX2, 0 portable), for tests of each; returns the width in
// use, at most nWidest.
ENGINE_API int Plat_SetWideCopies(int nWidest);
// Fills the rectangle (null: the whole surface) with a raw pixel value.
ENGINE_API uint32_t Plat_ColorFill(PLAT_SURFACE* pDest, const PLAT_RECT* pRect, uint32_t nColor);
