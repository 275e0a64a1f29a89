/*
 * Creates and destroys the in-memory display, answers queries about its format, memory and name,
 * and works out where its picture sits in a window. The video memory budget and the format
 * override are file-wide settings read at creation, so changing them leaves existing displays as
 * they are. Creation picks a format, builds the back buffer, clears it and then sets up
 * presenting; destruction takes the presenter down before the back buffer. The display's surface
 * list is walked to mark surfaces lost or to cut their link to a display about to be freed.
 */
#include "engine/platform/Display.h"

#include "engine/platform/Blit.h"
#include "engine/platform/DisplayInternal.h"
#include "engine/platform/WindowInternal.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
uint64_t g_nVideoMemoryBudget = PLAT_DEFAULT_VIDEO_MEMORY;
int g_bFormatOverride = 0;
PLAT_PIXELFORMAT g_FormatOverride;

// At this limit the pixels of a 32-bit picture take 16384 * 16384 * 4 = 1,073,741,824 bytes, which
// still fits a signed 32-bit integer.
const unsigned int kMaxDisplaySize = 16384;

const PLAT_PIXELFORMAT kFormatA8R8G8B8 = {32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
const PLAT_PIXELFORMAT kFormatR5G6B5 = {16, 0xF800u, 0x07E0u, 0x001Fu, 0};

// Cuts text that is too long and still terminates it. A null buffer or a size of 0 is skipped, so
// a caller may ask for just one of several strings.
void CopyText(char* pszDest, unsigned int nSize, const char* pszText)
{
    if (pszDest && nSize > 0)
        snprintf(pszDest, nSize, "%s", pszText);
}
} // namespace

void Plat_SetVideoMemoryBudget(uint64_t nBytes)
{
    g_nVideoMemoryBudget = nBytes ? nBytes : PLAT_DEFAULT_VIDEO_MEMORY;
}

void Plat_SetDisplayFormatOverride(const PLAT_PIXELFORMAT* pFormat)
{
    // The flag alone decides whether the override counts; null leaves the old format stored but
    // unused.
    g_bFormatOverride = pFormat != nullptr;
    if (pFormat)
        g_FormatOverride = *pFormat;
}

PLAT_DISPLAY* Plat_CreateDisplay(PLAT_WINDOW* pWindow, unsigned int nWidth, unsigned int nHeight,
                                 unsigned int nBitDepth, int bFullScreen, uint32_t* pnResult)
{
    uint32_t nDummy;
    // Binding to a dummy lets the paths below store a result without testing pnResult each time.
    uint32_t& nResult = pnResult ? *pnResult : nDummy;
    PLAT_PIXELFORMAT format = kFormatA8R8G8B8;
    if (bFullScreen)
    {
        if (nBitDepth == 16)
            format = kFormatR5G6B5;
        else if (nBitDepth != 32)
        {
            nResult = PLAT_DISPLAY_NOMODE;
            return nullptr;
        }
    }
    // The override comes after the depth check, so a full-screen depth of 24 is refused even when
    // an override is set. In a window nBitDepth is not looked at.
    if (g_bFormatOverride)
        format = g_FormatOverride;
    // Pixels must fill whole bytes, so 8, 16, 24 and 32 bits pass. Both built-in formats do; only
    // an override can fail here.
    if (nWidth == 0 || nHeight == 0 || nWidth > kMaxDisplaySize || nHeight > kMaxDisplaySize ||
        format.nBitCount == 0 || format.nBitCount % 8 != 0 || format.nBitCount > 32)
    {
        nResult = PLAT_DISPLAY_INVALIDPARAMS;
        return nullptr;
    }

    PLAT_DISPLAY* pDisplay = new PLAT_DISPLAY();
    pDisplay->pWindow = pWindow;
    pDisplay->format = format;
    pDisplay->nTotalVideoMemory = g_nVideoMemoryBudget;
    pDisplay->bFullScreen = bFullScreen;
    // The back buffer is the display's own and is not taken from the budget.
    pDisplay->pBackBuffer =
        Plat_CreateSurface(pDisplay, nWidth, nHeight, PLAT_MEMORY_SYSTEM, &nResult);
    // nResult already holds the reason, written by Plat_CreateSurface.
    if (pDisplay->pBackBuffer == nullptr)
    {
        delete pDisplay;
        return nullptr;
    }
    Plat_ColorFill(pDisplay->pBackBuffer, nullptr, 0);
    Plat_CreatePresenter(pDisplay);
    nResult = PLAT_DISPLAY_OK;
    return pDisplay;
}

void Plat_DestroyDisplay(PLAT_DISPLAY* pDisplay)
{
    if (pDisplay == nullptr)
        return;
    // Must run while the display is still whole, since it reads pWindow and takes down the
    // presenter.
    Plat_DetachDisplay(pDisplay);
    Plat_ReleaseSurface(pDisplay->pBackBuffer);
    // Surfaces the owner forgot would point to a freed display.
    for (PLAT_SURFACE* pSurface : pDisplay->apSurfaces)
        pSurface->pDisplay = nullptr;
    delete pDisplay;
}

