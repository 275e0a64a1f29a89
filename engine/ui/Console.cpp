/*
 * Collects written text in one growing heap buffer and edits a single command line beside it. Each
 * tick HandleInput either flips the open state or, while open, hands the events to Update, which
 * edits the line, scrolls, or calls OnEnter and OnTab. Those pass the line to m_pExec with the
 * console itself as the output, so replies end up in Append. Each frame DrawOverlay paints the
 * panel and Draw lays out the text above the prompt. Update raises m_nScroll without an upper
 * bound; Draw brings it back into range.
 */
#include "engine/ui/Console.h"

#include "engine/command/CommandExec.h"
#include "engine/core/TList.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/TextBox.h"
#include "engine/input/InputDevice.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
const unsigned int kLineFlags = TEXTBOX_ONELINE | TEXTBOX_TOP | TEXTBOX_LEFT;
}

CConsole::CConsole(CCommandExec* pExec)
    : m_pszText(nullptr), m_nTextLength(0), m_nTextCapacity(0), m_pExec(pExec), m_nLines(20),
      m_nScroll(0), m_szLine{}, m_bOpen(0), m_nToggleKey(KEY_GRAVE), m_nPanelColor(0xFF101828)
{
    // Allocates the buffer with an empty string, so GetText and Draw find a terminated text before
    // anything is written.
    Append("");
}

CConsole::~CConsole()
{
    free(m_pszText);
}

// The source must not lie inside m_pszText: growing may move the buffer, which also invalidates
// pointers taken earlier from GetText.
void CConsole::Append(const char* pszText)
{
    size_t nLength = strlen(pszText);
    if (m_nTextLength + nLength + 1 > m_nTextCapacity)
    {
        // Doubling keeps a long session's output linear to collect.
        size_t nCapacity = m_nTextCapacity ? m_nTextCapacity : 4096;
        // The 1 is for the terminator. With 4090 characters held and 10 more coming, 4101 bytes
        // are needed, so 4096 becomes 8192.
        while (nCapacity < m_nTextLength + nLength + 1)
            nCapacity *= 2;
        char* pText = static_cast<char*>(realloc(m_pszText, nCapacity));
        if (pText == nullptr)
            abort();
        m_pszText = pText;
        m_nTextCapacity = nCapacity;
    }
    memcpy(m_pszText + m_nTextLength, pszText, nLength + 1);
    m_nTextLength += nLength;
}

void CConsole::Serialize(FORMAT, const char* pszText)
{
    if (pszText)
        Append(pszText);
}

void CConsole::Writef(const char* pszFormat, const char* pszText)
{
    // Formatted at full length: an edit line or a completion can be longer
    // than the sink's formatting buffer.
    std::string s;
    for (const char* p = pszFormat; *p; ++p)
    {
        if (p[0] == '%' && p[1] == 's')
        {
            s += pszText;
            ++p;
        }
        else
            s += *p;
    }
    Log(s.c_str());
}

void CConsole::OnEnter()
{
    // Echoed before the command runs, so that its output follows it in the text. An empty line is
    // echoed too but runs nothing.
    Writef(">%s\n", m_szLine);
    if (m_szLine[0] != '\0' && m_pExec)
    {
        // The line is copied first: the command may write to the console, and
        // a handler is free to keep the line it was given.
        std::string sLine = m_szLine;
        if (!m_pExec->Execute(sLine.c_str(), this, nullptr))
            Log("Command not found.\n");
    }
    m_szLine[0] = '\0';
    m_nScroll = 0;
}

void CConsole::OnTab()
{
    if (m_pExec)
    {
        CTList<const char*> lCompletion;
        m_pExec->Execute(m_szLine, this, &lCompletion);
        // Several names are listed and the line stays as typed, a single name replaces the whole
        // line, and none leaves it alone.
        if (lCompletion.GetCount() > 1)
        {
            Writef(">%s\n", m_szLine);
            for (CTList<const char*>::Iterator it = lCompletion.Begin(); !it.IsEnd(); ++it)
                Writef("%s\n", *it);
        }
        else if (lCompletion.GetCount() == 1)
        {
            const char* pszName = *lCompletion.Begin();
            // The name, a space and the terminator must fit in 1024 bytes, so the longest name
            // accepted has 1021 characters.
            if (pszName && strlen(pszName) < LINE_SIZE - 2)
            {
                strcpy(m_szLine, pszName);
                strcat(m_szLine, " ");
            }
        }
    }
    m_nScroll = 0;
}

