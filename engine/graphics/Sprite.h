#pragma once

// A sprite cuts one or more surfaces into numbered frames: a ".spr" script
// names each surface and lists its frames, six numbers each (left, top,
// width, height, x, y), numbered on across surfaces in file order. It also
// carries a frame rate, which callers use to pick the frame from elapsed
// time: the engine does not animate by itself.
//
// Failure policy: nothing is logged. A malformed file, or a surface that
// cannot be loaded, fails the whole sprite.

#include "engine/Export.h"
#include "engine/core/Class.h"
#include "engine/core/Rect.h"
#include "engine/core/TArray.h"
#include "engine/files/Resource.h"

#include <cstdint>

class CRenderDevice;
class CScript;
class CSurface;

class ENGINE_API CSprite : public CResource
{
    DECLARE_CLASS(CSprite)
public:
    struct Frame
    {
        uint16_t nSurface;
        RECT rcSource;
        int32_t x;
        int32_t y;
    };

    CSprite();
    ~CSprite() override;

    // Null for an index at or beyond the frame count, so that a caller's
    // wrong index draws nothing instead of reading past the table.
    Frame* GetFrame(unsigned int nIndex);
    // Null for an index beyond the surfaces.
    CSurface* GetSurface(unsigned int nIndex);
    unsigned int GetFrameCount() const { return static_cast<unsigned int>(m_Frames.GetCount()); }
    unsigned int GetSurfaceCount() const
    {
        return static_cast<unsigned int>(m_Surfaces.GetCount());
    }
    float GetFPS() const { return m_FPS; }
    // A raw back-buffer pixel value for every surface of the sprite.
    void SetColorKey(unsigned long nKey);
    void PreCache(CRenderDevice* pDevice);

    // The reading itself, from a script already in memory; surfaces are
    // looked up through the resource cache and loaded with pFileSys.
    int InitFromScript(const CScript& script, CFileSystem* pFileSys);

protected:
    int Init(CFileSystem* pFileSys, const char* pszFileName, void* pParam) override;
    void Exit() override;

    CTArray<CSurface*> m_Surfaces;
    CTArray<Frame> m_Frames;
    float m_FPS;
};
