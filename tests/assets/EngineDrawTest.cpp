// The packed data drawn through the engine's own render device, the way the
// game draws it: colour keys set to the converted pure green, figures at
// their anchors, scenes and buttons at their own positions. No key colour may
// reach the screen, and the figures must show.
#include "engine/core/TextOutDevice.h"
#include "engine/files/FileSystem.h"
#include "engine/files/Resource.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDeviceDX6.h"
#include "engine/graphics/Sprite.h"
#include "engine/graphics/Surface.h"
#include "engine/graphics/TextBox.h"
#include "engine/graphics/TileMap.h"
#include "engine/platform/Surface.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// Sets up the archive's file system and a render device for each test. The loading helpers keep
// what they load in m_apLoaded, the drawing helpers place frames on the back buffer, and Screen
// copies that buffer so that the tests can count pixels in it.
class GameDrawing : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string strGame = std::string(TROTTERS_BINARY_DIR) + "/game";
        ASSERT_EQ(m_fileSystem.Init(strGame.c_str(), &m_log), 1);
        m_pDevice = static_cast<CRenderDeviceDX6*>(
            CObject::StaticConstructObject(CRenderDeviceDX6::StaticGetClass()));
        ASSERT_NE(m_pDevice, nullptr);
        // Screen relies on this size and depth: 800 by 600 with four bytes a pixel.
        ASSERT_TRUE(m_pDevice->Init(nullptr, 800, 600, 32, 0, 0, &m_log));
        // The device converts the key once, and the same value serves as the colour key of the
        // resources and as the colour KeyPixels looks for.
        m_nKey = m_pDevice->ColorToBBColor(0x0000FF00);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse: the resources go while the device and the file system still
        // exist, then the device, then the file system.
        for (CResource* p : m_apLoaded)
            p->Release();
        // TearDown also runs after a failed assertion in SetUp, when there may be no device yet.
        if (m_pDevice)
        {
            m_pDevice->Exit();
            delete m_pDevice;
        }
        m_fileSystem.Exit();
    }

    // The pointer stays owned by m_apLoaded, so callers must not release it. A failed load is
    // recorded as a test failure and returns null, which the drawing helpers accept.
    CSprite* Sprite(const char* pszName, bool bKeyed = true)
    {
        CSprite* p = static_cast<CSprite*>(CResource::StaticConstructResource(
            CSprite::StaticGetClass(), &m_fileSystem, pszName, nullptr));
        EXPECT_NE(p, nullptr) << pszName;
        if (p)
        {
            if (bKeyed)
                p->SetColorKey(m_nKey);
            m_apLoaded.push_back(p);
        }
        return p;
    }
    CSurface* Surface(const char* pszName)
    {
        CSurface* p = static_cast<CSurface*>(CResource::StaticConstructResource(
            CSurface::StaticGetClass(), &m_fileSystem, pszName, nullptr));
        EXPECT_NE(p, nullptr) << pszName;
        if (p)
        {
            p->SetColorKey(m_nKey);
            m_apLoaded.push_back(p);
        }
        return p;
    }
    // bKeyed = false leaves the font without a colour key, as the score font is used below.
    CFont* Font(const char* pszName, bool bKeyed)
    {
        CFont* p = static_cast<CFont*>(CResource::StaticConstructResource(
            CFont::StaticGetClass(), &m_fileSystem, pszName, nullptr));
        EXPECT_NE(p, nullptr) << pszName;
        if (p)
        {
            if (bKeyed)
                p->SetColorKey(m_nKey);
            m_apLoaded.push_back(p);
        }
        return p;
    }

    // A null sprite or a frame number past the end draws nothing and reports nothing, so a test
    // that needs the frame to appear has to check the picture.
    void DrawFrame(CSprite* pSprite, unsigned nFrame, int x, int y, unsigned nFlags)
    {
        if (!pSprite || nFrame >= pSprite->GetFrameCount())
            return;
        CSprite::Frame* f = pSprite->GetFrame(nFrame);
        m_pDevice->DrawSurface(x, y, pSprite->GetSurface(f->nSurface), nFlags, &f->rcSource);
    }
    // Takes the frame's x and y as its place on the screen; Anchored reads the same two fields as
    // an offset inside the picture.
    void Own(CSprite* pSprite, unsigned nFrame, unsigned nFlags = 1)
    {
        if (!pSprite || nFrame >= pSprite->GetFrameCount())
            return;
        CSprite::Frame* f = pSprite->GetFrame(nFrame);
        DrawFrame(pSprite, nFrame, f->x, f->y, nFlags);
    }
    // Puts the frame's anchor on (x, y). An anchor of (50, 80) placed at (330, 419) draws the
    // frame's top left corner at (280, 339).
    void Anchored(CSprite* pSprite, unsigned nFrame, int x, int y)
    {
        if (!pSprite || nFrame >= pSprite->GetFrameCount())
            return;
        CSprite::Frame* f = pSprite->GetFrame(nFrame);
        DrawFrame(pSprite, nFrame, x - f->x, y - f->y, 1);
    }
    void Whole(CSurface* pSurface, int x, int y, unsigned nFlags)
    {
        if (!pSurface)
            return;
        RECT rc = {0, 0, (int32_t)pSurface->GetBitmap()->GetWidth(),
                   (int32_t)pSurface->GetBitmap()->GetHeight()};
        m_pDevice->DrawSurface(x, y, pSurface, nFlags, &rc);
    }
    void Text(CFont* pFont, const char* pszText, int32_t l, int32_t t, int32_t r, int32_t b,
              unsigned nFlags)
    {
        RECT rc = {l, t, r, b};
        DrawTextBox(m_pDevice, pszText, (unsigned)strlen(pszText), pFont, &rc, nFlags, nullptr);
    }

    // Returns 800 x 600 pixels, top row first, and all zeros if the back buffer cannot be locked.
    std::vector<uint32_t> Screen()
    {
        std::vector<uint32_t> a(800 * 600, 0);
        PLAT_LOCK lock;
        if (Plat_LockSurface(m_pDevice->GetBackBuffer(), &lock) != PLAT_DISPLAY_OK)
            return a;
        // Copied row by row because nPitch, the distance between rows in bytes, may be larger than
        // the 3200 bytes of a row.
        for (unsigned y = 0; y < 600; ++y)
            memcpy(&a[y * 800], static_cast<uint8_t*>(lock.pPixels) + y * lock.nPitch, 800 * 4);
        Plat_UnlockSurface(m_pDevice->GetBackBuffer());
        return a;
    }
    // Compares the low 24 bits, so whatever the top byte holds cannot hide a key pixel.
    int KeyPixels(const std::vector<uint32_t>& a)
    {
        int n = 0;
        for (uint32_t v : a)
            n += (v & 0x00FFFFFF) == (m_nKey & 0x00FFFFFF);
        return n;
    }
    // Both pictures must have the same size, as two results of Screen do.
    static int Differences(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            n += a[i] != b[i];
        return n;
    }

    // The sprint at distance p with the pig's animation frame, as the game
    // draws it.
    void Sprint(double p, double fSpeed, CSprite* pPig, CSprite* pShadow, unsigned nFrame)
    {
        // At speed 6, d is 60, which puts the figure at x = 330, y = 419. The grass pattern
        // repeats after 145 units of distance, so p = 333 gives r = 43.
        int d = (int)(fSpeed * 10), ip = (int)p, r = ip % 145;
        const double F = 1495;
        // This grey marks what nothing was drawn over; the sprint test looks for it afterwards.
        m_pDevice->Clear(0, 0xFF808080, 0, 0);
        Whole(m_pTrack, 0, 65, 0);
        // One unit of distance moves the grass 2 right and 1 up, and the next copy lies 290 right
        // and 145 up. So when r wraps from 144 to 0, copy i + 1 continues where copy i was and no
        // jump shows.
        for (int i = 0; i < 4; ++i)
            Whole(m_pGrass, 2 * (r - 470) + 290 * i, 385 - r - 145 * i, 1);
        // The order matters, since later draws cover earlier ones: the shadow goes under the tile
        // map and the figure on top of it.
        if (pPig)
            Anchored(pShadow, nFrame, 450 - 2 * d, d + 359);
        // The map moves with p at the same 2 to 1 slope as the grass. At p = 1495 it is drawn at
        // (-368, 270), at p = 0 at (-3358, 1765).
        m_pDevice->DrawTileMap(m_pMap, m_pTiles, (int)(2 * p - 2 * F + 172 - 540),
                               (int)(F - p + 270), 1, 68, -34, nullptr);
        if (pPig)
            Anchored(pPig, nFrame, 450 - 2 * d, d + 359);
    }

    CTextOutDeviceNull m_log;
    CFileSystem m_fileSystem;
    CRenderDeviceDX6* m_pDevice = nullptr;
    unsigned long m_nKey = 0;
    // Holds what TearDown releases; the four scene pointers below are borrowed from it.
    std::vector<CResource*> m_apLoaded;
    // Sprint draws with these four, so a test has to load them before it calls Sprint.
    CSurface* m_pTrack = nullptr;
    CSurface* m_pGrass = nullptr;
    CSprite* m_pTiles = nullptr;
    CTileMap* m_pMap = nullptr;
};
} // namespace

