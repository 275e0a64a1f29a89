#pragma once

#include <cairo.h>

// Draws Windows-1252 text with one of the game's fonts as the game's text-box
// routine lays it out (flags: 1 left, 2 centre, 4 right, 8 top, 0x10 middle,
// 0x40 one line), for the screen mock-ups.
void DrawFontText(cairo_t* cr, const char* pszFont, const char* pszText, int nLeft, int nTop,
                  int nRight, int nBottom, int nFlags);
