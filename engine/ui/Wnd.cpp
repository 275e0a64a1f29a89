/*
 * Keeps a tree of rectangles linked by parent, first-child and next-sibling pointers, paints it
 * and hands out the focus. CreateWnd hooks a window in at the end of its parent's list, and
 * DestroyWindow empties the window's own list and takes it out again. GetWindowRect climbs the
 * parents to get screen coordinates, and both the click test in OnTick and the painting in OnDraw
 * start from it. The focus is one static pointer shared by all windows. Text and font are only
 * stored here, not painted.
 */
#include "engine/ui/Wnd.h"

#include "engine/graphics/RenderDevice.h"
#include "engine/graphics/Surface.h"
#include "engine/input/InputDevice.h"

#include <cstdlib>
#include <cstring>

IMPLEMENT_CLASS(CWnd, CObject);

CWnd* CWnd::ms_pFocus = nullptr;

CWnd::CWnd()
    : m_pParent(nullptr), m_pNext(nullptr), m_pChild(nullptr), m_pFont(nullptr), m_pszText(nullptr),
      m_nBorderWidth(0), m_BKColor(0), m_BorderColor(0), m_pBKSurface(nullptr),
      m_pBorderSurface(nullptr), m_Rect{0, 0, 0, 0}
{
}

CWnd::~CWnd()
{
    // Inside a destructor this call reaches CWnd's own version, not a derived override. After an
    // earlier DestroyWindow it finds no children and no parent, so it changes nothing.
    DestroyWindow();
    if (ms_pFocus == this)
        ms_pFocus = nullptr;
    free(m_pszText);
    if (m_pBKSurface)
        m_pBKSurface->Release();
    if (m_pBorderSurface)
        m_pBorderSurface->Release();
}

int CWnd::CreateWnd(CWnd* pParent, const char* pszText, RECT& rect, unsigned long)
{
    m_pParent = pParent;
    if (pParent)
    {
        // Walking the links rather than the windows makes an empty list no special case: ppLink
        // then still points at the parent's m_pChild. Being last also means being painted over the
        // earlier siblings.
        CWnd** ppLink = &pParent->m_pChild;
        while (*ppLink)
            ppLink = &(*ppLink)->m_pNext;
        *ppLink = this;
    }
    if (pszText)
        SetWindowTextA(pszText);
    m_Rect = rect;
    return 1;
}

void CWnd::Unlink()
{
    if (m_pParent == nullptr)
        return;
    // ppLink is the pointer that leads to the window, so removing the first child updates the
    // parent's m_pChild by the same assignment.
    for (CWnd** ppLink = &m_pParent->m_pChild; *ppLink; ppLink = &(*ppLink)->m_pNext)
    {
        if (*ppLink == this)
        {
            *ppLink = m_pNext;
            break;
        }
    }
    // A null parent marks the window as unlinked and makes the next Unlink return at once.
    m_pParent = nullptr;
    m_pNext = nullptr;
}

void CWnd::DestroyWindow()
{
    // Each child leaves this list as it is destroyed, so the head moves on.
    while (m_pChild)
    {
        CWnd* pChild = m_pChild;
        // Called before the delete so that a derived override still runs on a whole object. It
        // also unlinks the child, which is what lets the loop end.
        pChild->DestroyWindow();
        delete pChild;
    }
    Unlink();
}

CFont* CWnd::GetFont()
{
    return m_pFont;
}

void CWnd::SetFont(CFont* pFont)
{
    m_pFont = pFont;
}

void CWnd::GetWindowTextA(char* pszBuffer, unsigned int nSize)
{
    // A size of 0 must stop here, because nSize - 1 is unsigned and would wrap. With nSize 4,
    // "Hello" comes out as "Hel" and the NUL.
    if (pszBuffer == nullptr || nSize == 0)
        return;
    const char* pszText = m_pszText ? m_pszText : "";
    size_t nLength = strlen(pszText);
    if (nLength > nSize - 1)
        nLength = nSize - 1;
    memcpy(pszBuffer, pszText, nLength);
    pszBuffer[nLength] = '\0';
}

void CWnd::SetText(const char* pText, unsigned int nLength)
{
    char* pszCopy = static_cast<char*>(malloc(nLength + 1));
    if (pszCopy == nullptr)
        abort();
    // The old text is freed only after the copy, so pText may point into the current m_pszText.
    memcpy(pszCopy, pText, nLength);
    pszCopy[nLength] = '\0';
    free(m_pszText);
    m_pszText = pszCopy;
}

void CWnd::SetWindowTextA(const char* pszText)
{
    if (pszText == nullptr)
    {
        free(m_pszText);
        m_pszText = nullptr;
        return;
    }
    SetText(pszText, static_cast<unsigned int>(strlen(pszText)));
}

