#include "engine/graphics/TextBox.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDeviceDX6.h"
#include "tests/graphics/GraphicsTestUtil.h"
#include "tests/graphics/TestData.h"
#include "tests/graphics/TgaBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// A font of height 2 whose glyph pixels name themselves: the value is
// 0xFF000000 | code << 8 | column within the glyph. Widths: A 3, B 2, C 4,
// '.' 1, blank 2, W 10. The rest of the image is the key (green).
struct GLYPH
{
    char c;
    unsigned nWidth;
};
const GLYPH kGlyphs[] = {{'A', 3}, {'B', 2}, {'C', 4}, {'.', 1}, {' ', 2}, {'W', 10}};

class TextBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        unsigned nWidth = 0;
        std::string sGlyphs;
        for (const GLYPH& g : kGlyphs)
        {
            char sz[64];
            snprintf(sz, sizeof(sz), "%x %u 0 %u\n", static_cast<unsigned>(g.c), nWidth, g.nWidth);
            sGlyphs += sz;
            nWidth += g.nWidth;
        }
        TgaBuilder tga(2, nWidth, 2, 32);
        for (unsigned y = 0; y < 2; ++y)
            for (const GLYPH& g : kGlyphs)
                for (unsigned x = 0; x < g.nWidth; ++x)
                    tga.Argb(0xFF000000u | (static_cast<unsigned>(g.c) << 8) | x);
        m_Data.Write("glyphs.tga", tga.aBytes);
        m_Data.Write("test.fnt", "font test 2 { surface glyphs.tga {\n" + sGlyphs + "} }");
        m_pFont = static_cast<CFont*>(CResource::StaticConstructResource(
            CFont::StaticGetClass(), m_Data.Mount(), "test.fnt", nullptr));
        ASSERT_NE(m_pFont, nullptr);
        m_pDevice = static_cast<CRenderDeviceDX6*>(
            CObject::StaticConstructObject(CRenderDeviceDX6::StaticGetClass()));
        ASSERT_TRUE(m_pDevice->Init(nullptr, 40, 12, 32, 0, 0, nullptr));
        m_pFont->SetColorKey(m_pDevice->ColorToBBColor(0x0000FF00));
        m_pDevice->Clear(0, 0, 0, 0);
    }
    void TearDown() override
    {
        if (m_pFont)
            m_pFont->Release();
        if (m_pDevice)
        {
            m_pDevice->Exit();
            delete m_pDevice;
        }
    }
    void Draw(const char* psz, RECT rect, unsigned nFlags, POINT* pOffset = nullptr)
    {
        DrawTextBox(m_pDevice, psz, static_cast<unsigned>(strlen(psz)), m_pFont, &rect, nFlags,
                    pOffset);
    }
    // One character per pixel of a screen row: the glyph's letter, '-' for
    // nothing drawn.
    std::string Row(unsigned y, unsigned x0 = 0, unsigned x1 = 40)
    {
        std::string s;
        for (uint32_t v : BackRow(m_pDevice, y, x0, x1))
            s += v == 0 ? '-' : static_cast<char>((v >> 8) & 0xFF);
        return s;
    }
    // The column within its glyph of the pixel at (x, y).
    unsigned Column(unsigned x, unsigned y) { return BackPixel(m_pDevice, x, y) & 0xFF; }

    CTestData m_Data;
    CFont* m_pFont = nullptr;
    CRenderDeviceDX6* m_pDevice = nullptr;
};
} // namespace

TEST_F(TextBoxTest, OneLineAlignments)
{
    struct
    {
        unsigned nFlags;
        RECT rect;
        unsigned y;
        const char* pszRow;
    } aCases[] = {
        {0x40, {2, 1, 20, 5}, 1, "--AAABBCCCC-------------------"},
        {0x44, {2, 1, 20, 5}, 1, "-----------AAABBCCCC----------"}, // last touches the right
        {0x42, {2, 1, 20, 5}, 1, "-------AAABBCCCC--------------"}, // 2 + 9 - 4
        {0x60, {2, 1, 20, 5}, 3, "--AAABBCCCC-------------------"}, // bottom: 5 - 2
        {0x50, {2, 1, 20, 6}, 2, "--AAABBCCCC-------------------"}, // 1 + 2 - 1
        {0x70, {2, 1, 20, 5}, 3, "--AAABBCCCC-------------------"}, // bottom wins
        {0x46, {2, 1, 20, 5}, 1, "-----------AAABBCCCC----------"}, // right wins
    };
    for (auto& c : aCases)
    {
        m_pDevice->Clear(0, 0, 0, 0);
        Draw("ABC", c.rect, c.nFlags);
        EXPECT_EQ(Row(c.y, 0, 30), c.pszRow) << "flags " << std::hex << c.nFlags;
    }
}

