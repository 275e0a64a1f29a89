/*
 * Owns one decoded image on the heap: Init creates and loads it, and Exit or the destructor
 * deletes it.
 */
#include "engine/graphics/Surface.h"

#include "engine/graphics/RenderDevice.h"

IMPLEMENT_CLASS(CSurface, CResource);

CSurface::CSurface() : m_pBitmap(nullptr), m_Format(CBitmap::FORMAT_NONE), m_ColorKey(0) {}

CSurface::~CSurface()
{
    delete m_pBitmap;
}

int CSurface::Init(CFileSystem* pFileSys, const char* pszFileName, void*)
{
    m_pBitmap = new CBitmap;
    m_Format = m_pBitmap->Init(pFileSys, pszFileName, CBitmap::FORMAT_NONE);
    if (m_Format == CBitmap::FORMAT_NONE)
    {
        // A failed load leaves no half-filled bitmap behind, only a null pointer.
        delete m_pBitmap;
        m_pBitmap = nullptr;
        return 0;
    }
    return 1;
}

void CSurface::Exit()
{
    delete m_pBitmap;
    // Cleared because the destructor deletes the pointer again.
    m_pBitmap = nullptr;
}

void CSurface::PreCache(CRenderDevice* pDevice)
{
    if (pDevice)
        pDevice->PreCacheSurface(this);
}
