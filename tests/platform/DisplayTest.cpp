/*
 * Checks the software display by writing raw pixel values into surfaces through locks, copying or
 * filling them, and reading the destination back through another lock. Most cases use a display
 * without a window, whose back buffer is the destination; the last one needs a real window and
 * watches the back buffer move in and out of SDL's window surface. The video memory budget, format
 * override, copy width, present path and direct drawing are settings outside any one display, so
 * whoever changes one has to put it back for the cases that follow.
 */
#include "engine/platform/Display.h"
#include "engine/platform/Blit.h"
#include "engine/platform/Surface.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInternal.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// A display without a window, made fresh for every test; the budget and the
// format override are given back afterwards.
class DisplayTest : public ::testing::Test
{
protected:
    // Runs after the test body has returned, when its local variables are gone. Surfaces are
    // released before the display they were created on.
    void TearDown() override
    {
        for (PLAT_SURFACE* p : m_apSurfaces)
            Plat_ReleaseSurface(p);
        // Cases that create their own displays do not call Make and arrive here with a null
        // pointer, so this call has to accept one.
        Plat_DestroyDisplay(m_pDisplay);
        Plat_SetVideoMemoryBudget(0);
        Plat_SetDisplayFormatOverride(nullptr);
    }
    // Call this at most once in a case: m_pDisplay holds a single display, and a second call would
    // overwrite the pointer that TearDown destroys. A windowed display comes out with 32 bits
    // whatever the depth, so 16-bit cases must pass bFull as well.
    PLAT_DISPLAY* Make(unsigned w, unsigned h, unsigned depth = 32, int bFull = 0)
    {
        uint32_t nResult = 1;
        m_pDisplay = Plat_CreateDisplay(nullptr, w, h, depth, bFull, &nResult);
        EXPECT_NE(m_pDisplay, nullptr) << "a display of " << w << " x " << h;
        EXPECT_EQ(nResult, PLAT_DISPLAY_OK);
        return m_pDisplay;
    }
    // Creates a surface on the display from Make, which must have been called before. The result
    // can be null; otherwise TearDown releases the surface, so the case must not.
    PLAT_SURFACE* Surface(unsigned w, unsigned h, PLAT_MEMORY eMemory = PLAT_MEMORY_VIDEO_LOCAL)
    {
        PLAT_SURFACE* p = Plat_CreateSurface(m_pDisplay, w, h, eMemory, nullptr);
        if (p)
            m_apSurfaces.push_back(p);
        return p;
    }
    // Fills a 32-bit surface from a picture given as one value per pixel.
    static void Fill32(PLAT_SURFACE* p, const std::vector<uint32_t>& a)
    {
        // The picture must hold width * height values without gaps. Rows are copied one at a time
        // because the surface's pitch can be larger than the row: 3 pixels take 12 bytes, but the
        // next row starts at a multiple of 16.
        PLAT_LOCK lock;
        ASSERT_EQ(Plat_LockSurface(p, &lock), PLAT_DISPLAY_OK);
        for (unsigned y = 0; y < lock.nHeight; ++y)
            memcpy(static_cast<uint8_t*>(lock.pPixels) + y * lock.nPitch, &a[y * lock.nWidth],
                   lock.nWidth * 4);
        Plat_UnlockSurface(p);
    }
    // Takes and releases a lock for the one pixel, so it must not be called while the caller holds
    // a lock on the same surface.
    static uint32_t Pixel32(PLAT_SURFACE* p, unsigned x, unsigned y)
    {
        PLAT_LOCK lock;
        EXPECT_EQ(Plat_LockSurface(p, &lock), PLAT_DISPLAY_OK);
        uint32_t v;
        memcpy(&v, static_cast<uint8_t*>(lock.pPixels) + y * lock.nPitch + x * 4, 4);
        Plat_UnlockSurface(p);
        return v;
    }
    static std::vector<uint32_t> Row32(PLAT_SURFACE* p, unsigned y)
    {
        std::vector<uint32_t> a;
        for (unsigned x = 0; x < Plat_GetSurfaceWidth(p); ++x)
            a.push_back(Pixel32(p, x, y));
        return a;
    }

    PLAT_DISPLAY* m_pDisplay = nullptr;
    std::vector<PLAT_SURFACE*> m_apSurfaces;
};

// Differs from the small numbers that the cases use as picture and background values, so a key
// pixel copied by mistake stands out.
const uint32_t K = 0x0000FF00; // the key
} // namespace

