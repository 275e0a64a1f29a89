#pragma once

// A bitmap font: a ".fnt" script names the surfaces that hold the drawn
// characters and, for each character code, where its picture lies (x, y and
// width; the height is the font's). Codes live in 4096 buckets by their low
// 12 bits, so a look-up is constant time; a code defined twice is found with
// its last definition. Strings are looked up by their byte values
// (Windows-1252), though a font may define any 32-bit code.
//
// Failure policy: nothing is logged. A malformed file, or a surface that
// cannot be loaded, fails the whole font.

#include "engine/Export.h"
#include "engine/core/Class.h"
#include "engine/core/Rect.h"
#include "engine/core/TArray.h"
#include "engine/files/Resource.h"

#include <cstdint>

class CRenderDevice;
class CScript;
class CSurface;

class ENGINE_API CFont : public CResource
{
    DECLARE_CLASS(CFont)
public:
    enum
    {
        GLYPH_BUCKETS = 4096,
    };

    struct Glyph
    {
        uint32_t nCode;
        uint16_t nSurface;
        uint16_t x;
        uint16_t y;
        uint16_t nWidth;
        Glyph* pNext;
    };

    struct FindChar
    {
        CSurface* pSurface;
        RECT rcSource;
    };

    CFont();
    ~CFont() override;

    // 1 and the record filled when the font has the code; 0 and the record
    // untouched when not.
    int FindCharacter(unsigned int nCode, FindChar* pOut) const;
    unsigned int GetHeight() const { return m_nHeight; }
    // A raw back-buffer pixel value for every surface of the font.
    void SetColorKey(unsigned long nKey);
    void PreCache(CRenderDevice* pDevice);

    // The reading itself, from a script already in memory; surfaces are
    // looked up through the resource cache and loaded with pFileSys.
    int InitFromScript(const CScript& script, CFileSystem* pFileSys);

protected:
    int Init(CFileSystem* pFileSys, const char* pszFileName, void* pParam) override;
    void Exit() override;

    unsigned int m_nHeight;
    CTArray<CSurface*> m_Surfaces;
    Glyph* m_apGlyphs[GLYPH_BUCKETS];
};
