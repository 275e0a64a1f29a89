// Sprite, font and tile-map scripts from any text. The first byte picks the
// reader. Surfaces named "a" and "b" already live in the resource cache, so
// that the readers get past their surface entries; every frame, glyph and
// tile the readers accept is then looked up and drawn through a software
// device, which must never read outside the images.
#include "engine/command/Script.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDeviceDX6.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/TextBox.h"
#include "engine/graphics/TileMap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace
{
// A surface that needs no file: Init ignores its arguments and makes a 16 by 8 bitmap, so a cached
// name can be backed by pixels of known size.
class CFuzzSurface : public CSurface
{
    DECLARE_CLASS(CFuzzSurface)
protected:
    int Init(CFileSystem*, const char*, void*) override
    {
        m_pBitmap = new CBitmap;
        m_pBitmap->Init(16, 8, CBitmap::FORMAT_A8R8G8B8);
        // 16 * 8 * 4 = 512 bytes, four for each A8R8G8B8 pixel.
        memset(m_pBitmap->GetPixels(), 0x5A, 16 * 8 * 4);
        m_Format = CBitmap::FORMAT_A8R8G8B8;
        return 1;
    }
};

// Built once, on the first input, and shared by all later ones. The two surface references are
// never released, which keeps "a" and "b" alive between inputs.
struct WORLD
{
    CRenderDeviceDX6* pDevice;
    CSurface* apSurfaces[2];
    WORLD()
    {
        apSurfaces[0] = static_cast<CSurface*>(CResource::StaticConstructResource(
            CFuzzSurface::StaticGetClass(), nullptr, "a", nullptr));
        apSurfaces[1] = static_cast<CSurface*>(CResource::StaticConstructResource(
            CFuzzSurface::StaticGetClass(), nullptr, "b", nullptr));
        pDevice = static_cast<CRenderDeviceDX6*>(
            CObject::StaticConstructObject(CRenderDeviceDX6::StaticGetClass()));
        pDevice->Init(nullptr, 64, 48, 32, 0, 0, nullptr);
    }
};
} // namespace

IMPLEMENT_CLASS(CFuzzSurface, CSurface);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    static WORLD world;
    if (nSize < 1)
        return 0;
    CScript script;
    if (!script.InitFromText(reinterpret_cast<const char*>(pData + 1),
                             static_cast<unsigned int>(nSize - 1)))
        return 0;
    CRenderDeviceDX6* pDevice = world.pDevice;
    switch (pData[0] % 3)
    {
    case 0:
    {
        CSprite* pSprite =
            static_cast<CSprite*>(CObject::StaticConstructObject(CSprite::StaticGetClass()));
        if (pSprite->InitFromScript(script, nullptr))
        {
            // Runs one past the last frame on purpose: with 2 frames, 0 and 1 must be found and 2
            // must give null, else the check below aborts.
            for (unsigned int i = 0; i <= pSprite->GetFrameCount(); ++i)
            {
                const CSprite::Frame* pFrame = pSprite->GetFrame(i);
                if ((pFrame == nullptr) != (i == pSprite->GetFrameCount()))
                    abort();
                // The remainders keep positions near the target but let them cross its edges: an x
                // of 3 becomes -5 and an x of 75 becomes 67, so clipping is exercised.
                if (pFrame)
                    pDevice->DrawSurface(pFrame->x % 80 - 8, pFrame->y % 60 - 8,
                                         pSprite->GetSurface(pFrame->nSurface), 1,
                                         &pFrame->rcSource);
            }
        }
        pSprite->Release();
        break;
    }
    case 1:
    {
        CFont* pFont = static_cast<CFont*>(CObject::StaticConstructObject(CFont::StaticGetClass()));
        if (pFont->InitFromScript(script, nullptr))
        {
            char szText[96];
            // As 37 is odd, the 96 bytes all differ. One of them is zero, at i = 83 (83 * 37 + 1 =
            // 3072), and the last is not, so the length is passed explicitly.
            for (int i = 0; i < 96; ++i)
                szText[i] = static_cast<char>(i * 37 + 1);
            RECT rect = {-5, 3, 60, 40};
            for (unsigned int nFlags : {0x42u, 0x44u, 0x49u, 0x52u, 0xD0u, 0x12u})
                DrawTextBox(pDevice, szText, sizeof(szText), pFont, &rect, nFlags, nullptr);
        }
        pFont->Release();
        break;
    }
    default:
    {
        CTileMap* pMap =
            static_cast<CTileMap*>(CObject::StaticConstructObject(CTileMap::StaticGetClass()));
        CSprite* pTiles =
            static_cast<CSprite*>(CObject::StaticConstructObject(CSprite::StaticGetClass()));
        CScript tiles;
        // The tile sprite is fixed, so only the map comes from the input; its surface "a" is the
        // cached one.
        const char szTiles[] = "sprite t 0 { surface a { 0 0 8 4 0 0  8 0 8 4 0 0 } }";
        tiles.InitFromText(szTiles, sizeof(szTiles) - 1);
        // The order matters: the map's size is read only once its script has loaded. The cap of
        // 4096 cells bounds the drawing time, and the 64-bit product keeps 65536 * 65536 from
        // wrapping to 0 and passing.
        if (pTiles->InitFromScript(tiles, nullptr) && pMap->InitFromScript(script, nullptr) &&
            static_cast<uint64_t>(pMap->GetWidth()) * pMap->GetHeight() <= 4096)
            pDevice->DrawTileMap(pMap, pTiles, -20, 30, 1, 4, -2, nullptr);
        pTiles->Release();
        pMap->Release();
        break;
    }
    }
    return 0;
}
