#pragma once

// The records behind the display's opaque handles, shared by the files of the
// software display only.

#include "engine/platform/Display.h"
#include "engine/platform/Surface.h"

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

const uint16_t RUNS_ROW_END = 0xFFFF;

struct PLAT_SURFACE
{
    PLAT_DISPLAY* pDisplay;
    unsigned int nWidth;
    unsigned int nHeight;
    unsigned int nBytesPerPixel;
    unsigned int nPitch;
    uint8_t* pPixels;
    int bBorrowed;         // pPixels belong to the creator
    uint64_t nBudgetBytes; // what it took from the video-memory budget
    uint32_t nColorKey;
    int bLost;
    int bLocked;

    // The runs of pixels that are not the key, for the keyed copy, laid out
    // as one stream read front to back: per row, entries of a start column
    // and a length (two 16-bit words), and a start of RUNS_ROW_END after the
    // last. The pixels are read from the surface itself: a copy of them here
    // cost as much memory again, written at the first keyed draw. Row r begins at
    // aRuns[anRowRuns[r]]. Valid while bRunsValid and the key is nRunsKey.
    std::vector<uint8_t> aRuns;
    std::vector<uint32_t> anRowRuns;
    uint32_t nRunsKey;
    int bRunsValid;
};

struct PLAT_DISPLAY
{
    PLAT_WINDOW* pWindow;
    PLAT_PIXELFORMAT format;
    PLAT_SURFACE* pBackBuffer;
    uint64_t nTotalVideoMemory;
    uint64_t nUsedVideoMemory;
    std::vector<PLAT_SURFACE*> apSurfaces; // every surface made on it, back buffer first
    int bFullScreen;

    // How it presents (DisplayPresent.cpp): through a renderer and its
    // texture, or through the window surface, onto which pFrame (the back
    // buffer's own pixels seen as an SDL surface) is copied. While pDirect
    // is set the back buffer's pixels are that window surface's memory
    // instead, and its own (pOwnPixels, nOwnPitch) wait unused.
    PLAT_PRESENTPATH ePath;
    SDL_Renderer* pRenderer;
    SDL_Texture* pTexture;
    SDL_Surface* pFrame;
    SDL_Surface* pDirect;
    uint8_t* pOwnPixels;
    unsigned int nOwnPitch;
    int bBlocks;     // presenting itself waits for the refresh
    int bRateKnown;  // the screen told its refresh rate
    int bScreenless; // the window system shows nothing (SDL's dummy driver)
    uint64_t nLastPresentNs;
    uint64_t nRefreshNs;
    char szPathName[256]; // for renderinfo
};

// The pixel value at p for a surface of nBytes bytes per pixel.
inline uint32_t Plat_ReadPixel(const uint8_t* p, unsigned int nBytes)
{
    switch (nBytes)
    {
    case 1:
        return p[0];
    case 2:
        return static_cast<uint32_t>(p[0] | (p[1] << 8));
    case 3:
        return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    default:
        return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
               (static_cast<uint32_t>(p[3]) << 24);
    }
}

// Sets up presenting into the display's window (if any) on the chosen path,
// and takes it down again.
void Plat_CreatePresenter(PLAT_DISPLAY* pDisplay);
void Plat_DestroyPresenter(PLAT_DISPLAY* pDisplay);
int Plat_GetPresentPacing();
const char* Plat_GetPresentPathName(const PLAT_DISPLAY* pDisplay);

// The window a display presents into is going away with its renderer: the
// display drops what it made with it and presents nothing from then on.
void Plat_DetachDisplay(PLAT_DISPLAY* pDisplay);
