#pragma once

#include <cairo.h>

// Draws Windows-1252 text with one of the game's fonts as the game's text-box
// routine lays it out (flags: 1 left, 2 centre, 4 right, 8 top, 0x10 middle,
// 0x40 one line), for the screen mock-ups.
// The game's typeface (DejaVu Sans Bold), loaded from its file through
// FreeType once, for all lettering drawn into pictures: the same letters on
// every machine, whatever fonts the system would otherwise pick. Null when
// the file cannot be read.
cairo_font_face_t* GameTypeface();

void DrawFontText(cairo_t* cr, const char* pszFont, const char* pszText, int nLeft, int nTop,
                  int nRight, int nBottom, int nFlags);
