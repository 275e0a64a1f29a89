/*
 * Drives the render device through its public calls and reads the outcome back from the back
 * buffer, the surface cache and the log. A fixture owns one device, a capture for its messages and
 * the surfaces a test makes; a test builds the device, draws, then compares single pixels or whole
 * rows. The display's memory budget and pixel format live outside the device, so tests set them
 * before Init and they are reset afterwards. The cases run from clipping and colour keys through
 * eviction, drawing in place and format conversion to error texts and the console command.
 */
#include "engine/graphics/RenderDeviceDX6.h"

#include "engine/platform/Display.h"
#include "tests/graphics/GraphicsTestUtil.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
class RenderDeviceTest : public ::testing::Test
{
protected:
    // Surfaces go before the device, because releasing a picture that is drawn in place also
    // removes its entry from a device that must still exist. The two display settings are not tied
    // to a device, so without the reset a tiny budget or an odd format would reach the next test.
    void TearDown() override
    {
        for (CSurface* p : m_apSurfaces)
            p->Release();
        if (m_pDevice)
        {
            // A test may already have called Exit itself, as the in-place test does, so Exit has
            // to bear a second call.
            m_pDevice->Exit();
            delete m_pDevice;
        }
        Plat_SetVideoMemoryBudget(0);
        Plat_SetDisplayFormatOverride(nullptr);
    }
    // Call this once per test: it overwrites m_pDevice without freeing an earlier device. A failed
    // Init is reported with the captured log text but doesn't stop the test.
    CRenderDeviceDX6* Make(unsigned w = 800, unsigned h = 600, unsigned nDepth = 32, int bFull = 0)
    {
        m_pDevice = static_cast<CRenderDeviceDX6*>(
            CObject::StaticConstructObject(CRenderDeviceDX6::StaticGetClass()));
        EXPECT_TRUE(m_pDevice->Init(nullptr, w, h, nDepth, bFull, 0, &m_Log)) << m_Log.m_sText;
        return m_pDevice;
    }
    // The fixture takes over the reference and releases it in TearDown. A test that releases a
    // surface itself must first take it off m_apSurfaces.
    CSurface* Surface(const char* pszName, const CBitmap& bitmap)
    {
        CSurface* p = MakeSurface(pszName, bitmap);
        EXPECT_NE(p, nullptr);
        m_apSurfaces.push_back(p);
        return p;
    }
    // A picture whose pixel value is its column, with opaque alpha.
    CSurface* ColumnSurface(const char* pszName, unsigned w, unsigned h)
    {
        std::vector<uint32_t> a;
        // Pixels are appended row by row, so pixel (x, y) is entry y * w + x. The alpha bits keep
        // column 0 (0xFF000000) apart from a back buffer cleared to 0.
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
                a.push_back(0xFF000000u | x);
        return Surface(pszName, MakeBitmap32(w, h, a));
    }

    CRenderDeviceDX6* m_pDevice = nullptr;
    // Init receives a pointer to this capture, and later messages of the device arrive here too,
    // so it has to outlive the device.
    CTextOutCapture m_Log;
    std::vector<CSurface*> m_apSurfaces;
};

// Serves as the alpha bits of a column value: kBlack | 10 is 0xFF00000A, the pixel of column 10 in
// a ColumnSurface.
const uint32_t kBlack = 0xFF000000;
} // namespace

