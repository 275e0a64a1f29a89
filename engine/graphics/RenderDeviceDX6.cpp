#include "engine/graphics/RenderDeviceDX6.h"

#include "engine/core/TextOutDevice.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/Texture.h"
#include "engine/platform/Blit.h"
#include "engine/platform/Display.h"
#include "engine/platform/Window.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <strings.h>

IMPLEMENT_CLASS(CRenderDeviceDX6, CRenderDevice);

namespace
{
// The smallest power of two not below n (1 for 0 and 1).
uint32_t PowerOfTwo(uint32_t n)
{
    // Doubles from 1 until n is reached: 640 gives 1024, 480 gives 512, and 256 stays 256.
    uint32_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

PLAT_RECT ToPlat(const RECT& r)
{
    return PLAT_RECT{r.left, r.top, r.right, r.bottom};
}
} // namespace

// Null pointers and zeroed buckets are a valid empty state: UnSetResolution, and with it the
// destructor, may run on a device that was never initialised.
CRenderDeviceDX6::CRenderDeviceDX6()
    : m_hWnd(nullptr), m_bFullScreen(0), m_b3D(0), m_pLog(nullptr), m_pDisplay(nullptr),
      m_pBackBuffer(nullptr), m_BBFormat(CBitmap::FORMAT_NONE), m_nFrame(0)
{
    memset(&m_BackBufferDesc, 0, sizeof(m_BackBufferDesc));
    memset(&m_Caps, 0, sizeof(m_Caps));
    memset(m_aLights, 0, sizeof(m_aLights));
    memset(m_abLightUsed, 0, sizeof(m_abLightUsed));
    memset(m_abLightEnabled, 0, sizeof(m_abLightEnabled));
    memset(m_apCache, 0, sizeof(m_apCache));
}

CRenderDeviceDX6::~CRenderDeviceDX6()
{
    // The owner calls Exit; this only makes sure nothing of the display
    // outlives the object when it did not.
    UnSetResolution(nullptr, 0);
    CSurface::StaticSetDisplayFormat(CBitmap::FORMAT_NONE);
}

int CRenderDeviceDX6::Init(PLAT_WINDOW* pWindow, unsigned int nWidth, unsigned int nHeight,
                           unsigned int nBitDepth, int bFullScreen, int, CTextOutDevice* pLog)
{
    // The window and the log must be stored before SetResolution runs, since it sizes the window
    // and reports a failure through the log.
    m_hWnd = pWindow;
    m_pLog = pLog;
    // The 3D flag is accepted, but with no 3D interface under the display
    // the device is never a 3D device.
    m_b3D = 0;
    m_nFrame = 0;
    return SetResolution(nWidth, nHeight, nBitDepth, bFullScreen);
}

void CRenderDeviceDX6::Exit()
{
    UnSetResolution(nullptr, 0);
    CSurface::StaticSetDisplayFormat(CBitmap::FORMAT_NONE);
    if (m_hWnd && m_bFullScreen)
        Plat_SetWindowFullScreen(m_hWnd, 0);
    m_hWnd = nullptr;
    m_b3D = 0;
    m_nFrame = 0;
    memset(m_abLightUsed, 0, sizeof(m_abLightUsed));
    memset(m_abLightEnabled, 0, sizeof(m_abLightEnabled));
}

int CRenderDeviceDX6::SetResolution(unsigned int nWidth, unsigned int nHeight,
                                    unsigned int nBitDepth, int bFullScreen)
{
    UnSetResolution(nullptr, 0);
    if (m_hWnd)
    {
        Plat_SetWindowFullScreen(m_hWnd, bFullScreen);
        Plat_SetWindowPictureSize(m_hWnd, static_cast<int>(nWidth), static_cast<int>(nHeight));
        Plat_ShowWindow(m_hWnd, 1);
    }
    uint32_t nResult = PLAT_DISPLAY_OK;
    m_pDisplay = Plat_CreateDisplay(m_hWnd, nWidth, nHeight, nBitDepth, bFullScreen, &nResult);
    if (m_pDisplay == nullptr)
    {
        const char* pszMessage = nResult == PLAT_DISPLAY_NOMODE
                                     ? "The display mode could not be set"
                                 : bFullScreen ? "The primary surface could not be created"
                                               : "The back buffer could not be created";
        return UnSetResolution(pszMessage, nResult);
    }
    m_pBackBuffer = Plat_GetBackBuffer(m_pDisplay);
    m_BackBufferDesc.nWidth = Plat_GetSurfaceWidth(m_pBackBuffer);
    m_BackBufferDesc.nHeight = Plat_GetSurfaceHeight(m_pBackBuffer);
    Plat_GetDisplayFormat(m_pDisplay, &m_BackBufferDesc.format);
    m_BBFormat = GetBitmapFormat(m_BackBufferDesc.format);
    // Pictures loaded from now on come in this format where they can, so
    // that they are drawn where they lie.
    CSurface::StaticSetDisplayFormat(m_BBFormat);
    m_bFullScreen = bFullScreen;
    return 1;
}

int CRenderDeviceDX6::UnSetResolution(const char* pszMessage, uint32_t nResult)
{
    if (pszMessage && m_pLog)
        m_pLog->Logf(CTextOutDevice::FORMAT_ERROR, "CRenderDeviceDX6: %s (0x%08X).\n", pszMessage,
                     nResult);
    // The copies were created from this display, so they are released while it still exists.
    FlushSurfaces();
    // The back buffer is the display's own.
    m_pBackBuffer = nullptr;
    if (m_pDisplay)
    {
        Plat_DestroyDisplay(m_pDisplay);
        m_pDisplay = nullptr;
    }
    // The constant 0 lets SetResolution log, clean up and return its failure in one statement.
    return 0;
}

int CRenderDeviceDX6::GetResolution(unsigned int& nWidth, unsigned int& nHeight,
                                    unsigned int& nBitDepth, int& bFullScreen)
{
    // These are the values of the last successful SetResolution, or zeros before the first one.
    // The call reports success in both cases.
    nWidth = m_BackBufferDesc.nWidth;
    nHeight = m_BackBufferDesc.nHeight;
    nBitDepth = m_BackBufferDesc.format.nBitCount;
    bFullScreen = m_bFullScreen;
    return 1;
}

void CRenderDeviceDX6::Present()
{
    // A lost back buffer is only restored here; the frame is not presented a second time.
    if (m_pDisplay && Plat_Present(m_pDisplay) == PLAT_DISPLAY_SURFACELOST)
        Plat_RestoreSurface(m_pBackBuffer);
}

void CRenderDeviceDX6::BeginScene()
{
    // The counter is the clock of the cache: copies used in the same frame carry the same number,
    // and a smaller number means a longer time unused.
    ++m_nFrame;
}

void CRenderDeviceDX6::EndScene() {}

void CRenderDeviceDX6::Clear(unsigned long, unsigned long nColor, float, unsigned long)
{
    // The null rectangle stands for the whole back buffer. Flags, depth and stencil have no effect
    // on this device.
    Plat_ColorFill(m_pBackBuffer, nullptr, static_cast<uint32_t>(nColor));
}

void CRenderDeviceDX6::GetCaps(DEVICE_CAPS* pCaps)
{
    if (pCaps)
        *pCaps = m_Caps;
}

void CRenderDeviceDX6::DrawRect(int x, int y, unsigned int nWidth, unsigned int nHeight,
                                unsigned long nColor)
{
    // Not clipped: a rectangle that leaves the back buffer is refused whole.
    int64_t nRight = static_cast<int64_t>(x) + nWidth;
    int64_t nBottom = static_cast<int64_t>(y) + nHeight;
    // The sums are made in 64 bits so that they cannot wrap. With x = 2147483600 and a width of
    // 100 the right edge is 2147483700, above INT32_MAX, and the call returns before the narrowing
    // casts.
    if (nRight > INT32_MAX || nBottom > INT32_MAX)
        return;
    PLAT_RECT r = {x, y, static_cast<int32_t>(nRight), static_cast<int32_t>(nBottom)};
    Plat_ColorFill(m_pBackBuffer, &r, static_cast<uint32_t>(nColor));
}

void CRenderDeviceDX6::DrawSurface(int x, int y, CSurface* pSurface, unsigned int nFlags,
                                   const RECT* pSource)
{
    CachedSurface* pRecord = CacheForDrawing(pSurface, nFlags);
    if (pRecord == nullptr)
        return;
    // Cannot be null here: CacheSurface returns no record for a surface without a bitmap.
    CBitmap* pBitmap = pSurface->GetBitmap();
    RECT r = pSource ? *pSource
                     : RECT{0, 0, static_cast<int32_t>(pBitmap->GetWidth()),
                            static_cast<int32_t>(pBitmap->GetHeight())};
    // In 64 bits: positions and rectangles come from data files and may be
    // anywhere; what ends up outside 32 bits is refused like any other
    // rectangle off the screen.
    int64_t W = m_BackBufferDesc.nWidth, H = m_BackBufferDesc.nHeight;
    int64_t nX = x, nY = y;
    int64_t nLeft = r.left, nTop = r.top, nRight = r.right, nBottom = r.bottom;
    // Cuts the source at the right edge of the screen. On a screen 640 wide, a source of 0 to 100
    // drawn at x = 600 would end at 700, so nRight becomes 640 - 600 + 0 = 40 and 40 columns
    // remain.
    if (nRight - nLeft + nX > W)
        nRight = W - nX + nLeft;
    // A negative position moves the source start by the same amount, so the visible part keeps its
    // place. At x = -30 a source of 0 to 100 becomes 30 to 100, drawn at 0. The width on screen is
    // then 70, just what was visible before.
    if (nX < 0)
    {
        nLeft = nLeft - nX;
        nX = 0;
    }
    if (nY < 0)
    {
        nTop = nTop - nY;
        nY = 0;
    }
    if (nBottom - nTop + nY > H)
        nBottom = H - nY + nTop;
    // All six values are checked before any is narrowed to 32 bits; a cast of a larger value would
    // turn a far-off rectangle into a different one.
    for (int64_t n : {nX, nY, nLeft, nTop, nRight, nBottom})
    {
        if (n < INT32_MIN || n > INT32_MAX)
            return;
    }
    x = static_cast<int>(nX);
    y = static_cast<int>(nY);
    r = RECT{static_cast<int32_t>(nLeft), static_cast<int32_t>(nTop), static_cast<int32_t>(nRight),
             static_cast<int32_t>(nBottom)};
    // What clipping left empty or inverted, or a source rectangle beyond the
    // image, is refused by the display: nothing is drawn.
    PLAT_RECT s = ToPlat(r);
    Plat_BltFast(m_pBackBuffer, x, y, pRecord->pSurface, &s, nFlags & 1);
}

void CRenderDeviceDX6::DrawSurface(const RECT* pDest, CSurface* pSurface, unsigned int nFlags,
                                   const RECT* pSource)
{
    if (pDest == nullptr)
        return;
    CachedSurface* pRecord = CacheForDrawing(pSurface, nFlags);
    if (pRecord == nullptr)
        return;
    CBitmap* pBitmap = pSurface->GetBitmap();
    RECT d = *pDest;
    RECT s = pSource ? *pSource
                     : RECT{0, 0, static_cast<int32_t>(pBitmap->GetWidth()),
                            static_cast<int32_t>(pBitmap->GetHeight())};
    // Only the destination moves. A target from -20 to 80 becomes 0 to 80, and a source 100
    // columns wide is then fitted into 80.
    if (d.left < 0)
        d.left = 0;
    if (d.top < 0)
        d.top = 0;
    // The right and bottom edges are held to the screen the same way: the
    // picture is squeezed into what is left, never read beyond its rectangle.
    if (d.right > static_cast<int32_t>(m_BackBufferDesc.nWidth))
        d.right = static_cast<int32_t>(m_BackBufferDesc.nWidth);
    if (d.bottom > static_cast<int32_t>(m_BackBufferDesc.nHeight))
        d.bottom = static_cast<int32_t>(m_BackBufferDesc.nHeight);
    PLAT_RECT pd = ToPlat(d), ps = ToPlat(s);
    Plat_Blt(m_pBackBuffer, &pd, pRecord->pSurface, &ps, nFlags & 1);
}

CRenderDeviceDX6::CachedSurface* CRenderDeviceDX6::CacheForDrawing(CSurface* pSurface,
                                                                   unsigned int nFlags)
{
    CachedSurface* pRecord = CacheSurface(pSurface);
    // The key is set again at each keyed draw, so a changed colour key takes effect without
    // converting the copy anew. A non-null record implies that pSurface is not null.
    if (pRecord && (nFlags & 1))
        Plat_SetSurfaceColorKey(pRecord->pSurface, static_cast<uint32_t>(pSurface->GetColorKey()));
    return pRecord;
}

void CRenderDeviceDX6::PreCacheSurface(CSurface* pSurface)
{
    CacheSurface(pSurface);
}

CRenderDeviceDX6::CachedSurface* CRenderDeviceDX6::CacheSurface(CSurface* pSurface)
{
    if (pSurface == nullptr || m_pDisplay == nullptr)
        return nullptr;
    CBitmap* pBitmap = pSurface->GetBitmap();
    if (pBitmap == nullptr)
        return nullptr;
    int64_t nCacheID = pSurface->GetCacheID();
    CachedSurface* pRecord = m_apCache[static_cast<uint64_t>(nCacheID) % CACHE_BUCKETS];
    while (pRecord && pRecord->nCacheID != nCacheID)
        pRecord = pRecord->pNext;

    if (pRecord)
    {
        if (!Plat_IsSurfaceLost(pRecord->pSurface))
        {
            pRecord->nLastFrame = m_nFrame;
            return pRecord;
        }
        Plat_RestoreSurface(pRecord->pSurface);
    }
    else if ((pRecord = NewRecord(pSurface)) == nullptr)
        return nullptr;

    // An entry over the bitmap's pixels has nothing to fill in.
    if (pRecord->pInPlace == nullptr)
    {
        PLAT_LOCK lock;
        if (Plat_LockSurface(pRecord->pSurface, &lock) != PLAT_DISPLAY_OK)
            return nullptr;
        CBitmap::StaticConvert(lock.pPixels, lock.nPitch, m_BBFormat, pBitmap->GetPixels(),
                               pBitmap->GetPalette(), 0, pSurface->GetFormat(), pBitmap->GetWidth(),
                               pBitmap->GetHeight(), 0);
        if (Plat_UnlockSurface(pRecord->pSurface) != PLAT_DISPLAY_OK)
            return nullptr;
    }
    pRecord->nLastFrame = m_nFrame;
    return pRecord;
}

// A new entry in the cache, making room in the budget first: over the
// bitmap's own pixels when they are in the back buffer's format and no other
// device draws them so, else a surface of its own to be filled.
CRenderDeviceDX6::CachedSurface* CRenderDeviceDX6::NewRecord(CSurface* pSurface)
{
    CBitmap* pBitmap = pSurface->GetBitmap();
    PLAT_DISPLAYCAPS caps;
    if (Plat_GetDisplayCaps(m_pDisplay, &caps) != PLAT_DISPLAY_OK)
        return nullptr;
    uint64_t nFree = caps.nFreeVideoMemory;
    unsigned int nBytesPerPixel = CBitmap::StaticGetBitsPerPixel(m_BBFormat) / 8;
    uint64_t nNeeded = static_cast<uint64_t>(nBytesPerPixel) * PowerOfTwo(pBitmap->GetWidth()) *
                       PowerOfTwo(pBitmap->GetHeight());
    while (nFree < nNeeded)
    {
        CachedSurface* pVictim = FindCachedSurface(static_cast<uint32_t>(nNeeded));
        if (pVictim == nullptr)
            return nullptr;
        Unlink(pVictim);
        nFree += pVictim->nSize;
        FreeRecord(pVictim);
    }

    int bInPlace = pBitmap->GetFormat() == m_BBFormat && pBitmap->GetPixels() &&
                   pSurface->GetDrawnInPlaceBy() == nullptr;
    unsigned int nPitch = pBitmap->GetWidth() * nBytesPerPixel;
    const PLAT_MEMORY aeMemory[] = {PLAT_MEMORY_VIDEO_LOCAL, PLAT_MEMORY_VIDEO_NONLOCAL,
                                    PLAT_MEMORY_SYSTEM};
    PLAT_SURFACE* pPlatSurface = nullptr;
    uint32_t nResult = PLAT_DISPLAY_OK;
    for (PLAT_MEMORY eMemory : aeMemory)
    {
        pPlatSurface =
            bInPlace ? Plat_CreateSurfaceOver(m_pDisplay, pBitmap->GetWidth(), pBitmap->GetHeight(),
                                              pBitmap->GetPixels(), nPitch, eMemory, &nResult)
                     : Plat_CreateSurface(m_pDisplay, pBitmap->GetWidth(), pBitmap->GetHeight(),
                                          eMemory, &nResult);
        if (pPlatSurface)
            break;
    }
    if (pPlatSurface == nullptr)
    {
        if (m_pLog)
            m_pLog->Logf(CTextOutDevice::FORMAT_ERROR,
                         "CRenderDeviceDX6: Could not create surface (0x%08X).\n", nResult);
        return nullptr;
    }
    CachedSurface* pRecord = new CachedSurface;
    pRecord->nCacheID = pSurface->GetCacheID();
    pRecord->pSurface = pPlatSurface;
    pRecord->pTexture = nullptr;
    pRecord->nSize = static_cast<uint32_t>(nNeeded);
    pRecord->nLastFrame = m_nFrame;
    pRecord->pInPlace = bInPlace ? pSurface : nullptr;
    if (bInPlace)
        pSurface->SetDrawnInPlaceBy(this);
    CachedSurface** ppHead = &m_apCache[static_cast<uint64_t>(pRecord->nCacheID) % CACHE_BUCKETS];
    pRecord->pNext = *ppHead;
    pRecord->ppPrev = ppHead;
    if (*ppHead)
        (*ppHead)->ppPrev = &pRecord->pNext;
    *ppHead = pRecord;
    return pRecord;
}

CRenderDeviceDX6::CachedSurface* CRenderDeviceDX6::FindCachedSurface(uint32_t)
{
    CachedSurface* pCandidate = nullptr;
    for (int i = 0; i < CACHE_BUCKETS; ++i)
    {
        for (CachedSurface* p = m_apCache[i]; p; p = p->pNext)
        {
            // Each record is compared only with the current candidate and replaces it when older
            // or larger, so scan order matters. For frame and size pairs (5, 100), (9, 400), (7,
            // 200) the second wins by size, then the third by age. The result is null only for an
            // empty cache, and the requested size plays no part.
            if (pCandidate == nullptr || p->nLastFrame < pCandidate->nLastFrame ||
                p->nSize > pCandidate->nSize)
                pCandidate = p;
        }
    }
    return pCandidate;
}

// Works the same for a bucket head and for a record inside a chain, since ppPrev points at the
// pointer to change. The record's own links stay as they were.
void CRenderDeviceDX6::Unlink(CachedSurface* pRecord)
{
    *pRecord->ppPrev = pRecord->pNext;
    if (pRecord->pNext)
        pRecord->pNext->ppPrev = pRecord->ppPrev;
}

void CRenderDeviceDX6::FreeRecord(CachedSurface* pRecord)
{
    if (pRecord->pInPlace && pRecord->pInPlace->GetDrawnInPlaceBy() == this)
        pRecord->pInPlace->SetDrawnInPlaceBy(nullptr);
    Plat_ReleaseSurface(pRecord->pSurface);
    delete pRecord;
}

void CRenderDeviceDX6::ForgetSurface(CSurface* pSurface)
{
    if (pSurface == nullptr)
        return;
    int64_t nCacheID = pSurface->GetCacheID();
    for (CachedSurface* p = m_apCache[static_cast<uint64_t>(nCacheID) % CACHE_BUCKETS]; p;
         p = p->pNext)
    {
        if (p->nCacheID == nCacheID && p->pInPlace == pSurface)
        {
            Unlink(p);
            FreeRecord(p);
            return;
        }
    }
}

void CRenderDeviceDX6::FlushSurfaces()
{
    for (int i = 0; i < CACHE_BUCKETS; ++i)
    {
        CachedSurface* p = m_apCache[i];
        while (p)
        {
            // The successor is read before the record is deleted. No unlinking is needed, since
            // the bucket head is cleared after the walk.
            CachedSurface* pNext = p->pNext;
            FreeRecord(p);
            p = pNext;
        }
        m_apCache[i] = nullptr;
    }
}

// A pure lookup: it neither creates a copy nor updates nLastFrame, so looking at the cache does
// not change what is evicted next.
const CRenderDeviceDX6::CachedSurface* CRenderDeviceDX6::GetCachedSurface(int64_t nCacheID) const
{
    for (const CachedSurface* p = m_apCache[static_cast<uint64_t>(nCacheID) % CACHE_BUCKETS]; p;
         p = p->pNext)
    {
        if (p->nCacheID == nCacheID)
            return p;
    }
    return nullptr;
}

// Recognises a format by its exact masks; an unlisted layout gives FORMAT_NONE.
CBitmap::FORMAT CRenderDeviceDX6::StaticGetBitmapFormat(const PLAT_PIXELFORMAT& f)
{
    switch (f.nBitCount)
    {
    case 8:
        return f.nAlphaMask == 0xFF ? CBitmap::FORMAT_A8 : CBitmap::FORMAT_NONE;
    case 16:
        if (f.nRedMask == 0xF800 && f.nGreenMask == 0x07E0 && f.nBlueMask == 0x001F)
            return CBitmap::FORMAT_R5G6B5;
        if (f.nRedMask == 0x0F00 && f.nGreenMask == 0x00F0 && f.nBlueMask == 0x000F)
            return CBitmap::FORMAT_A4R4G4B4;
        // This is the only 16-bit layout whose alpha mask is checked: five bits per colour without
        // the 0x8000 alpha bit count as no known format.
        if (f.nRedMask == 0x7C00 && f.nGreenMask == 0x03E0 && f.nBlueMask == 0x001F &&
            f.nAlphaMask == 0x8000)
            return CBitmap::FORMAT_A1R5G5B5;
        return CBitmap::FORMAT_NONE;
    case 24:
    case 32:
        // The alpha mask is not looked at, so a 32-bit display without alpha is also treated as
        // A8R8G8B8.
        if (f.nRedMask == 0xFF0000 && f.nGreenMask == 0xFF00 && f.nBlueMask == 0xFF)
            return f.nBitCount == 24 ? CBitmap::FORMAT_R8G8B8 : CBitmap::FORMAT_A8R8G8B8;
        return CBitmap::FORMAT_NONE;
    default:
        return CBitmap::FORMAT_NONE;
    }
}

CBitmap::FORMAT CRenderDeviceDX6::GetBitmapFormat(const PLAT_PIXELFORMAT& format) const
{
    return StaticGetBitmapFormat(format);
}

unsigned long CRenderDeviceDX6::ColorToBBColor(unsigned long nARGB)
{
    uint32_t c = static_cast<uint32_t>(nARGB);
    uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    switch (GetBitmapFormat(m_BackBufferDesc.format))
    {
    case CBitmap::FORMAT_A8:
        return a;
    case CBitmap::FORMAT_R5G6B5:
        // Keeps the top 5, 6 and 5 bits of red, green and blue. 0xFFFF8040 gives 0xF800 | 0x0400 |
        // 0x0008 = 0xFC08; alpha is dropped.
        return ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3);
    case CBitmap::FORMAT_A4R4G4B4:
        return ((a & 0xF0) << 8) | ((r & 0xF0) << 4) | (g & 0xF0) | (b >> 4);
    case CBitmap::FORMAT_A1R5G5B5:
        // Alpha has a single bit here, set from 128 upwards.
        return (a >= 128 ? 0x8000u : 0u) | ((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3);
    case CBitmap::FORMAT_R8G8B8:
        return c & 0xFFFFFF;
    case CBitmap::FORMAT_A8R8G8B8:
        return c;
    default:
        // With an unknown format, as before the first SetResolution, each colour becomes 0.
        return 0;
    }
}

void CRenderDeviceDX6::OnCmdRenderinfo(const Tokenizer* pTok, CTextOutDevice* pOut)
{
    if (pOut == nullptr)
        return;
    int nWords = pTok ? pTok->GetArgumentCount() : 1;
    if (nWords <= 1)
    {
        pOut->Logf("Render device: %s\n", GetClass()->GetName());
        char szDescription[320], szDriver[64];
        if (m_pDisplay &&
            Plat_GetDisplayIdentifier(m_pDisplay, szDescription, sizeof(szDescription), szDriver,
                                      sizeof(szDriver)) == PLAT_DISPLAY_OK)
            pOut->Logf("Driver:        %s (%s)\n", szDescription, szDriver);
        PLAT_DISPLAYCAPS caps;
        if (m_pDisplay && Plat_GetDisplayCaps(m_pDisplay, &caps) == PLAT_DISPLAY_OK)
            pOut->Logf("Video memory:  %.1f MB (%.1f MB available)\n",
                       caps.nTotalVideoMemory / 1048576.0, caps.nFreeVideoMemory / 1048576.0);
        return;
    }
    if (nWords != 2 || strcasecmp(pTok->GetArgument(1), "cache") != 0)
        return;
    for (int i = 0; i < CACHE_BUCKETS; ++i)
    {
        for (CachedSurface* p = m_apCache[i]; p; p = p->pNext)
        {
            for (int n = 0; n < CObject::StaticGetObjectCount(); ++n)
            {
                CObject* pObject = CObject::StaticGetObject(n);
                if (pObject == nullptr || !pObject->IsKindOf(CSurface::StaticGetClass()))
                    continue;
                CSurface* pSurface = static_cast<CSurface*>(pObject);
                if (pSurface->GetCacheID() == p->nCacheID)
                    pOut->Logf("Surface : %s\n", pSurface->GetFileName());
            }
        }
    }
}

int CRenderDeviceDX6::AddLight(LIGHT* pLight, int nIndex)
{
    if (pLight == nullptr || nIndex < 0 || nIndex >= LIGHT_COUNT)
        return 0;
    // An occupied slot is overwritten without complaint, and its enabled flag is left as it was.
    m_aLights[nIndex] = *pLight;
    m_abLightUsed[nIndex] = 1;
    return 1;
}

void CRenderDeviceDX6::RemoveLight(int nIndex)
{
    if (nIndex >= 0 && nIndex < LIGHT_COUNT)
    {
        m_abLightUsed[nIndex] = 0;
        // Clearing the enabled flag too makes a light added later in this slot start disabled. The
        // old light data stays in the array, but GetLight no longer hands it out.
        m_abLightEnabled[nIndex] = 0;
    }
}

int CRenderDeviceDX6::GetLight(int nIndex, LIGHT* pLight)
{
    if (pLight == nullptr || !IsLightUsed(nIndex))
        return 0;
    *pLight = m_aLights[nIndex];
    return 1;
}

int CRenderDeviceDX6::SetLight(int nIndex, LIGHT* pLight)
{
    // Unlike AddLight, this changes only a slot already in use. IsLightUsed also does the range
    // check for the index.
    if (pLight == nullptr || !IsLightUsed(nIndex))
        return 0;
    m_aLights[nIndex] = *pLight;
    return 1;
}

int CRenderDeviceDX6::LightEnable(int nIndex, int bEnable)
{
    if (!IsLightUsed(nIndex))
        return 0;
    m_abLightEnabled[nIndex] = bEnable ? 1 : 0;
    return 1;
}

int CRenderDeviceDX6::GetLightEnable(int nIndex)
{
    return IsLightUsed(nIndex) ? m_abLightEnabled[nIndex] : 0;
}

int CRenderDeviceDX6::IsLightUsed(int nIndex)
{
    // An index outside 0 to 7 counts as unused, which is what lets the other light methods index
    // their arrays after this test alone.
    return nIndex >= 0 && nIndex < LIGHT_COUNT ? m_abLightUsed[nIndex] : 0;
}

int CRenderDeviceDX6::GetLightCount()
{
    // The capacity of the table, not the number of lights in use.
    return LIGHT_COUNT;
}
