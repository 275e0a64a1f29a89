#pragma once

#include "Pig.h"
#include "SpriteSheet.h"

#include <functional>

// How the frames of a running figure are drawn: the pig's feet stand on the
// anchor point that the game subtracts the frame's position from.
struct SFigureCanvas
{
    int nWidth = 220, nHeight = 190;
    double fHotX = 110, fHotY = 166;
    double fScale = 1.1;
};

// One frame of a figure: the pose and what is drawn behind and in front of it
// (in pig units, origin at the feet).
struct SFigureFrame
{
    SPigPose pose;
    double fLift = 0;     // how high the whole pig is off the ground
    bool bMirror = false; // a side view facing right
    std::function<void(cairo_t*, const SPigPose&)> behind;
    std::function<void(cairo_t*, const SPigPose&)> front;
};

using FFigure = std::function<SFigureFrame(int nFrame, int nCount)>;

// A figure sprite of nCount frames at the hotspot, and the matching shadow
// sprite when a shadow name is given.
int WriteFigure(CWriter& writer, const std::string& strName, const std::string& strShadow,
                double fFps, int nCount, const SFigureCanvas& canvas, const FFigure& figure);

// A scene sprite: frames at their own screen positions; the pig's feet stand
// at (fFeetX, fFeetY) on the screen.
struct SSceneCanvas
{
    int nLeft = 150, nTop = 65, nWidth = 500, nHeight = 470;
    double fFeetX = 400, fFeetY = 470;
    double fScale = 2.0;
    // A blink overlay keeps only the head; 0 keeps everything.
    bool bHeadOnly = false;
};

int WriteScene(CWriter& writer, const std::string& strName, double fFps, int nCount,
               const SSceneCanvas& canvas, const FFigure& figure);

// Draws one figure frame on a canvas whose pig origin is at (x, y).
void DrawFigureFrame(cairo_t* cr, const SFigureFrame& frame, double x, double y, double fScale,
                     bool bHeadOnly);

// Smooth step 0..1.
double Ease(double t);
