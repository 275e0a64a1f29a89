#pragma once

#include <cairo.h>
#include <vector>

// The two transparent colours of the game's pictures: pure green for every
// keyed image, pure black for the score font (drawn with the default key 0).
enum class EKey
{
    Green,
    Black,
    None
};

// Encodes a cairo ARGB32 surface as a run-length encoded 24-bit TGA. Pixels
// that are less than half covered become the key colour; the others keep their
// own colour without any blend towards the key, and opaque colours that come
// too close to the key are moved away from it, so no fringe can be mistaken
// for (or almost match) the transparent colour.
std::vector<unsigned char> EncodeTga(cairo_surface_t* pSurface, EKey eKey);

// True for a colour that is not the key but lies close enough to pure green
// to show as a green fringe.
inline bool IsNearGreen(int r, int g, int b)
{
    if (r == 0 && g == 255 && b == 0)
        return false;
    return r <= 64 && g >= 192 && b <= 64;
}