// Draws each of the twelve pairs of distance and frame twice, without and with the figure. The
// difference shows the figure itself, whatever the scenery around it looks like.
TEST_F(GameDrawing, TheSprintShowsThePigAndNoKeyColour)
{
    m_pTrack = Surface("Data/Surfaces/Run/Track.tga");
    m_pGrass = Surface("Data/Surfaces/Run/Grass.tga");
    m_pTiles = Sprite("Data/Surfaces/Sprint/SP_Track_Tiles.spr");
    m_pMap = static_cast<CTileMap*>(CResource::StaticConstructResource(
        CTileMap::StaticGetClass(), &m_fileSystem, "Data/Surfaces/Sprint/SP_Track.tlm", nullptr));
    ASSERT_NE(m_pMap, nullptr);
    // Loaded without a helper, so it has to be entered here to be released. The assertion above
    // keeps a null out of the list.
    m_apLoaded.push_back(m_pMap);
    CSprite* pCycle = Sprite("Data/Surfaces/Sprint/SP_Run_Cycle.spr");
    CSprite* pShadow = Sprite("Data/Surfaces/Sprint/SP_Run_Cycle_Shad.spr");
    ASSERT_TRUE(m_pTrack && m_pGrass && m_pTiles && pCycle && pShadow);
    for (double p : {0.0, 333.0, 800.0, 1495.0})
    {
        for (unsigned nFrame : {0u, 5u, 11u})
        {
            // The null sprites leave out both the figure and its shadow.
            Sprint(p, 6, nullptr, nullptr, 0);
            std::vector<uint32_t> empty = Screen();
            Sprint(p, 6, pCycle, pShadow, nFrame);
            std::vector<uint32_t> full = Screen();
            EXPECT_EQ(KeyPixels(full), 0) << "distance " << p;
            EXPECT_GT(Differences(empty, full), 3000) << "the pig shows at distance " << p;
            // Everything between the display bars is covered by the scene.
            int nGrey = 0;
            // Rows 65 to 534, starting where Sprint puts the track. A pixel still in the clear
            // colour is a gap between track, grass and tiles.
            for (unsigned y = 65; y < 535; ++y)
                for (unsigned x = 0; x < 800; ++x)
                    nGrey += (full[y * 800 + x] & 0xFFFFFF) == 0x808080;
            EXPECT_EQ(nGrey, 0) << "distance " << p;
        }
    }
}

