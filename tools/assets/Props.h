#pragma once

#include <cairo.h>

// The sports equipment the pig handles, in the pig's units (see Pig.h).
void DrawJavelin(cairo_t* cr, double x, double y, double fAngle, double fLength);
void DrawHammerBall(cairo_t* cr, double x, double y, double r);
// The wire from the hands to the ball.
void DrawHammerWire(cairo_t* cr, double hx, double hy, double bx, double by);
// A barbell seen from the front, centred on (x, y), fWidth across.
void DrawBarbell(cairo_t* cr, double x, double y, double fWidth, double fTilt);
// A skipping rope from hand to hand; fSag is how far its middle hangs from the
// line between the hands (negative: above).
void DrawRope(cairo_t* cr, double x0, double y0, double x1, double y1, double fSag);
// A hurdle seen from the running track's side: the foot point at (x, y),
// fFall 0 standing .. 1 lying flat.
void DrawHurdle(cairo_t* cr, double x, double y, double fScale, double fFall);
// A small puff of dust or sand.
void DrawPuff(cairo_t* cr, double x, double y, double r, double fAge, int nColor);
