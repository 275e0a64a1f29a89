#include "game/contests/PlayerColours.h"

#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "engine/files/Resource.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>

namespace
{
double Luma(uint32_t n)
{
    return 0.299 * ((n >> 16) & 0xFF) + 0.587 * ((n >> 8) & 0xFF) + 0.114 * (n & 0xFF);
}

// How a set reads without its hues: the stripe lighter than the shirt,
// darker, or none; the shorts lighter, darker, or the shirt's own.
std::pair<int, int> Pattern(const PLAYERCOLOURS& c)
{
    auto compare = [](uint32_t a, uint32_t b)
    {
        if (a == b)
            return 0;
        return Luma(a) > Luma(b) ? 1 : -1;
    };
    return {compare(c.nStripe, c.nShirt), compare(c.nShorts, c.nShirt)};
}

std::map<uint32_t, int> Census(const CSprite* pSprite)
{
    std::map<uint32_t, int> counts;
    for (unsigned int s = 0; s < const_cast<CSprite*>(pSprite)->GetSurfaceCount(); ++s)
    {
        CBitmap* pBitmap = const_cast<CSprite*>(pSprite)->GetSurface(s)->GetBitmap();
        int nStep = pBitmap->GetFormat() == CBitmap::FORMAT_A8R8G8B8 ? 4 : 3;
        const uint8_t* p = pBitmap->GetPixels();
        for (size_t i = 0; i < size_t(pBitmap->GetWidth()) * pBitmap->GetHeight(); ++i, p += nStep)
            ++counts[(uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0]];
    }
    return counts;
}
} // namespace

// Eight sets that differ by their pattern of light and dark as well as by hue.
TEST(PlayerColours, EverySetHasItsOwnPatternAndItsOwnShirt)
{
    std::set<std::pair<int, int>> patterns;
    std::set<uint32_t> shirts;
    for (int i = 0; i < CPlayerColours::COUNT; ++i)
    {
        patterns.insert(Pattern(CPlayerColours::StaticGet(i)));
        shirts.insert(CPlayerColours::StaticGet(i).nShirt);
    }
    EXPECT_EQ(patterns.size(), size_t(CPlayerColours::COUNT));
    EXPECT_EQ(shirts.size(), size_t(CPlayerColours::COUNT));
    EXPECT_EQ(&CPlayerColours::StaticGet(CPlayerColours::COUNT + 2), &CPlayerColours::StaticGet(2));
}

// The shipped running pig is drawn in the first set's colours; repainted for
// another player, no pixel of the shirt, stripe or shorts keeps them, the
// new colours show, and the skin, the eyes and the outline stay as they were.
TEST(PlayerColours, RepaintsThePigsClothesAndNothingElse)
{
    CTextOutDeviceNull log;
    CFileSystem fileSystem;
    std::string strGame = std::string(TROTTERS_BINARY_DIR) + "/game";
    ASSERT_EQ(fileSystem.Init(strGame.c_str(), &log), 1);
    const PLAYERCOLOURS& from = CPlayerColours::StaticSource();
    for (int nPlayer = 1; nPlayer < CPlayerColours::COUNT; ++nPlayer)
    {
        CSprite* pSprite = static_cast<CSprite*>(
            CResource::StaticConstructResource(CSprite::StaticGetClass(), &fileSystem,
                                               "Data/Surfaces/Sprint/SP_Run_Cycle.spr", nullptr));
        ASSERT_NE(pSprite, nullptr);
        std::map<uint32_t, int> before = Census(pSprite);
        for (uint32_t n : {from.nShirt, from.nStripe, from.nShorts})
            ASSERT_GT(before[n], 20) << std::hex << n << " is not in the picture";
        EXPECT_GT(CPlayerColours::StaticRecolour(pSprite, nPlayer), 0);
        std::map<uint32_t, int> after = Census(pSprite);
        const PLAYERCOLOURS& to = CPlayerColours::StaticGet(nPlayer);
        for (uint32_t n : {from.nShirt, from.nStripe, from.nShorts})
            EXPECT_EQ(after[n], 0) << "player " << nPlayer << " keeps " << std::hex << n;
        EXPECT_GE(after[to.nShirt], before[from.nShirt]) << "player " << nPlayer;
        for (uint32_t n : {0xFFA8BEu, 0xFFFFFFu, 0x3A1A22u, 0x00FF00u})
        {
            // A set may wear white: those pixels add to the eyes' white.
            if (n == to.nStripe || n == to.nShorts)
                EXPECT_GE(after[n], before[n]) << "player " << nPlayer;
            else
                EXPECT_EQ(after[n], before[n]) << "player " << nPlayer << " " << std::hex << n;
        }
        pSprite->Release();
    }
    EXPECT_EQ(CPlayerColours::StaticRecolour(static_cast<CSprite*>(nullptr), 3), 0);
    fileSystem.Exit();
}
