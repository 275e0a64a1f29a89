#pragma once

// Pictures written as PNG files, with libpng.

#include "engine/Export.h"

struct PLAT_SURFACE;

// Writes the surface's pixels, whatever its format, as an 8-bit RGB PNG to
// pszPath (a new file; nothing is left behind when writing fails). 1 on
// success, 0 when the surface cannot be read or the file cannot be written.
ENGINE_API int Plat_SaveSurfacePng(PLAT_SURFACE* pSurface, const char* pszPath);
