#pragma once

// A grid of tile numbers from a ".tlm" script, drawn with a sprite whose
// frames are the tiles (CRenderDevice::DrawTileMap). Ids are frame numbers of
// that sprite; a negative id is an empty cell, and so is a cell the file's id
// list does not reach.
//
// Failure policy: nothing is logged; a malformed file fails. So does a map of
// more than MAX_CELLS cells, which no file holds ids for.

#include "engine/Export.h"
#include "engine/core/Class.h"
#include "engine/files/Resource.h"

#include <cstdint>

class CScript;

class ENGINE_API CTileMap : public CResource
{
    DECLARE_CLASS(CTileMap)
public:
    enum : uint32_t
    {
        MAX_CELLS = 1u << 20, // 4 MiB of ids; a running track is a few hundred cells
    };

    CTileMap();
    ~CTileMap() override;

    unsigned int GetWidth() const { return m_Width; }
    unsigned int GetHeight() const { return m_Height; }
    // No range check: x below the width, y below the height.
    int GetTileID(unsigned int x, unsigned int y) const { return m_pTiles[y * m_Width + x]; }

    // The reading itself, from a script already in memory; surfaces are
    // looked up through the resource cache and loaded with pFileSys.
    int InitFromScript(const CScript& script, CFileSystem* pFileSys);

protected:
    int Init(CFileSystem* pFileSys, const char* pszFileName, void* pParam) override;
    void Exit() override;

    unsigned int m_Width;
    unsigned int m_Height;
    int32_t* m_pTiles;
};