TEST_F(RenderDeviceTest, ClearAndDrawRectFillWithRawValues)
{
    Make(8, 4);
    m_pDevice->Clear(0, 0x12345678, 1.0f, 0);
    EXPECT_EQ(BackPixel(m_pDevice, 0, 0), 0x12345678u);
    EXPECT_EQ(BackPixel(m_pDevice, 7, 3), 0x12345678u);
    // The arguments are x, y, width, height and value: columns 2 to 4 and rows 1 to 2 become 7,
    // and row 3 keeps the clear value.
    m_pDevice->DrawRect(2, 1, 3, 2, 7);
    EXPECT_EQ(BackRow(m_pDevice, 1, 0, 8),
              (std::vector<uint32_t>{0x12345678, 0x12345678, 7, 7, 7, 0x12345678, 0x12345678,
                                     0x12345678}));
    EXPECT_EQ(BackPixel(m_pDevice, 2, 2), 7u);
    EXPECT_EQ(BackPixel(m_pDevice, 2, 3), 0x12345678u);
    // 6 + 3 = 9 passes the width of 8. The rectangle is refused as a whole instead of being
    // clipped, so even column 6, which is on the screen, stays as it was.
    m_pDevice->DrawRect(6, 0, 3, 1, 9);
    EXPECT_EQ(BackPixel(m_pDevice, 6, 0), 0x12345678u) << "a rectangle off the edge is not drawn";
}

TEST_F(RenderDeviceTest, ClearWithAnUnconvertedValueOnSixteenBits)
{
    Make(4, 4, 16, 1);
    EXPECT_EQ(m_pDevice->GetBackBufferFormat(), CBitmap::FORMAT_R5G6B5);
    // Clear doesn't convert its value. On a 16-bit buffer just the low half of 0xFF808080 fits,
    // which leaves 0x8080.
    m_pDevice->Clear(0, 0xFF808080, 1.0f, 0);
    EXPECT_EQ(BackPixel(m_pDevice, 1, 1), 0x8080u) << "whatever the number means in 5-6-5";
}

TEST_F(RenderDeviceTest, UnscaledCopyIsClippedAtEveryEdge)
{
    Make(800, 600);
    CSurface* pSurface = ColumnSurface("Columns.tga", 100, 10);
    // Each case gives the draw position, the screen pixel to look at and its value. At x = -10 the
    // screen column 0 shows picture column 10 and column 89 shows the last one, 99. At y = -4 six
    // of the ten rows remain, in rows 0 to 5, so row 6 must still hold the clear value 0.
    struct
    {
        int x, y;
        unsigned nScreenX, nScreenY;
        uint32_t nExpected;
        const char* pszWhat;
    } aCases[] = {
        {-10, 0, 0, 0, kBlack | 10, "left edge: columns from 10"},
        {-10, 0, 89, 0, kBlack | 99, "left edge: last column"},
        {-10, 0, 90, 0, 0, "left edge: nothing beyond"},
        {750, 0, 799, 0, kBlack | 49, "right edge: first 50 columns"},
        {0, -4, 5, 0, kBlack | 5, "top edge: rows from 4"},
        {0, -4, 5, 6, 0, "top edge: six rows left"},
        {0, 595, 5, 599, kBlack | 5, "bottom edge"},
    };
    for (auto& c : aCases)
    {
        m_pDevice->Clear(0, 0, 0, 0);
        m_pDevice->DrawSurface(c.x, c.y, pSurface, 0, nullptr);
        EXPECT_EQ(BackPixel(m_pDevice, c.nScreenX, c.nScreenY), c.nExpected) << c.pszWhat;
    }
    // Wholly off the screen on each side: nothing, quietly.
    m_pDevice->Clear(0, 0, 0, 0);
    // The positions include the exact limits: x = 800 is the first column past the right edge, and
    // x = -100 puts the last of 100 columns at -1. The same holds for y = 600 and for y = -10 with
    // ten rows.
    for (auto xy : {std::pair<int, int>{800, 0},
                    {900, 0},
                    {-100, 0},
                    {-200, 0},
                    {0, 600},
                    {0, -10},
                    {0, -50}})
        m_pDevice->DrawSurface(xy.first, xy.second, pSurface, 0, nullptr);
    for (unsigned x : {0u, 99u, 799u})
        for (unsigned y : {0u, 599u})
            EXPECT_EQ(BackPixel(m_pDevice, x, y), 0u) << "nothing drawn at " << x << "," << y;
}

