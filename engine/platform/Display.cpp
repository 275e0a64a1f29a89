#include "engine/platform/Display.h"

#include "engine/platform/Blit.h"
#include "engine/platform/DisplayInternal.h"
#include "engine/platform/WindowInternal.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace
{
uint64_t g_nVideoMemoryBudget = PLAT_DEFAULT_VIDEO_MEMORY;
int g_bFormatOverride = 0;
int g_bPresentPacing = 1;
PLAT_PIXELFORMAT g_FormatOverride;

const unsigned int kMaxDisplaySize = 16384;
const uint64_t kDefaultRefreshNs = 1000000000ull / 60;

const PLAT_PIXELFORMAT kFormatA8R8G8B8 = {32, 0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u};
const PLAT_PIXELFORMAT kFormatR5G6B5 = {16, 0xF800u, 0x07E0u, 0x001Fu, 0};

uint64_t NowNs()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// The SDL texture format that holds the back buffer's bytes as they are.
// The picture is opaque whatever its alpha says (images without alpha decode
// to alpha 0), so 32-bit pixels go up as X8R8G8B8, the desktop's own layout.
uint32_t SdlFormatOf(const PLAT_PIXELFORMAT& f)
{
    if (f.nBitCount == 32 && f.nRedMask == 0xFF0000u && f.nGreenMask == 0xFF00u &&
        f.nBlueMask == 0xFFu)
        return SDL_PIXELFORMAT_RGB888;
    if (f.nBitCount == 24 && f.nRedMask == 0xFF0000u)
        return SDL_PIXELFORMAT_BGR24; // bytes blue, green, red
    if (f.nBitCount == 16 && f.nRedMask == 0xF800u)
        return SDL_PIXELFORMAT_RGB565;
    if (f.nBitCount == 16 && f.nRedMask == 0x7C00u)
        return SDL_PIXELFORMAT_ARGB1555;
    if (f.nBitCount == 16 && f.nRedMask == 0x0F00u)
        return SDL_PIXELFORMAT_ARGB4444;
    return SDL_PIXELFORMAT_UNKNOWN;
}

void CopyText(char* pszDest, unsigned int nSize, const char* pszText)
{
    if (pszDest && nSize > 0)
        snprintf(pszDest, nSize, "%s", pszText);
}

void CreatePresenter(PLAT_DISPLAY* pDisplay)
{
    SDL_Window* pSdlWindow = pDisplay->pWindow ? pDisplay->pWindow->pSdlWindow : nullptr;
    if (pSdlWindow == nullptr)
        return;
    pDisplay->pRenderer = SDL_GetRenderer(pSdlWindow);
    if (pDisplay->pRenderer == nullptr)
    {
        pDisplay->pRenderer = SDL_CreateRenderer(
            pSdlWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (pDisplay->pRenderer == nullptr)
            pDisplay->pRenderer = SDL_CreateRenderer(pSdlWindow, -1, 0);
    }
    if (pDisplay->pRenderer == nullptr)
        return;
    pDisplay->pWindow->pDisplay = pDisplay;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(pDisplay->pRenderer, &info) == 0)
        pDisplay->bVSync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    uint32_t nSdlFormat = SdlFormatOf(pDisplay->format);
    if (nSdlFormat != SDL_PIXELFORMAT_UNKNOWN)
        pDisplay->pTexture =
            SDL_CreateTexture(pDisplay->pRenderer, nSdlFormat, SDL_TEXTUREACCESS_STREAMING,
                              static_cast<int>(pDisplay->pBackBuffer->nWidth),
                              static_cast<int>(pDisplay->pBackBuffer->nHeight));
    // Copied, never blended: alpha in the back buffer is not transparency.
    if (pDisplay->pTexture)
        SDL_SetTextureBlendMode(pDisplay->pTexture, SDL_BLENDMODE_NONE);
    SDL_DisplayMode mode;
    int nDisplayIndex = SDL_GetWindowDisplayIndex(pSdlWindow);
    if (nDisplayIndex >= 0 && SDL_GetCurrentDisplayMode(nDisplayIndex, &mode) == 0 &&
        mode.refresh_rate > 0)
        pDisplay->nRefreshNs = 1000000000ull / static_cast<uint64_t>(mode.refresh_rate);
}

// Without vertical sync from the window system, hold the frame until the next
// refresh would have come, as a page flip waits for the retrace.
void WaitForRefresh(PLAT_DISPLAY* pDisplay)
{
    uint64_t nNow = NowNs();
    uint64_t nNext = pDisplay->nLastPresentNs + pDisplay->nRefreshNs;
    if (pDisplay->nLastPresentNs != 0 && nNow < nNext)
    {
        std::this_thread::sleep_for(std::chrono::nanoseconds(nNext - nNow));
        pDisplay->nLastPresentNs = nNext;
    }
    else
        pDisplay->nLastPresentNs = nNow;
}
} // namespace

void Plat_SetVideoMemoryBudget(uint64_t nBytes)
{
    g_nVideoMemoryBudget = nBytes ? nBytes : PLAT_DEFAULT_VIDEO_MEMORY;
}

void Plat_SetPresentPacing(int bEnabled)
{
    g_bPresentPacing = bEnabled;
}

void Plat_SetDisplayFormatOverride(const PLAT_PIXELFORMAT* pFormat)
{
    g_bFormatOverride = pFormat != nullptr;
    if (pFormat)
        g_FormatOverride = *pFormat;
}

