#pragma once

// One image file held in memory, with the colour key the render device
// leaves out when asked. A picture is kept in the file's own pixel format,
// except that a 24-bit one is read straight into a 32-bit display's format
// (StaticSetDisplayFormat). On first use (or at PreCache) the render device
// draws a picture already in its back buffer's format where it lies, and
// makes its own converted copy of any other; it keeps either in its cache
// under the resource's cache id. Pixels changed after that first use are
// not guaranteed to show.

#include "engine/Export.h"
#include "engine/core/Class.h"
#include "engine/files/Resource.h"
#include "engine/graphics/Bitmap.h"

class CRenderDevice;

class ENGINE_API CSurface : public CResource
{
    DECLARE_CLASS(CSurface)
public:
    CSurface();
    ~CSurface() override;

    CBitmap* GetBitmap() const { return m_pBitmap; }
    CBitmap::FORMAT GetFormat() const { return m_Format; }
    // A raw pixel value of the back buffer (from ColorToBBColor), not ARGB.
    unsigned long GetColorKey() const { return m_ColorKey; }
    void SetColorKey(unsigned long nKey) { m_ColorKey = static_cast<uint32_t>(nKey); }
    // Makes the device's copy now rather than at the first draw.
    void PreCache(CRenderDevice* pDevice);

    // The device that draws this surface's own pixels, told before they go;
    // null when none does. Set by that device.
    CRenderDevice* GetDrawnInPlaceBy() const { return m_pDrawnInPlaceBy; }
    void SetDrawnInPlaceBy(CRenderDevice* pDevice) { m_pDrawnInPlaceBy = pDevice; }

    // The back buffer format of the render device that pictures are loaded
    // for from now on (FORMAT_NONE: each keeps its own). Set by the device.
    static void StaticSetDisplayFormat(CBitmap::FORMAT eFormat) { ms_eDisplayFormat = eFormat; }

protected:
    // Loads the image for the display format; pParam is not used.
    int Init(CFileSystem* pFileSys, const char* pszFileName, void* pParam) override;
    void Exit() override;
    void FreeBitmap();

    CBitmap* m_pBitmap;
    CBitmap::FORMAT m_Format;
    uint32_t m_ColorKey;
    CRenderDevice* m_pDrawnInPlaceBy;
    static CBitmap::FORMAT ms_eDisplayFormat;
};
