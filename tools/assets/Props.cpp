/*
 * Draws the props as vector shapes straight onto the caller's cairo context, with sizes in pig
 * units and y growing downwards. The functions share no state and build on the path, fill and limb
 * helpers of Paint.h. Parts are painted from back to front, so later ones hide the ends and edges
 * of earlier ones. The barbell and the hurdle set up their own coordinates between a save and a
 * restore; the others compute their points directly.
 */
#include "Props.h"

#include "Paint.h"

#include <cmath>

// The point (x, y) is the grip, a little behind the middle: a length of 96 puts 43.2 behind it and
// 52.8 ahead. As y grows downwards, an angle slightly above pi points the tip left and up.
void DrawJavelin(cairo_t* cr, double x, double y, double fAngle, double fLength)
{
    double dx = cos(fAngle), dy = sin(fAngle);
    double x0 = x - dx * fLength * 0.45, y0 = y - dy * fLength * 0.45;
    double x1 = x + dx * fLength * 0.55, y1 = y + dy * fLength * 0.55;
    Limb(cr, x0, y0, x1, y1, 2.6, Rgb(0xF5F0E0), Pal::Outline, 1.3);
    // Grip and tip.
    Limb(cr, x - dx * 4, y - dy * 4, x + dx * 4, y + dy * 4, 3.6, Rgb(0xE0473A), Pal::Outline, 1.0);
    Limb(cr, x1 - dx * 6, y1 - dy * 6, x1, y1, 2.2, Rgb(0x9AA4AE), Pal::Outline, 1.0);
}

void DrawHammerBall(cairo_t* cr, double x, double y, double r)
{
    PathEllipse(cr, x, y, r, r);
    FillStroke(cr, Rgb(0x5A6270), Pal::Outline, 2.0);
    // The highlight sits up and to the left, well inside the ball: for r = 10 its centre is 3.5
    // off both ways and its radii are 3 and 2.5.
    PathEllipse(cr, x - r * 0.35, y - r * 0.35, r * 0.3, r * 0.25);
    SetColor(cr, Rgb(0xC8D0DA));
    cairo_fill(cr);
}

void DrawHammerWire(cairo_t* cr, double hx, double hy, double bx, double by)
{
    cairo_move_to(cr, hx, hy);
    cairo_line_to(cr, bx, by);
    SetColor(cr, Rgb(0x2A2A30));
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
}

void DrawBarbell(cairo_t* cr, double x, double y, double fWidth, double fTilt)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, fTilt);
    // From here on the origin is the middle of the bar, so the plates tilt along with it.
    double w = fWidth / 2;
    Limb(cr, -w, 0, w, 0, 3.5, Rgb(0xB8C2CC), Pal::Outline, 1.4);
    for (int s = -1; s <= 1; s += 2)
    {
        // Half the part's own width is taken off after the side is applied, which keeps both ends
        // symmetric. At a width of 120 the red plate covers 45 to 55, the green 37 to 45 and the
        // end cap 57 to 61. Plates keep their size whatever the width.
        PathRoundRect(cr, s * (w - 10) - 5, -19, 10, 38, 3);
        FillStroke(cr, Rgb(0xE03A3A), Pal::Outline, 2.0);
        PathRoundRect(cr, s * (w - 19) - 4, -14, 8, 28, 3);
        FillStroke(cr, Rgb(0x43A047), Pal::Outline, 2.0);
        PathRoundRect(cr, s * (w - 1) - 2, -5, 4, 10, 1.5);
        FillStroke(cr, Rgb(0xB8C2CC), Pal::Outline, 1.4);
    }
    cairo_restore(cr);
}

