#pragma once

// The layout that sprite and font files share, and the surface list that
// both keep from it:
//
//     <kind> <name> <value>
//     { surface <picture> { <entries> } surface <picture> { ... } }
//
// Words other than "surface" between the surface blocks are skipped. Each
// picture is looked up in the resource cache (loaded on first use), so the
// sprites and fonts that share a picture share its surface.

#include "engine/command/Script.h"
#include "engine/core/TArray.h"
#include "engine/files/Resource.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Surface.h"

#include <strings.h>

// The value word after "<kind> <name>" in pszWord, or null when the file is
// not of that kind or is cut short. The cursor moves past the header.
inline const char* Gfx_ReadScriptHeader(const CScript& script, CScript::Block& cursor,
                                        const char* pszKind, char* pszWord, unsigned int nSize)
{
    script.GetInitialBlock(cursor);
    const char* pszFirst = script.GetNextToken(pszWord, nSize, cursor);
    if (pszFirst == nullptr || strcasecmp(pszFirst, pszKind) != 0)
    {
        CResource::StaticSetLoadError("it does not start with \"%s\"", pszKind);
        return nullptr;
    }
    const char* pszValue = nullptr;
    if (script.GetNextToken(pszWord, nSize, cursor) != nullptr)
        pszValue = script.GetNextToken(pszWord, nSize, cursor);
    if (pszValue == nullptr)
        CResource::StaticSetLoadError("its header is cut short");
    return pszValue;
}

// The surface blocks after the header: every surface goes to aSurfaces, and
// readEntry(block, pszWord, nSurface) is called with the first word of each
// entry of its block and reads the rest of the entry from the block itself,
// returning 0 when the entry is cut short. 1 when there was a surface and
// every part read.
template <typename READENTRY>
int Gfx_ReadSurfaceBlocks(const CScript& script, CScript::Block& cursor, CFileSystem* pFileSys,
                          CTArray<CSurface*>& aSurfaces, char* pszWord, unsigned int nSize,
                          READENTRY readEntry)
{
    CScript::Block outer;
    if (!script.GetNextBlock(outer, cursor))
    {
        CResource::StaticSetLoadError("its { } block is missing");
        return 0;
    }
    int bSurfaceSeen = 0;
    while (script.GetNextToken(pszWord, nSize, outer))
    {
        if (strcasecmp(pszWord, "surface") != 0)
            continue;
        if (script.GetNextToken(pszWord, nSize, outer) == nullptr)
        {
            CResource::StaticSetLoadError("a \"surface\" has no picture");
            return 0;
        }
        CSurface* pSurface = static_cast<CSurface*>(CResource::StaticConstructResource(
            CSurface::StaticGetClass(), pFileSys, pszWord, nullptr));
        if (pSurface == nullptr)
            return 0;
        int nSurface = aSurfaces.Add(pSurface);
        bSurfaceSeen = 1;
        CScript::Block entries;
        if (!script.GetNextBlock(entries, outer))
        {
            CResource::StaticSetLoadError("surface \"%s\" has no { } block of entries", pszWord);
            return 0;
        }
        while (script.GetNextToken(pszWord, nSize, entries))
        {
            if (!readEntry(entries, pszWord, nSurface))
            {
                CResource::StaticSetLoadError("an entry of surface %d is cut short or invalid",
                                              nSurface + 1);
                return 0;
            }
        }
    }
    if (!bSurfaceSeen)
        CResource::StaticSetLoadError("it names no surface");
    return bSurfaceSeen;
}

// A raw back-buffer pixel value for every surface.
inline void Gfx_SetColorKeys(CTArray<CSurface*>& aSurfaces, unsigned long nKey)
{
    for (int i = 0; i < aSurfaces.GetCount(); ++i)
        aSurfaces[i]->SetColorKey(nKey);
}

inline void Gfx_PreCacheSurfaces(CRenderDevice* pDevice, CTArray<CSurface*>& aSurfaces)
{
    if (pDevice == nullptr)
        return;
    for (int i = 0; i < aSurfaces.GetCount(); ++i)
        pDevice->PreCacheSurface(aSurfaces[i]);
}

inline void Gfx_ReleaseSurfaces(CTArray<CSurface*>& aSurfaces)
{
    for (int i = 0; i < aSurfaces.GetCount(); ++i)
        aSurfaces[i]->Release();
    aSurfaces.RemoveAll();
}
