#include "game/contests/PlayerColours.h"

#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "engine/files/Resource.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Surface.h"
#include "tests/game/PigSprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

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

double Distance(uint32_t a, uint32_t b)
{
    double dr = double((a >> 16) & 0xFF) - double((b >> 16) & 0xFF);
    double dg = double((a >> 8) & 0xFF) - double((b >> 8) & 0xFF);
    double db = double(a & 0xFF) - double(b & 0xFF);
    return sqrt(dr * dr + dg * dg + db * db);
}

// Pixels close to one of the first set's colours (a shade or an edge the
// repainting missed) that are not close to the new set's own.
int NearSource(const std::map<uint32_t, int>& counts, const PLAYERCOLOURS& to)
{
    const PLAYERCOLOURS& from = CPlayerColours::StaticSource();
    int n = 0;
    for (const auto& entry : counts)
    {
        int bNearOld = 0, bNearNew = 0;
        // The stars' gold lies near the shorts: nearer to it is gold.
        for (uint32_t c : {from.nShirt, from.nStripe, from.nShorts})
            bNearOld |= Distance(entry.first, c) < 12 &&
                        Distance(entry.first, c) < Distance(entry.first, 0xFFC93C);
        for (uint32_t c : {to.nShirt, to.nStripe, to.nShorts})
            bNearNew |= Distance(entry.first, c) < 48;
        if (bNearOld && !bNearNew && entry.second > 0)
            n += entry.second;
    }
    return n;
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

// Every picture of the pig in every sport is drawn in the first set's
// colours; repainted for another player (each picture for the next player
// round, so that every set is met), no pixel of the shirt, stripe or shorts
// keeps them or stays near them, the new colours show, and the skin, the
// eyes, the outline and the gold of the stars and handles stay as they
// were.
TEST(PlayerColours, RepaintsThePigsClothesAndNothingElse)
{
    CTextOutDeviceNull log;
    CFileSystem fileSystem;
    std::string strGame = std::string(TROTTERS_BINARY_DIR) + "/game";
    ASSERT_EQ(fileSystem.Init(strGame.c_str(), &log), 1);
    const PLAYERCOLOURS& from = CPlayerColours::StaticSource();
    std::vector<gametest::PigSprite> aSprites = gametest::PigSprites();
    for (size_t k = 0; k < aSprites.size(); ++k)
    {
        const gametest::PigSprite& sprite = aSprites[k];
        int nPlayer = 1 + static_cast<int>(k % (CPlayerColours::COUNT - 1));
        SCOPED_TRACE(sprite.strFile + " for player " + std::to_string(nPlayer));
        CSprite* pSprite = static_cast<CSprite*>(CResource::StaticConstructResource(
            CSprite::StaticGetClass(), &fileSystem, sprite.strFile.c_str(), nullptr));
        ASSERT_NE(pSprite, nullptr);
        std::map<uint32_t, int> before = gametest::Census(pSprite);
        if (sprite.bClothes)
        {
            EXPECT_GT(before[from.nShirt], 200) << "the shirt is not in the picture";
        }
        int nChanged = CPlayerColours::StaticRecolour(pSprite, nPlayer);
        EXPECT_EQ(nChanged > 0, sprite.bClothes != 0) << nChanged;
        std::map<uint32_t, int> after = gametest::Census(pSprite);
        const PLAYERCOLOURS& to = CPlayerColours::StaticGet(nPlayer);
        for (uint32_t n : {from.nShirt, from.nStripe, from.nShorts})
            EXPECT_EQ(after[n], 0) << "keeps " << std::hex << n;
        EXPECT_EQ(NearSource(after, to), 0) << "pixels keep a tint of the first set";
        EXPECT_GE(after[to.nShirt], before[from.nShirt]);
        for (uint32_t n : {0xFFA8BEu, 0xFFFFFFu, 0x3A1A22u, 0x00FF00u, 0xFFC93Cu})
        {
            // A set may wear white: those pixels add to the eyes' white.
            if (n == to.nStripe || n == to.nShorts)
                EXPECT_GE(after[n], before[n]);
            else
                EXPECT_EQ(after[n], before[n]) << std::hex << n;
        }
        pSprite->Release();
    }
    EXPECT_EQ(CPlayerColours::StaticRecolour(static_cast<CSprite*>(nullptr), 3), 0);
    fileSystem.Exit();
}