void CConsole::Update(CInputDevice* pInput)
{
    if (pInput == nullptr)
        return;
    for (CTList<CInputDevice::Event>::Iterator it = pInput->BeginEvents(); !it.IsEnd(); ++it)
    {
        if (it->nType == CInputDevice::EVENT_KEYDOWN)
        {
            if (it->nCode == KEY_PRIOR)
                ++m_nScroll;
            else if (it->nCode == KEY_NEXT && m_nScroll > 0)
                --m_nScroll;
            continue;
        }
        if (it->nType != CInputDevice::EVENT_CHAR)
            continue;
        const int nChar = it->nCode;
        size_t nLength = strlen(m_szLine);
        if (nChar >= 32 && nChar <= 128)
        {
            // Leaves room for the terminator: at 1023 characters further typing is ignored.
            if (nLength < LINE_SIZE - 1)
            {
                m_szLine[nLength] = static_cast<char>(nChar);
                m_szLine[nLength + 1] = '\0';
            }
        }
        else if (nChar == 13)
            OnEnter();
        else if (nChar == 9)
            OnTab();
        else if (nChar == 8 && nLength > 0)
            m_szLine[nLength - 1] = '\0';
    }
}

void CConsole::Draw(CRenderDevice* pDevice, CFont* pFont, RECT rect, const int64_t& nTime)
{
    if (pDevice == nullptr || pFont == nullptr)
        return;
    const int h = static_cast<int>(pFont->GetHeight());
    const int nTop = rect.top;

    int n = 1;
    for (const char* p = m_pszText; *p; ++p)
        if (*p == '\n')
            ++n;
    // n also counts the part after the last line feed, so 100 finished lines give 101. Scrolling
    // stops at the top of the text: with n = 101 and 20 lines m_nScroll is held to 82, which makes
    // f 0 below.
    if (n - m_nScroll < m_nLines - 1)
        m_nScroll = n - m_nLines + 1 > 0 ? n - m_nLines + 1 : 0;
    int f = n - m_nScroll - m_nLines + 1;
    if (f < 0)
    {
        rect.top += -f * h;
        f = 0;
    }

    // Find line f, then draw up to m_nLines - 2 lines from it.
    const char* pLine = m_pszText;
    for (int i = 0; i < f && pLine; ++i)
    {
        pLine = strchr(pLine, '\n');
        if (pLine)
            ++pLine;
    }
    for (int i = 0; i < m_nLines - 2 && pLine; ++i)
    {
        const char* pEnd = strchr(pLine, '\n');
        unsigned int nLength =
            static_cast<unsigned int>(pEnd ? pEnd - pLine : static_cast<long>(strlen(pLine)));
        DrawTextBox(pDevice, pLine, nLength, pFont, &rect, kLineFlags, nullptr);
        rect.top += h;
        pLine = pEnd ? pEnd + 1 : nullptr;
    }

    // The prompt stands on the console's last line, counted from the top of
    // the rectangle the console was given, and the cursor follows the
    // characters' own widths.
    rect.top = nTop + (m_nLines - 1) * h;
    DrawTextBox(pDevice, ">", 1, pFont, &rect, kLineFlags, nullptr);
    const unsigned int nLineLength = static_cast<unsigned int>(strlen(m_szLine));
    rect.left += TextWidth(pFont, ">", 1);
    DrawTextBox(pDevice, m_szLine, nLineLength, pFont, &rect, kLineFlags, nullptr);
    // nTime counts microseconds: 700000 gives 1 and shows the cursor, 1200000 gives 2 and hides
    // it.
    if ((nTime / 500000) % 2 == 1)
    {
        rect.left += TextWidth(pFont, m_szLine, nLineLength);
        DrawTextBox(pDevice, "_", 1, pFont, &rect, kLineFlags, nullptr);
    }
}

int CConsole::HandleInput(CInputDevice* pInput)
{
    if (pInput == nullptr)
        return m_bOpen;
    for (CTList<CInputDevice::Event>::Iterator it = pInput->BeginEvents(); !it.IsEnd(); ++it)
    {
        // Repeats are ignored, or a held key would keep flipping the console open and shut.
        if (it->nType == CInputDevice::EVENT_KEYDOWN && it->nRepeat == 0 &&
            static_cast<unsigned int>(it->nCode) == m_nToggleKey)
        {
            // The key's own character of this tick is not typed into the line.
            m_bOpen = !m_bOpen;
            return 1;
        }
    }
    if (!m_bOpen)
        return 0;
    Update(pInput);
    return 1;
}

void CConsole::DrawOverlay(CRenderDevice* pDevice, CFont* pFont, const int64_t& nTime,
                           int nScreenWidth)
{
    if (!m_bOpen || pDevice == nullptr || pFont == nullptr)
        return;
    const int h = static_cast<int>(pFont->GetHeight());
    const int nMargin = 4;
    // The margin lies above and below the lines: with h = 16 and 20 lines the panel is 328 high.
    pDevice->DrawRect(0, 0, static_cast<unsigned int>(nScreenWidth),
                      static_cast<unsigned int>(m_nLines * h + 2 * nMargin),
                      pDevice->ColorToBBColor(m_nPanelColor));
    RECT rect = {nMargin, nMargin, nScreenWidth - nMargin, nMargin + m_nLines * h};
    Draw(pDevice, pFont, rect, nTime);
}
