/*
 * Loads one picture into a bitmap the surface owns and frees it again. A failed load, Exit and the
 * destructor all release it through FreeBitmap, which first tells a device that draws these pixels
 * in place.
 */
#include "engine/graphics/Surface.h"

#include "engine/graphics/RenderDevice.h"

IMPLEMENT_CLASS(CSurface, CResource);

CBitmap::FORMAT CSurface::ms_eDisplayFormat = CBitmap::FORMAT_NONE;

CSurface::CSurface()
    : m_pBitmap(nullptr), m_Format(CBitmap::FORMAT_NONE), m_ColorKey(0), m_pDrawnInPlaceBy(nullptr)
{
}

CSurface::~CSurface()
{
    FreeBitmap();
}

int CSurface::Init(CFileSystem* pFileSys, const char* pszFileName, void*)
{
    m_pBitmap = new CBitmap;
    m_Format = m_pBitmap->InitForDisplay(pFileSys, pszFileName, ms_eDisplayFormat);
    if (m_Format == CBitmap::FORMAT_NONE)
    {
        FreeBitmap();
        return 0;
    }
    return 1;
}

void CSurface::Exit()
{
    FreeBitmap();
}

void CSurface::FreeBitmap()
{
    if (m_pDrawnInPlaceBy)
    {
        CRenderDevice* pDevice = m_pDrawnInPlaceBy;
        m_pDrawnInPlaceBy = nullptr;
        pDevice->ForgetSurface(this);
    }
    delete m_pBitmap;
    // Exit and the destructor can both come here; null makes the second delete harmless.
    m_pBitmap = nullptr;
}

void CSurface::PreCache(CRenderDevice* pDevice)
{
    if (pDevice)
        pDevice->PreCacheSurface(this);
}