PLAT_DISPLAY* Plat_CreateDisplay(PLAT_WINDOW* pWindow, unsigned int nWidth, unsigned int nHeight,
                                 unsigned int nBitDepth, int bFullScreen, uint32_t* pnResult)
{
    uint32_t nDummy;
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
    if (g_bFormatOverride)
        format = g_FormatOverride;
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
    pDisplay->nRefreshNs = kDefaultRefreshNs;
    // The back buffer is the display's own and is not taken from the budget.
    pDisplay->pBackBuffer =
        Plat_CreateSurface(pDisplay, nWidth, nHeight, PLAT_MEMORY_SYSTEM, &nResult);
    if (pDisplay->pBackBuffer == nullptr)
    {
        delete pDisplay;
        return nullptr;
    }
    Plat_ColorFill(pDisplay->pBackBuffer, nullptr, 0);
    CreatePresenter(pDisplay);
    nResult = PLAT_DISPLAY_OK;
    return pDisplay;
}

void Plat_DestroyDisplay(PLAT_DISPLAY* pDisplay)
{
    if (pDisplay == nullptr)
        return;
    Plat_DetachDisplay(pDisplay);
    // The renderer belongs to the window and is kept for the next display on
    // it: SDL allows one per window, and remaking it flickers.
    Plat_ReleaseSurface(pDisplay->pBackBuffer);
    // Surfaces the owner forgot would point to a freed display.
    for (PLAT_SURFACE* pSurface : pDisplay->apSurfaces)
        pSurface->pDisplay = nullptr;
    delete pDisplay;
}

void Plat_DetachDisplay(PLAT_DISPLAY* pDisplay)
{
    if (pDisplay->pTexture)
        SDL_DestroyTexture(pDisplay->pTexture);
    pDisplay->pTexture = nullptr;
    pDisplay->pRenderer = nullptr;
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
    const char* pszSdlDriver = SDL_GetCurrentVideoDriver();
    CopyText(pszDescription, nDescriptionSize, "Software display");
    CopyText(pszDriver, nDriverSize, pszSdlDriver ? pszSdlDriver : "none");
    return PLAT_DISPLAY_OK;
}

int Plat_HasVerticalSync(const PLAT_DISPLAY* pDisplay)
{
    return pDisplay ? pDisplay->bVSync : 0;
}

uint32_t Plat_Present(PLAT_DISPLAY* pDisplay)
{
    if (pDisplay == nullptr)
        return PLAT_DISPLAY_INVALIDPARAMS;
    PLAT_SURFACE* pBack = pDisplay->pBackBuffer;
    if (pBack->bLost)
        return PLAT_DISPLAY_SURFACELOST;
    if (pDisplay->pRenderer == nullptr || pDisplay->pTexture == nullptr)
        return PLAT_DISPLAY_OK;
    if (SDL_UpdateTexture(pDisplay->pTexture, nullptr, pBack->pPixels,
                          static_cast<int>(pBack->nPitch)) != 0)
    {
        // The renderer lost its textures (a device reset after a mode
        // switch): make the texture again and try once more.
        SDL_DestroyTexture(pDisplay->pTexture);
        pDisplay->pTexture = SDL_CreateTexture(
            pDisplay->pRenderer, SdlFormatOf(pDisplay->format), SDL_TEXTUREACCESS_STREAMING,
            static_cast<int>(pBack->nWidth), static_cast<int>(pBack->nHeight));
        if (pDisplay->pTexture == nullptr)
            return PLAT_DISPLAY_OK;
        SDL_SetTextureBlendMode(pDisplay->pTexture, SDL_BLENDMODE_NONE);
        SDL_UpdateTexture(pDisplay->pTexture, nullptr, pBack->pPixels,
                          static_cast<int>(pBack->nPitch));
    }
    int nOutW = 0, nOutH = 0;
    SDL_GetRendererOutputSize(pDisplay->pRenderer, &nOutW, &nOutH);
    int anRect[4];
    Plat_GetLetterbox(nOutW, nOutH, static_cast<int>(pBack->nWidth),
                      static_cast<int>(pBack->nHeight), anRect);
    SDL_Rect dest = {anRect[0], anRect[1], anRect[2] - anRect[0], anRect[3] - anRect[1]};
    // The bars are cleared only where there are bars: a full-window picture
    // covers everything, and clearing would cost a frame's worth of stores.
    if (dest.x != 0 || dest.y != 0 || dest.w != nOutW || dest.h != nOutH)
    {
        SDL_SetRenderDrawColor(pDisplay->pRenderer, 0, 0, 0, 255);
        SDL_RenderClear(pDisplay->pRenderer);
    }
    SDL_RenderCopy(pDisplay->pRenderer, pDisplay->pTexture, nullptr, &dest);
    SDL_RenderPresent(pDisplay->pRenderer);
    if (!pDisplay->bVSync && g_bPresentPacing)
        WaitForRefresh(pDisplay);
    return PLAT_DISPLAY_OK;
}

void Plat_LoseSurfaces(PLAT_DISPLAY* pDisplay)
{
    if (pDisplay == nullptr)
        return;
    for (PLAT_SURFACE* pSurface : pDisplay->apSurfaces)
    {
        pSurface->bLost = 1;
        pSurface->bRunsValid = 0;
    }
}

void Plat_GetLetterbox(int nWindowWidth, int nWindowHeight, int nPictureWidth, int nPictureHeight,
                       int* pnRect)
{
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
    if (nWide > nTall)
        nWidth = static_cast<int>(
            (static_cast<int64_t>(nWindowHeight) * nPictureWidth + nPictureHeight / 2) /
            nPictureHeight);
    else if (nWide < nTall)
        nHeight = static_cast<int>(
            (static_cast<int64_t>(nWindowWidth) * nPictureHeight + nPictureWidth / 2) /
            nPictureWidth);
    pnRect[0] = (nWindowWidth - nWidth) / 2;
    pnRect[1] = (nWindowHeight - nHeight) / 2;
    pnRect[2] = pnRect[0] + nWidth;
    pnRect[3] = pnRect[1] + nHeight;
}