TEST_F(DisplayTest, BackBufferFormatFollowsModeAndDepth)
{
    // In a window the back buffer has 32 bits even when 16 are asked for; full screen follows the
    // depth. The red mask tells the layouts apart: 0xF800 is the top five bits of a 16-bit pixel.
    struct
    {
        unsigned nDepth;
        int bFull;
        unsigned nBits;
        uint32_t nRed;
    } aCases[] = {
        {16, 0, 32, 0xFF0000}, {32, 0, 32, 0xFF0000}, {16, 1, 16, 0xF800}, {32, 1, 32, 0xFF0000}};
    for (auto& c : aCases)
    {
        PLAT_DISPLAY* p = Plat_CreateDisplay(nullptr, 8, 8, c.nDepth, c.bFull, nullptr);
        ASSERT_NE(p, nullptr);
        PLAT_PIXELFORMAT f;
        Plat_GetDisplayFormat(p, &f);
        EXPECT_EQ(f.nBitCount, c.nBits) << "depth " << c.nDepth << " full screen " << c.bFull;
        EXPECT_EQ(f.nRedMask, c.nRed);
        Plat_DestroyDisplay(p);
    }
}

TEST_F(DisplayTest, FullScreenRefusesDepthsWithoutAMode)
{
    // Full screen takes 16 and 32 bits in the case above. 24 is refused here as a mode, although
    // surfaces with 24-bit pixels can be copied, as the format override case shows.
    for (unsigned nDepth : {0u, 8u, 12u, 24u})
    {
        uint32_t nResult = 0;
        EXPECT_EQ(Plat_CreateDisplay(nullptr, 800, 600, nDepth, 1, &nResult), nullptr)
            << "depth " << nDepth;
        EXPECT_EQ(nResult, PLAT_DISPLAY_NOMODE);
    }
}

TEST_F(DisplayTest, SurfacesHaveAlignedPitchAndLockReportsIt)
{
    Make(64, 64);
    // Three pixels are 12 bytes, which is no multiple of 16, so the alignment check fails if the
    // pitch is merely the row's length.
    PLAT_SURFACE* p = Surface(3, 2);
    ASSERT_NE(p, nullptr);
    PLAT_LOCK lock;
    ASSERT_EQ(Plat_LockSurface(p, &lock), PLAT_DISPLAY_OK);
    EXPECT_EQ(lock.nWidth, 3u);
    EXPECT_EQ(lock.nHeight, 2u);
    EXPECT_GE(lock.nPitch, 12u);
    EXPECT_EQ(lock.nPitch % 16, 0u) << "rows start aligned";
    EXPECT_EQ(Plat_UnlockSurface(p), PLAT_DISPLAY_OK);
    // A second unlock without a lock in between is reported and not ignored.
    EXPECT_EQ(Plat_UnlockSurface(p), PLAT_DISPLAY_NOTLOCKED);
}

TEST_F(DisplayTest, VideoMemoryBudgetIsTakenAndGivenBack)
{
    Plat_SetVideoMemoryBudget(64 * 1024);
    Make(16, 16);
    PLAT_DISPLAYCAPS caps;
    ASSERT_EQ(Plat_GetDisplayCaps(m_pDisplay, &caps), PLAT_DISPLAY_OK);
    EXPECT_EQ(caps.nTotalVideoMemory, 64u * 1024);
    EXPECT_EQ(caps.nFreeVideoMemory, 64u * 1024) << "the back buffer is not in the budget";

    // 64 * 128 pixels of 4 bytes are 32 KiB, half the budget. Created without the fixture's helper
    // because the case releases it itself to see the memory come back.
    PLAT_SURFACE* a = Plat_CreateSurface(m_pDisplay, 64, 128, PLAT_MEMORY_VIDEO_LOCAL, nullptr);
    ASSERT_NE(a, nullptr);
    Plat_GetDisplayCaps(m_pDisplay, &caps);
    EXPECT_EQ(caps.nFreeVideoMemory, 32u * 1024);

    uint32_t nResult = 0;
    // 64 * 129 * 4 = 33024 bytes, one row more than the 32768 that are free.
    EXPECT_EQ(Plat_CreateSurface(m_pDisplay, 64, 129, PLAT_MEMORY_VIDEO_LOCAL, &nResult), nullptr)
        << "more than is free";
    EXPECT_EQ(nResult, PLAT_DISPLAY_OUTOFVIDEOMEMORY);
    // 4 x 4 pixels would easily fit in what is free, so it is the kind of memory that is refused,
    // not the size.
    EXPECT_EQ(Plat_CreateSurface(m_pDisplay, 4, 4, PLAT_MEMORY_VIDEO_NONLOCAL, &nResult), nullptr);
    PLAT_SURFACE* s = Surface(64, 129, PLAT_MEMORY_SYSTEM);
    EXPECT_NE(s, nullptr) << "system memory is not counted";

    Plat_ReleaseSurface(a);
    Plat_GetDisplayCaps(m_pDisplay, &caps);
    EXPECT_EQ(caps.nFreeVideoMemory, 64u * 1024);
}

