#include "engine/graphics/TextBox.h"

#include "engine/core/TArray.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDevice.h"

namespace
{
// The state of the line being drawn.
struct PEN
{
    int x;
    int y;
    int nDrawn; // width drawn so far on this line
    int nDots;
};

struct LINE
{
    unsigned int nFirst;
    unsigned int nCount;
    int nWidth;
};

class CTextLayout
{
public:
    CTextLayout(CRenderDevice* pDevice, CFont* pFont, const RECT& rect, unsigned int nFlags)
        : m_pDevice(pDevice), m_pFont(pFont), m_Rect(rect), m_nFlags(nFlags),
          m_bRight((nFlags & TEXTBOX_RIGHT) != 0), m_nRectWidth(rect.right - rect.left),
          m_nLineHeight(static_cast<int>(pFont->GetHeight()))
    {
        CFont::FindChar dot;
        int nDotWidth =
            pFont->FindCharacter('.', &dot) ? dot.rcSource.right - dot.rcSource.left : 0;
        m_nDotLimit = m_nRectWidth - 3 * nDotWidth;
        if (m_nDotLimit < 0)
            m_nDotLimit = 0;
    }

    // Widths of the characters the font has, newlines left out.
    int Measure(const char* p, unsigned int n) const
    {
        int nWidth = 0;
        CFont::FindChar glyph;
        for (unsigned int i = 0; i < n; ++i)
        {
            if (p[i] != '\n' && m_pFont->FindCharacter(static_cast<unsigned char>(p[i]), &glyph))
                nWidth += glyph.rcSource.right - glyph.rcSource.left;
        }
        return nWidth;
    }

    int PenStartX(int nWidth) const
    {
        if (m_bRight)
            return m_Rect.right;
        if (m_nFlags & TEXTBOX_HCENTER)
            return m_Rect.left + (m_Rect.right - m_Rect.left) / 2 - nWidth / 2;
        return m_Rect.left;
    }

    // Draws the characters of one line in layout order; returns when they are
    // used up or the line has no room left.
    void WalkLine(const char* p, unsigned int n, PEN& pen) const
    {
        for (unsigned int k = 0; k < n; ++k)
        {
            unsigned char c = static_cast<unsigned char>(p[m_bRight ? n - 1 - k : k]);
            if (pen.nDrawn > m_nRectWidth)
                return;
            if (c == '\n')
                continue;
            if (m_nFlags & TEXTBOX_DOTS)
            {
                if (pen.nDots == 3)
                    return;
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
        RECT s = glyph.rcSource;
        int w = s.right - s.left;
        int h = s.bottom - s.top;
        if (m_bRight)
            pen.x -= w;
        int x = pen.x, y = pen.y;
        if (pen.x < m_Rect.left)
        {
            s.left += m_Rect.left - pen.x;
            x = m_Rect.left;
        }
        if (pen.x + w > m_Rect.right)
            s.right -= pen.x + w - m_Rect.right;
        if (pen.y < m_Rect.top)
        {
            s.top += m_Rect.top - pen.y;
            y = m_Rect.top;
        }
        if (pen.y + h > m_Rect.bottom)
            s.bottom -= pen.y + h - m_Rect.bottom;
        if (s.left < s.right && s.top < s.bottom)
        {
            if (c != ' ')
                m_pDevice->DrawSurface(x, y, glyph.pSurface, 1, &s);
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
    int m_nRectWidth;
    int m_nDotLimit;

public:
    int m_nLineHeight;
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
    CTextLayout layout(pDevice, pFont, rect, nFlags);
    int nLineHeight = layout.m_nLineHeight;

    if (nFlags & TEXTBOX_ONELINE)
    {
        int nWidth = (nFlags & TEXTBOX_HCENTER) && !(nFlags & TEXTBOX_RIGHT)
                         ? layout.Measure(pszText, nLength)
                         : 0;
        PEN pen;
        pen.x = layout.PenStartX(nWidth) + offset.x;
        pen.y = rect.top;
        if (nFlags & TEXTBOX_BOTTOM)
            pen.y = rect.bottom - nLineHeight;
        else if (nFlags & TEXTBOX_VCENTER)
            pen.y = rect.top + (rect.bottom - rect.top) / 2 - nLineHeight / 2;
        pen.y += offset.y;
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
        if (i == nLength || pszText[i] == '\n')
        {
            line.nCount = i - line.nFirst;
            line.nWidth = layout.Measure(pszText + line.nFirst, line.nCount);
            aLines.Add(line);
            line.nFirst = i + 1;
        }
    }
    int nRectHeight = rect.bottom - rect.top;
    for (int i = 0; i < aLines.GetCount() && i * nLineHeight <= nRectHeight; ++i)
    {
        const LINE& l = aLines[i];
        PEN pen;
        pen.x = layout.PenStartX(l.nWidth) + offset.x;
        if (nFlags & TEXTBOX_VCENTER)
            pen.y = rect.top + (rect.bottom - rect.top) / 2 -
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
    int nWidth = 0;
    CFont::FindChar glyph;
    for (unsigned int i = 0; i < nLength; ++i)
    {
        if (pFont->FindCharacter(static_cast<unsigned char>(pszText[i]), &glyph))
            nWidth += glyph.rcSource.right - glyph.rcSource.left;
    }
    return nWidth;
}
