#pragma once

// The engine's lightweight in-game window: a rectangle drawn into the render
// device with a border, a background and an optional text, in a tree of
// parent and child windows. A window's rectangle is relative to its parent's
// window rectangle (screen pixels for a window without parent). One window in
// the whole program holds the keyboard focus; a click with the first mouse
// button moves it to the window under the cursor. Nothing here is a window
// of the operating system: input is the input device's event list of the
// current tick, drawing goes through the render device.
//
// Deleting a window destroys and deletes its children. A window that is
// deleted while it has the focus gives the focus up, so that GetFocus never
// returns a dead window.

#include "engine/Export.h"
#include "engine/core/Class.h"
#include "engine/core/Object.h"
#include "engine/core/Rect.h"

class CFont;
class CInputDevice;
class CRenderDevice;
class CSurface;

class ENGINE_API CWnd : public CObject
{
    DECLARE_CLASS(CWnd)
public:
    CWnd();
    ~CWnd() override;

    // Appends the window after the parent's last child; nStyle is for the
    // derived fields. Returns 1.
    virtual int CreateWnd(CWnd* pParent, const char* pszText, RECT& rect, unsigned long nStyle);
    // Destroys and deletes every child, then leaves the parent's list.
    virtual void DestroyWindow();
    virtual CFont* GetFont();
    // The font is not reference-counted: it must outlive the window.
    virtual void SetFont(CFont* pFont);
    // The text with its NUL, cut to fit nSize bytes; empty without a text.
    virtual void GetWindowTextA(char* pszBuffer, unsigned int nSize);
    virtual void SetWindowTextA(const char* pszText);
    // In screen pixels: the stored rectangle moved by every parent's.
    virtual void GetWindowRect(RECT& rect);
    // The rectangle as stored, relative to the parent.
    virtual void GetClientRect(RECT& rect);
    // Colours are raw back-buffer values (ColorToBBColor), not ARGB.
    virtual void SetBKColor(unsigned long nColor);
    virtual unsigned long GetBKColor();
    // Surfaces hold a reference while set.
    virtual void SetBKSurface(CSurface* pSurface);
    virtual CSurface* GetBKSurface();
    virtual void SetBorderColor(unsigned long nColor);
    virtual unsigned long GetBorderColor();
    virtual void SetBorderSurface(CSurface* pSurface);
    virtual CSurface* GetBorderSurface();
    virtual void SetBorderWidth(unsigned long nWidth);
    virtual unsigned long GetBorderWidth();
    virtual void MoveWindow(RECT& rect);
    // Focus by click: the first button press of the tick, with button 0,
    // inside the window rectangle (its edges included).
    virtual void OnTick(CInputDevice* pInput);
    // Border, background, then the children in sibling order.
    virtual void OnDraw(CRenderDevice* pDevice);

    CWnd* GetNext() const { return m_pNext; }
    CWnd* GetChild() const { return m_pChild; }
    CWnd* GetParent() const { return m_pParent; }

    static void SetFocus(CWnd* pWnd) { ms_pFocus = pWnd; }
    static CWnd* GetFocus() { return ms_pFocus; }

protected:
    // The window rectangle shrunk by the border; 0 when nothing is left.
    int GetInnerRect(RECT& rect);
    // Replaces the text by a copy of nLength bytes.
    void SetText(const char* pText, unsigned int nLength);

    CWnd* m_pParent;
    CWnd* m_pNext;
    CWnd* m_pChild;
    CFont* m_pFont;
    char* m_pszText;
    unsigned long m_nBorderWidth;
    unsigned long m_BKColor;
    unsigned long m_BorderColor;
    CSurface* m_pBKSurface;
    CSurface* m_pBorderSurface;
    RECT m_Rect;

    static CWnd* ms_pFocus;

private:
    void Unlink();
};