TEST_F(DisplayTest, SurfaceOverTheCallersPixelsDrawsThemAndLeavesThem)
{
    Plat_SetVideoMemoryBudget(64 * 1024);
    Make(4, 1);
    // Three pixels and one value of padding, which makes a row of 16 bytes. 0xDEAD lies outside
    // the surface's width and must not be drawn.
    std::vector<uint32_t> aPixels = {1, K, 3, 0xDEAD};
    uint8_t* pPixels = reinterpret_cast<uint8_t*>(aPixels.data());
    uint32_t nResult = 0;
    // Three pixels need 12 bytes, and a pitch of 8 is too short.
    EXPECT_EQ(Plat_CreateSurfaceOver(m_pDisplay, 3, 1, pPixels, 8, PLAT_MEMORY_SYSTEM, &nResult),
              nullptr)
        << "rows shorter than the width";
    EXPECT_EQ(nResult, PLAT_DISPLAY_INVALIDPARAMS);
    EXPECT_EQ(Plat_CreateSurfaceOver(m_pDisplay, 3, 1, nullptr, 12, PLAT_MEMORY_SYSTEM, nullptr),
              nullptr);

    PLAT_SURFACE* p =
        Plat_CreateSurfaceOver(m_pDisplay, 3, 1, pPixels, 16, PLAT_MEMORY_VIDEO_LOCAL, &nResult);
    ASSERT_NE(p, nullptr);
    PLAT_DISPLAYCAPS caps;
    Plat_GetDisplayCaps(m_pDisplay, &caps);
    // The charge is the 16 bytes of the pitch, not the 12 bytes of visible pixels.
    EXPECT_EQ(caps.nFreeVideoMemory, 64u * 1024 - 16) << "accounted as its own would be";
    Plat_SetSurfaceColorKey(p, K);
    PLAT_SURFACE* pBack = Plat_GetBackBuffer(m_pDisplay);
    Plat_ColorFill(pBack, nullptr, 9);
    EXPECT_EQ(Plat_BltFast(pBack, 0, 0, p, nullptr, 1), PLAT_DISPLAY_OK);
    // Column 1 holds the key and keeps the background 9; column 3 keeps it because the surface
    // ends before the padding.
    EXPECT_EQ(Row32(pBack, 0), (std::vector<uint32_t>{1, 9, 3, 9}));
    // Released here and not left to TearDown, since the pixels belong to aPixels, which is gone by
    // the time TearDown runs.
    Plat_ReleaseSurface(p);
    EXPECT_EQ(aPixels, (std::vector<uint32_t>{1, K, 3, 0xDEAD})) << "untouched and not freed";
}

TEST_F(DisplayTest, OpaqueAndKeyedFastCopy)
{
    Make(6, 2);
    PLAT_SURFACE* pSrc = Surface(4, 1);
    Fill32(pSrc, {1, K, K, 4});
    Plat_SetSurfaceColorKey(pSrc, K);
    PLAT_SURFACE* pBack = Plat_GetBackBuffer(m_pDisplay);
    Plat_ColorFill(pBack, nullptr, 9);

    // The last argument turns keying on. With 0 the key pixels are copied like the others, even
    // though the surface has a key.
    EXPECT_EQ(Plat_BltFast(pBack, 1, 0, pSrc, nullptr, 0), PLAT_DISPLAY_OK);
    EXPECT_EQ(Row32(pBack, 0), (std::vector<uint32_t>{9, 1, K, K, 4, 9}));
    EXPECT_EQ(Plat_BltFast(pBack, 2, 1, pSrc, nullptr, 1), PLAT_DISPLAY_OK);
    EXPECT_EQ(Row32(pBack, 1), (std::vector<uint32_t>{9, 9, 1, 9, 9, 4}));

    // A part of the source that starts and ends inside runs.
    PLAT_RECT r = {1, 0, 4, 1};
    Plat_ColorFill(pBack, nullptr, 9);
    // The part covers source columns 1 to 3, which are K, K and 4. It starts within the run of key
    // pixels, and its first column must land in destination column 0, so the 4 ends up in column
    // 2.
    EXPECT_EQ(Plat_BltFast(pBack, 0, 0, pSrc, &r, 1), PLAT_DISPLAY_OK);
    EXPECT_EQ(Row32(pBack, 0), (std::vector<uint32_t>{9, 9, 4, 9, 9, 9}));
}

TEST_F(DisplayTest, KeyedCopyFollowsNewContentAndNewKey)
{
    Make(3, 1);
    PLAT_SURFACE* pSrc = Surface(3, 1);
    Fill32(pSrc, {1, 2, 3});
    Plat_SetSurfaceColorKey(pSrc, 2);
    PLAT_SURFACE* pBack = Plat_GetBackBuffer(m_pDisplay);
    Plat_ColorFill(pBack, nullptr, 0);
    Plat_BltFast(pBack, 0, 0, pSrc, nullptr, 1);
    EXPECT_EQ(Row32(pBack, 0), (std::vector<uint32_t>{1, 0, 3}));

    // Just the key changes, not the pixels. Runs kept from the key 2 would leave out the middle
    // again and give 1, 0, 3.
    Plat_SetSurfaceColorKey(pSrc, 3);
    Plat_ColorFill(pBack, nullptr, 0);
    Plat_BltFast(pBack, 0, 0, pSrc, nullptr, 1);
    EXPECT_EQ(Row32(pBack, 0), (std::vector<uint32_t>{1, 2, 0})) << "runs remade for the key";

    // Now the pixels change and the key stays 3. Runs kept from the old picture would leave out
    // the last column and give 3, 5, 0.
    Fill32(pSrc, {3, 5, 6});
    Plat_ColorFill(pBack, nullptr, 0);
    Plat_BltFast(pBack, 0, 0, pSrc, nullptr, 1);
    EXPECT_EQ(Row32(pBack, 0), (std::vector<uint32_t>{0, 5, 6})) << "runs remade after a lock";
}

