/*
 * Small drawing helpers over a cairo context, plus the shared colours. The Path functions only add
 * a shape to the current path; nothing shows until a fill or stroke such as FillStroke uses it up.
 * Line, Limb and LimbBent build and stroke their own paths, so no path should be pending when they
 * are called. The helpers that paint leave their colour, line width and cap set in the context.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

// t runs from 0 (all a) to 1 (all b) and isn't clamped, so a value outside that range goes past
// the end colours.
SColor Mix(SColor a, SColor b, double t)
{
    return SColor{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Up to 1 the channels are scaled towards black; above 1 the excess is the share of white mixed
// in, so 1.25 goes a quarter of the way to white and 2 is pure white.
SColor Shade(SColor c, double f)
{
    if (f <= 1.0)
        return SColor{c.r * f, c.g * f, c.b * f};
    double t = f - 1.0;
    return Mix(c, SColor{1, 1, 1}, t);
}

void SetColor(cairo_t* cr, SColor c, double fAlpha)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, fAlpha);
}

void FillStroke(cairo_t* cr, SColor fill, SColor line, double fWidth)
{
    SetColor(cr, fill);
    cairo_fill_preserve(cr);
    SetColor(cr, line);
    cairo_set_line_width(cr, fWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

void FillGradient(cairo_t* cr, double y0, SColor top, double y1, SColor bottom)
{
    cairo_pattern_t* pPattern = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(pPattern, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(pPattern, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, pPattern);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this only drops ours.
    cairo_pattern_destroy(pPattern);
}

void PathEllipse(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // The floor keeps the matrix invertible: a zero scale would put the context in an error state
    // and stop later drawing.
    cairo_scale(cr, rx > 0.01 ? rx : 0.01, ry > 0.01 ? ry : 0.01);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Restored before any stroke, so the line width isn't stretched with the circle; the path
    // isn't part of the saved state and stays.
    cairo_restore(cr);
}

void PathRoundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void Line(cairo_t* cr, double x0, double y0, double x1, double y1, SColor c, double w)
{
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    SetColor(cr, c);
    cairo_set_line_width(cr, w);
    cairo_stroke(cr);
}

void Limb(cairo_t* cr, double ax, double ay, double bx, double by, double fWidth, SColor fill,
          SColor line, double fLine)
{
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    SetColor(cr, line);
    cairo_set_line_width(cr, fWidth + 2 * fLine);
    cairo_stroke(cr);
    cairo_move_to(cr, ax, ay);
    cairo_line_to(cr, bx, by);
    SetColor(cr, fill);
    cairo_set_line_width(cr, fWidth);
    cairo_stroke(cr);
}

void LimbBent(cairo_t* cr, double ax, double ay, double bx, double by, double cx, double cy,
              double fRoot, double fJoint, double fEnd, SColor fill, SColor line, double fLine)
{
    // The centre line: straight to near the joint, round it on a curve, then
    // straight on; the width swells a little along the upper part (thigh,
    // upper arm) and narrows to the end.
    const int n = 18;
    double px[n + 1], py[n + 1], w[n + 1];
    double l1 = hypot(bx - ax, by - ay), l2 = hypot(cx - bx, cy - by);
    // The curve takes 35% of the shorter part on each side of the joint: parts of 18 and 17 give r
    // = 5.95.
    double r = 0.35 * std::min(l1, l2);
    double ux1 = l1 > 0 ? (bx - ax) / l1 : 0, uy1 = l1 > 0 ? (by - ay) / l1 : 0;
    double ux2 = l2 > 0 ? (cx - bx) / l2 : 0, uy2 = l2 > 0 ? (cy - by) / l2 : 0;
    double p1x = bx - ux1 * r, p1y = by - uy1 * r, p2x = bx + ux2 * r, p2y = by + uy2 * r;
    double fLen = l1 + l2;
    for (int i = 0; i <= n; ++i)
    {
        double d = fLen * i / n;
        double x, y;
        if (d <= l1 - r)
        {
            x = ax + ux1 * d;
            y = ay + uy1 * d;
        }
        else if (d >= l1 + r)
        {
            x = bx + ux2 * (d - l1);
            y = by + uy2 * (d - l1);
        }
        else
        {
            // r is above zero here, since with r = 0 the branches above take every d. The joint b
            // is the control point of a quadratic curve, which cuts the corner inside it.
            double t = (d - (l1 - r)) / (2 * r);
            x = (1 - t) * (1 - t) * p1x + 2 * t * (1 - t) * bx + t * t * p2x;
            y = (1 - t) * (1 - t) * p1y + 2 * t * (1 - t) * by + t * t * p2y;
        }
        px[i] = x;
        py[i] = y;
        if (d < l1)
        {
            double t = l1 > 0 ? d / l1 : 1;
            // Both width formulas give fJoint at the joint, so there is no step; halfway along
            // from 10 to 8 the width is 9 + 1.2 = 10.2.
            w[i] = fRoot + (fJoint - fRoot) * t + 0.12 * fRoot * sin(M_PI * t);
        }
        else
        {
            double t = l2 > 0 ? (d - l1) / l2 : 1;
            w[i] = fJoint + (fEnd - fJoint) * t + 0.08 * fJoint * sin(M_PI * t);
        }
    }
    // Short round-capped pieces of the changing width, outline first.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // The whole outline is laid before any fill; done piece by piece, each outline would cut
    // across the fill before it.
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        SetColor(cr, nPass == 0 ? line : fill);
        for (int i = 0; i < n; ++i)
        {
            cairo_move_to(cr, px[i], py[i]);
            cairo_line_to(cr, px[i + 1], py[i + 1]);
            cairo_set_line_width(cr, (w[i] + w[i + 1]) / 2 + (nPass == 0 ? 2 * fLine : 0));
            cairo_stroke(cr);
        }
    }
}

void PathStar(cairo_t* cr, double cx, double cy, double r, double fRot)
{
    for (int i = 0; i < 10; ++i)
    {
        double a = fRot - M_PI / 2 + i * M_PI / 5;
        double rr = (i % 2) ? r * 0.45 : r;
        if (i == 0)
            cairo_move_to(cr, cx + rr * cos(a), cy + rr * sin(a));
        else
            cairo_line_to(cr, cx + rr * cos(a), cy + rr * sin(a));
    }
    cairo_close_path(cr);
}

namespace Pal
{
// The extern declarations in Paint.h give these constants external linkage. Rgb isn't constexpr,
// so another file's global initialisers can't count on them being set yet.
const SColor Outline = Rgb(0x3A1A22);
const SColor PigPink = Rgb(0xFFA8BE);
const SColor PigPinkDark = Rgb(0xE97F9C);
const SColor PigBelly = Rgb(0xFFD0DC);
const SColor Snout = Rgb(0xFF8FAE);
const SColor Hoof = Rgb(0x6B3A3A);
const SColor White = Rgb(0xFFFFFF);
const SColor Shirt = Rgb(0x2E7BE6);
const SColor ShirtDark = Rgb(0x1D55A8);
const SColor Shorts = Rgb(0xFFD23F);
const SColor Stripe = Rgb(0xBFE3FF);
const SColor Grass = Rgb(0x5DB83A);
const SColor GrassDark = Rgb(0x3F8F2A);
const SColor GrassLight = Rgb(0x8BD45A);
const SColor Tartan = Rgb(0xD9573B);
const SColor TartanDark = Rgb(0xB8442C);
const SColor Sand = Rgb(0xF2D38A);
const SColor Sky = Rgb(0x6EC6FF);
const SColor SkyLow = Rgb(0xC8ECFF);
const SColor Red = Rgb(0xC40109);
const SColor Band = Rgb(0xE74605);
const SColor BarDark = Rgb(0x5D2200);
const SColor BarLight = Rgb(0x963802);
const SColor Gold = Rgb(0xFFC93C);
const SColor Cream = Rgb(0xFFF4D6);
} // namespace Pal
