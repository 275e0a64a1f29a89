#include "game/shell/Ceremony.h"

#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "engine/files/Resource.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Surface.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The colour the sprite shows at a screen point: 0x00FF00 (the key) where
// its frame is transparent, -1 outside the frame.
long ColourAt(CSprite* pSprite, int x, int y)
{
    CSprite::Frame* pFrame = pSprite->GetFrame(0);
    const RECT& rc = pFrame->rcSource;
    int sx = x - pFrame->x + rc.left, sy = y - pFrame->y + rc.top;
    if (sx < rc.left || sx >= rc.right || sy < rc.top || sy >= rc.bottom)
        return -1;
    CBitmap* pBitmap = pSprite->GetSurface(pFrame->nSurface)->GetBitmap();
    int nStep = pBitmap->GetFormat() == CBitmap::FORMAT_A8R8G8B8 ? 4 : 3;
    const uint8_t* p = pBitmap->GetPixels() + (size_t(sy) * pBitmap->GetWidth() + sx) * nStep;
    return (long(p[2]) << 16) | (long(p[1]) << 8) | p[0];
}
} // namespace

// The game writes each place's medal, name and total on the fronts of the
// podium's steps: they must be where the picture has them, however high the
// podium stands.
TEST(Ceremony, TheStepFrontsAreWhereThePodiumDrawsThem)
{
    CTextOutDeviceNull log;
    CFileSystem fileSystem;
    std::string strGame = std::string(TROTTERS_BINARY_DIR) + "/game";
    ASSERT_EQ(fileSystem.Init(strGame.c_str(), &log), 1);
    CSprite* pPodium = static_cast<CSprite*>(CResource::StaticConstructResource(
        CSprite::StaticGetClass(), &fileSystem, "Data/Surfaces/UI/AWARD_Podium.spr", nullptr));
    ASSERT_NE(pPodium, nullptr);
    const long kKey = 0x00FF00;
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE("step " + std::to_string(i + 1));
        RECT rc = CCeremony::StaticStepFront(i, 0);
        int x = (rc.left + rc.right) / 2;
        // Inside every corner of the front, and nothing above its top.
        for (int px : {rc.left + 4, x, rc.right - 5})
        {
            for (int py : {rc.top + 4, rc.bottom - 5})
            {
                long n = ColourAt(pPodium, px, py);
                EXPECT_TRUE(n != kKey && n != -1) << px << ", " << py;
            }
            long nAbove = ColourAt(pPodium, px, rc.top - 4);
            EXPECT_TRUE(nAbove == kKey || nAbove == -1) << px;
        }
        // The second and third steps are the podium's outer ends.
        if (i > 0)
        {
            long nOut = ColourAt(pPodium, i == 1 ? rc.left - 4 : rc.right + 3, rc.bottom - 5);
            EXPECT_TRUE(nOut == kKey || nOut == -1);
        }
        // Below the bottom the picture ends.
        long nBelow = ColourAt(pPodium, x, rc.bottom + 4);
        EXPECT_TRUE(nBelow == kKey || nBelow == -1);
        // Raised, the front moves up as a whole.
        RECT rcUp = CCeremony::StaticStepFront(i, CCeremony::PARTY_RAISE);
        EXPECT_EQ(rcUp.top, rc.top - CCeremony::PARTY_RAISE);
        EXPECT_EQ(rcUp.bottom, rc.bottom - CCeremony::PARTY_RAISE);
        EXPECT_EQ(rcUp.left, rc.left);
        // The medal and two lines of text fit the lowest front.
        EXPECT_GE(rc.bottom - rc.top, CCeremony::STEP_PLATE + 50);
    }
    // Raised for a party, the bottom leaves room for four rows of the
    // ranking above the buttons.
    EXPECT_LE(CCeremony::StaticStepFront(0, CCeremony::PARTY_RAISE).bottom + 16 + 4 * 30, 530);
    pPodium->Release();
    fileSystem.Exit();
}