TEST_F(DisplayTest, FastCopyRefusesEmptyInvertedAndOutsideRects)
{
    Make(4, 4);
    PLAT_SURFACE* pSrc = Surface(2, 2);
    Fill32(pSrc, {1, 1, 1, 1});
    PLAT_SURFACE* pBack = Plat_GetBackBuffer(m_pDisplay);
    Plat_ColorFill(pBack, nullptr, 0);
    // The right and bottom edges of a rectangle are exclusive, so left 1 with right 1 is empty.
    // The first four cases have a bad source rectangle; the last three have a good one that does
    // not fit at the destination position.
    struct
    {
        int x, y;
        PLAT_RECT r;
        const char* pszWhat;
    } aCases[] = {
        {0, 0, {1, 0, 1, 2}, "empty"},         {0, 0, {2, 0, 1, 2}, "inverted"},
        {0, 0, {0, 0, 3, 2}, "beyond source"}, {0, 0, {-1, 0, 1, 2}, "before source"},
        {3, 0, {0, 0, 2, 2}, "beyond right"},  {0, -1, {0, 0, 2, 2}, "above top"},
        {0, 3, {0, 0, 2, 2}, "below bottom"},
    };
    for (auto& c : aCases)
    {
        EXPECT_EQ(Plat_BltFast(pBack, c.x, c.y, pSrc, &c.r, 0), PLAT_DISPLAY_INVALIDRECT)
            << c.pszWhat;
        // The stretched copy gets the whole back buffer as its destination and ignores x and y, so
        // just the source rectangle decides: the last three cases succeed here although the fast
        // copy refused them.
        EXPECT_EQ(Plat_Blt(pBack, nullptr, pSrc, &c.r, 0),
                  c.r.left < c.r.right && c.r.left >= 0 && c.r.right <= 2
                      ? PLAT_DISPLAY_OK
                      : PLAT_DISPLAY_INVALIDRECT)
            << c.pszWhat;
        // Clears what the stretched copy drew in the accepted cases, so the next case starts from
        // zeros again.
        Plat_ColorFill(pBack, nullptr, 0);
    }
    for (unsigned y = 0; y < 4; ++y)
        EXPECT_EQ(Row32(pBack, y), (std::vector<uint32_t>{0, 0, 0, 0})) << "nothing drawn";
}

TEST_F(DisplayTest, StretchedCopyScalesWithAndWithoutKey)
{
    Make(4, 2);
    PLAT_SURFACE* pSrc = Surface(2, 1);
    Fill32(pSrc, {7, K});
    Plat_SetSurfaceColorKey(pSrc, K);
    PLAT_SURFACE* pBack = Plat_GetBackBuffer(m_pDisplay);
    Plat_ColorFill(pBack, nullptr, 0);
    // From 2 x 1 to 4 x 2, each source pixel becomes a block of 2 x 2. Without keying the key is
    // drawn like a colour.
    EXPECT_EQ(Plat_Blt(pBack, nullptr, pSrc, nullptr, 0), PLAT_DISPLAY_OK);
    EXPECT_EQ(Row32(pBack, 0), (std::vector<uint32_t>{7, 7, K, K}));
    EXPECT_EQ(Row32(pBack, 1), (std::vector<uint32_t>{7, 7, K, K}));
    Plat_ColorFill(pBack, nullptr, 0);
    // Two source pixels spread over three columns: columns 0, 1 and 2 of the rectangle take source
    // 0 * 2 / 3 = 0, 1 * 2 / 3 = 0 and 2 * 2 / 3 = 1, rounded down. That gives 7, 7 and the key,
    // which leaves the 0 behind it.
    PLAT_RECT d = {1, 1, 4, 2};
    EXPECT_EQ(Plat_Blt(pBack, &d, pSrc, nullptr, 1), PLAT_DISPLAY_OK);
    EXPECT_EQ(Row32(pBack, 0), (std::vector<uint32_t>{0, 0, 0, 0}));
    EXPECT_EQ(Row32(pBack, 1), (std::vector<uint32_t>{0, 7, 7, 0})) << "key left out";
}