TEST_F(RenderDeviceTest, ColourKeyIsLeftOutOnlyWithFlagOne)
{
    Make(4, 1);
    // The key has to be in the back buffer's format, hence the conversion. At 32 bits alpha is
    // kept, so it stays 0x0000FF00, the value of pixels 1 and 3.
    uint32_t nKey = m_pDevice->ColorToBBColor(0x0000FF00);
    CSurface* pSurface = Surface("Keyed.tga", MakeBitmap32(4, 1, {1, 0x0000FF00, 3, 0x0000FF00}));
    pSurface->SetColorKey(nKey);
    // The background 9 differs from every picture pixel, so it shows exactly where the key was
    // left out.
    m_pDevice->Clear(0, 9, 0, 0);
    m_pDevice->DrawSurface(0, 0, pSurface, 1, nullptr);
    EXPECT_EQ(BackRow(m_pDevice, 0, 0, 4), (std::vector<uint32_t>{1, 9, 3, 9}));
    m_pDevice->DrawSurface(0, 0, pSurface, 0, nullptr);
    EXPECT_EQ(BackRow(m_pDevice, 0, 0, 4), (std::vector<uint32_t>{1, 0xFF00, 3, 0xFF00}));
    pSurface->SetColorKey(m_pDevice->ColorToBBColor(0xFF00FF00));
    m_pDevice->DrawSurface(0, 0, pSurface, 1, nullptr);
    EXPECT_EQ(BackPixel(m_pDevice, 1, 0), 0xFF00u)
        << "opaque green is another key than the alpha-0 green of 24-bit images";
}

TEST_F(RenderDeviceTest, StretchedCopySqueezesAtTheTopLeftAndStopsAtTheScreen)
{
    Make(8, 2);
    CSurface* pSurface = Surface("Two.tga", MakeBitmap32(2, 1, {5, 6}));
    m_pDevice->Clear(0, 0, 0, 0);
    // The rectangle is cut to the screen first, to columns 0 to 4, and the whole picture is then
    // scaled into what is left: two columns for each pixel. Scaling before cutting would have left
    // only the right half, four columns of 6.
    RECT d = {-4, 0, 4, 1};
    m_pDevice->DrawSurface(&d, pSurface, 0, nullptr);
    EXPECT_EQ(BackRow(m_pDevice, 0, 0, 8), (std::vector<uint32_t>{5, 5, 6, 6, 0, 0, 0, 0}))
        << "the whole picture squeezed into 0..4";
    m_pDevice->Clear(0, 0, 0, 0);
    // The same at the right edge: 6 to 12 is cut to 6 to 8, so both pixels still appear, one
    // column each. Row 1 is read to show that the single picture row was stretched downwards as
    // well.
    RECT e = {6, 0, 12, 2};
    m_pDevice->DrawSurface(&e, pSurface, 0, nullptr);
    EXPECT_EQ(BackRow(m_pDevice, 1, 0, 8), (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, 5, 6}));
    // Nothing is compared after this call; the test just has to get through a null destination.
    m_pDevice->DrawSurface(nullptr, pSurface, 0, nullptr);
}

TEST_F(RenderDeviceTest, SourceRectangleOutsideTheImageDrawsNothing)
{
    Make(8, 8);
    CSurface* pSurface = Surface("Small.tga", MakeBitmap32(2, 2, {1, 2, 3, 4}));
    m_pDevice->Clear(0, 0, 0, 0);
    // Pixel (1, 1) of the picture lies inside this rectangle, yet it isn't drawn either: a source
    // rectangle that leaves the image cancels the copy instead of being clipped. The next calls
    // try a negative left edge and the stretched form.
    RECT r = {1, 1, 5, 5};
    m_pDevice->DrawSurface(0, 0, pSurface, 1, &r);
    RECT s = {-3, 0, 1, 1};
    m_pDevice->DrawSurface(2, 2, pSurface, 0, &s);
    RECT d = {0, 0, 4, 4};
    m_pDevice->DrawSurface(&d, pSurface, 0, &r);
    for (unsigned y = 0; y < 8; ++y)
        EXPECT_EQ(BackRow(m_pDevice, y, 0, 8), std::vector<uint32_t>(8, 0)) << "row " << y;
}

