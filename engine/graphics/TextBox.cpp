/*
 * Lays text out in a box and draws it glyph by glyph. DrawTextBox picks one-line or multi-line
 * mode, works out where each line starts and gives every line a fresh pen; WalkLine then chooses
 * the characters and DrawGlyph clips, draws and moves the pen. The pen carries all state that
 * changes along a line, while the layout object stays constant. TextWidth measures separately,
 * without a box.
 */
#include "engine/graphics/TextBox.h"

#include "engine/core/TArray.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDevice.h"

#include <cstdint>

namespace
{
// Positions and widths are worked out in 64 bits: font heights, offsets and
// boxes may come from data files, and a pen far outside the box must not
// overflow. What is drawn has been clipped to the box, so it fits in 32.
typedef int64_t COORD;

// The state of the line being drawn.
struct PEN
{
    // The left edge of the next glyph, or its right edge when laying from the right.
    COORD x;
    COORD y;
    COORD nDrawn; // width drawn so far on this line
    int nDots;
};

// A stretch of the text between newlines: a start index, a count without the newline, and the
// measured width.
struct LINE
{
    unsigned int nFirst;
    unsigned int nCount;
    COORD nWidth;
};

// Holds what stays the same during one DrawTextBox call. The device and font are borrowed, not
// owned.
class CTextLayout
{
public:
    CTextLayout(CRenderDevice* pDevice, CFont* pFont, const RECT& rect, unsigned int nFlags)
        : m_pDevice(pDevice), m_pFont(pFont), m_Rect(rect), m_nFlags(nFlags),
          m_bRight((nFlags & TEXTBOX_RIGHT) != 0),
          m_nRectWidth(static_cast<COORD>(rect.right) - rect.left),
          m_nLineHeight(pFont->GetHeight())
    {
        CFont::FindChar dot;
        COORD nDotWidth = pFont->FindCharacter('.', &dot)
                              ? static_cast<COORD>(dot.rcSource.right) - dot.rcSource.left
                              : 0;
        // The width after which characters turn into dots, leaving room for three: a box 100 wide
        // with dots 4 wide gives 88. It stays at 0 when the box is narrower than three dots.
        m_nDotLimit = m_nRectWidth - 3 * nDotWidth;
        if (m_nDotLimit < 0)
            m_nDotLimit = 0;
    }

    // Widths of the characters the font has, newlines left out.
    COORD Measure(const char* p, unsigned int n) const
    {
        COORD nWidth = 0;
        CFont::FindChar glyph;
        for (unsigned int i = 0; i < n; ++i)
        {
            if (p[i] != '\n' && m_pFont->FindCharacter(static_cast<unsigned char>(p[i]), &glyph))
                nWidth += static_cast<COORD>(glyph.rcSource.right) - glyph.rcSource.left;
        }
        return nWidth;
    }

    COORD PenStartX(COORD nWidth) const
    {
        // Tested first so that it wins over centring. DrawGlyph steps left by the glyph's width
        // before drawing, so the pen starts on the right edge itself.
        if (m_bRight)
            return m_Rect.right;
        // Only centring uses nWidth. Each half is rounded by itself: a box from 0 to 100 and a
        // width of 31 start at 50 - 15 = 35.
        if (m_nFlags & TEXTBOX_HCENTER)
            return m_Rect.left + (static_cast<COORD>(m_Rect.right) - m_Rect.left) / 2 - nWidth / 2;
        return m_Rect.left;
    }

    // Draws the characters of one line in layout order; returns when they are
    // used up or the line has no room left.
    void WalkLine(const char* p, unsigned int n, PEN& pen) const
    {
        for (unsigned int k = 0; k < n; ++k)
        {
            // Right-aligned text is walked from its last character, so what does not fit, and any
            // dots, fall at the left end.
            unsigned char c = static_cast<unsigned char>(p[m_bRight ? n - 1 - k : k]);
            if (pen.nDrawn > m_nRectWidth)
                return;
            if (c == '\n')
                continue;
            if (m_nFlags & TEXTBOX_DOTS)
            {
                if (pen.nDots == 3)
                    return;
                // A dot takes the place of a character instead of being added. With a limit of 88
                // and glyphs 10 wide, nine glyphs make 90, so the tenth, eleventh and twelfth
                // characters come out as dots; a text of ten characters gets just one.
                if (pen.nDrawn > m_nDotLimit)
                {
                    c = '.';
                    ++pen.nDots;
                }
            }
            DrawGlyph(c, pen);
        }
    }

private:
    void DrawGlyph(unsigned char c, PEN& pen) const
    {
        CFont::FindChar glyph;
        if (!m_pFont->FindCharacter(c, &glyph))
            return;
        COORD nLeft = glyph.rcSource.left, nTop = glyph.rcSource.top;
        COORD nRight = glyph.rcSource.right, nBottom = glyph.rcSource.bottom;
        COORD w = nRight - nLeft;
        COORD h = nBottom - nTop;
        if (m_bRight)
            pen.x -= w;
        COORD x = pen.x, y = pen.y;
        // Clipping moves the source edge and the target together. With the box at 10, the pen at 7
        // and source columns 50 to 58, drawing starts at column 53 and x 10, leaving five columns.
        if (pen.x < m_Rect.left)
        {
            nLeft += m_Rect.left - pen.x;
            x = m_Rect.left;
        }
        if (pen.x + w > m_Rect.right)
            nRight -= pen.x + w - m_Rect.right;
        if (pen.y < m_Rect.top)
        {
            nTop += m_Rect.top - pen.y;
            y = m_Rect.top;
        }
        if (pen.y + h > m_Rect.bottom)
            nBottom -= pen.y + h - m_Rect.bottom;
        // A glyph wholly outside the box uses up no room, though the pen still passes over it. A
        // partly visible one counts with its full width, and so does a space, which needs no
        // drawing.
        if (nLeft < nRight && nTop < nBottom)
        {
            RECT s = {static_cast<int32_t>(nLeft), static_cast<int32_t>(nTop),
                      static_cast<int32_t>(nRight), static_cast<int32_t>(nBottom)};
            if (c != ' ')
                m_pDevice->DrawSurface(static_cast<int>(x), static_cast<int>(y), glyph.pSurface, 1,
                                       &s);
            pen.nDrawn += w;
        }
        if (!m_bRight)
            pen.x += w;
    }

