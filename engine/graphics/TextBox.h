#pragma once

// The one text layout routine of the engine and the game: a string laid out
// in a rectangle with a bitmap font, aligned, clipped glyph by glyph to the
// rectangle, in one line or split at newlines, optionally ended with dots.
// Characters the font lacks are skipped without moving the pen; newlines are
// never drawn.

#include "engine/Export.h"
#include "engine/core/Rect.h"

class CFont;
class CRenderDevice;

enum TEXTBOX_FLAGS : unsigned int
{
    TEXTBOX_LEFT = 0x01, // the default
    TEXTBOX_HCENTER = 0x02,
    TEXTBOX_RIGHT = 0x04, // laid from the last character leftwards; wins over centring
    TEXTBOX_TOP = 0x08,   // the default
    TEXTBOX_VCENTER = 0x10,
    TEXTBOX_BOTTOM = 0x20, // one-line mode only; in multi-line mode nothing is drawn
    TEXTBOX_ONELINE = 0x40,
    TEXTBOX_DOTS = 0x80, // a line that runs out of room ends with at most three dots
};

// nLength characters of pszText (not necessarily NUL-terminated; 0 draws
// nothing), shifted by pOffset when given.
ENGINE_API void DrawTextBox(CRenderDevice* pDevice, const char* pszText, unsigned int nLength,
                            CFont* pFont, RECT* pRect, unsigned int nFlags, POINT* pOffset);
// The sum of the widths of the characters the font has; newlines count as
// any other character.
ENGINE_API int TextWidth(CFont* pFont, const char* pszText, unsigned int nLength);