TEST_F(DisplayTest, ColorFillOfARectangleIn16Bits)
{
    // Full screen is needed for a 16-bit back buffer.
    Make(4, 2, 16, 1);
    PLAT_SURFACE* pBack = Plat_GetBackBuffer(m_pDisplay);
    Plat_ColorFill(pBack, nullptr, 0x1111);
    PLAT_RECT r = {1, 1, 3, 2};
    EXPECT_EQ(Plat_ColorFill(pBack, &r, 0xABCDEF07), PLAT_DISPLAY_OK);
    PLAT_LOCK lock;
    Plat_LockSurface(pBack, &lock);
    // The second row starts one pitch after the first, which need not be the 8 bytes that four
    // pixels take.
    const uint16_t* pRow1 =
        reinterpret_cast<const uint16_t*>(static_cast<uint8_t*>(lock.pPixels) + lock.nPitch);
    EXPECT_EQ(pRow1[0], 0x1111);
    EXPECT_EQ(pRow1[1], 0xEF07) << "the low 16 bits of the value";
    EXPECT_EQ(pRow1[2], 0xEF07);
    EXPECT_EQ(pRow1[3], 0x1111);
    Plat_UnlockSurface(pBack);
}

// Runs of every length from 1 to 72 pixels, whole and cut inside on either
// side, wide and narrow, through the wide copiers and the portable one, in
// 16 and 32 bits:
// every pixel of the destination is the source's or untouched, none beyond a
// run is written (the wide copier's last word overlaps the one before it).
TEST_F(DisplayTest, KeyedCopyMovesRunsOfEveryLengthExactly)
{
    // The runs end at column 77 at the latest, so a gap of key pixels separates them from the lone
    // pixel at 88, and the last column, 89, is key as well. The destination leaves room around the
    // source on all sides, so that a write beyond an edge can be seen.
    const int W = 100, H = 80, SW = 90, SH = 72;
    for (unsigned nDepth : {16u, 32u})
    {
        for (int nWide : {2, 1, 0})
        {
            // The call returns the width now in force. If it is not the one asked for, this round
            // would repeat another one's work.
            if (Plat_SetWideCopies(nWide) != nWide)
                continue; // the processor has no such words: tried at a lower width

            // Full screen makes the back buffer follow nDepth; in a window both rounds would run
            // in 32 bits.
            PLAT_DISPLAY* pDisplay = Plat_CreateDisplay(nullptr, W, H, nDepth, 1, nullptr);
            ASSERT_NE(pDisplay, nullptr);
            PLAT_SURFACE* pBack = Plat_GetBackBuffer(pDisplay);
            PLAT_SURFACE* pSrc = Plat_CreateSurface(pDisplay, SW, SH, PLAT_MEMORY_SYSTEM, nullptr);
            const unsigned nBytes = nDepth / 8;
            const uint32_t nKey = nDepth == 32 ? K : 0x07E0;
            // Row y: one run of y + 1 pixels from column y % 13, and a lone
            // pixel at column 88.
            auto Source = [&](int x, int y)
            {
                bool bOpaque = (x >= y % 13 && x <= y % 13 + y) || x == 88;
                // Each pixel of the source gets its own value, so a pixel taken from the wrong
                // place is noticed. The high bit or byte that is set keeps the values apart from
                // the key and from both fill values.
                uint32_t v = nDepth == 32 ? 0x01000000u + static_cast<uint32_t>(x * 131 + y)
                                          : 0x8000u | static_cast<uint32_t>(x + y * SW);
                return bOpaque ? v : nKey;
            };
            PLAT_LOCK lock;
            ASSERT_EQ(Plat_LockSurface(pSrc, &lock), PLAT_DISPLAY_OK);
            for (int y = 0; y < SH; ++y)
                for (int x = 0; x < SW; ++x)
                {
                    uint32_t v = Source(x, y);
                    memcpy(static_cast<uint8_t*>(lock.pPixels) + y * lock.nPitch + x * nBytes, &v,
                           nBytes);
                }
            Plat_UnlockSurface(pSrc);
            Plat_SetSurfaceColorKey(pSrc, nKey);

            // Whole, cut, and narrow enough (8 to 43 pixels) for the
            // narrow copiers at one depth or the other.
            const PLAT_RECT aParts[] = {{0, 0, SW, SH}, {3, 1, 61, 70}, {20, 30, 89, 72},
                                        {3, 1, 19, 70}, {2, 3, 45, 60}, {5, 0, 13, 72},
                                        {10, 5, 40, 50}};
            for (const PLAT_RECT& s : aParts)
            {
                // The whole source reaches column 97 and row 75 from here, inside 100 x 80. It has
                // to fit, because the fast copy refuses a rectangle that goes over the edge
                // instead of clipping it.
                const int nX = 7, nY = 3;
                // A fill of many rows inside an outer one: both must hold.
                PLAT_RECT inner = {2, 2, W - 1, H - 1};
                Plat_ColorFill(pBack, nullptr, 0x1111);
                Plat_ColorFill(pBack, &inner, 0x2222);
                ASSERT_EQ(Plat_BltFast(pBack, nX, nY, pSrc, &s, 1), PLAT_DISPLAY_OK);
                ASSERT_EQ(Plat_LockSurface(pBack, &lock), PLAT_DISPLAY_OK);
                int nWrong = 0;
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x)
                    {
                        // Cleared first because at 16 bits the copy below fills only two of the
                        // four bytes.
                        uint32_t v = 0;
                        memcpy(&v,
                               static_cast<uint8_t*>(lock.pPixels) + y * lock.nPitch + x * nBytes,
                               nBytes);
                        // Maps the destination pixel back to the source. For the part that starts
                        // at 20,30, the pixel at 7,3 gives 20,30; a pixel left of it gives 19,
                        // which is outside the part and must show the background.
                        int sx = x - nX + s.left, sy = y - nY + s.top;
                        bool bInside = x >= 2 && y >= 2 && x < W - 1 && y < H - 1;
                        uint32_t nExpected = bInside ? 0x2222 : 0x1111;
                        if (sx >= s.left && sx < s.right && sy >= s.top && sy < s.bottom &&
                            Source(sx, sy) != nKey)
                            nExpected = Source(sx, sy);
                        // The counter goes up for each wrong pixel, but just the first three of a
                        // part are printed, so a broken copier does not flood the log.
                        if (v != nExpected && nWrong++ < 3)
                            ADD_FAILURE() << nDepth << " bits, width " << nWide << ", part from "
                                          << s.left << "," << s.top << ": pixel " << x << "," << y
                                          << " is " << v << ", not " << nExpected;
                    }
                Plat_UnlockSurface(pBack);
                EXPECT_EQ(nWrong, 0);
            }
            Plat_ReleaseSurface(pSrc);
            Plat_DestroyDisplay(pDisplay);
        }
    }
    // The width is a setting outside the displays and the last round left it at 0, so the widest
    // is asked for again.
    Plat_SetWideCopies(2);
}

