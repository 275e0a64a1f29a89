/*
 * Checks tile maps from script text to drawn pixels. Maps are written as text, mounted through
 * CTestData and loaded as resources; one test compares the resulting cell ids, the others draw
 * through the DirectX 6 style device and compare rows of its back buffer or only need the call to
 * return. The tile image encodes the tile number in each pixel's colour, so a row reads back as a
 * string of digits. Files must be written before Mount, which packs them, and resources are
 * released while the CTestData still lives.
 */
#include "engine/graphics/TileMap.h"

#include "engine/graphics/RenderDeviceDX6.h"
#include "engine/graphics/Sprite.h"
#include "tests/graphics/GraphicsTestUtil.h"
#include "tests/graphics/TestData.h"
#include "tests/graphics/TgaBuilder.h"

#include <gtest/gtest.h>

namespace
{
// Gives null when the script is refused; otherwise the caller must Release the map.
CTileMap* LoadMap(CFileSystem* pFileSys, const char* pszName)
{
    return static_cast<CTileMap*>(
        CResource::StaticConstructResource(CTileMap::StaticGetClass(), pFileSys, pszName, nullptr));
}

// Tiles of 4 x 2 pixels: tile i is filled with the value 0xFF0000i0, with a
// key-coloured pixel in its top right corner.
std::vector<uint8_t> TilesTga(unsigned nTiles)
{
    // The colour uses t + 1, so frame 0 gives 0xFF000010 and frame 1 gives 0xFF000020, which Row
    // shows as '1' and '2'.
    TgaBuilder tga(2, 4 * nTiles, 2, 32);
    for (unsigned y = 0; y < 2; ++y) // bottom row first
        for (unsigned t = 0; t < nTiles; ++t)
            for (unsigned x = 0; x < 4; ++x)
                tga.Argb(y == 1 && x == 3 ? 0x0000FF00u : 0xFF000000u | ((t + 1) << 4));
    return tga.aBytes;
}
} // namespace

TEST(TileMap, FilesThatLoadAndFilesThatFail)
{
    // Cells the list leaves out become -1, and ids past the last cell are ignored: in the third
    // case 2 x 1 cells take 7 and 8 but not 9. 1025 x 1024 is 1049600 cells, 1024 more than 1024 x
    // 1024.
    struct
    {
        const char* pszText;
        int bLoads;
        std::vector<int> anIDs;
    } aCases[] = {
        {"TileMap x 2 1 { IDLIST { ID a 0 id b -1 } }", 1, {0, -1}},
        {"tilemap x 3 1 { idlist { id a 5 } }", 1, {5, -1, -1}}, // a short list
        {"tilemap x 2 1 { other idlist { junk id a 7 id b 8 id c 9 } }", 1, {7, 8}},
        {"tilemap x 2 1 { }", 0, {}},
        {"tilemap x 2 1 { idlist { id a } }", 0, {}},
        {"tilemap x 2 { idlist { } }", 0, {}},
        {"tilemap x 70000 70000 { idlist { id a 1 } }", 0, {}}, // more cells than allowed
        {"tilemap x 1025 1024 { idlist { id a 1 } }", 0, {}},
        {"tilemap x 2 1", 0, {}},
    };
    int n = 0;
    for (auto& c : aCases)
    {
        // A fresh tree for each case; it closes its file system at the end of the pass, so the map
        // is released before that.
        CTestData data;
        std::string sName = "case" + std::to_string(n++) + ".tlm";
        data.Write(sName, c.pszText);
        CTileMap* pMap = LoadMap(data.Mount(), sName.c_str());
        EXPECT_EQ(pMap != nullptr, c.bLoads != 0) << c.pszText;
        if (pMap == nullptr)
            continue;
        std::vector<int> anIDs;
        for (unsigned y = 0; y < pMap->GetHeight(); ++y)
            for (unsigned x = 0; x < pMap->GetWidth(); ++x)
                anIDs.push_back(pMap->GetTileID(x, y));
        EXPECT_EQ(anIDs, c.anIDs) << c.pszText;
        pMap->Release();
    }
}

class TileMapDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Data.Write("tiles.tga", TilesTga(2));
        // Two frames of 4 x 2, the second starting at x = 4 in the image.
        m_Data.Write("tiles.spr", "sprite x 0 { surface tiles.tga { 0 0 4 2 0 0  4 0 4 2 0 0 } }");
        // Ids by row: 0, -1, 1 and then 1, 7, 0.
        m_Data.Write("map.tlm", "tilemap x 3 2 { idlist { id a 0 id b -1 id c 1 "
                                "id d 1 id e 7 id f 0 } }");
        CFileSystem* pFileSys = m_Data.Mount();
        m_pTiles = static_cast<CSprite*>(CResource::StaticConstructResource(
            CSprite::StaticGetClass(), pFileSys, "tiles.spr", nullptr));
        m_pMap = LoadMap(pFileSys, "map.tlm");
        ASSERT_NE(m_pTiles, nullptr);
        ASSERT_NE(m_pMap, nullptr);
        m_pDevice = static_cast<CRenderDeviceDX6*>(
            CObject::StaticConstructObject(CRenderDeviceDX6::StaticGetClass()));
        ASSERT_TRUE(m_pDevice->Init(nullptr, 16, 8, 32, 0, 0, nullptr));
        // The key is converted by the device, so this has to follow Init.
        m_pTiles->SetColorKey(m_pDevice->ColorToBBColor(0x0000FF00));
        m_pDevice->Clear(0, 0, 0, 0);
    }
    void TearDown() override
    {
        // TearDown also runs when an assertion ended SetUp early, so each pointer may still be
        // null.
        if (m_pTiles)
            m_pTiles->Release();
        if (m_pMap)
            m_pMap->Release();
        if (m_pDevice)
        {
            m_pDevice->Exit();
            delete m_pDevice;
        }
    }
    // One character per pixel: '.' empty, '1' or '2' the tile, 'k' never
    // (key pixels are left out).
    std::string Row(unsigned y)
    {
        std::string s;
        // A key pixel that did get drawn as 0x0000FF00 would show as '0' and break the comparison.
        for (uint32_t v : BackRow(m_pDevice, y, 0, 16))
            s += v == 0 ? '.' : static_cast<char>('0' + ((v >> 4) & 15));
        return s;
    }

    CTestData m_Data;
    CSprite* m_pTiles = nullptr;
    CTileMap* m_pMap = nullptr;
    CRenderDeviceDX6* m_pDevice = nullptr;
};

TEST_F(TileMapDrawTest, PlainGridWithEmptyAndUnknownCells)
{
    // Steps (tile width, 0) give a plain grid; the cell with id 7 (beyond the
    // sprite's two frames) stays empty.
    m_pDevice->DrawTileMap(m_pMap, m_pTiles, 1, 1, 1, 4, 0, nullptr);
    // Cells start at x = 1, 5 and 9; map row 1 starts at y = 3, one tile height below row 0.
    EXPECT_EQ(Row(0), "................");
    EXPECT_EQ(Row(1), ".111.....222....") << "key pixel at the top right of each tile";
    EXPECT_EQ(Row(2), ".1111....2222...");
    EXPECT_EQ(Row(3), ".222.....111....");
    EXPECT_EQ(Row(4), ".2222....1111...");
}

TEST_F(TileMapDrawTest, SlantedStepsPlaceTheFirstTileOneStepDown)
{
    // Column step (2, 1): cell (c, r) at (x + 2c + 2r, y + (c + 1) + 3r).
    m_pDevice->DrawTileMap(m_pMap, m_pTiles, 0, 0, 1, 2, 1, nullptr);
    EXPECT_EQ(Row(0), "................");
    EXPECT_EQ(Row(1), "111.............") << "cell (0, 0) at (0, 1), not (0, 0)";
    EXPECT_EQ(Row(2), "1111............");
    // Cell (1, 0) is empty; cell (2, 0) lands at x = 2 * 2 = 4, y = 2 + 1 = 3.
    EXPECT_EQ(Row(3), "....222.........");
    // The key pixel of the tile at (2, 4) falls on x = 5, where the bottom row of the tile at (4,
    // 3) fills x = 4 to 7, so no gap shows.
    EXPECT_EQ(Row(4), "..222222........") << "row 1, cell (0, 1) at (2, 4), then (2, 1) at (4, 3)";
}

TEST(TileMapDraw, NoColumnsMeansNothingToDraw)
{
    // Four billion rows of nothing must not take four billion steps.
    CTestData data;
    data.Write("tiles.tga", TilesTga(1));
    data.Write("tiles.spr", "sprite x 0 { surface tiles.tga { 0 0 4 2 0 0 } }");
    // The height still fits in 32 unsigned bits, and zero columns make zero cells, so the limit on
    // cells does not refuse the map.
    data.Write("empty.tlm", "tilemap x 0 4000000000 { idlist { } }");
    CFileSystem* pFileSys = data.Mount();
    CSprite* pTiles = static_cast<CSprite*>(CResource::StaticConstructResource(
        CSprite::StaticGetClass(), pFileSys, "tiles.spr", nullptr));
    CTileMap* pMap = LoadMap(pFileSys, "empty.tlm");
    ASSERT_NE(pTiles, nullptr);
    ASSERT_NE(pMap, nullptr) << "an empty map loads";
    CRenderDeviceDX6* pDevice = static_cast<CRenderDeviceDX6*>(
        CObject::StaticConstructObject(CRenderDeviceDX6::StaticGetClass()));
    ASSERT_TRUE(pDevice->Init(nullptr, 16, 8, 32, 0, 0, nullptr));
    // Nothing is compared afterwards: the test passes by returning promptly.
    pDevice->DrawTileMap(pMap, pTiles, 0, 0, 1, 4, 0, nullptr);
    pDevice->Exit();
    delete pDevice;
    pMap->Release();
    pTiles->Release();
}

TEST_F(TileMapDrawTest, DisabledOrWithoutMapDrawsNothing)
{
    // The fifth argument is 0 here and 1 in the calls that draw; the second call passes 1 but no
    // map.
    m_pDevice->DrawTileMap(m_pMap, m_pTiles, 0, 0, 0, 4, 0, nullptr);
    m_pDevice->DrawTileMap(nullptr, m_pTiles, 0, 0, 1, 4, 0, nullptr);
    for (unsigned y = 0; y < 8; ++y)
        EXPECT_EQ(Row(y), "................");
}
