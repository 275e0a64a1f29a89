#pragma once

#include <cairo.h>

// Where the menu item buttons sit: frame number -> screen rectangle, and the
// English caption the mock-ups show (the game draws each language's label
// from its table). Frames not listed are spares of one pixel.
struct SItemButton
{
    int nFrame;
    int x, y, w, h;
    const char* pszCaption;
};
extern const SItemButton g_aItemButtons[];
extern const int g_nItemButtons;
const int kItemButtonFrames = 401;

// Lettering in the pictures themselves (titles, captions of buttons), drawn
// in the game's typeface with a bold outline; (x, y) is the centre of the
// text's baseline.
void DrawLettering(cairo_t* cr, const char* pszText, double x, double y, double fSize, int nFill,
                   int nLine, double fLine);