void DrawRope(cairo_t* cr, double x0, double y0, double x1, double y1, double fSag)
{
    // Two curves meet at this point with level tangents, so the rope passes through it without a
    // kink. It lies 1.35 times fSag below the middle of the hands: a sag of 40 gives 54.
    double mx = (x0 + x1) / 2, my = (y0 + y1) / 2 + fSag * 1.35;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        // Stroking uses up the path, so it is built anew for the second pass. The narrower pink
        // line leaves 1.1 of outline showing on both sides.
        cairo_move_to(cr, x0, y0);
        cairo_curve_to(cr, x0 - 6, my - (my - y0) * 0.1, mx - (x1 - x0) * 0.3, my, mx, my);
        cairo_curve_to(cr, mx + (x1 - x0) * 0.3, my, x1 + 6, my - (my - y1) * 0.1, x1, y1);
        SetColor(cr, nPass == 0 ? Pal::Outline : Rgb(0xFF5FA0));
        cairo_set_line_width(cr, nPass == 0 ? 4.4 : 2.2);
        cairo_stroke(cr);
    }
    // Handles.
    Limb(cr, x0, y0 - 4, x0, y0 + 4, 3.5, Pal::Gold, Pal::Outline, 1.2);
    Limb(cr, x1, y1 - 4, x1, y1 + 4, 3.5, Pal::Gold, Pal::Outline, 1.2);
}

void DrawHurdle(cairo_t* cr, double x, double y, double fScale, double fFall)
{
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, fScale, fScale);
    // The hurdle stands across the lane (down-right along the diamond grid)
    // and tips over towards the runner's direction as it falls.
    double fTip = fFall * 1.35;
    double ax = 26, ay = 13; // across the lane
    // Standing, the top is 34 above the feet with no lean; at fFall 1 the tip is 1.35 radians,
    // leaving it about 7 high and 33 to the left.
    double h = 34 * cos(fTip), lean = -34 * sin(fTip);
    for (int i = 0; i < 2; ++i)
    {
        double bx = -ax + 2 * ax * i, by = -ay + 2 * ay * i;
        // The post stops at nine tenths of the height; the bar, painted later, covers its end.
        Limb(cr, bx, by, bx + lean * 0.9, by - h * 0.9, 2.6, Rgb(0xE8ECF0), Pal::Outline, 1.2);
        Limb(cr, bx - 7, by + 3, bx + 7, by - 3, 2.6, Rgb(0xE8ECF0), Pal::Outline, 1.2);
    }
    // The bar with red and white stripes.
    double tx0 = -ax + lean, ty0 = -ay - h, tx1 = ax + lean, ty1 = ay - h;
    cairo_move_to(cr, tx0, ty0 - 4);
    cairo_line_to(cr, tx1, ty1 - 4);
    cairo_line_to(cr, tx1, ty1 + 5);
    cairo_line_to(cr, tx0, ty0 + 5);
    cairo_close_path(cr);
    FillStroke(cr, Pal::White, Pal::Outline, 1.6);
    // Red goes on the first, third and fifth fifths, so both ends are red and the white base shows
    // between. The stripes stay 1 inside the bar's edges to keep its outline visible.
    for (int i = 0; i < 5; i += 2)
    {
        double t0 = i / 5.0, t1 = (i + 1) / 5.0;
        cairo_move_to(cr, tx0 + (tx1 - tx0) * t0, ty0 + (ty1 - ty0) * t0 - 3);
        cairo_line_to(cr, tx0 + (tx1 - tx0) * t1, ty0 + (ty1 - ty0) * t1 - 3);
        cairo_line_to(cr, tx0 + (tx1 - tx0) * t1, ty0 + (ty1 - ty0) * t1 + 4);
        cairo_line_to(cr, tx0 + (tx1 - tx0) * t0, ty0 + (ty1 - ty0) * t0 + 4);
        cairo_close_path(cr);
        SetColor(cr, Rgb(0xE0302A));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// Five blobs fan out over the upper half circle, flattened to half height. With fAge from 0 to 1
// they drift apart and shrink instead of fading: for r = 10 the distance grows from 4 to 13 while
// the radius falls from 4.5 to 1.8.
void DrawPuff(cairo_t* cr, double x, double y, double r, double fAge, int nColor)
{
    SColor c = Rgb(nColor);
    for (int i = 0; i < 5; ++i)
    {
        double a = M_PI + i * M_PI / 4;
        double d = r * (0.4 + fAge * 0.9);
        double rr = r * 0.45 * (1.0 - fAge * 0.6);
        PathEllipse(cr, x + cos(a) * d, y + sin(a) * d * 0.5, rr, rr * 0.8);
        FillStroke(cr, c, Shade(c, 0.7), 1.2);
    }
}