TEST_F(DisplayTest, LostSurfacesRefuseCopiesUntilRestored)
{
    Make(2, 1);
    PLAT_SURFACE* pSrc = Surface(1, 1);
    Fill32(pSrc, {5});
    PLAT_SURFACE* pBack = Plat_GetBackBuffer(m_pDisplay);
    // Loses the back buffer along with the created surface. Each has to be restored by its own
    // call before a copy between them works again.
    Plat_LoseSurfaces(m_pDisplay);
    EXPECT_TRUE(Plat_IsSurfaceLost(pSrc));
    EXPECT_TRUE(Plat_IsSurfaceLost(pBack));
    PLAT_LOCK lock;
    EXPECT_EQ(Plat_LockSurface(pSrc, &lock), PLAT_DISPLAY_SURFACELOST);
    EXPECT_EQ(Plat_BltFast(pBack, 0, 0, pSrc, nullptr, 0), PLAT_DISPLAY_SURFACELOST);
    EXPECT_EQ(Plat_Present(m_pDisplay), PLAT_DISPLAY_SURFACELOST);
    Plat_RestoreSurface(pSrc);
    Plat_RestoreSurface(pBack);
    EXPECT_EQ(Plat_BltFast(pBack, 1, 0, pSrc, nullptr, 0), PLAT_DISPLAY_OK);
    EXPECT_EQ(Plat_Present(m_pDisplay), PLAT_DISPLAY_OK) << "no window: nothing to show";
}

TEST(Letterbox, KeepsTheAspectWithBars)
{
    // The four numbers are left, top, right and bottom. For 1920 x 1080 the picture is 1080 * 800
    // / 600 = 1440 wide, which leaves bars of (1920 - 1440) / 2 = 240, so it runs from 240 to
    // 1680. An empty window gives an empty rectangle.
    struct
    {
        int w, h;
        int a[4];
    } aCases[] = {
        {800, 600, {0, 0, 800, 600}},
        {1600, 1200, {0, 0, 1600, 1200}},
        {1920, 1080, {240, 0, 1680, 1080}},
        {800, 1000, {0, 200, 800, 800}},
        {0, 0, {0, 0, 0, 0}},
    };
    for (auto& c : aCases)
    {
        int a[4];
        Plat_GetLetterbox(c.w, c.h, 800, 600, a);
        EXPECT_EQ(std::vector<int>(a, a + 4), std::vector<int>(c.a, c.a + 4))
            << c.w << " x " << c.h;
    }
}

