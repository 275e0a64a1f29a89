#include "engine/graphics/RenderDevice.h"

#include "engine/graphics/Sprite.h"
#include "engine/graphics/TileMap.h"

// Column c, row r of the map goes to
//   X = x + c * stepX + r * (tileW - stepX)
//   Y = y + (c + 1) * stepY + r * (tileH + stepY)
// so with the game's steps (68, -34) and 136 x 68 tiles each column moves up
// and to the right and each row down and to the right: a diamond grid.
// Cells are drawn row by row, later ones over earlier ones.
void CRenderDevice::DrawTileMap(CTileMap* pMap, CSprite* pTiles, int x, int y, int bEnable,
                                int nColumnStepX, int nColumnStepY, const RECT*)
{
    // A map without columns has nothing to draw, however many rows it claims.
    if (pMap == nullptr || pTiles == nullptr || !bEnable || pMap->GetHeight() == 0 ||
        pMap->GetWidth() == 0)
        return;
    const CSprite::Frame* pFirst = pTiles->GetFrame(0);
    if (pFirst == nullptr)
        return;
    int nTileW = pFirst->rcSource.right - pFirst->rcSource.left;
    int nTileH = pFirst->rcSource.bottom - pFirst->rcSource.top;
    unsigned int nFrames = pTiles->GetFrameCount();
    for (unsigned int r = 0; r < pMap->GetHeight(); ++r)
    {
        for (unsigned int c = 0; c < pMap->GetWidth(); ++c)
        {
            int nID = pMap->GetTileID(c, r);
            // Ids beyond the tile sprite's frames are empty cells too.
            if (nID < 0 || static_cast<unsigned int>(nID) >= nFrames)
                continue;
            const CSprite::Frame* pFrame = pTiles->GetFrame(static_cast<unsigned int>(nID));
            int nCol = static_cast<int>(c), nRow = static_cast<int>(r);
            int nX = x + nCol * nColumnStepX + nRow * (nTileW - nColumnStepX);
            int nY = y + (nCol + 1) * nColumnStepY + nRow * (nTileH + nColumnStepY);
            DrawSurface(nX, nY, pTiles->GetSurface(pFrame->nSurface), 1, &pFrame->rcSource);
        }
    }
}
