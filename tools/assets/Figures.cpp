/*
 * Turns posed pigs into sprite sheets. WriteFigure and WriteScene ask the caller's function for
 * each frame, have DrawFigureFrame paint it and write the sheet at the end; the first places
 * frames by a hotspot and can add a shadow sheet, the second places them on the screen.
 * DrawFigureFrame paints from back to front, and computes the hands before the two hooks receive
 * the pose.
 */
#include "Figures.h"

#include <cmath>
#include <memory>

double Ease(double t)
{
    // Values outside 0 to 1 are held at the ends; inside, 0.25 gives 0.0625 * 2.5, about 0.156.
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return t * t * (3 - 2 * t);
}

void DrawFigureFrame(cairo_t* cr, const SFigureFrame& frame, double x, double y, double fScale,
                     bool bHeadOnly)
{
    cairo_save(cr);
    if (bHeadOnly)
    {
        // Blink overlays cover the face only, so they fit over any frame
        // that has the head at the same place.
        double hx, hy;
        PigHeadCentre(frame.pose, &hx, &hy);
        // The clip is set before the origin moves, so lift and scale are applied by hand here to
        // match the translation below.
        hy -= frame.fLift;
        PathEllipse(cr, x + hx * fScale, y + hy * fScale, 21 * fScale, 19 * fScale);
        cairo_clip(cr);
    }
    ComputePigHands(frame.pose);
    cairo_translate(cr, x, y - frame.fLift * fScale);
    cairo_scale(cr, fScale, fScale);
    if (frame.behind)
        frame.behind(cr, frame.pose);
    DrawPig(cr, frame.pose, 0, 0, 1.0, frame.bMirror);
    if (frame.front)
        frame.front(cr, frame.pose);
    cairo_restore(cr);
}

int WriteFigure(CWriter& writer, const std::string& strName, const std::string& strShadow,
                double fFps, int nCount, const SFigureCanvas& canvas, const FFigure& figure)
{
    auto pSheet = std::make_unique<CSpriteSheet>(strName, fFps);
    std::unique_ptr<CSpriteSheet> pShadow;
    if (!strShadow.empty())
        pShadow = std::make_unique<CSpriteSheet>(strShadow, fFps);
    for (int i = 0; i < nCount; ++i)
    {
        SFigureFrame frame = figure(i, nCount);
        // The drawing function refers to this turn's frame, so it has to be run before the turn
        // ends.
        pSheet->AddHotspot(
            canvas.nWidth, canvas.nHeight, canvas.fHotX, canvas.fHotY,
            [&](cairo_t* cr)
            { DrawFigureFrame(cr, frame, canvas.fHotX, canvas.fHotY, canvas.fScale, false); });
        // The shadow uses the same canvas and hotspot, so its frame i lines up with the figure's
        // frame i.
        if (pShadow)
            pShadow->AddHotspot(
                canvas.nWidth, canvas.nHeight, canvas.fHotX, canvas.fHotY,
                [&](cairo_t* cr)
                { DrawShadow(cr, canvas.fHotX, canvas.fHotY + 1, canvas.fScale, frame.fLift); });
    }
    int bOk = WriteSprite(writer, std::move(pSheet));
    if (pShadow)
        bOk &= WriteSprite(writer, std::move(pShadow));
    return bOk;
}

int WriteScene(CWriter& writer, const std::string& strName, double fFps, int nCount,
               const SSceneCanvas& canvas, const FFigure& figure)
{
    auto pSheet = std::make_unique<CSpriteSheet>(strName, fFps);
    for (int i = 0; i < nCount; ++i)
    {
        SFigureFrame frame = figure(i, nCount);
        pSheet->AddScreen(canvas.nLeft, canvas.nTop, canvas.nWidth, canvas.nHeight,
                          [&](cairo_t* cr)
                          {
                              DrawFigureFrame(cr, frame, canvas.fFeetX - canvas.nLeft,
                                              canvas.fFeetY - canvas.nTop, canvas.fScale,
                                              canvas.bHeadOnly);
                          });
    }
    return WriteSprite(writer, std::move(pSheet));
}