TEST_F(RenderDeviceTest, CacheRecordIsMadeOnceAndAccountedInPowersOfTwo)
{
    Make(800, 600, 16, 1);
    CBitmap b;
    b.Init(100, 60, CBitmap::FORMAT_R5G6B5);
    // The size is 100 x 60 pixels at two bytes each, the depth of R5G6B5.
    memset(b.GetPixels(), 0, 100 * 60 * 2);
    CSurface* pSurface = Surface("Hundred.tga", b);
    m_pDevice->BeginScene();
    m_pDevice->DrawSurface(0, 0, pSurface, 0, nullptr);
    const CRenderDeviceDX6::CachedSurface* pRecord =
        m_pDevice->GetCachedSurface(pSurface->GetCacheID());
    ASSERT_NE(pRecord, nullptr);
    // Both sides are rounded up to a power of two, 100 to 128 and 60 to 64, which at two bytes a
    // pixel gives 16384 rather than the 12000 bytes of the picture itself.
    EXPECT_EQ(pRecord->nSize, 2u * 128 * 64);
    // BeginScene has been called once, so the frame number stored with the record is 1.
    EXPECT_EQ(pRecord->nLastFrame, 1u);
    m_pDevice->DrawSurface(10, 10, pSurface, 0, nullptr);
    EXPECT_EQ(m_pDevice->GetCachedSurface(pSurface->GetCacheID()), pRecord) << "the same record";
    m_pDevice->FlushSurfaces();
    EXPECT_EQ(m_pDevice->GetCachedSurface(pSurface->GetCacheID()), nullptr);
}

TEST_F(RenderDeviceTest, EvictionTakesTheOldestUnlessALargerOneFollows)
{
    // Room for three 64 x 64 copies (16 KiB each at 32 bits, as the display
    // pads rows to 256 bytes).
    Plat_SetVideoMemoryBudget(3 * 16384);
    Make(64, 64);
    std::vector<uint32_t> aPixels(64 * 64, kBlack);
    CBitmap b64 = MakeBitmap32(64, 64, aPixels);
    CSurface* a = Surface("A.tga", b64);
    CSurface* b = Surface("B.tga", b64);
    CSurface* c = Surface("C.tga", b64);
    CSurface* d = Surface("D.tga", b64);
    // One scene for each surface gives a, b and c different ages; within a single scene none of
    // them would be the oldest.
    for (CSurface* p : {a, b, c})
    {
        m_pDevice->BeginScene();
        m_pDevice->PreCacheSurface(p);
    }
    m_pDevice->BeginScene();
    // Using a again renews its age, which leaves b as the oldest. The budget is full with three
    // entries, so d can only come in by pushing one out.
    m_pDevice->PreCacheSurface(a); // a is now the most recent
    m_pDevice->PreCacheSurface(d);
    EXPECT_EQ(m_pDevice->GetCachedSurface(b->GetCacheID()), nullptr) << "b was the oldest";
    EXPECT_NE(m_pDevice->GetCachedSurface(a->GetCacheID()), nullptr);
    EXPECT_NE(m_pDevice->GetCachedSurface(c->GetCacheID()), nullptr);
    EXPECT_NE(m_pDevice->GetCachedSurface(d->GetCacheID()), nullptr);

    // A larger copy later in the scan is taken even though it is newer.
    m_pDevice->FlushSurfaces();
    std::vector<uint32_t> aSmall(32 * 32, kBlack);
    CSurface* s = Surface("Small.tga", MakeBitmap32(32, 32, aSmall));
    CSurface* big = Surface("Big.tga", b64);
    m_pDevice->BeginScene();
    // s takes 32 rows padded to 256 bytes, 8192 in all. With big and a at 16384 each that makes
    // 40960 of 49152 bytes, so b no longer fits and something has to go.
    m_pDevice->PreCacheSurface(s);
    m_pDevice->BeginScene();
    m_pDevice->PreCacheSurface(big);
    m_pDevice->PreCacheSurface(a);
    m_pDevice->PreCacheSurface(b);
    // The outcome depends on the order of the scan, which follows the cache ID modulo 4096. Only
    // when s comes before big does the larger entry follow the older one, so the check is left out
    // otherwise.
    if (s->GetCacheID() % 4096 < big->GetCacheID() % 4096)
    {
        EXPECT_NE(m_pDevice->GetCachedSurface(s->GetCacheID()), nullptr)
            << "the small old one stays";
        EXPECT_EQ(m_pDevice->GetCachedSurface(big->GetCacheID()), nullptr);
    }
}

