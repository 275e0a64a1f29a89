/*
 * Queues typed characters and applies at most one of them per tick to the text inherited from
 * CWnd. OnTick fills and empties the queue, and TakeChar deletes, refuses or appends. CreateWnd
 * converts the initial text by the same style bits, but applies neither the character set nor the
 * length limit to it. OnDraw works out from the glyph widths how many leading characters to hide,
 * so no scroll position is kept between frames.
 */
#include "engine/ui/Edit.h"

#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/TextBox.h"
#include "engine/input/InputDevice.h"
#include "engine/platform/Time.h"

#include <cstdlib>
#include <cstring>
#include <string>

IMPLEMENT_CLASS(CEdit, CWnd);

namespace
{
// Case of Windows-1252 letters, the text encoding of fields and fonts:
// ASCII, the Latin-1 letters from 0xC0 (without the signs 0xD7 and 0xF7 and
// the sharp s, which has no capital), and the four letters of 0x8A to 0x9F.
unsigned char ToUpper(unsigned char c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<unsigned char>(c - 32);
    // 0xFF is left to the switch, since 32 less would give 0xDF, the sharp s. An ordinary letter
    // such as 0xE9 becomes 0xC9.
    if (c >= 0xE0 && c != 0xF7 && c != 0xFF)
        return static_cast<unsigned char>(c - 32);
    switch (c)
    {
    case 0x9A:
    case 0x9C:
    case 0x9E:
        return static_cast<unsigned char>(c - 16);
    case 0xFF:
        return 0x9F;
    }
    return c;
}

unsigned char ToLower(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<unsigned char>(c + 32);
    // Ends at 0xDE because the sharp s at 0xDF would turn into 0xFF.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<unsigned char>(c + 32);
    switch (c)
    {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return static_cast<unsigned char>(c + 16);
    case 0x9F:
        return 0xFF;
    }
    return c;
}

int IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

CEdit::CEdit()
    : m_nPending(0), m_nStyle(0), m_nMaxChars(0xFFFFFFFFul), m_cCursor(0), m_pszCharSet(nullptr)
{
}

CEdit::~CEdit()
{
    free(m_pszCharSet);
}

int CEdit::CreateWnd(CWnd* pParent, const char* pszText, RECT& rect, unsigned long nStyle)
{
    CWnd::CreateWnd(pParent, pszText, rect, nStyle);
    m_nStyle = nStyle ? nStyle : STYLE_LEFT;
    // Overwrites a cursor character set earlier, so SetCursor has to come after CreateWnd.
    m_cCursor = '|';
    if (m_pszText)
    {
        unsigned char* p = reinterpret_cast<unsigned char*>(m_pszText);
        if (m_nStyle & STYLE_UPPERCASE)
            for (; *p; ++p)
                *p = ToUpper(*p);
        else if (m_nStyle & STYLE_LOWERCASE)
            for (; *p; ++p)
                *p = ToLower(*p);
        else if (m_nStyle & STYLE_NUMERIC)
        {
            while (IsDigit(*p))
                ++p;
            *p = '\0';
        }
    }
    return 1;
}

void CEdit::SetCharSet(const char* pszCharSet)
{
    free(m_pszCharSet);
    m_pszCharSet = nullptr;
    if (pszCharSet)
    {
        m_pszCharSet = strdup(pszCharSet);
        if (m_pszCharSet == nullptr)
            abort();
    }
}

void CEdit::GetCharSet(char* pszBuffer, unsigned int nSize)
{
    // Without a set the buffer is left untouched. A longer set is cut: with nSize 4, "abcdef"
    // gives "abc".
    if (pszBuffer == nullptr || nSize == 0 || m_pszCharSet == nullptr)
        return;
    size_t nLength = strlen(m_pszCharSet);
    if (nLength > nSize - 1)
        nLength = nSize - 1;
    memcpy(pszBuffer, m_pszCharSet, nLength);
    pszBuffer[nLength] = '\0';
}

void CEdit::OnTick(CInputDevice* pInput)
{
    CWnd::OnTick(pInput);
    if (ms_pFocus != this)
    {
        m_nPending = 0;
        return;
    }
    if (pInput == nullptr)
        return;
    for (CTList<CInputDevice::Event>::Iterator it = pInput->BeginEvents(); !it.IsEnd(); ++it)
    {
        // A full queue drops further characters.
        if (it->nType == CInputDevice::EVENT_CHAR && m_nPending < PENDING_MAX)
            m_acPending[m_nPending++] = static_cast<unsigned char>(it->nCode & 0xFF);
    }
    if (m_nPending == 0)
        return;
    // Takes the oldest and closes the gap: with a, b and c waiting, a is handled now and b and c
    // move to the front. A character that TakeChar refuses still uses up the tick.
    unsigned char c = m_acPending[0];
    --m_nPending;
    memmove(m_acPending, m_acPending + 1, m_nPending);
    TakeChar(c);
}

void CEdit::TakeChar(unsigned char c)
{
    const unsigned int nLength = m_pszText ? static_cast<unsigned int>(strlen(m_pszText)) : 0;
    // Handled before the limit and the filters, so a full field can still be shortened. The text
    // is cut in place, without SetText.
    if (c == 8)
    {
        if (nLength > 0)
            m_pszText[nLength - 1] = '\0';
        return;
    }
    // Enter, Tab and Escape arrive as characters too; they would end up in a
    // player's name, and a NUL would cut the text short.
    if (c < 32 || c == 127)
        return;
    if (nLength >= m_nMaxChars)
        return;
    if (m_nStyle & STYLE_UPPERCASE)
        c = ToUpper(c);
    else if (m_nStyle & STYLE_LOWERCASE)
        c = ToLower(c);
    else if (m_nStyle & STYLE_NUMERIC)
    {
        if (nLength == 0 ? !(IsDigit(c) || c == '-') : !(IsDigit(c) || c == '.'))
            return;
    }
    // Compared after the case conversion: an upper-case field whose set is "abc" refuses a typed
    // a, because it has become A. A NUL would match the set's terminator, but the control
    // character check above has already refused it.
    if (m_pszCharSet && strchr(m_pszCharSet, c) == nullptr)
        return;
    std::string sText = m_pszText ? m_pszText : "";
    sText += static_cast<char>(c);
    SetText(sText.data(), static_cast<unsigned int>(sText.size()));
}

void CEdit::OnDraw(CRenderDevice* pDevice)
{
    CWnd::OnDraw(pDevice);
    if (pDevice == nullptr)
        return;
    unsigned int nFlags = (m_nStyle & STYLE_MULTILINE) ? 0 : TEXTBOX_ONELINE | TEXTBOX_VCENTER;
    if (m_nStyle & STYLE_LEFT)
        nFlags |= TEXTBOX_LEFT;
    else if (m_nStyle & STYLE_RIGHT)
        nFlags |= TEXTBOX_RIGHT;
    else if (m_nStyle & STYLE_CENTER)
        nFlags |= TEXTBOX_HCENTER;
    RECT inner;
    if (!GetInnerRect(inner) || m_pszText == nullptr || m_pFont == nullptr ||
        !(nFlags & TEXTBOX_ONELINE))
        return;

    const unsigned int nLength = static_cast<unsigned int>(strlen(m_pszText));
    // The asterisks are also what gets measured below, so the cursor follows the glyphs drawn.
    std::string sShown = (m_nStyle & STYLE_PASSWORD) ? std::string(nLength, '*') : m_pszText;

    // Scroll so that the end of the text, where the cursor is, stays inside.
    const int nInnerWidth = inner.right - inner.left;
    // nCursor is the cursor's offset from the left edge, nHidden the number of leading characters
    // left out. With glyphs 10 wide in a field 50 wide, five characters fit and nCursor is 50. The
    // sixth sets it to 40 and hides two, which leaves four drawn and room for the cursor; each
    // later one hides one more.
    int nRunning = 0, nCursor = 0;
    unsigned int nHidden = 0;
    for (unsigned int i = 0; i < nLength; ++i)
    {
        CFont::FindChar glyph;
        int nWidth = 0;
        if (m_pFont->FindCharacter(static_cast<unsigned char>(sShown[i]), &glyph))
            nWidth = glyph.rcSource.right - glyph.rcSource.left;
        nRunning += nWidth;
        if (nRunning <= nInnerWidth)
            nCursor = nRunning;
        else if (nHidden == 0)
        {
            nCursor -= nWidth;
            nHidden = 2;
        }
        else
            ++nHidden;
    }
    // A first character wider than the field would hide more than there is.
    if (nHidden > nLength)
        nHidden = nLength;
    DrawTextBox(pDevice, sShown.data() + nHidden, nLength - nHidden, m_pFont, &inner, nFlags,
                nullptr);

    // Shown while the remainder is 501 to 999 milliseconds, hidden for the rest of each second.
    if (ms_pFocus == this && Plat_GetTickCount() % 1000 > 500)
    {
        RECT cursor = inner;
        cursor.left += nCursor;
        DrawTextBox(pDevice, &m_cCursor, 1, m_pFont, &cursor, nFlags, nullptr);
    }
}