// Fills the screen with the display first and then with each menu background in turn, and counts
// key pixels after each complete picture.
TEST_F(GameDrawing, TheDisplayAndTheMenuScreensShowNoKeyColour)
{
    CSprite* pDisplay = Sprite("Data/Surfaces/UI/Display_TB.spr");
    CSprite* pPower = Sprite("Data/Surfaces/UI/Powerbar.spr");
    CSprite* pHearts = Sprite("Data/Surfaces/UI/Hearts.spr");
    CSurface* pHead = Surface("Data/Surfaces/UI/Head.tga");
    CFont* pMsg = Font("Data/Fonts/IngMsg.fnt", true);
    CFont* pNorm = Font("Data/Fonts/IngNorm.fnt", true);
    CFont* pScore = Font("Data/Fonts/IngScore.fnt", false);
    ASSERT_TRUE(pDisplay && pPower && pHearts && pHead && pMsg && pNorm && pScore);
    m_pDevice->Clear(0, 0xFF808080, 0, 0);
    // Frame 10 is left out; the other frames up to 53 go to their own positions.
    for (unsigned i = 0; i <= 53; ++i)
        if (i != 10)
            Own(pDisplay, i, 0);
    Text(pScore, "01:23", 10, 26, 800, 600, 0x49);
    Text(pScore, "004250", 605, 26, 800, 600, 0x49);
    Text(pNorm, "Piggy", 100, 554, 240, 600, 0x49);
    Whole(pHead, 0, 518, 1);
    Own(pHearts, 1, 0);
    Text(pNorm, "126", 740, 554, 800, 600, 0x49);
    // Twelve segments 30 pixels apart, from x = 247 to 577: the first four use frame 0, the next
    // four frame 1, and the last four frame 3 + 2 = 5.
    for (int i = 0; i < 12; ++i)
        DrawFrame(pPower, i < 8 ? i / 4 : 3 + i / 4, 247 + 30 * i, 554, 0);
    Text(pMsg, "Hooray! Fantastic!", 0, 250, 800, 600, 0x4a);
    // Counted now, because the menu pictures below clear the screen.
    EXPECT_EQ(KeyPixels(Screen()), 0) << "the display";

    const char* kBackgrounds[] = {
        "Data/Surfaces/UI/MAIN_Bgrnd.spr",    "Data/Surfaces/UI/MAIN_Bgrnd-K.spr",
        "Data/Surfaces/UI/HIGH_Bgrnd.spr",    "Data/Surfaces/UI/SPORTS_Bgrnd.spr",
        "Data/Surfaces/UI/HELP_Bgrnd_P1.spr", "Data/Surfaces/UI/HELP_Bgrnd_P2.spr",
        "Data/Surfaces/UI/HELP_Bgrnd_P3.spr", "Data/Surfaces/UI/EXIT_Bgrnd.spr",
        "Data/Surfaces/UI/EXIT_Bgrnd-K.spr"};
    CSprite* pItems = Sprite("Data/Surfaces/UI/ALL_Btn_NM.spr");
    CSprite* pSports = Sprite("Data/Surfaces/UI/SPORTS_Btn_MO.spr");
    CSprite* pModes = Sprite("Data/Surfaces/UI/GAME_Btn_PR.spr");
    ASSERT_TRUE(pItems && pSports && pModes);
    for (const char* pszBackground : kBackgrounds)
    {
        CSprite* pBack = Sprite(pszBackground);
        ASSERT_NE(pBack, nullptr);
        // Wipes the previous round's picture, so a key pixel found below belongs to the background
        // named in the message.
        m_pDevice->Clear(0, m_pDevice->ColorToBBColor(0xFFC40109), 0, 0);
        m_pDevice->DrawRect(0, 389, 800, 149, m_pDevice->ColorToBBColor(0xFFE74605));
        // The background comes first, as its frames would otherwise cover the buttons and texts.
        for (unsigned i = 0; i < pBack->GetFrameCount(); ++i)
            Own(pBack, i);
        for (unsigned i = 0; i < pSports->GetFrameCount(); ++i)
            Own(pSports, i);
        for (unsigned i = 0; i < pModes->GetFrameCount(); ++i)
            Own(pModes, i);
        Text(pMsg, "Pick a sport", 0, 15, 800, 600, 0x42);
        Text(pMsg, "Welcome to the Piggy Games!", 0, 430, 800, 600, 0x42);
        Text(pNorm, "Speedy Sam", 100, 100, 700, 600, 0x49);
        // Own passes over a number at or beyond the sprite's frame count.
        for (unsigned nItem : {0u, 1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 14u, 100u, 300u})
            Own(pItems, nItem, 0);
        EXPECT_EQ(KeyPixels(Screen()), 0) << pszBackground;
    }
}