TEST_F(RenderDeviceTest, NoVictimLeftMeansNotDrawn)
{
    // 1024 bytes can't hold the 16384 of this picture, and the cache is empty, so there is nothing
    // to evict. The draw then leaves the back buffer at 0 and makes no entry.
    Plat_SetVideoMemoryBudget(1024);
    Make(64, 64);
    std::vector<uint32_t> aPixels(64 * 64, 5);
    CSurface* p = Surface("TooBig.tga", MakeBitmap32(64, 64, aPixels));
    m_pDevice->Clear(0, 0, 0, 0);
    m_pDevice->DrawSurface(0, 0, p, 0, nullptr);
    EXPECT_EQ(BackPixel(m_pDevice, 0, 0), 0u);
    EXPECT_EQ(m_pDevice->GetCachedSurface(p->GetCacheID()), nullptr);
}

TEST_F(RenderDeviceTest, LostCopiesAreRefilledFromTheBitmap)
{
    Make(2, 1);
    CSurface* p = Surface("Lost.tga", MakeBitmap32(2, 1, {0x11, 0x22}));
    m_pDevice->DrawSurface(0, 0, p, 0, nullptr);
    Plat_LoseSurfaces(m_pDevice->GetDisplay());
    m_pDevice->Present(); // restores the back buffer
    // Wipes what the first draw may have left, so that the values compared below must come from
    // the second one.
    m_pDevice->Clear(0, 0, 0, 0);
    m_pDevice->DrawSurface(0, 0, p, 0, nullptr);
    EXPECT_EQ(BackRow(m_pDevice, 0, 0, 2), (std::vector<uint32_t>{0x11, 0x22}));
}

// A picture in the back buffer's format is drawn where it lies, and the
// entry goes with the picture's pixels or the device, whichever goes first.
TEST_F(RenderDeviceTest, SurfacesInTheBackBufferFormatAreDrawnInPlace)
{
    Make(2, 1);
    CSurface* p = Surface("InPlace.tga", MakeBitmap32(2, 1, {0x11, 0x22}));
    m_pDevice->DrawSurface(0, 0, p, 0, nullptr);
    const CRenderDeviceDX6::CachedSurface* pRecord = m_pDevice->GetCachedSurface(p->GetCacheID());
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->pInPlace, p);
    EXPECT_EQ(p->GetDrawnInPlaceBy(), m_pDevice);
    PLAT_LOCK lock;
    ASSERT_EQ(Plat_LockSurface(pRecord->pSurface, &lock), PLAT_DISPLAY_OK);
    // Equal addresses prove that the cached display surface lies directly on the bitmap's pixels.
    EXPECT_EQ(lock.pPixels, p->GetBitmap()->GetPixels()) << "no copy";
    Plat_UnlockSurface(pRecord->pSurface);
    EXPECT_EQ(BackRow(m_pDevice, 0, 0, 2), (std::vector<uint32_t>{0x11, 0x22}));

    // The picture goes first: so does its entry.
    int64_t nID = p->GetCacheID();
    // The test drops the fixture's reference itself, so the list is emptied first; otherwise
    // TearDown would release p a second time. The cache ID was read beforehand because p can't be
    // used after the release.
    m_apSurfaces.clear();
    p->Release();
    EXPECT_EQ(m_pDevice->GetCachedSurface(nID), nullptr);

    // A second device draws a picture the first draws in place from a copy.
    CSurface* q = Surface("Shared.tga", MakeBitmap32(2, 1, {0x33, 0x44}));
    // Caching alone, without a draw, is enough to make the first device the one that q names.
    m_pDevice->PreCacheSurface(q);
    std::unique_ptr<CRenderDeviceDX6> pOther(static_cast<CRenderDeviceDX6*>(
        CObject::StaticConstructObject(CRenderDeviceDX6::StaticGetClass())));
    ASSERT_TRUE(pOther->Init(nullptr, 2, 1, 32, 0, 0, &m_Log));
    pOther->DrawSurface(0, 0, q, 0, nullptr);
    ASSERT_NE(pOther->GetCachedSurface(q->GetCacheID()), nullptr);
    // A picture names a single device as drawing it in place, and for q that is already m_pDevice,
    // so the second device has to keep a copy.
    EXPECT_EQ(pOther->GetCachedSurface(q->GetCacheID())->pInPlace, nullptr);
    EXPECT_EQ(BackRow(pOther.get(), 0, 0, 2), (std::vector<uint32_t>{0x33, 0x44}));
    pOther->Exit();

    // The device goes first: the picture no longer names it.
    m_pDevice->Exit();
    // The picture outlives the device's cache here. A pointer left in it would later lead to a
    // device that is gone.
    EXPECT_EQ(q->GetDrawnInPlaceBy(), nullptr);
}

