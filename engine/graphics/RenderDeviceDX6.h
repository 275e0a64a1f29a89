#pragma once

// The engine's render device on the software display. It keeps every
// surface it draws in "video memory", in a cache of 4096 buckets keyed by
// the surface resource's cache id: a surface whose bitmap is in the back
// buffer's format is drawn from the bitmap's own pixels, any other from a
// copy converted once to that format. When the display's budget runs short,
// the least recently used entry goes first, unless a larger one comes later
// in the scan. Entries live until flushed, evicted, or the resolution
// changes; a copy does not follow the surface resource, an entry over a
// bitmap's pixels goes with them, and a copy whose pixels were lost in a
// mode change is refilled from the bitmap at its next use.
//
// Clipping of the unscaled copy: a surface is cut at the right and bottom
// edges of the screen, and at the left and top edges its source rectangle
// starts further in; a surface wholly off the screen is refused by the
// display and draws nothing. The stretched copy raises a negative left or top
// edge to 0 without adjusting the source, so the picture is squeezed.
//
// There is no 3D interface under this device: it reports itself as not 3D
// and the 3D operations do nothing, apart from keeping the light table.

#include "engine/Export.h"
#include "engine/core/Class.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/platform/Surface.h"

#include <cstdint>

struct PLAT_DISPLAY;

class ENGINE_API CRenderDeviceDX6 : public CRenderDevice
{
    DECLARE_CLASS(CRenderDeviceDX6)
public:
    enum
    {
        CACHE_BUCKETS = 4096,
        LIGHT_COUNT = 8,
    };

    // One surface with a copy in the device.
    struct CachedSurface
    {
        int64_t nCacheID;
        PLAT_SURFACE* pSurface;
        void* pTexture; // always null: no 3D interface
        uint32_t nSize; // bytes accounted: power-of-two width x height
        uint32_t nLastFrame;
        CSurface* pInPlace; // whose bitmap pixels pSurface draws; null for a copy
        CachedSurface* pNext;
        CachedSurface** ppPrev;
    };

    // The back buffer as the display describes it.
    struct BACKBUFFERDESC
    {
        unsigned int nWidth;
        unsigned int nHeight;
        PLAT_PIXELFORMAT format;
    };

    CRenderDeviceDX6();
    ~CRenderDeviceDX6() override;

    int Init(PLAT_WINDOW* pWindow, unsigned int nWidth, unsigned int nHeight,
             unsigned int nBitDepth, int bFullScreen, int b3D, CTextOutDevice* pLog) override;
    void Exit() override;
    int SetResolution(unsigned int nWidth, unsigned int nHeight, unsigned int nBitDepth,
                      int bFullScreen) override;
    int GetResolution(unsigned int& nWidth, unsigned int& nHeight, unsigned int& nBitDepth,
                      int& bFullScreen) override;
    void Present() override;
    void BeginScene() override;
    void EndScene() override;
    void Clear(unsigned long nFlags, unsigned long nColor, float fDepth,
               unsigned long nStencil) override;
    void GetCaps(DEVICE_CAPS* pCaps) override;
    void DrawRect(int x, int y, unsigned int nWidth, unsigned int nHeight,
                  unsigned long nColor) override;
    void DrawSurface(const RECT* pDest, CSurface* pSurface, unsigned int nFlags,
                     const RECT* pSource) override;
    void DrawSurface(int x, int y, CSurface* pSurface, unsigned int nFlags,
                     const RECT* pSource) override;
    unsigned long ColorToBBColor(unsigned long nARGB) override;
    int Is3DDevice() const override { return m_b3D; }
    void PreCacheSurface(CSurface* pSurface) override;
    void FlushSurfaces() override;
    void ForgetSurface(CSurface* pSurface) override;
    int AddLight(LIGHT* pLight, int nIndex) override;
    void RemoveLight(int nIndex) override;
    int GetLight(int nIndex, LIGHT* pLight) override;
    int SetLight(int nIndex, LIGHT* pLight) override;
    int LightEnable(int nIndex, int bEnable) override;
    int GetLightEnable(int nIndex) override;
    int IsLightUsed(int nIndex) override;
    int GetLightCount() override;
    void OnCmdRenderinfo(const Tokenizer* pTok, CTextOutDevice* pOut) override;
    void OnCmdScreenshot(const Tokenizer* pTok, CTextOutDevice* pOut) override;

    // For tests and tools: the display, its back buffer, the cache and the
    // frame counter.
    PLAT_DISPLAY* GetDisplay() const { return m_pDisplay; }
    PLAT_SURFACE* GetBackBuffer() const { return m_pBackBuffer; }
    CBitmap::FORMAT GetBackBufferFormat() const { return m_BBFormat; }
    const CachedSurface* GetCachedSurface(int64_t nCacheID) const;
    unsigned int GetFrame() const { return m_nFrame; }

    static CBitmap::FORMAT StaticGetBitmapFormat(const PLAT_PIXELFORMAT& format);

private:
    CachedSurface* CacheSurface(CSurface* pSurface);
    CachedSurface* NewRecord(CSurface* pSurface);
    // The cached copy to draw from, keyed with the surface's colour key when
    // flag 1 asks for it; null when it cannot be cached.
    CachedSurface* CacheForDrawing(CSurface* pSurface, unsigned int nFlags);
    CachedSurface* FindCachedSurface(uint32_t nSize);
    void Unlink(CachedSurface* pRecord);
    void FreeRecord(CachedSurface* pRecord);
    CBitmap::FORMAT GetBitmapFormat(const PLAT_PIXELFORMAT& format) const;
    // Always 0; logs the message and the result code when both are given.
    int UnSetResolution(const char* pszMessage, uint32_t nResult);

    PLAT_WINDOW* m_hWnd;
    int m_bFullScreen;
    int m_b3D;
    CTextOutDevice* m_pLog;
    PLAT_DISPLAY* m_pDisplay;
    PLAT_SURFACE* m_pBackBuffer;
    BACKBUFFERDESC m_BackBufferDesc;
    DEVICE_CAPS m_Caps;
    LIGHT m_aLights[LIGHT_COUNT];
    int m_abLightUsed[LIGHT_COUNT];
    int m_abLightEnabled[LIGHT_COUNT];
    CBitmap::FORMAT m_BBFormat;
    CachedSurface* m_apCache[CACHE_BUCKETS];
    unsigned int m_nFrame;
};
