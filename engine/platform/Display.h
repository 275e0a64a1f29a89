#pragma once

// The software display: what the render device needs of a display, done in
// memory. It owns a back buffer in its pixel format and a budget of "video
// memory" for the surfaces made on it. Presenting uploads the back buffer to
// the window, scaled with its aspect kept and black bars around it; without a
// window (tests, a machine without a screen) everything still draws into
// memory and presenting shows nothing.
//
// The back buffer's format: A8R8G8B8 in a window (the desktop's format);
// full screen R5G6B5 for a bit depth of 16 and A8R8G8B8 for 32. Full screen is
// the desktop's own mode with the picture scaled, never a mode change.

#include "engine/Export.h"
#include "engine/platform/Surface.h"

#include <cstdint>

struct PLAT_WINDOW;

struct PLAT_DISPLAYCAPS
{
    uint64_t nTotalVideoMemory;
    uint64_t nFreeVideoMemory;
};

// The budget that displays made from now on get.
const uint64_t PLAT_DEFAULT_VIDEO_MEMORY = 64ull * 1024 * 1024;

// Makes the display and its back buffer of nWidth x nHeight. pWindow may be
// null. Null on failure, with the reason in *pnResult: PLAT_DISPLAY_NOMODE for
// a full-screen bit depth other than 16 or 32, PLAT_DISPLAY_INVALIDPARAMS for
// a size of 0 or beyond 16384.
ENGINE_API PLAT_DISPLAY* Plat_CreateDisplay(PLAT_WINDOW* pWindow, unsigned int nWidth,
                                            unsigned int nHeight, unsigned int nBitDepth,
                                            int bFullScreen, uint32_t* pnResult);
// Every surface of the display must have been released before.
ENGINE_API void Plat_DestroyDisplay(PLAT_DISPLAY* pDisplay);

ENGINE_API PLAT_SURFACE* Plat_GetBackBuffer(PLAT_DISPLAY* pDisplay);
ENGINE_API void Plat_GetDisplayFormat(const PLAT_DISPLAY* pDisplay, PLAT_PIXELFORMAT* pFormat);
ENGINE_API uint32_t Plat_GetDisplayCaps(const PLAT_DISPLAY* pDisplay, PLAT_DISPLAYCAPS* pCaps);
// The description of the display ("Software display, presented through ...",
// naming the path and who waits for the refresh) and the name of the window
// system's driver under it ("x11", "dummy", or "none" without SDL).
ENGINE_API uint32_t Plat_GetDisplayIdentifier(const PLAT_DISPLAY* pDisplay, char* pszDescription,
                                              unsigned int nDescriptionSize, char* pszDriver,
                                              unsigned int nDriverSize);

// How a display presents into its window:
// - ACCELERATED: SDL's accelerated renderer (a graphics processor's OpenGL);
// - SOFTWARE: SDL's software renderer;
// - SURFACE: a copy (scaled into the letterbox when the sizes differ) onto
//   SDL's window surface;
// - AUTO: ACCELERATED where OpenGL runs on a graphics processor, SURFACE
//   where it is a software rasteriser (Mesa's llvmpipe, softpipe, swrast),
//   where SDL's renderer turns out to be software, or where none can be made.
// Every path shows the same picture with the same bars.
enum PLAT_PRESENTPATH
{
    PLAT_PRESENT_AUTO,
    PLAT_PRESENT_ACCELERATED,
    PLAT_PRESENT_SOFTWARE,
    PLAT_PRESENT_SURFACE,
};
// The path displays made from now on take (AUTO unless the player chose).
ENGINE_API void Plat_SetPresentPath(PLAT_PRESENTPATH ePath);
// "auto", "accelerated", "software" or "surface", in any case: 1 and the
// path, or 0 for another name.
ENGINE_API int Plat_ParsePresentPath(const char* pszName, PLAT_PRESENTPATH* pePath);
// The path a display presents through; AUTO for one without a window.
ENGINE_API PLAT_PRESENTPATH Plat_GetPresentPath(const PLAT_DISPLAY* pDisplay);

// Shows the back buffer in the window. Where presenting itself waits for the
// refresh (measured once per path when the first display is made, not taken
// from the vertical-sync flag) the window system does the waiting; otherwise
// this waits for the next refresh itself, so that a loop that never sleeps
// still does not draw frames nobody sees.
ENGINE_API uint32_t Plat_Present(PLAT_DISPLAY* pDisplay);
// 1 when presenting waits for the refresh through the window system.
ENGINE_API int Plat_HasVerticalSync(const PLAT_DISPLAY* pDisplay);

// A mode change: every surface of the display, the back buffer too, is lost.
ENGINE_API void Plat_LoseSurfaces(PLAT_DISPLAY* pDisplay);

// Settings for tests: the video memory of displays made from now on (0 gives
// the default back), and a back-buffer format to use instead of the normal
// choice (null gives the normal choice back).
ENGINE_API void Plat_SetVideoMemoryBudget(uint64_t nBytes);
ENGINE_API void Plat_SetDisplayFormatOverride(const PLAT_PIXELFORMAT* pFormat);
// Whether presenting without vertical sync waits for the next refresh (on by
// default); benchmarks turn it off to measure the upload itself.
ENGINE_API void Plat_SetPresentPacing(int bEnabled);
// Whether the window-surface path lets the back buffer live in the window
// surface itself when the window has the picture's size and format, so that
// presenting copies nothing (on by default); 0 keeps the copy, for tests and
// benchmarks of both.
ENGINE_API void Plat_SetDirectDrawing(int bEnabled);
// 1 while the display draws straight into its window's surface.
ENGINE_API int Plat_IsDrawingDirect(const PLAT_DISPLAY* pDisplay);

// Where a picture of nPictureWidth x nPictureHeight goes in a window client
// area of nWindowWidth x nWindowHeight: as large as fits with its aspect kept,
// centred. Writes the rectangle as left, top, right, bottom.
ENGINE_API void Plat_GetLetterbox(int nWindowWidth, int nWindowHeight, int nPictureWidth,
                                  int nPictureHeight, int* pnRect);
