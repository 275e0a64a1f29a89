/*
 * Checks CBitmap by feeding it TGA images assembled byte by byte with TgaBuilder and comparing the
 * decoded pixels, palettes and formats with hand-worked values. Load sends an image through
 * InitFromMemory, and Pixel32 reads back one pixel of a 32-bit result. Images are written bottom
 * row first while GetPixels starts at the top row, so the first bytes in a test end up in the last
 * row. Later tests call StaticConvert directly, using buffers prefilled with a marker so that
 * unwritten or overwritten bytes show. The last one goes through a mounted file system and the
 * resource system to a CSurface.
 */
#include "engine/graphics/Bitmap.h"

#include "engine/graphics/Surface.h"
#include "tests/graphics/TestData.h"
#include "tests/graphics/TgaBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace
{
// Returns the format the bitmap ended up with, or FORMAT_NONE when the image was refused. Leaving
// eFormat at FORMAT_NONE asks for the file's own format.
CBitmap::FORMAT Load(CBitmap& bitmap, const TgaBuilder& tga,
                     CBitmap::FORMAT eFormat = CBitmap::FORMAT_NONE)
{
    return bitmap.InitFromMemory(tga.aBytes.data(), tga.aBytes.size(), eFormat);
}

// Holds only for four-byte formats, with (0, 0) at the top left and rows packed without padding. A
// blue, green, red, alpha byte sequence reads as 0xAARRGGBB on a little-endian machine.
uint32_t Pixel32(const CBitmap& b, unsigned x, unsigned y)
{
    // Copying the bytes avoids reading a uint32_t through a byte pointer.
    uint32_t v;
    memcpy(&v, b.GetPixels() + (y * b.GetWidth() + x) * 4, 4);
    return v;
}
} // namespace

TEST(BitmapTga, EveryDepthLoadsInItsOwnFormatBottomRowFirst)
{
    struct
    {
        unsigned nType, nDepth;
        CBitmap::FORMAT eFormat;
    } aCases[] = {
        {3, 8, CBitmap::FORMAT_A8},       {2, 16, CBitmap::FORMAT_A1R5G5B5},
        {2, 24, CBitmap::FORMAT_R8G8B8},  {2, 32, CBitmap::FORMAT_A8R8G8B8},
        {11, 8, CBitmap::FORMAT_A8},      {10, 16, CBitmap::FORMAT_A1R5G5B5},
        {10, 24, CBitmap::FORMAT_R8G8B8}, {10, 32, CBitmap::FORMAT_A8R8G8B8},
    };
    for (auto& c : aCases)
    {
        // The picture is one pixel wide, so this is also the length of a row and the offset of the
        // second row in the result.
        unsigned nBytes = c.nDepth / 8;
        TgaBuilder tga(c.nType, 1, 2, c.nDepth);
        // Bottom row bytes 0x11.., top row 0x22.. (raw, or two raw packets of one).
        for (unsigned nRow = 0; nRow < 2; ++nRow)
        {
            // Types from 9 up are run-length encoded, so each pixel needs a packet header. A
            // header of 0 means a raw packet of one pixel.
            if (c.nType >= 9)
                tga.Bytes({0});
            for (unsigned i = 0; i < nBytes; ++i)
                tga.Bytes({nRow ? 0x22u : 0x11u});
        }
        CBitmap b;
        ASSERT_EQ(Load(b, tga), c.eFormat) << "type " << c.nType << " depth " << c.nDepth;
        ASSERT_EQ(b.GetWidth(), 1u);
        ASSERT_EQ(b.GetHeight(), 2u);
        EXPECT_EQ(b.GetPixels()[0], 0x22) << "the file's last row is the top row";
        EXPECT_EQ(b.GetPixels()[nBytes], 0x11);
    }
}

TEST(BitmapTga, TopDownDescriptorIsStillReadBottomUp)
{
    TgaBuilder tga(2, 1, 2, 32);
    // Byte 17 is the image descriptor, and bit 0x20 declares a top-left origin. The loader is
    // expected to ignore it, so the second pixel written, 0xFF000002, still lands in the top row.
    tga.aBytes[17] = 0x20;
    tga.Argb(0xFF000001).Argb(0xFF000002);
    CBitmap b;
    ASSERT_EQ(Load(b, tga), CBitmap::FORMAT_A8R8G8B8);
    EXPECT_EQ(Pixel32(b, 0, 0), 0xFF000002u);
}