void Plat_DetachDisplay(PLAT_DISPLAY* pDisplay)
{
    Plat_DestroyPresenter(pDisplay);
    // The window may point to another display by now; its link is cleared only if it still leads
    // to this one.
    if (pDisplay->pWindow && pDisplay->pWindow->pDisplay == pDisplay)
        pDisplay->pWindow->pDisplay = nullptr;
}

PLAT_SURFACE* Plat_GetBackBuffer(PLAT_DISPLAY* pDisplay)
{
    return pDisplay ? pDisplay->pBackBuffer : nullptr;
}

void Plat_GetDisplayFormat(const PLAT_DISPLAY* pDisplay, PLAT_PIXELFORMAT* pFormat)
{
    if (pDisplay && pFormat)
        *pFormat = pDisplay->format;
}

uint32_t Plat_GetDisplayCaps(const PLAT_DISPLAY* pDisplay, PLAT_DISPLAYCAPS* pCaps)
{
    if (pDisplay == nullptr || pCaps == nullptr)
        return PLAT_DISPLAY_INVALIDPARAMS;
    pCaps->nTotalVideoMemory = pDisplay->nTotalVideoMemory;
    pCaps->nFreeVideoMemory = pDisplay->nTotalVideoMemory - pDisplay->nUsedVideoMemory;
    return PLAT_DISPLAY_OK;
}

uint32_t Plat_GetDisplayIdentifier(const PLAT_DISPLAY* pDisplay, char* pszDescription,
                                   unsigned int nDescriptionSize, char* pszDriver,
                                   unsigned int nDriverSize)
{
    if (pDisplay == nullptr)
        return PLAT_DISPLAY_INVALIDPARAMS;
    // SDL returns null while its video part is not initialised.
    const char* pszSdlDriver = SDL_GetCurrentVideoDriver();
    char szDescription[288];
    snprintf(szDescription, sizeof(szDescription), "Software display, %s",
             Plat_GetPresentPathName(pDisplay));
    CopyText(pszDescription, nDescriptionSize, szDescription);
    CopyText(pszDriver, nDriverSize, pszSdlDriver ? pszSdlDriver : "none");
    return PLAT_DISPLAY_OK;
}

void Plat_LoseSurfaces(PLAT_DISPLAY* pDisplay)
{
    if (pDisplay == nullptr)
        return;
    for (PLAT_SURFACE* pSurface : pDisplay->apSurfaces)
    {
        pSurface->bLost = 1;
        // Recorded runs describe the content that is now lost, so the next keyed copy has to
        // record them again.
        pSurface->bRunsValid = 0;
    }
}

void Plat_GetLetterbox(int nWindowWidth, int nWindowHeight, int nPictureWidth, int nPictureHeight,
                       int* pnRect)
{
    // Without a positive size there is no aspect to keep, and a picture size of 0 would divide by
    // zero below. The result is the whole window, with negative sizes taken as 0.
    if (nWindowWidth <= 0 || nWindowHeight <= 0 || nPictureWidth <= 0 || nPictureHeight <= 0)
    {
        pnRect[0] = pnRect[1] = 0;
        pnRect[2] = std::max(nWindowWidth, 0);
        pnRect[3] = std::max(nWindowHeight, 0);
        return;
    }
    // Compare the two aspects in integers: the wider side gets the bars.
    int64_t nWide = static_cast<int64_t>(nWindowWidth) * nPictureHeight;
    int64_t nTall = static_cast<int64_t>(nWindowHeight) * nPictureWidth;
    int nWidth = nWindowWidth, nHeight = nWindowHeight;
    // Adding half the divisor rounds to the nearest pixel. For an 800x600 picture in a 1920x1080
    // window, nWide is 1,152,000 and nTall 864,000, so the width becomes (864,000 + 300) / 600 =
    // 1440 and the rectangle is 240, 0, 1680, 1080. Equal products mean equal aspects, and the
    // picture fills the window.
    if (nWide > nTall)
        nWidth = static_cast<int>(
            (static_cast<int64_t>(nWindowHeight) * nPictureWidth + nPictureHeight / 2) /
            nPictureHeight);
    else if (nWide < nTall)
        nHeight = static_cast<int>(
            (static_cast<int64_t>(nWindowWidth) * nPictureHeight + nPictureWidth / 2) /
            nPictureWidth);
    // When the spare pixels are odd in number, the division rounds down and the right or bottom
    // bar gets the extra one.
    pnRect[0] = (nWindowWidth - nWidth) / 2;
    pnRect[1] = (nWindowHeight - nHeight) / 2;
    pnRect[2] = pnRect[0] + nWidth;
    pnRect[3] = pnRect[1] + nHeight;
}