    CRenderDevice* m_pDevice;
    CFont* m_pFont;
    RECT m_Rect;
    unsigned int m_nFlags;
    int m_bRight;
    COORD m_nRectWidth;
    COORD m_nDotLimit;

public:
    COORD m_nLineHeight;
};
} // namespace

void DrawTextBox(CRenderDevice* pDevice, const char* pszText, unsigned int nLength, CFont* pFont,
                 RECT* pRect, unsigned int nFlags, POINT* pOffset)
{
    if (pDevice == nullptr || pszText == nullptr || nLength == 0 || pFont == nullptr ||
        pRect == nullptr)
        return;
    const RECT& rect = *pRect;
    POINT offset = pOffset ? *pOffset : POINT{0, 0};
    // The constructor uses the font at once, so the null checks must come first.
    CTextLayout layout(pDevice, pFont, rect, nFlags);
    COORD nLineHeight = layout.m_nLineHeight;

    if (nFlags & TEXTBOX_ONELINE)
    {
        COORD nWidth = (nFlags & TEXTBOX_HCENTER) && !(nFlags & TEXTBOX_RIGHT)
                           ? layout.Measure(pszText, nLength)
                           : 0;
        PEN pen;
        pen.x = layout.PenStartX(nWidth) + offset.x;
        pen.y = rect.top;
        if (nFlags & TEXTBOX_BOTTOM)
            pen.y = rect.bottom - nLineHeight;
        else if (nFlags & TEXTBOX_VCENTER)
            pen.y = rect.top + (static_cast<COORD>(rect.bottom) - rect.top) / 2 - nLineHeight / 2;
        pen.y += offset.y;
        // The offset counts as width already drawn: with 10 in a box 100 wide, the line ends once
        // its glyphs have used more than 90.
        pen.nDrawn = offset.x;
        pen.nDots = 0;
        layout.WalkLine(pszText, nLength, pen);
        return;
    }

    if (nFlags & TEXTBOX_BOTTOM)
        return;
    CTArray<LINE> aLines(8);
    LINE line = {0, 0, 0};
    for (unsigned int i = 0; i <= nLength; ++i)
    {
        // The end of the text closes the last line; testing it first avoids reading past nLength.
        // "ab\ncd" gives lines at 0 and 3 with two characters each, and a trailing newline adds an
        // empty line.
        if (i == nLength || pszText[i] == '\n')
        {
            line.nCount = i - line.nFirst;
            line.nWidth = layout.Measure(pszText + line.nFirst, line.nCount);
            aLines.Add(line);
            line.nFirst = i + 1;
        }
    }
    COORD nRectHeight = static_cast<COORD>(rect.bottom) - rect.top;
    for (int i = 0; i < aLines.GetCount() && i * nLineHeight <= nRectHeight; ++i)
    {
        const LINE& l = aLines[i];
        PEN pen;
        pen.x = layout.PenStartX(l.nWidth) + offset.x;
        // The lines are centred as one block: three lines of 20 in a box from 0 to 100 start at 50
        // - 30 = 20, then 40 and 60.
        if (nFlags & TEXTBOX_VCENTER)
            pen.y = rect.top + (static_cast<COORD>(rect.bottom) - rect.top) / 2 -
                    (nLineHeight * aLines.GetCount()) / 2 + i * nLineHeight;
        else
            pen.y = rect.top + i * nLineHeight;
        pen.y += offset.y;
        pen.nDrawn = 0;
        pen.nDots = 0;
        layout.WalkLine(pszText + l.nFirst, l.nCount, pen);
    }
}

int TextWidth(CFont* pFont, const char* pszText, unsigned int nLength)
{
    if (pFont == nullptr || pszText == nullptr)
        return 0;
    COORD nWidth = 0;
    CFont::FindChar glyph;
    for (unsigned int i = 0; i < nLength; ++i)
    {
        if (pFont->FindCharacter(static_cast<unsigned char>(pszText[i]), &glyph))
            nWidth += static_cast<COORD>(glyph.rcSource.right) - glyph.rcSource.left;
    }
    // Capped so that narrowing cannot turn a huge sum into a wrong or negative width.
    return nWidth > INT32_MAX ? INT32_MAX : static_cast<int>(nWidth);
}