// A picture drawn in place at 32 bits is drawn from a converted copy once
// the back buffer has gone to 16 bits.
TEST_F(RenderDeviceTest, InPlaceSurfaceIsCopiedAfterAChangeToSixteenBits)
{
    Make(2, 1);
    CSurface* p = Surface("Depth.tga", MakeBitmap32(2, 1, {0xFFFF0000u, 0xFF0000FFu}));
    m_pDevice->DrawSurface(0, 0, p, 0, nullptr);
    ASSERT_EQ(p->GetDrawnInPlaceBy(), m_pDevice);
    // The entry made at 32 bits points at 32-bit pixels, which a 16-bit back buffer can't take
    // directly. The change of format therefore has to drop it.
    ASSERT_TRUE(m_pDevice->SetResolution(2, 1, 16, 1));
    EXPECT_EQ(p->GetDrawnInPlaceBy(), nullptr) << "the change flushed the entry";
    m_pDevice->DrawSurface(0, 0, p, 0, nullptr);
    const CRenderDeviceDX6::CachedSurface* pRecord = m_pDevice->GetCachedSurface(p->GetCacheID());
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(pRecord->pInPlace, nullptr);
    PLAT_LOCK lock;
    ASSERT_EQ(Plat_LockSurface(Plat_GetBackBuffer(m_pDevice->GetDisplay()), &lock),
              PLAT_DISPLAY_OK);
    const uint8_t* pPixels = static_cast<const uint8_t*>(lock.pPixels);
    // The bytes are joined low one first: 0x00 and 0xF8 make 0xF800, the five red bits at the top.
    // The second pixel follows at byte 2, as each takes two bytes.
    EXPECT_EQ(pPixels[0] | (pPixels[1] << 8), 0xF800) << "red in 5-6-5";
    EXPECT_EQ(pPixels[2] | (pPixels[3] << 8), 0x001F) << "blue in 5-6-5";
    Plat_UnlockSurface(Plat_GetBackBuffer(m_pDevice->GetDisplay()));
}

TEST_F(RenderDeviceTest, PalettisedAndSixteenBitSurfacesAreConvertedOnce)
{
    Make(2, 1);
    CBitmap b;
    b.Init(2, 1, CBitmap::FORMAT_P8);
    b.GetPixels()[0] = 3;
    b.GetPixels()[1] = 0;
    // The entry lists red, green, blue and alpha, so index 3 comes out as 0xFF102030. Entry 0
    // isn't set here and is expected to give 0.
    b.GetPalette()->aEntries[3] = CBitmap::PaletteEntry{0x10, 0x20, 0x30, 0xFF};
    CSurface* p = Surface("Mapped.tga", b);
    m_pDevice->DrawSurface(0, 0, p, 0, nullptr);
    EXPECT_EQ(BackPixel(m_pDevice, 0, 0), 0xFF102030u);
    EXPECT_EQ(BackPixel(m_pDevice, 1, 0), 0u);
}

