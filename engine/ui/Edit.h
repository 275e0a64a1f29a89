#pragma once

// A one-line text field: it takes at most one typed character per tick while
// it has the focus, converts or filters it by its style, its character set
// and its length limit, and draws its text with a blinking cursor, scrolled
// so that the end of the text stays in view. Characters typed faster than one
// a tick wait for the next ticks instead of being lost; losing the focus
// drops them. Refused characters are dropped silently. Control characters other than backspace are
// never part of the text. A field without a font or a text draws only its frame.

#include "engine/Export.h"
#include "engine/core/Class.h"
#include "engine/ui/Wnd.h"

class ENGINE_API CEdit : public CWnd
{
    DECLARE_CLASS(CEdit)
public:
    enum STYLE : unsigned long
    {
        STYLE_MULTILINE = 0x01, // such a field draws no text
        STYLE_CENTER = 0x02,
        STYLE_LEFT = 0x04, // the default
        STYLE_UPPERCASE = 0x08,
        STYLE_NUMERIC = 0x10, // a digit or "-" first, then digits or "."
        STYLE_PASSWORD = 0x20,
        STYLE_RIGHT = 0x40,
        STYLE_LOWERCASE = 0x80, // only without STYLE_UPPERCASE
    };

    CEdit();
    ~CEdit() override;

    // Style 0 means STYLE_LEFT; the initial text is converted as typed text
    // would be (a numeric field keeps its leading digits).
    int CreateWnd(CWnd* pParent, const char* pszText, RECT& rect, unsigned long nStyle) override;
    void OnTick(CInputDevice* pInput) override;
    void OnDraw(CRenderDevice* pDevice) override;

    // The characters that may be typed; null allows all.
    void SetCharSet(const char* pszCharSet);
    void GetCharSet(char* pszBuffer, unsigned int nSize);
    // 0xFFFFFFFF is no limit.
    void SetMaxLength(unsigned long nMaxChars) { m_nMaxChars = nMaxChars; }
    unsigned long GetMaxLength() const { return m_nMaxChars; }
    void SetCursor(char cCursor) { m_cCursor = cCursor; }
    char GetCursor() const { return m_cCursor; }
    unsigned long GetStyle() const { return m_nStyle; }

private:
    // Handles one character as typed.
    void TakeChar(unsigned char c);

    // Typed but not yet handled, oldest first. Far more than a tick's worth:
    // at fifty ticks a second nobody types fast enough to fill it.
    enum
    {
        PENDING_MAX = 32
    };
    unsigned char m_acPending[PENDING_MAX];
    unsigned int m_nPending;
    unsigned long m_nStyle;
    unsigned long m_nMaxChars;
    char m_cCursor;
    char* m_pszCharSet;
};
