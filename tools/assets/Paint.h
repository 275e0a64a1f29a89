#pragma once

#include <cairo.h>

// The house palette and the few drawing moves every picture uses: flat colour
// with a bold dark outline and a little shading.
struct SColor
{
    double r, g, b;
};

inline SColor Rgb(int nRgb)
{
    return SColor{((nRgb >> 16) & 255) / 255.0, ((nRgb >> 8) & 255) / 255.0, (nRgb & 255) / 255.0};
}
SColor Mix(SColor a, SColor b, double t);
SColor Shade(SColor c, double f); // f < 1 darker, > 1 lighter

void SetColor(cairo_t* cr, SColor c, double fAlpha = 1.0);

// Fills the current path with a colour, outlines it and clears the path.
void FillStroke(cairo_t* cr, SColor fill, SColor line, double fWidth);
// Fills the current path with a vertical gradient from top to bottom colour.
void FillGradient(cairo_t* cr, double y0, SColor top, double y1, SColor bottom);

void PathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void PathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A straight line of one colour.
void Line(cairo_t* cr, double x0, double y0, double x1, double y1, SColor c, double w);
// A limb: a thick round-capped line from a to b, outlined.
void Limb(cairo_t* cr, double ax, double ay, double bx, double by, double fWidth, SColor fill,
          SColor line, double fLine);
// A limb that bends: from the root a through the joint b (knee, elbow) to
// the end c, rounded at the joint, its width going from fRoot through fJoint
// to fEnd with a little swell along each part, outlined all round.
void LimbBent(cairo_t* cr, double ax, double ay, double bx, double by, double cx, double cy,
              double fRoot, double fJoint, double fEnd, SColor fill, SColor line, double fLine);
// A five-pointed star.
void PathStar(cairo_t* cr, double cx, double cy, double r, double fRot);

namespace Pal
{
extern const SColor Outline;
extern const SColor PigPink;
extern const SColor PigPinkDark;
extern const SColor PigBelly;
extern const SColor Snout;
extern const SColor Hoof;
extern const SColor White;
extern const SColor Shirt;
extern const SColor ShirtDark;
extern const SColor Shorts;
// The shirt, its stripe and the shorts: the game repaints exactly these (and
// their blends with the outline) in each player's colours, so no other part
// of a pig's picture uses them.
extern const SColor Stripe;
extern const SColor Grass;
extern const SColor GrassDark;
extern const SColor GrassLight;
extern const SColor Tartan;
extern const SColor TartanDark;
extern const SColor Sand;
extern const SColor Sky;
extern const SColor SkyLow;
extern const SColor Red;      // 0xC40109, the screens' clear colour
extern const SColor Band;     // 0xE74605, the screens' bands
extern const SColor BarDark;  // 0x5D2200
extern const SColor BarLight; // 0x963802
extern const SColor Gold;
extern const SColor Cream;
} // namespace Pal