TEST(RenderDeviceFormats, ColorToBBColorForEveryBackBuffer)
{
    struct
    {
        PLAT_PIXELFORMAT format;
        CBitmap::FORMAT eFormat;
        // nIn is A8R8G8B8, and each channel keeps its top bits. Green 0xFF becomes 0x3F << 5 =
        // 0x07E0 in 5-6-5. With one alpha bit, 0x7F gives 0 and 0xFF gives 0x8000. In 4-4-4-4,
        // 0x80C40109 keeps 8, C, 0 and 0, hence 0x8C00. The last layout, 5-5-5 without an alpha
        // mask, maps to FORMAT_NONE and yields 0.
        unsigned long nIn, nOut;
    } aCases[] = {
        {{16, 0xF800, 0x07E0, 0x001F, 0}, CBitmap::FORMAT_R5G6B5, 0xFF00FF00, 0x07E0},
        {{16, 0x7C00, 0x03E0, 0x001F, 0x8000}, CBitmap::FORMAT_A1R5G5B5, 0xFF00FF00, 0x83E0},
        {{16, 0x7C00, 0x03E0, 0x001F, 0x8000}, CBitmap::FORMAT_A1R5G5B5, 0x7FFF0000, 0x7C00},
        {{32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000},
         CBitmap::FORMAT_A8R8G8B8,
         0xFF00FF00,
         0xFF00FF00},
        {{16, 0x0F00, 0x00F0, 0x000F, 0xF000}, CBitmap::FORMAT_A4R4G4B4, 0x80C40109, 0x8C00},
        {{24, 0xFF0000, 0xFF00, 0xFF, 0}, CBitmap::FORMAT_R8G8B8, 0xFFC40109, 0xC40109},
        {{8, 0, 0, 0, 0xFF}, CBitmap::FORMAT_A8, 0x80C40109, 0x80},
        {{16, 0x7C00, 0x03E0, 0x001F, 0}, CBitmap::FORMAT_NONE, 0xFFFFFFFF, 0},
    };
    for (auto& c : aCases)
    {
        // Must come before Init, which picks the back buffer format. The override decides even
        // though Init is asked for 32 bits.
        Plat_SetDisplayFormatOverride(&c.format);
        CRenderDeviceDX6* p = static_cast<CRenderDeviceDX6*>(
            CObject::StaticConstructObject(CRenderDeviceDX6::StaticGetClass()));
        ASSERT_TRUE(p->Init(nullptr, 4, 4, 32, 0, 0, nullptr));
        EXPECT_EQ(p->GetBackBufferFormat(), c.eFormat);
        EXPECT_EQ(p->ColorToBBColor(c.nIn), c.nOut)
            << std::hex << c.nIn << " on " << c.format.nBitCount << " bits";
        p->Exit();
        delete p;
    }
    // This test doesn't use the fixture, so it has to reset the override itself; the last format
    // set belongs to aCases, which ends with this function.
    Plat_SetDisplayFormatOverride(nullptr);
}

TEST_F(RenderDeviceTest, FailingDisplayModeIsLoggedWithItsCode)
{
    m_pDevice = static_cast<CRenderDeviceDX6*>(
        CObject::StaticConstructObject(CRenderDeviceDX6::StaticGetClass()));
    // A depth of 12 bits makes the full-screen mode fail. The whole log is compared, so a second
    // message would fail the test too.
    EXPECT_FALSE(m_pDevice->Init(nullptr, 800, 600, 12, 1, 0, &m_Log));
    EXPECT_EQ(m_Log.m_sText, "CRenderDeviceDX6: The display mode could not be set (0x80DD0006).\n");
    m_Log.m_sText.clear();
    // SetResolution takes no log, so its message must go to the one given to Init, even though
    // that Init failed. In a window the zero width shows up at the back buffer and not at the
    // display mode.
    EXPECT_FALSE(m_pDevice->SetResolution(0, 600, 32, 0));
    EXPECT_EQ(m_Log.m_sText,
              "CRenderDeviceDX6: The back buffer could not be created (0x80DD0001).\n");
}

