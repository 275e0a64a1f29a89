/*
 * Checks CFont by writing small font texts and the pictures they name into test data, then loading
 * them through the resource system. One test follows glyph codes to their source rectangles, and
 * the other expects a null font for each faulty text. LoadFont hands over a reference that the
 * test has to release.
 */
#include "engine/graphics/Font.h"

#include "tests/graphics/TestData.h"
#include "tests/graphics/TgaBuilder.h"

#include <gtest/gtest.h>

namespace
{
// One pixel is enough, since the tests look at glyph rectangles and never at the picture.
std::vector<uint8_t> SmallTga()
{
    TgaBuilder tga(2, 1, 1, 32);
    tga.Argb(1);
    return tga.aBytes;
}

CFont* LoadFont(CFileSystem* pFileSys, const char* pszName)
{
    return static_cast<CFont*>(
        CResource::StaticConstructResource(CFont::StaticGetClass(), pFileSys, pszName, nullptr));
}
} // namespace

TEST(Font, GlyphsAreFoundByCodeWithTheFontHeight)
{
    CTestData data;
    data.Write("a.tga", SmallTga());
    data.Write("b.tga", SmallTga());
    data.Write("f.fnt", "FONT name 16\n"
                        "{\n"
                        "  surface a.tga { 41 10 20 8   0x1041 1 2 3   5a 0 0 4 }\n"
                        "  SURFACE b.tga { 5A 7 7 7 }\n"
                        "}\n");
    // A glyph is a hexadecimal code, with or without 0x, then decimal left, top and width.
    CFont* pFont = LoadFont(data.Mount(), "f.fnt");
    ASSERT_NE(pFont, nullptr);
    EXPECT_EQ(pFont->GetHeight(), 16u);
    CFont::FindChar glyph;
    ASSERT_TRUE(pFont->FindCharacter(65, &glyph));
    // Left 10 plus width 8 gives right 18, and top 20 plus the font height 16 gives bottom 36.
    EXPECT_EQ(std::vector<int>({glyph.rcSource.left, glyph.rcSource.top, glyph.rcSource.right,
                                glyph.rcSource.bottom}),
              std::vector<int>({10, 20, 18, 36}));
    ASSERT_TRUE(pFont->FindCharacter(0x1041, &glyph)) << "same bucket, told apart";
    EXPECT_EQ(glyph.rcSource.left, 1);
    ASSERT_TRUE(pFont->FindCharacter(0x5A, &glyph));
    EXPECT_EQ(glyph.rcSource.left, 7) << "the last definition wins";
    // Values no glyph here has, so a failed lookup that wrote to the record would show.
    CFont::FindChar untouched = {nullptr, {-1, -1, -1, -1}};
    EXPECT_FALSE(pFont->FindCharacter(0x42, &untouched));
    EXPECT_EQ(untouched.rcSource.left, -1) << "the record is left as it was";
    pFont->Release();
}

TEST(Font, FilesThatFail)
{
    const char* apszTexts[] = {
        "font x 16 { surface a.tga { 41 1 2 } }", // a glyph of three numbers
        "font x 16 { }",                          // no surface
        "font x { surface a.tga { } }",           // no height before the block
        "font x 16 { surface missing.tga { } }",
        "font x 16 { surface a.tga }",
        "fnt x 16 { surface a.tga { } }",
    };
    int n = 0;
    for (const char* pszText : apszTexts)
    {
        CTestData data;
        data.Write("a.tga", SmallTga());
        // A name of its own for each case keeps a font from being found under the name of an
        // earlier one.
        std::string sName = "case" + std::to_string(n++) + ".fnt";
        data.Write(sName, pszText);
        CFont* pFont = LoadFont(data.Mount(), sName.c_str());
        EXPECT_EQ(pFont, nullptr) << pszText;
        // Reached only when a faulty text loads after all, because EXPECT_EQ lets the loop go on.
        if (pFont)
            pFont->Release();
    }
}
