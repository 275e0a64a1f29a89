#pragma once

// One image file held in memory in the file's own pixel format, with the
// colour key the render device leaves out when asked. The render device
// makes its own copy of the pixels in the display's format on first use
// (or at PreCache) and keeps it in its cache under the resource's cache id.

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

protected:
    // Loads the image in its own format; pParam is not used.
    int Init(CFileSystem* pFileSys, const char* pszFileName, void* pParam) override;
    void Exit() override;

    CBitmap* m_pBitmap;
    CBitmap::FORMAT m_Format;
    uint32_t m_ColorKey;
};