TEST_F(RenderDeviceTest, RenderinfoReportsDeviceDriverMemoryAndCache)
{
    Make(800, 600);
    CSurface* p = ColumnSurface("Data/Surfaces/UI/Head.tga", 10, 10);
    // Loaded but not drawn, so it has no cache entry and must be missing from the list below.
    ColumnSurface("Data/Surfaces/UI/NotDrawn.tga", 10, 10);
    m_pDevice->DrawSurface(0, 0, p, 0, nullptr);

    CTextOutCapture out;
    EXPECT_EQ(m_pDevice->Execute("RENDERINFO", &out, nullptr), 1);
    EXPECT_EQ(out.m_sText.find("Render device: CRenderDeviceDX6\nDriver:        Software display, "
                               "presented through no window, paced by the display ("),
              0u)
        << out.m_sText;
    EXPECT_NE(out.m_sText.find("Video memory:  64.0 MB ("), std::string::npos) << out.m_sText;

    out.m_sText.clear();
    // The command is matched without regard to case. Execute returns 1 when it took the command,
    // as it also does below for the extra word, where it prints nothing.
    EXPECT_EQ(m_pDevice->Execute("renderinfo cache", &out, nullptr), 1);
    EXPECT_EQ(out.m_sText, "Surface : Data/Surfaces/UI/Head.tga\n");
    out.m_sText.clear();
    EXPECT_EQ(m_pDevice->Execute("renderinfo cache extra", &out, nullptr), 1);
    EXPECT_EQ(out.m_sText, "");
    EXPECT_EQ(m_pDevice->Execute("render", &out, nullptr), 0);
    EXPECT_EQ(m_pDevice->Execute("", &out, nullptr), 0);

    CTList<const char*> lCompletion;
    // With a completion list the start of a name adds the matching command, but the return value
    // stays 0 because nothing was run. "info" adds nothing: a match must begin at the start of the
    // name.
    EXPECT_EQ(m_pDevice->Execute("render", &out, &lCompletion), 0);
    EXPECT_EQ(lCompletion.GetCount(), 1);
    CTList<const char*> lNone;
    m_pDevice->Execute("info", &out, &lNone);
    EXPECT_EQ(lNone.GetCount(), 0);
}

TEST_F(RenderDeviceTest, NotA3DDeviceEvenWhenAsked)
{
    m_pDevice = static_cast<CRenderDeviceDX6*>(
        CObject::StaticConstructObject(CRenderDeviceDX6::StaticGetClass()));
    ASSERT_TRUE(m_pDevice->Init(nullptr, 64, 64, 32, 0, 1, &m_Log));
    EXPECT_EQ(m_pDevice->Is3DDevice(), 0);
    CRenderDevice::DEVICE_CAPS caps;
    // The filler differs from zero in every byte, so the comparison shows that GetCaps cleared the
    // whole structure and didn't merely leave it alone.
    memset(&caps, 0xAB, sizeof(caps));
    m_pDevice->GetCaps(&caps);
    CRenderDevice::DEVICE_CAPS zero;
    memset(&zero, 0, sizeof(zero));
    EXPECT_EQ(memcmp(&caps, &zero, sizeof(caps)), 0);
    m_pDevice->GetCaps(nullptr);
    unsigned w, h, d;
    int f;
    EXPECT_TRUE(m_pDevice->GetResolution(w, h, d, f));
    EXPECT_EQ(std::vector<unsigned>({w, h, d, static_cast<unsigned>(f)}),
              std::vector<unsigned>({64, 64, 32, 0}));
}