TEST(BitmapTga, ColorMappedEightBitGetsThePalette)
{
    // Entries: 24-bit (alpha 255); then a 16-bit map with the top bit clear.
    TgaBuilder tga24(1, 2, 1, 8, 2, 24, 0, 1);
    // Map entries are stored blue, green, red, so 0x30, 0x20, 0x10 must come back as red 0x10 and
    // blue 0x30. The two index bytes follow the map, and the first pixel picks entry 1.
    tga24.Bytes({0x30, 0x20, 0x10, 0x03, 0x02, 0x01}).Bytes({1, 0});
    CBitmap b;
    ASSERT_EQ(Load(b, tga24), CBitmap::FORMAT_P8);
    const CBitmap::PaletteEntry& e = b.GetPalette()->aEntries[0];
    EXPECT_EQ((std::vector<int>{e.red, e.green, e.blue, e.alpha}),
              (std::vector<int>{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(b.GetPixels()[0], 1);

    TgaBuilder tga16(1, 1, 1, 8, 1, 16, 0, 1);
    // The bytes form 0x7FFF: each colour is 31 and the top bit is 0. A map entry widens by
    // shifting, 31 * 8 = 248, whereas StaticConvert takes 31 to 255.
    tga16.Bytes({0xFF, 0x7F}).Bytes({0});
    ASSERT_EQ(Load(b, tga16), CBitmap::FORMAT_P8);
    const CBitmap::PaletteEntry& f = b.GetPalette()->aEntries[0];
    EXPECT_EQ((std::vector<int>{f.red, f.green, f.blue, f.alpha}),
              (std::vector<int>{248, 248, 248, 0}));

    // The run-length form of a colour-mapped image: a run of two, a raw one.
    TgaBuilder tgaRle(9, 3, 1, 8, 2, 32, 0, 1);
    // After two four-byte entries, 0x81 repeats index 1 twice and 0x00 introduces one raw index,
    // 0. Index pixels take one byte each in the packets, whatever the entry size.
    tgaRle.Bytes({1, 2, 3, 4, 5, 6, 7, 8}).Bytes({0x81, 1, 0x00, 0});
    ASSERT_EQ(Load(b, tgaRle), CBitmap::FORMAT_P8);
    EXPECT_EQ((std::vector<int>{b.GetPixels()[0], b.GetPixels()[1], b.GetPixels()[2]}),
              (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(b.GetPalette()->aEntries[1].alpha, 8) << "32-bit entries keep their alpha";

    // The type asks for a colour map but the header declares none, so the byte 7 is kept as an
    // alpha value.
    TgaBuilder tgaNoMap(1, 1, 1, 8);
    tgaNoMap.Bytes({7});
    EXPECT_EQ(Load(b, tgaNoMap), CBitmap::FORMAT_A8) << "8 bits without a map is alpha";
}

TEST(BitmapTga, RunLengthPacketContinuesOnTheRowAbove)
{
    // 2 x 2: one run of three, then one raw pixel.
    TgaBuilder tga(10, 2, 2, 32);
    // The low seven bits of a header hold the count less one, so 0x82 is a run of three. It fills
    // both pixels of the bottom row and the left one above, and the raw pixel takes what is left.
    tga.Bytes({0x82}).Argb(0xFF0000AA).Bytes({0x00}).Argb(0xFF0000BB);
    CBitmap b;
    ASSERT_EQ(Load(b, tga), CBitmap::FORMAT_A8R8G8B8);
    EXPECT_EQ(Pixel32(b, 0, 1), 0xFF0000AAu);
    EXPECT_EQ(Pixel32(b, 1, 1), 0xFF0000AAu);
    EXPECT_EQ(Pixel32(b, 0, 0), 0xFF0000AAu) << "the run went on at the row above";
    EXPECT_EQ(Pixel32(b, 1, 0), 0xFF0000BBu);
}

TEST(BitmapTga, RunLengthEndingEarlyStopsAndLeavesZero)
{
    // Two packets promised by the size check, the second cut inside its pixel.
    TgaBuilder tga(10, 200, 1, 32);
    // The first run fills pixels 0 and 1, and 0xFF fills the next 128, up to 129. The last packet
    // has one of its four bytes, so pixel 130 must not be partly written. The 12 bytes pass the
    // size check because 200 pixels could fit in two runs of 5 bytes each.
    tga.Bytes({0x81}).Argb(0xFF000001).Bytes({0xFF}).Argb(0xFF000002).Bytes({0x00, 0x01});
    CBitmap b;
    ASSERT_EQ(Load(b, tga), CBitmap::FORMAT_A8R8G8B8);
    EXPECT_EQ(Pixel32(b, 1, 0), 0xFF000001u);
    EXPECT_EQ(Pixel32(b, 2, 0), 0xFF000002u);
    EXPECT_EQ(Pixel32(b, 129, 0), 0xFF000002u);
    EXPECT_EQ(Pixel32(b, 130, 0), 0u) << "nothing was read for it";
    EXPECT_EQ(Pixel32(b, 199, 0), 0u);
}

TEST(BitmapTga, RunLengthEndingEarlyClearsTheRowsAboveToo)
{
    // The picture before leaves its bytes in the memory the next one gets.
    TgaBuilder full(10, 3, 3, 32);
    // A single run of nine sets every byte of the 3 x 3 picture to 0xFF, so anything left
    // uncleared later is easy to see.
    full.Bytes({0x88}).Argb(0xFFFFFFFF);
    TgaBuilder cut(10, 3, 3, 32);
    // The run of four covers the bottom row and the first pixel of the middle row. The header
    // after it has no pixel bytes at all, so the other five pixels must read zero.
    cut.Bytes({0x83}).Argb(0xFF000007).Bytes({0x00});
    CBitmap b;
    ASSERT_EQ(Load(b, full), CBitmap::FORMAT_A8R8G8B8);
    ASSERT_EQ(Load(b, cut), CBitmap::FORMAT_A8R8G8B8);
    EXPECT_EQ(Pixel32(b, 2, 2), 0xFF000007u);
    EXPECT_EQ(Pixel32(b, 0, 1), 0xFF000007u) << "the run went on at the row above";
    // These are the five pixels the data never reached: two in the middle row and the whole top
    // row.
    for (auto xy : {std::pair<int, int>{1, 1}, {2, 1}, {0, 0}, {1, 0}, {2, 0}})
        EXPECT_EQ(Pixel32(b, xy.first, xy.second), 0u) << xy.first << "," << xy.second;
}

TEST(BitmapTga, HeadersPromisingMoreThanTheFileHoldsAreRefused)
{
    CBitmap b;
    TgaBuilder huge(2, 65535, 65535, 32);
    huge.Argb(0);
    EXPECT_EQ(Load(b, huge), CBitmap::FORMAT_NONE) << "65535 x 65535 from a few bytes";
    // Even at 128 pixels a packet this picture needs over 33 million packets, and the file holds
    // one. Run-length data can't be checked against its exact size, only against the least it
    // could take.
    TgaBuilder hugeRle(10, 65535, 65535, 32);
    hugeRle.Bytes({0xFF}).Argb(0);
    EXPECT_EQ(Load(b, hugeRle), CBitmap::FORMAT_NONE);
    TgaBuilder shortRaw(2, 2, 2, 24);
    // Four pixels of three bytes need 12 bytes, and 11 are given.
    shortRaw.Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    EXPECT_EQ(Load(b, shortRaw), CBitmap::FORMAT_NONE) << "one byte short";
    TgaBuilder shortMap(1, 1, 1, 8, 300, 24, 0, 1);
    // 300 entries of three bytes need 900 bytes before the pixels even start.
    shortMap.Bytes({0, 0, 0});
    EXPECT_EQ(Load(b, shortMap), CBitmap::FORMAT_NONE) << "a colour map that is not there";
    // The header announces a 200-byte identification field, but the file is cut to 100 bytes, so
    // the pixel data would begin past its end.
    TgaBuilder shortId(2, 1, 1, 32, 0, 0, 200);
    shortId.aBytes.resize(100);
    EXPECT_EQ(Load(b, shortId), CBitmap::FORMAT_NONE);
    // A TGA header takes 18 bytes, so with 17 the last field can't be read. The buffer itself is
    // longer; only the size passed in counts.
    EXPECT_EQ(b.InitFromMemory(huge.aBytes.data(), 17, CBitmap::FORMAT_NONE), CBitmap::FORMAT_NONE)
        << "shorter than a header";
}

TEST(BitmapTga, AcceptanceByDepthAndType)
{
    CBitmap b;
    // Two bytes are enough for a 12-bit pixel, so the refusal is due to the depth and not to
    // missing data.
    TgaBuilder depth12(2, 1, 1, 12);
    depth12.Bytes({0, 0});
    EXPECT_EQ(Load(b, depth12), CBitmap::FORMAT_NONE);
    TgaBuilder badType(4, 1, 1, 32);
    badType.Argb(0);
    EXPECT_EQ(Load(b, badType), CBitmap::FORMAT_NONE);
    // The last argument is the colour map type. A value of 2 is refused even though the
    // true-colour pixel would need no map.
    TgaBuilder badMapType(2, 1, 1, 32, 0, 0, 0, 2);
    badMapType.Argb(0);
    EXPECT_EQ(Load(b, badMapType), CBitmap::FORMAT_NONE);

    TgaBuilder type0(0, 3, 2, 8);
    ASSERT_EQ(Load(b, type0), CBitmap::FORMAT_A8) << "depth 8 is accepted whatever the type";
    EXPECT_EQ(b.GetWidth(), 3u);
    EXPECT_EQ(b.GetHeight(), 2u);
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(b.GetPixels()[i], 0) << "no pixel data, cleared";
    // Type 0 carries no pixels to measure against the file, so the picture's size has to be
    // refused in itself. Its 4,294,836,225 bytes still fit an unsigned 32-bit number, so a test
    // for wrap-around would not catch it.
    TgaBuilder hugeEmpty(0, 65535, 65535, 8);
    EXPECT_EQ(Load(b, hugeEmpty), CBitmap::FORMAT_NONE) << "4 GiB from a header alone";
}

TEST(BitmapTga, RequestedFormatConvertsAndPaletteTargetFails)
{
    TgaBuilder tga(2, 1, 1, 24);
    tga.Bytes({0xFF, 0x00, 0xFF}); // blue, green, red: magenta
    CBitmap b;
    ASSERT_EQ(Load(b, tga, CBitmap::FORMAT_R5G6B5), CBitmap::FORMAT_R5G6B5);
    // The low byte comes first. Red 31 in the top five bits and blue 31 in the bottom five give
    // 0xF81F.
    EXPECT_EQ(b.GetPixels()[0] | (b.GetPixels()[1] << 8), 0xF81F);
    EXPECT_EQ(Load(b, tga, CBitmap::FORMAT_P8), CBitmap::FORMAT_NONE);

    TgaBuilder mapped(1, 1, 1, 8, 1, 32, 0, 1);
    // The entry's bytes are blue, green, red, alpha, which read as 0x80030201 once index 0 is
    // replaced by its colour.
    mapped.Bytes({0x01, 0x02, 0x03, 0x80}).Bytes({0});
    ASSERT_EQ(Load(b, mapped, CBitmap::FORMAT_A8R8G8B8), CBitmap::FORMAT_A8R8G8B8);
    EXPECT_EQ(Pixel32(b, 0, 0), 0x80030201u) << "looked up in the colour map";
}

// A 24-bit file asked for in 32 bits is read straight into them; the bytes
// must be those of its own decode converted afterwards, cut data included.
TEST(BitmapTga, TrueColourReadIntoThirtyTwoBitsAsDecodeThenConvert)
{
    TgaBuilder raw(2, 3, 2, 24);
    raw.Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18});
    TgaBuilder rle(10, 3, 2, 24);
    // A run of four crosses from the bottom row into the next, and a raw packet of two completes
    // the six pixels.
    rle.Bytes({0x83, 0x10, 0x20, 0x30, 0x01, 0xA1, 0xA2, 0xA3, 0xB1, 0xB2, 0xB3});
    TgaBuilder cut(10, 3, 3, 24);
    // The raw packet after the run of four holds one byte of three, so both ways of loading must
    // leave the same pixels at zero.
    cut.Bytes({0x83, 0x07, 0x08, 0x09, 0x00, 0xC1});
    TgaBuilder mapped(1, 2, 1, 8, 2, 24, 0, 1);
    mapped.Bytes({1, 2, 3, 4, 5, 6, 1, 0});
    for (const TgaBuilder* pTga : {&raw, &rle, &cut, &mapped})
    {
        CBitmap own, wide;
        ASSERT_NE(Load(own, *pTga), CBitmap::FORMAT_NONE);
        ASSERT_EQ(Load(wide, *pTga, CBitmap::FORMAT_A8R8G8B8), CBitmap::FORMAT_A8R8G8B8);
        size_t nPixels = static_cast<size_t>(own.GetWidth()) * own.GetHeight();
        // The filler makes a byte that StaticConvert leaves unwritten differ from the loaded
        // picture. A pitch of 0 below stands for tightly packed rows.
        std::vector<uint8_t> aExpected(nPixels * 4, 0xEE);
        ASSERT_TRUE(CBitmap::StaticConvert(aExpected.data(), 0, CBitmap::FORMAT_A8R8G8B8,
                                           own.GetPixels(), own.GetPalette(), 0, own.GetFormat(),
                                           own.GetWidth(), own.GetHeight(), 0));
        EXPECT_EQ(std::vector<uint8_t>(wide.GetPixels(), wide.GetPixels() + nPixels * 4), aExpected)
            << "type " << static_cast<int>(pTga->aBytes[2]);
    }
}

TEST(BitmapConvert, DecodeAndEncodeTables)
{
    // Narrowing scales and cuts off rather than shifting. Red 0x30 becomes 48 * 31 / 255 = 5,
    // green 0x20 becomes 3 and blue 0x10 becomes 1, which gives 0x1461, stored as 0x61, 0x14. In
    // the same way alpha 0x80 becomes 128 * 15 / 255 = 7 in four bits, where a shift would give 8.
    struct
    {
        CBitmap::FORMAT eFrom;
        std::vector<uint8_t> aIn;
        CBitmap::FORMAT eTo;
        std::vector<uint8_t> aOut;
    } aCases[] = {
        // No alpha in 24 bits: the 1-5-5-5 alpha bit clears, A8 is zero.
        {CBitmap::FORMAT_R8G8B8, {0xFF, 0xFF, 0xFF}, CBitmap::FORMAT_A1R5G5B5, {0xFF, 0x7F}},
        {CBitmap::FORMAT_R8G8B8, {0xFF, 0xFF, 0xFF}, CBitmap::FORMAT_A8, {0}},
        // Only alpha 255 sets the alpha bit.
        {CBitmap::FORMAT_A8R8G8B8,
         {0x10, 0x20, 0x30, 0xFE},
         CBitmap::FORMAT_A1R5G5B5,
         {0x61, 0x14}},
        {CBitmap::FORMAT_A8R8G8B8,
         {0xFF, 0x00, 0x00, 0xFF},
         CBitmap::FORMAT_A1R5G5B5,
         {0x1F, 0x80}},
        {CBitmap::FORMAT_R5G6B5, {0xE0, 0x07}, CBitmap::FORMAT_A8R8G8B8, {0, 0xFF, 0, 0}},
        {CBitmap::FORMAT_A4R4G4B4,
         {0x21, 0xF3},
         CBitmap::FORMAT_A8R8G8B8,
         {0x11, 0x22, 0x33, 0xFF}},
        {CBitmap::FORMAT_A8, {0x80}, CBitmap::FORMAT_A4R4G4B4, {0x00, 0x70}},
        {CBitmap::FORMAT_A8R8G8B8,
         {0xFF, 0x80, 0x00, 0x40},
         CBitmap::FORMAT_A4R4G4B4,
         {0x7F, 0x30}},
        {CBitmap::FORMAT_A1R5G5B5, {0x00, 0xFC}, CBitmap::FORMAT_R8G8B8, {0, 0, 0xFF}},
    };
    for (auto& c : aCases)
    {
        // Sized to one pixel of the target format and prefilled, so a byte that isn't written
        // fails the comparison.
        std::vector<uint8_t> aOut(c.aOut.size(), 0xCC);
        EXPECT_TRUE(CBitmap::StaticConvert(aOut.data(), 0, c.eTo, c.aIn.data(), nullptr, 0, c.eFrom,
                                           1, 1, 0));
        EXPECT_EQ(aOut, c.aOut) << "format " << c.eFrom << " to " << c.eTo;
    }
}

// Whole pictures convert row by row (an 8-bit source through a table of its
// values) into exactly what each pixel converts to alone, with padded rows on
// both sides.
TEST(BitmapConvert, PicturesConvertLikeTheirPixelsOneByOne)
{
    const CBitmap::FORMAT aeFormats[] = {CBitmap::FORMAT_A8,       CBitmap::FORMAT_P8,
                                         CBitmap::FORMAT_R5G6B5,   CBitmap::FORMAT_A1R5G5B5,
                                         CBitmap::FORMAT_A4R4G4B4, CBitmap::FORMAT_R8G8B8,
                                         CBitmap::FORMAT_A8R8G8B8};
    // Each channel follows its own sequence, so channels swapped in the palette lookup would show
    // in the result.
    CBitmap::Palette palette;
    for (unsigned int i = 0; i < 256; ++i)
        palette.aEntries[i] =
            CBitmap::PaletteEntry{static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i),
                                  static_cast<uint8_t>(i * 13 + 5), static_cast<uint8_t>(i * 3)};
    const unsigned int nWidth = 5, nHeight = 3;
    for (CBitmap::FORMAT eFrom : aeFormats)
    {
        // Three spare bytes end each source row and two end each destination row. The pitches
        // differ, so using one in place of the other would shift the rows.
        unsigned int nIn = CBitmap::StaticGetBitsPerPixel(eFrom) / 8, nInPitch = nWidth * nIn + 3;
        std::vector<uint8_t> aSource(nInPitch * nHeight);
        // 37 is odd, so the values don't repeat within 256 bytes, and the largest source here has
        // 69. Reading the wrong byte therefore shows.
        for (size_t i = 0; i < aSource.size(); ++i)
            aSource[i] = static_cast<uint8_t>(i * 37 + 11);
        for (CBitmap::FORMAT eTo : aeFormats)
        {
            // StaticConvert refuses a palettised destination, so P8 takes part only as a source.
            if (eTo == CBitmap::FORMAT_P8)
                continue;
            unsigned int nOut = CBitmap::StaticGetBitsPerPixel(eTo) / 8,
                         nOutPitch = nWidth * nOut + 2;
            // Both buffers start with the same filler and are compared whole, so a write into the
            // padding of a row fails too.
            std::vector<uint8_t> aWhole(nOutPitch * nHeight, 0xCC), aExpected = aWhole;
            ASSERT_TRUE(CBitmap::StaticConvert(aWhole.data(), nOutPitch, eTo, aSource.data(),
                                               &palette, nInPitch, eFrom, nWidth, nHeight, 0));
            for (unsigned int y = 0; y < nHeight; ++y)
                for (unsigned int x = 0; x < nWidth; ++x)
                    CBitmap::StaticConvert(&aExpected[y * nOutPitch + x * nOut], 0, eTo,
                                           &aSource[y * nInPitch + x * nIn], &palette, 0, eFrom, 1,
                                           1, 0);
            EXPECT_EQ(aExpected, aWhole) << "format " << eFrom << " to " << eTo;
        }
    }
}

TEST(BitmapConvert, PitchesAndRefusals)
{
    uint8_t aSource[4] = {1, 2, 3, 4};
    uint8_t aDest[6];
    memset(aDest, 0xCC, sizeof(aDest));
    // The destination pitch of 3 leaves one byte after each two-pixel row, while the source pitch
    // of 0 reads its rows back to back.
    ASSERT_TRUE(CBitmap::StaticConvert(aDest, 3, CBitmap::FORMAT_A8, aSource, nullptr, 0,
                                       CBitmap::FORMAT_A8, 2, 2, 0));
    EXPECT_EQ(std::vector<uint8_t>(aDest, aDest + 6),
              (std::vector<uint8_t>{1, 2, 0xCC, 3, 4, 0xCC}))
        << "the bytes between destination rows stay";
    EXPECT_FALSE(CBitmap::StaticConvert(aDest, 0, CBitmap::FORMAT_P8, aSource, nullptr, 0,
                                        CBitmap::FORMAT_P8, 1, 1, 0))
        << "a palettised destination is never written";
    EXPECT_FALSE(CBitmap::StaticConvert(aDest, 0, CBitmap::FORMAT_A8, aSource, nullptr, 0,
                                        CBitmap::FORMAT_P8, 1, 1, 0))
        << "no palette to read";
}

TEST(Bitmap, InitCopyAndExit)
{
    CBitmap b;
    EXPECT_EQ(b.Init(4, 4, CBitmap::FORMAT_NONE), CBitmap::FORMAT_NONE);
    EXPECT_EQ(b.GetPixels(), nullptr);
    ASSERT_EQ(b.Init(2, 1, CBitmap::FORMAT_R5G6B5), CBitmap::FORMAT_R5G6B5);
    memcpy(b.GetPixels(), "\x01\x02\x03\x04", 4);
    // The palette can be reached although this format doesn't use one, and the copy must carry it
    // along.
    b.GetPalette()->aEntries[5].red = 9;
    CBitmap copy(b);
    EXPECT_NE(copy.GetPixels(), b.GetPixels()) << "the copy owns its own pixels";
    EXPECT_EQ(memcmp(copy.GetPixels(), b.GetPixels(), 4), 0);
    EXPECT_EQ(copy.GetPalette()->aEntries[5].red, 9);
    // Width is reset but the format stays, so the format alone doesn't tell whether a bitmap holds
    // a picture.
    b.Exit();
    EXPECT_EQ(b.GetWidth(), 0u);
    EXPECT_EQ(b.GetFormat(), CBitmap::FORMAT_R5G6B5) << "Exit keeps the format";
}

TEST(BitmapTga, FileIsReadThroughTheFileSystemIntoASurface)
{
    CTestData data;
    TgaBuilder tga(2, 1, 1, 24);
    tga.Bytes({0x01, 0x02, 0x03});
    data.Write("Data/Surfaces/One.tga", tga.aBytes);
    data.Write("Data/Surfaces/Bad.tga", "not an image at all");
    CFileSystem* pFileSys = data.Mount();
    CBitmap b;
    EXPECT_EQ(b.Init(pFileSys, "data/surfaces/one.tga", CBitmap::FORMAT_A8R8G8B8),
              CBitmap::FORMAT_A8R8G8B8)
        << "names are matched without regard to case";
    EXPECT_EQ(Pixel32(b, 0, 0), 0x00030201u) << "24-bit pixels decode to alpha 0";
    EXPECT_EQ(b.Init(pFileSys, "Data/Surfaces/Missing.tga", CBitmap::FORMAT_NONE),
              CBitmap::FORMAT_NONE);

    CSurface* pSurface = static_cast<CSurface*>(CResource::StaticConstructResource(
        CSurface::StaticGetClass(), pFileSys, "Data/Surfaces/One.tga", nullptr));
    ASSERT_NE(pSurface, nullptr);
    EXPECT_EQ(pSurface->GetFormat(), CBitmap::FORMAT_R8G8B8) << "kept in the file's own format";
    EXPECT_EQ(pSurface->GetColorKey(), 0u);
    // Resources are shared by name, so this reference is given up before the loop asks for the
    // same file and expects another format.
    pSurface->Release();
    // For a 32-bit display a 24-bit picture comes in its format; for a
    // 16-bit one it keeps its own, to be converted by the device.
    for (auto eDisplay : {CBitmap::FORMAT_A8R8G8B8, CBitmap::FORMAT_R5G6B5})
    {
        CSurface::StaticSetDisplayFormat(eDisplay);
        pSurface = static_cast<CSurface*>(CResource::StaticConstructResource(
            CSurface::StaticGetClass(), pFileSys, "Data/Surfaces/One.tga", nullptr));
        // The display format is shared by all surfaces. It is put back before the assertion, which
        // would leave the test at once on failure and let the setting reach later tests.
        CSurface::StaticSetDisplayFormat(CBitmap::FORMAT_NONE);
        ASSERT_NE(pSurface, nullptr);
        EXPECT_EQ(pSurface->GetFormat(), eDisplay == CBitmap::FORMAT_A8R8G8B8
                                             ? CBitmap::FORMAT_A8R8G8B8
                                             : CBitmap::FORMAT_R8G8B8);
        EXPECT_EQ(pSurface->GetBitmap()->GetFormat(), pSurface->GetFormat());
        pSurface->Release();
    }
    // The text has 19 characters, one more than a TGA header, so it must be refused for its
    // contents, such as a depth byte of 97, and not for its length.
    EXPECT_EQ(CResource::StaticConstructResource(CSurface::StaticGetClass(), pFileSys,
                                                 "Data/Surfaces/Bad.tga", nullptr),
              nullptr);
}
