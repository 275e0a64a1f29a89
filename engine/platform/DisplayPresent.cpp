#include "engine/platform/Display.h"

#include "engine/platform/DisplayInternal.h"
#include "engine/platform/WindowInternal.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <thread>
#include <unistd.h>

// How the back buffer reaches the window. An accelerated renderer draws it
// as a texture; on a machine without a graphics processor that renderer is
// OpenGL on Mesa's software rasteriser, which costs ten times the drawing of
// the frame and a hundred megabytes. There the back buffer goes to SDL's
// window surface instead (shared memory to the X server): a copy, or a
// scaled copy into the letterbox, and nothing else.
namespace
{
PLAT_PRESENTPATH g_eForcedPath = PLAT_PRESENT_AUTO;
int g_bPresentPacing = 1;
int g_bDirectDrawing = 1;
int g_bProbed = 0;
int g_bAccelerationUsable = 0;
char g_szProbedRenderer[64];
// Whether presenting blocks until the refresh, by path, once measured:
// -1 not yet measured.
int g_abBlocks[PLAT_PRESENT_SURFACE + 1] = {-1, -1, -1, -1};

const uint64_t kDefaultRefreshNs = 1000000000ull / 60;
const int kProbePresents = 6;

uint64_t NowNs()
{
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

int IsSoftwareRasteriser(const char* pszRenderer)
{
    const char* apszNames[] = {"llvmpipe", "softpipe", "swrast"};
    for (const char* pszName : apszNames)
    {
        for (const char* p = pszRenderer; *p; ++p)
            if (strncasecmp(p, pszName, strlen(pszName)) == 0)
                return 1;
    }
    return 0;
}

// A graphics processor's device node: without one OpenGL can only be a
// software rasteriser, and asking it would load it (a hundred megabytes and a
// thread per processor that stay for the whole run).
int HasGraphicsDevice()
{
    const char* apszNodes[] = {"/dev/dri", "/dev/nvidiactl"};
    for (const char* pszNode : apszNodes)
        if (access(pszNode, F_OK) == 0)
            return 1;
    return 0;
}

// Asks OpenGL which rasteriser it would use, on a hidden window of its own,
// so that the game's window never becomes an OpenGL window when it does not
// use one. Once per process: the answer does not change.
void ProbeAcceleration()
{
    if (g_bProbed)
        return;
    g_bProbed = 1;
    snprintf(g_szProbedRenderer, sizeof(g_szProbedRenderer), "none");
    if (!HasGraphicsDevice())
    {
        snprintf(g_szProbedRenderer, sizeof(g_szProbedRenderer), "not asked, no graphics device");
        return;
    }
    SDL_Window* pProbe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (pProbe == nullptr)
        return;
    SDL_GLContext hContext = SDL_GL_CreateContext(pProbe);
    if (hContext)
    {
        typedef const unsigned char* (*GETSTRING)(unsigned int);
        GETSTRING pfnGetString = reinterpret_cast<GETSTRING>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned int GL_RENDERER_NAME = 0x1F01;
        const unsigned char* pszRenderer = pfnGetString ? pfnGetString(GL_RENDERER_NAME) : nullptr;
        if (pszRenderer)
        {
            snprintf(g_szProbedRenderer, sizeof(g_szProbedRenderer), "%s",
                     reinterpret_cast<const char*>(pszRenderer));
            g_bAccelerationUsable = !IsSoftwareRasteriser(g_szProbedRenderer);
        }
        SDL_GL_DeleteContext(hContext);
    }
    SDL_DestroyWindow(pProbe);
}

PLAT_PRESENTPATH ChoosePath()
{
    if (g_eForcedPath != PLAT_PRESENT_AUTO)
        return g_eForcedPath;
    ProbeAcceleration();
    return g_bAccelerationUsable ? PLAT_PRESENT_ACCELERATED : PLAT_PRESENT_SURFACE;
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

SDL_Texture* MakeTexture(PLAT_DISPLAY* pDisplay)
{
    uint32_t nSdlFormat = SdlFormatOf(pDisplay->format);
    if (nSdlFormat == SDL_PIXELFORMAT_UNKNOWN)
        return nullptr;
    SDL_Texture* pTexture =
        SDL_CreateTexture(pDisplay->pRenderer, nSdlFormat, SDL_TEXTUREACCESS_STREAMING,
                          static_cast<int>(pDisplay->pBackBuffer->nWidth),
                          static_cast<int>(pDisplay->pBackBuffer->nHeight));
    // Copied, never blended: alpha in the back buffer is not transparency.
    if (pTexture)
        SDL_SetTextureBlendMode(pTexture, SDL_BLENDMODE_NONE);
    return pTexture;
}

// The renderer of the path on the window: the one it has if it is of that
// kind (SDL allows one per window, and remaking it flickers), else a new one.
SDL_Renderer* MakeRenderer(SDL_Window* pSdlWindow, PLAT_PRESENTPATH ePath)
{
    SDL_Renderer* pRenderer = SDL_GetRenderer(pSdlWindow);
    SDL_RendererInfo info;
    if (pRenderer && SDL_GetRendererInfo(pRenderer, &info) == 0 &&
        ((info.flags & SDL_RENDERER_SOFTWARE) != 0) == (ePath == PLAT_PRESENT_SOFTWARE))
        return pRenderer;
    if (pRenderer)
        SDL_DestroyRenderer(pRenderer);
    if (ePath == PLAT_PRESENT_SOFTWARE)
        return SDL_CreateRenderer(pSdlWindow, -1, SDL_RENDERER_SOFTWARE);
    pRenderer =
        SDL_CreateRenderer(pSdlWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    return pRenderer ? pRenderer : SDL_CreateRenderer(pSdlWindow, -1, SDL_RENDERER_ACCELERATED);
}

// The back buffer seen as an SDL surface, for the window-surface path's
// copies; it shares the back buffer's pixels.
SDL_Surface* WrapBackBuffer(PLAT_DISPLAY* pDisplay)
{
    uint32_t nSdlFormat = SdlFormatOf(pDisplay->format);
    if (nSdlFormat == SDL_PIXELFORMAT_UNKNOWN)
        return nullptr;
    PLAT_SURFACE* pBack = pDisplay->pBackBuffer;
    SDL_Surface* pFrame = SDL_CreateRGBSurfaceWithFormatFrom(
        pBack->pPixels, static_cast<int>(pBack->nWidth), static_cast<int>(pBack->nHeight),
        static_cast<int>(pDisplay->format.nBitCount), static_cast<int>(pBack->nPitch), nSdlFormat);
    if (pFrame)
        SDL_SetSurfaceBlendMode(pFrame, SDL_BLENDMODE_NONE);
    return pFrame;
}

void NamePath(PLAT_DISPLAY* pDisplay)
{
    const char* pszPath = "no window";
    char szRenderer[96];
    if (pDisplay->ePath == PLAT_PRESENT_SURFACE && pDisplay->pFrame)
        pszPath = "the window surface";
    else if (pDisplay->pRenderer)
    {
        SDL_RendererInfo info;
        snprintf(szRenderer, sizeof(szRenderer), "renderer %s",
                 SDL_GetRendererInfo(pDisplay->pRenderer, &info) == 0 ? info.name : "?");
        pszPath = szRenderer;
    }
    char szProbe[96] = "";
    if (g_bProbed)
        snprintf(szProbe, sizeof(szProbe), "; OpenGL: %s", g_szProbedRenderer);
    const char* pszWait = pDisplay->bScreenless ? "no screen to wait for"
                          : !pDisplay->bBlocks  ? "paced by the display"
                          : pDisplay->bRateKnown
                              ? "waiting in the present"
                              : "waiting in the present and paced by the display";
    snprintf(pDisplay->szPathName, sizeof(pDisplay->szPathName), "presented through %s, %s%s",
             pszPath, pszWait, szProbe);
}

void Letterbox(PLAT_DISPLAY* pDisplay, int nOutW, int nOutH, SDL_Rect* pDest)
{
    int anRect[4];
    Plat_GetLetterbox(nOutW, nOutH, static_cast<int>(pDisplay->pBackBuffer->nWidth),
                      static_cast<int>(pDisplay->pBackBuffer->nHeight), anRect);
    *pDest = {anRect[0], anRect[1], anRect[2] - anRect[0], anRect[3] - anRect[1]};
}

// The bars beside (or above and below) the letterboxed picture, in black.
void FillBars(SDL_Surface* pWindowSurface, const SDL_Rect& dest)
{
    uint32_t nBlack = SDL_MapRGB(pWindowSurface->format, 0, 0, 0);
    int nW = pWindowSurface->w, nH = pWindowSurface->h;
    const SDL_Rect aBars[] = {
        {0, 0, nW, dest.y},
        {0, dest.y + dest.h, nW, nH - dest.y - dest.h},
        {0, dest.y, dest.x, dest.h},
        {dest.x + dest.w, dest.y, nW - dest.x - dest.w, dest.h},
    };
    for (const SDL_Rect& bar : aBars)
        if (bar.w > 0 && bar.h > 0)
            SDL_FillRect(pWindowSurface, &bar, nBlack);
}

// The back buffer's rows moved between two places, content and all.
void MoveRows(PLAT_SURFACE* pBack, uint8_t* pTo, unsigned int nToPitch)
{
    size_t nRowBytes = static_cast<size_t>(pBack->nWidth) * pBack->nBytesPerPixel;
    for (unsigned int y = 0; y < pBack->nHeight; ++y)
        memcpy(pTo + static_cast<size_t>(y) * nToPitch,
               pBack->pPixels + static_cast<size_t>(y) * pBack->nPitch, nRowBytes);
    pBack->pPixels = pTo;
    pBack->nPitch = nToPitch;
    pBack->bRunsValid = 0;
}

// A window surface of the picture's size and layout can hold the back buffer
// itself: drawing then writes where the window system reads, and presenting
// copies nothing. Bars, scaling or another layout need the copy.
int CanDrawInto(const PLAT_DISPLAY* pDisplay, const SDL_Surface* pWindowSurface)
{
    const PLAT_SURFACE* pBack = pDisplay->pBackBuffer;
    return g_bDirectDrawing && !pBack->bLocked && pWindowSurface->pixels &&
           !SDL_MUSTLOCK(pWindowSurface) && pWindowSurface->w == static_cast<int>(pBack->nWidth) &&
           pWindowSurface->h == static_cast<int>(pBack->nHeight) &&
           pWindowSurface->format->format == SdlFormatOf(pDisplay->format) &&
           pWindowSurface->pitch >= static_cast<int>(pBack->nWidth * pBack->nBytesPerPixel);
}

void EnterWindowSurface(PLAT_DISPLAY* pDisplay, SDL_Surface* pWindowSurface)
{
    MoveRows(pDisplay->pBackBuffer, static_cast<uint8_t*>(pWindowSurface->pixels),
             static_cast<unsigned int>(pWindowSurface->pitch));
    pDisplay->pDirect = pWindowSurface;
}

// Back into the back buffer's own memory, while the window surface's is
// still there: SDL frees it at the next SDL_GetWindowSurface after a resize,
// and with the window or when a renderer takes the window over.
void LeaveWindowSurface(PLAT_DISPLAY* pDisplay)
{
    if (pDisplay->pDirect == nullptr)
        return;
    MoveRows(pDisplay->pBackBuffer, pDisplay->pOwnPixels, pDisplay->nOwnPitch);
    pDisplay->pDirect = nullptr;
}

void PresentToSurface(PLAT_DISPLAY* pDisplay, SDL_Window* pSdlWindow)
{
    if (pDisplay->pDirect)
    {
        // Refused only when a resize or full screen made the surface invalid
        // (its memory stays until the next SDL_GetWindowSurface).
        if (g_bDirectDrawing && SDL_UpdateWindowSurface(pSdlWindow) == 0)
            return;
        LeaveWindowSurface(pDisplay);
    }
    // Fetched every time: a resize makes a new one.
    SDL_Surface* pWindowSurface = SDL_GetWindowSurface(pSdlWindow);
    if (pWindowSurface == nullptr)
        return;
    if (CanDrawInto(pDisplay, pWindowSurface))
    {
        EnterWindowSurface(pDisplay, pWindowSurface);
        SDL_UpdateWindowSurface(pSdlWindow);
        return;
    }
    SDL_Rect dest;
    Letterbox(pDisplay, pWindowSurface->w, pWindowSurface->h, &dest);
    FillBars(pWindowSurface, dest);
    if (dest.w == pDisplay->pFrame->w && dest.h == pDisplay->pFrame->h)
        SDL_BlitSurface(pDisplay->pFrame, nullptr, pWindowSurface, &dest);
    else
        SDL_BlitScaled(pDisplay->pFrame, nullptr, pWindowSurface, &dest);
    SDL_UpdateWindowSurface(pSdlWindow);
}

void PresentToRenderer(PLAT_DISPLAY* pDisplay)
{
    PLAT_SURFACE* pBack = pDisplay->pBackBuffer;
    if (SDL_UpdateTexture(pDisplay->pTexture, nullptr, pBack->pPixels,
                          static_cast<int>(pBack->nPitch)) != 0)
    {
        // The renderer lost its textures (a device reset after a mode
        // switch): make the texture again and try once more.
        SDL_DestroyTexture(pDisplay->pTexture);
        pDisplay->pTexture = MakeTexture(pDisplay);
        if (pDisplay->pTexture == nullptr)
            return;
        SDL_UpdateTexture(pDisplay->pTexture, nullptr, pBack->pPixels,
                          static_cast<int>(pBack->nPitch));
    }
    int nOutW = 0, nOutH = 0;
    SDL_GetRendererOutputSize(pDisplay->pRenderer, &nOutW, &nOutH);
    SDL_Rect dest;
    Letterbox(pDisplay, nOutW, nOutH, &dest);
    // The bars are cleared only where there are bars: a full-window picture
    // covers everything, and clearing would cost a frame's worth of stores.
    if (dest.x != 0 || dest.y != 0 || dest.w != nOutW || dest.h != nOutH)
    {
        SDL_SetRenderDrawColor(pDisplay->pRenderer, 0, 0, 0, 255);
        SDL_RenderClear(pDisplay->pRenderer);
    }
    SDL_RenderCopy(pDisplay->pRenderer, pDisplay->pTexture, nullptr, &dest);
    SDL_RenderPresent(pDisplay->pRenderer);
}

int CanPresent(const PLAT_DISPLAY* pDisplay)
{
    return pDisplay->ePath == PLAT_PRESENT_SURFACE ? pDisplay->pFrame != nullptr
                                                   : pDisplay->pTexture != nullptr;
}

void PresentFrame(PLAT_DISPLAY* pDisplay)
{
    if (pDisplay->ePath == PLAT_PRESENT_SURFACE)
        PresentToSurface(pDisplay, pDisplay->pWindow->pSdlWindow);
    else
        PresentToRenderer(pDisplay);
}

// Whether presenting waits for the refresh, found by presenting a few frames
// back to back: a flag saying vertical sync is on is not proof that it is
// (SDL's software renderer reports it and does not wait). Measured once per
// path and process, so that a render restart does not flash the window.
void MeasureBlocking(PLAT_DISPLAY* pDisplay)
{
    int& bBlocks = g_abBlocks[pDisplay->ePath];
    if (bBlocks < 0)
    {
        PresentFrame(pDisplay);
        uint64_t nStart = NowNs();
        for (int i = 1; i < kProbePresents; ++i)
            PresentFrame(pDisplay);
        // Five presents that wait take at least four refresh periods.
        bBlocks = NowNs() - nStart >= pDisplay->nRefreshNs * (kProbePresents - 3);
    }
    pDisplay->bBlocks = bBlocks;
}

// Without a present that waits, hold the frame until the next refresh would
// have come, as a page flip waits for the retrace.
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

void Plat_SetPresentPacing(int bEnabled)
{
    g_bPresentPacing = bEnabled;
}

int Plat_GetPresentPacing()
{
    return g_bPresentPacing;
}

void Plat_SetDirectDrawing(int bEnabled)
{
    g_bDirectDrawing = bEnabled;
}

int Plat_IsDrawingDirect(const PLAT_DISPLAY* pDisplay)
{
    return pDisplay && pDisplay->pDirect != nullptr;
}

void Plat_SetPresentPath(PLAT_PRESENTPATH ePath)
{
    g_eForcedPath = ePath;
}

int Plat_ParsePresentPath(const char* pszName, PLAT_PRESENTPATH* pePath)
{
    const char* apszNames[] = {"auto", "accelerated", "software", "surface"};
    for (int i = 0; i <= PLAT_PRESENT_SURFACE; ++i)
    {
        if (pszName && strcasecmp(pszName, apszNames[i]) == 0)
        {
            *pePath = static_cast<PLAT_PRESENTPATH>(i);
            return 1;
        }
    }
    return 0;
}

PLAT_PRESENTPATH Plat_GetPresentPath(const PLAT_DISPLAY* pDisplay)
{
    return pDisplay ? pDisplay->ePath : PLAT_PRESENT_AUTO;
}

void Plat_CreatePresenter(PLAT_DISPLAY* pDisplay)
{
    // A window surface is SDL's own memory shared with the window system,
    // never a texture of an OpenGL renderer made behind it (which SDL would
    // otherwise try first, and which is the software rasteriser again).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    pDisplay->nRefreshNs = kDefaultRefreshNs;
    pDisplay->pOwnPixels = pDisplay->pBackBuffer->pPixels;
    pDisplay->nOwnPitch = pDisplay->pBackBuffer->nPitch;
    SDL_Window* pSdlWindow = pDisplay->pWindow ? pDisplay->pWindow->pSdlWindow : nullptr;
    if (pSdlWindow == nullptr)
    {
        NamePath(pDisplay);
        return;
    }
    SDL_DisplayMode mode;
    int nDisplayIndex = SDL_GetWindowDisplayIndex(pSdlWindow);
    if (nDisplayIndex >= 0 && SDL_GetCurrentDisplayMode(nDisplayIndex, &mode) == 0 &&
        mode.refresh_rate > 0)
    {
        pDisplay->nRefreshNs = 1000000000ull / static_cast<uint64_t>(mode.refresh_rate);
        pDisplay->bRateKnown = 1;
    }
    // Another display drawing in this window's surface must leave it before
    // a renderer made here can free it.
    PLAT_DISPLAY* pPrevious = pDisplay->pWindow->pDisplay;
    if (pPrevious && pPrevious != pDisplay)
        LeaveWindowSurface(pPrevious);

    pDisplay->ePath = ChoosePath();
    if (pDisplay->ePath != PLAT_PRESENT_SURFACE)
    {
        pDisplay->pRenderer = MakeRenderer(pSdlWindow, pDisplay->ePath);
        SDL_RendererInfo info;
        // A renderer that turns out to rasterise in software goes too.
        if (pDisplay->pRenderer && pDisplay->ePath == PLAT_PRESENT_ACCELERATED &&
            g_eForcedPath == PLAT_PRESENT_AUTO &&
            SDL_GetRendererInfo(pDisplay->pRenderer, &info) == 0 &&
            (info.flags & SDL_RENDERER_SOFTWARE))
        {
            SDL_DestroyRenderer(pDisplay->pRenderer);
            pDisplay->pRenderer = nullptr;
        }
        if (pDisplay->pRenderer)
            pDisplay->pTexture = MakeTexture(pDisplay);
        else
            pDisplay->ePath = PLAT_PRESENT_SURFACE;
    }
    if (pDisplay->ePath == PLAT_PRESENT_SURFACE)
    {
        // The window surface and a renderer do not mix on one window.
        if (SDL_Renderer* pOld = SDL_GetRenderer(pSdlWindow))
            SDL_DestroyRenderer(pOld);
        pDisplay->pFrame = WrapBackBuffer(pDisplay);
    }
    pDisplay->pWindow->pDisplay = pDisplay;
    // A driver without a screen (SDL's dummy and offscreen drivers) has no
    // refresh to wait for: its frames go as fast as they are drawn.
    const char* pszDriver = SDL_GetCurrentVideoDriver();
    pDisplay->bScreenless =
        pszDriver && (strcmp(pszDriver, "dummy") == 0 || strcmp(pszDriver, "offscreen") == 0);
    if (CanPresent(pDisplay) && !pDisplay->bScreenless)
        MeasureBlocking(pDisplay);
    NamePath(pDisplay);
}

void Plat_DestroyPresenter(PLAT_DISPLAY* pDisplay)
{
    LeaveWindowSurface(pDisplay);
    if (pDisplay->pTexture)
        SDL_DestroyTexture(pDisplay->pTexture);
    pDisplay->pTexture = nullptr;
    if (pDisplay->pFrame)
        SDL_FreeSurface(pDisplay->pFrame);
    pDisplay->pFrame = nullptr;
    // The renderer belongs to the window and is kept for the next display on
    // it.
    pDisplay->pRenderer = nullptr;
}

int Plat_HasVerticalSync(const PLAT_DISPLAY* pDisplay)
{
    return pDisplay ? pDisplay->bBlocks : 0;
}

const char* Plat_GetPresentPathName(const PLAT_DISPLAY* pDisplay)
{
    return pDisplay ? pDisplay->szPathName : "";
}

uint32_t Plat_Present(PLAT_DISPLAY* pDisplay)
{
    if (pDisplay == nullptr)
        return PLAT_DISPLAY_INVALIDPARAMS;
    if (pDisplay->pBackBuffer->bLost)
        return PLAT_DISPLAY_SURFACELOST;
    if (pDisplay->pWindow == nullptr || pDisplay->pWindow->pSdlWindow == nullptr ||
        !CanPresent(pDisplay))
        return PLAT_DISPLAY_OK;
    PresentFrame(pDisplay);
    // A present that waits on a screen without a rate (Xvfb) waits for a
    // driver's own timer, not a retrace: Mesa's software OpenGL lets 63
    // frames a second through. The loop is held to the rate it assumes too.
    if ((!pDisplay->bBlocks || !pDisplay->bRateKnown) && !pDisplay->bScreenless &&
        Plat_GetPresentPacing())
        WaitForRefresh(pDisplay);
    return PLAT_DISPLAY_OK;
}