void CWnd::GetWindowRect(RECT& rect)
{
    rect = m_Rect;
    if (m_pParent)
    {
        RECT parent;
        // Recursion ends at the window without parent. Only the parent's left and top are added,
        // to all four edges, so the size stays: a child {10, 20, 60, 40} in a parent at (100, 50)
        // gives {110, 70, 160, 90}.
        m_pParent->GetWindowRect(parent);
        rect.left += parent.left;
        rect.right += parent.left;
        rect.top += parent.top;
        rect.bottom += parent.top;
    }
}

void CWnd::GetClientRect(RECT& rect)
{
    rect = m_Rect;
}

void CWnd::SetBKColor(unsigned long nColor)
{
    m_BKColor = nColor;
}

unsigned long CWnd::GetBKColor()
{
    return m_BKColor;
}

void CWnd::SetBKSurface(CSurface* pSurface)
{
    // AddRef comes before Release so that setting the surface already held cannot drop its last
    // reference in between.
    if (pSurface)
        pSurface->AddRef();
    if (m_pBKSurface)
        m_pBKSurface->Release();
    m_pBKSurface = pSurface;
}

CSurface* CWnd::GetBKSurface()
{
    return m_pBKSurface;
}

void CWnd::SetBorderColor(unsigned long nColor)
{
    m_BorderColor = nColor;
}

unsigned long CWnd::GetBorderColor()
{
    return m_BorderColor;
}

void CWnd::SetBorderSurface(CSurface* pSurface)
{
    if (pSurface)
        pSurface->AddRef();
    if (m_pBorderSurface)
        m_pBorderSurface->Release();
    m_pBorderSurface = pSurface;
}

CSurface* CWnd::GetBorderSurface()
{
    return m_pBorderSurface;
}

void CWnd::SetBorderWidth(unsigned long nWidth)
{
    m_nBorderWidth = nWidth;
}

unsigned long CWnd::GetBorderWidth()
{
    return m_nBorderWidth;
}

void CWnd::MoveWindow(RECT& rect)
{
    // Children need no update, since their rectangles are relative to this one.
    m_Rect = rect;
}

// Unlike OnDraw this does not descend to the children, so each window needs its own call. A click
// outside leaves the focus where it is.
void CWnd::OnTick(CInputDevice* pInput)
{
    if (pInput == nullptr || ms_pFocus == this)
        return;
    for (CTList<CInputDevice::Event>::Iterator it = pInput->BeginEvents(); !it.IsEnd(); ++it)
    {
        if (it->nType != CInputDevice::EVENT_MOUSEDOWN)
            continue;
        // Only the tick's first press counts, whichever button it was.
        if (it->nCode != 0)
            return;
        POINT pt = pInput->GetMousePosition();
        RECT rect;
        GetWindowRect(rect);
        if (pt.x >= rect.left && pt.x <= rect.right && pt.y >= rect.top && pt.y <= rect.bottom)
            ms_pFocus = this;
        return;
    }
}

// The rectangle is written even when the result is 0: a width of 10 with a border of 8 gives left
// 8 and right 2.
int CWnd::GetInnerRect(RECT& rect)
{
    GetWindowRect(rect);
    const long nBorder = static_cast<long>(m_nBorderWidth);
    rect.left += nBorder;
    rect.top += nBorder;
    rect.right -= nBorder;
    rect.bottom -= nBorder;
    return rect.right > rect.left && rect.bottom > rect.top;
}

void CWnd::OnDraw(CRenderDevice* pDevice)
{
    if (pDevice == nullptr)
        return;
    RECT outer, inner;
    GetWindowRect(outer);
    const int bInner = GetInnerRect(inner);
    const int bOuter = outer.right > outer.left && outer.bottom > outer.top;
    // The border is painted as the full outer rectangle; the background then covers its middle and
    // leaves the frame visible.
    if (m_nBorderWidth != 0 && bOuter)
    {
        if (m_pBorderSurface)
            pDevice->DrawSurface(&outer, m_pBorderSurface, 0, nullptr);
        else
            pDevice->DrawRect(outer.left, outer.top, outer.right - outer.left,
                              outer.bottom - outer.top, m_BorderColor);
    }
    // A border wider than half the window leaves no inside: an inverted
    // rectangle would turn into a huge unsigned size.
    if (bInner)
    {
        if (m_pBKSurface)
            pDevice->DrawSurface(&inner, m_pBKSurface, 0, nullptr);
        else
            pDevice->DrawRect(inner.left, inner.top, inner.right - inner.left,
                              inner.bottom - inner.top, m_BKColor);
    }
    for (CWnd* pChild = m_pChild; pChild; pChild = pChild->m_pNext)
        pChild->OnDraw(pDevice);
}