TEST_F(TextBoxTest, CentredTextWiderThanTheBoxIsCutOnBothSides)
{
    // W W W is 10 + 2 + 10 + 2 + 10 = 34 wide in a box of 10 from x = 10:
    // the pen starts at 10 + 5 - 17 = -2.
    Draw("W W W", RECT{10, 0, 20, 2}, 0x42);
    EXPECT_EQ(Row(0, 8, 22), "--WWWWWWWWWW--");
    // The first W and the blank after it fall wholly left of the box; the
    // second W fills it exactly.
    EXPECT_EQ(Column(10, 0), 0u);
    EXPECT_EQ(Column(19, 0), 9u);
}

TEST_F(TextBoxTest, GlyphsAreClippedToTheBox)
{
    Draw("ABC", RECT{3, 0, 7, 1}, 0x40, nullptr);
    // A whole at 3..5, B cut after one column at the right edge.
    EXPECT_EQ(Row(0, 0, 10), "---AAAB---");
    EXPECT_EQ(Row(1, 0, 10), "----------") << "cut at the bottom";
    POINT offset = {-1, 0};
    m_pDevice->Clear(0, 0, 0, 0);
    Draw("ABC", RECT{3, 0, 12, 2}, 0x40, &offset);
    EXPECT_EQ(Row(0, 0, 12), "---AABBCCCC-");
    EXPECT_EQ(Column(3, 0), 1u) << "A starts one column in";
}

TEST_F(TextBoxTest, DotsEndALongWord)
{
    // Box of 8: the dot limit is 8 - 3 = 5. After C (4) and A (7 > 5) the
    // rest turns into dots, three at most.
    Draw("CACACACA", RECT{0, 0, 8, 2}, 0x40 | 0x80);
    EXPECT_EQ(Row(0, 0, 12), "CCCCAAA.----");
    Draw("CACACACA", RECT{0, 4, 12, 6}, 0x40 | 0x80);
    EXPECT_EQ(Row(4, 0, 16), "CCCCAAACCCC.----")
        << "width 11 > limit 9 after three glyphs; one dot, then the box is full";
    // Box of 10, limit 7: after C C (8) come three dots at 8, 9 and 10; the
    // third lies on the box's edge and is cut, and nothing follows.
    Draw("CCAAAA", RECT{0, 8, 10, 10}, 0x40 | 0x80);
    EXPECT_EQ(Row(8, 0, 12), "CCCCCCCC..--");
}

TEST_F(TextBoxTest, MissingCharactersLeaveNoGap)
{
    Draw("AxB", RECT{0, 0, 20, 2}, 0x44);
    EXPECT_EQ(Row(0, 10, 20), "-----AAABB");
    EXPECT_EQ(TextWidth(m_pFont, "AxB", 3), 5);
    EXPECT_EQ(TextWidth(m_pFont, nullptr, 3), 0);
    EXPECT_EQ(TextWidth(m_pFont, "AB", 0), 0);
}

TEST_F(TextBoxTest, OneLineModeSkipsTheNewline)
{
    Draw("A\nB", RECT{0, 0, 20, 2}, 0x40);
    EXPECT_EQ(Row(0, 0, 8), "AAABB---");
}

TEST_F(TextBoxTest, MultiLineLinesAndVerticalCentre)
{
    Draw("AB\nC\nA", RECT{1, 0, 20, 12}, 0x12);
    // Three lines of 2 in a box of 12 start at 0 + 6 - 3 = 3, each centred.
    EXPECT_EQ(Row(2, 0, 20), "--------------------");
    EXPECT_EQ(Row(3, 0, 20), "--------AAABB-------"); // 1 + 9 - 2
    EXPECT_EQ(Row(5, 0, 20), "--------CCCC--------"); // 1 + 9 - 2
    EXPECT_EQ(Row(7, 0, 20), "---------AAA--------"); // 1 + 9 - 1
    m_pDevice->Clear(0, 0, 0, 0);
    Draw("AB\nC", RECT{0, 0, 20, 12}, 0x04);
    EXPECT_EQ(Row(0, 10, 20), "-----AAABB");
    EXPECT_EQ(Row(2, 10, 20), "------CCCC");
}

TEST_F(TextBoxTest, MultiLineStopsBelowTheBoxAndBottomDrawsNothing)
{
    Draw("A\nB\nC\nA", RECT{0, 0, 10, 3}, 0);
    EXPECT_EQ(Row(0, 0, 5), "AAA--");
    EXPECT_EQ(Row(2, 0, 5), "BB---") << "line 1 starts at 2, within the height 3";
    EXPECT_EQ(Row(3, 0, 5), "-----") << "clipped to the box";
    EXPECT_EQ(Row(4, 0, 5), "-----");
    m_pDevice->Clear(0, 0, 0, 0);
    Draw("ABC", RECT{0, 0, 20, 12}, 0x20);
    for (unsigned y = 0; y < 12; ++y)
        EXPECT_EQ(Row(y, 0, 12), "------------") << "row " << y;
    Draw("ABC", RECT{0, 0, 20, 12}, 0x40);
    DrawTextBox(m_pDevice, "ABC", 0, m_pFont, nullptr, 0x40, nullptr);
}