TEST_F(DisplayTest, EveryPixelSizeCopiesKeysStretchesAndFills)
{
    const PLAT_PIXELFORMAT aFormats[] = {
        {8, 0, 0, 0, 0xFF},
        {16, 0xF800, 0x07E0, 0x001F, 0},
        {24, 0xFF0000, 0xFF00, 0xFF, 0},
        {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
    };
    for (const PLAT_PIXELFORMAT& format : aFormats)
    {
        unsigned nBytes = format.nBitCount / 8;
        // 32 bits are handled apart because shifting a 32-bit value by 32 is undefined in C++.
        uint32_t nMask = nBytes == 4 ? 0xFFFFFFFFu : (1u << (8 * nBytes)) - 1;
        // Cut to the pixel size the four values still differ: at 8 bits they are 0x44, 0x88, 0xCC
        // and, for the background, 0x04.
        uint32_t a = 0x11223344 & nMask, k = 0x55667788 & nMask, b = 0x99AABBCC & nMask;
        uint32_t bg = 0x01020304 & nMask;
        // Set before the display is created, which then takes this format instead of the 32 bits
        // asked for. TearDown lifts the override.
        Plat_SetDisplayFormatOverride(&format);
        PLAT_DISPLAY* pDisplay = Plat_CreateDisplay(nullptr, 6, 2, 32, 0, nullptr);
        ASSERT_NE(pDisplay, nullptr);
        PLAT_SURFACE* pSrc = Plat_CreateSurface(pDisplay, 3, 1, PLAT_MEMORY_SYSTEM, nullptr);
        PLAT_SURFACE* pBack = Plat_GetBackBuffer(pDisplay);
        auto Write = [&](PLAT_SURFACE* p, unsigned x, unsigned y, uint32_t v)
        {
            PLAT_LOCK lock;
            Plat_LockSurface(p, &lock);
            // Copies the low nBytes of the value, which relies on a little-endian processor.
            memcpy(static_cast<uint8_t*>(lock.pPixels) + y * lock.nPitch + x * nBytes, &v, nBytes);
            Plat_UnlockSurface(p);
        };
        auto Row = [&](unsigned y)
        {
            std::vector<uint32_t> r;
            PLAT_LOCK lock;
            Plat_LockSurface(pBack, &lock);
            for (unsigned x = 0; x < 6; ++x)
            {
                uint32_t v = 0;
                memcpy(&v, static_cast<uint8_t*>(lock.pPixels) + y * lock.nPitch + x * nBytes,
                       nBytes);
                r.push_back(v);
            }
            Plat_UnlockSurface(pBack);
            return r;
        };
        Write(pSrc, 0, 0, a);
        Write(pSrc, 1, 0, k);
        Write(pSrc, 2, 0, b);
        Plat_SetSurfaceColorKey(pSrc, k);
        EXPECT_EQ(Plat_ColorFill(pBack, nullptr, bg), PLAT_DISPLAY_OK);
        EXPECT_EQ(Plat_BltFast(pBack, 1, 0, pSrc, nullptr, 1), PLAT_DISPLAY_OK);
        EXPECT_EQ(Row(0), (std::vector<uint32_t>{bg, a, bg, b, bg, bg}))
            << format.nBitCount << " bits, keyed";
        // Three source pixels over six columns, so each is drawn twice.
        PLAT_RECT d = {0, 1, 6, 2};
        EXPECT_EQ(Plat_Blt(pBack, &d, pSrc, nullptr, 1), PLAT_DISPLAY_OK);
        EXPECT_EQ(Row(1), (std::vector<uint32_t>{a, a, bg, bg, b, b}))
            << format.nBitCount << " bits, stretched and keyed";
        // Drawn over the keyed result: the middle pair changes from background to key, while the
        // outer pairs keep their values.
        EXPECT_EQ(Plat_Blt(pBack, &d, pSrc, nullptr, 0), PLAT_DISPLAY_OK);
        EXPECT_EQ(Row(1), (std::vector<uint32_t>{a, a, k, k, b, b}))
            << format.nBitCount << " bits, stretched";
        Plat_ReleaseSurface(pSrc);
        Plat_DestroyDisplay(pDisplay);
    }
}

namespace
{
// The picture of the window-surface test: a frame of 7 with a 9 inside.
void PaintFrame(PLAT_SURFACE* pBack)
{
    // Made for a back buffer of 64 x 48, where it leaves a border two pixels wide on all four
    // sides.
    Plat_ColorFill(pBack, nullptr, 7);
    PLAT_RECT inner = {2, 2, 62, 46};
    Plat_ColorFill(pBack, &inner, 9);
}

// Returns 1 when the whole surface holds the picture that PaintFrame draws. It compares each
// pixel, since a move that loses a row or uses the wrong pitch could leave single samples correct.
// A surface that cannot be locked counts as a failure.
int HasFrame(PLAT_SURFACE* pBack)
{
    PLAT_LOCK lock;
    if (Plat_LockSurface(pBack, &lock) != PLAT_DISPLAY_OK)
        return 0;
    int bOk = 1;
    for (unsigned y = 0; y < lock.nHeight; ++y)
        for (unsigned x = 0; x < lock.nWidth; ++x)
        {
            uint32_t v;
            memcpy(&v, static_cast<uint8_t*>(lock.pPixels) + y * lock.nPitch + x * 4, 4);
            bOk &= v == (x >= 2 && x < 62 && y >= 2 && y < 46 ? 9u : 7u);
        }
    Plat_UnlockSurface(pBack);
    return bOk;
}

// What the window shows at (x, y), read from SDL's window surface (only
// while it is valid: a fetch after a resize frees the old one); 0xDEAD where
// there is none.
uint32_t WindowPixel(PLAT_WINDOW* pWindow, int x, int y)
{
    SDL_Surface* p = pWindow->pSdlWindow ? SDL_GetWindowSurface(pWindow->pSdlWindow) : nullptr;
    if (p == nullptr || p->format->BytesPerPixel != 4 || x >= p->w || y >= p->h)
        return 0xDEAD;
    uint32_t v;
    memcpy(&v, static_cast<uint8_t*>(p->pixels) + y * p->pitch + x * 4, 4);
    // The top byte is dropped, so the comparison covers colour alone and does not depend on what
    // that byte holds.
    return v & 0xFFFFFFu;
}
} // namespace

// On the window-surface path the back buffer is the window surface's memory
// while the window has the picture's size: drawing goes straight where the
// window system reads. A resize invalidates that memory, which SDL frees at
// the next fetch; the picture must move out before, and back in when the size
// fits again, and leave with the window. (Under the sanitizers a late move
// reads freed memory.)
TEST(DisplayWindowSurface, BackBufferLivesInTheWindowSurfaceWhileTheSizeFits)
{
    ASSERT_TRUE(Plat_RegisterWindowClass("SurfaceWnd", nullptr));
    PLAT_WINDOW* pWindow = Plat_CreateWindow("SurfaceWnd", "", 0, 0, nullptr);
    ASSERT_NE(pWindow, nullptr);
    // Tries whether there is a window surface with 4 bytes per pixel before anything relies on it.
    // The window and its class are removed first, because the skip leaves the function.
    if (WindowPixel(pWindow, 0, 0) == 0xDEAD)
    {
        Plat_DestroyWindow(pWindow);
        Plat_UnregisterWindowClass("SurfaceWnd");
        GTEST_SKIP() << "no window surface here";
    }
    Plat_SetWindowClientSize(pWindow, 64, 48);
    // The path is forced just while the display is created and put back before the assertion, so a
    // failure there does not pass it on to later tests.
    Plat_SetPresentPath(PLAT_PRESENT_SURFACE);
    PLAT_DISPLAY* pDisplay = Plat_CreateDisplay(pWindow, 64, 48, 32, 0, nullptr);
    Plat_SetPresentPath(PLAT_PRESENT_AUTO);
    ASSERT_NE(pDisplay, nullptr);
    PLAT_SURFACE* pBack = Plat_GetBackBuffer(pDisplay);
    PaintFrame(pBack);
    EXPECT_EQ(Plat_Present(pDisplay), PLAT_DISPLAY_OK);
    EXPECT_TRUE(Plat_IsDrawingDirect(pDisplay));
    EXPECT_TRUE(HasFrame(pBack)) << "the picture moved into the window surface whole";
    // No present follows this fill, so the 3 can show up in the window surface only if both are
    // the same memory.
    Plat_ColorFill(pBack, nullptr, 3);
    EXPECT_EQ(WindowPixel(pWindow, 10, 10), 3u) << "drawing writes the window surface";
    PaintFrame(pBack);
    Plat_Present(pDisplay);

    // Twice as wide: bars left and right, so the picture is copied again.
    Plat_SetWindowClientSize(pWindow, 128, 48);
    // The present has to come before WindowPixel: that function fetches the window surface, and
    // after a resize this frees the memory in which the picture still lies.
    Plat_Present(pDisplay);
    EXPECT_FALSE(Plat_IsDrawingDirect(pDisplay));
    EXPECT_TRUE(HasFrame(pBack)) << "the picture left the old window surface whole";
    // The picture is 64 wide in a window of 128, so the bars are 32 wide: column 31 is the last of
    // the left bar and column 32 the picture's first.
    EXPECT_EQ(WindowPixel(pWindow, 31, 20), 0u) << "a black bar";
    EXPECT_EQ(WindowPixel(pWindow, 32, 0), 7u) << "the picture's corner after the bar";
    EXPECT_EQ(WindowPixel(pWindow, 64, 20), 9u);

    Plat_SetWindowClientSize(pWindow, 64, 48);
    Plat_Present(pDisplay);
    EXPECT_TRUE(Plat_IsDrawingDirect(pDisplay)) << "the size fits again";
    EXPECT_TRUE(HasFrame(pBack));
    EXPECT_EQ(WindowPixel(pWindow, 1, 1), 7u);

    // Without drawing into it, the picture is copied at every present.
    Plat_SetDirectDrawing(0);
    Plat_Present(pDisplay);
    EXPECT_FALSE(Plat_IsDrawingDirect(pDisplay));
    EXPECT_TRUE(HasFrame(pBack));
    // Turned on again before the last part, which needs the picture to lie in the window surface
    // when the window is destroyed.
    Plat_SetDirectDrawing(1);
    Plat_Present(pDisplay);
    EXPECT_TRUE(Plat_IsDrawingDirect(pDisplay));

    // The window goes first: the picture stays the display's.
    Plat_DestroyWindow(pWindow);
    EXPECT_FALSE(Plat_IsDrawingDirect(pDisplay));
    EXPECT_TRUE(HasFrame(pBack));
    // A display whose window is gone still presents successfully, with nowhere to show the
    // picture.
    EXPECT_EQ(Plat_Present(pDisplay), PLAT_DISPLAY_OK);
    Plat_DestroyDisplay(pDisplay);
    Plat_UnregisterWindowClass("SurfaceWnd");
}
