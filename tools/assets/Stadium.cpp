// The places of the events: the running track with its scrolling grass strip
// and tile sets, the run-up of the long jump and the javelin with their pits,
// and the three scenes of the hammer, the rope and the weights.
//
// The running events look along a diagonal: the track runs from the lower left
// to the upper right, and every line along it is a line of constant
// u = y + x / 2 on the screen. The game scrolls the grass strips and the tile
// maps along that direction; the rest of each background stays still.
#include "Stadium.h"
#include "Generators.h"
#include "Paint.h"
#include "Props.h"
#include "Random.h"
#include "SpriteSheet.h"
#include "Writer.h"

#include <cmath>
#include <memory>
#include <string>

namespace
{
const int kTop = 65; // scene backgrounds start below the top display bar

// The band of the screen between two lines of constant u.
void PathBand(cairo_t* cr, double u0, double u1, double fOffY, double fWidth)
{
    double x0 = -50, x1 = fWidth + 50;
    cairo_move_to(cr, x0, u0 - x0 / 2 - fOffY);
    cairo_line_to(cr, x1, u0 - x1 / 2 - fOffY);
    cairo_line_to(cr, x1, u1 - x1 / 2 - fOffY);
    cairo_line_to(cr, x0, u1 - x0 / 2 - fOffY);
    cairo_close_path(cr);
}

// A spectator: a little pig in the crowd with shoulders, a face and arms,
// cheering, waving a flag, or wearing a cap or a scarf in its team's colour.
void Fan(cairo_t* cr, double x, double y, CRandom& rnd)
{
    static const int kShirts[] = {0xE53935, 0x1E88E5, 0xFDD835, 0x43A047,
                                  0x8E24AA, 0xFB8C00, 0x00ACC1, 0xFFFFFF};
    SColor shirt = Rgb(kShirts[rnd.Int(8)]);
    SColor skin = Mix(Pal::PigPink, Pal::PigPinkDark, rnd.Unit() * 0.6);
    double fWhat = rnd.Unit();
    int nArms = fWhat < 0.25 ? 2 : (fWhat < 0.5 ? 1 : 0);
    double s = rnd.Unit() < 0.5 ? -1 : 1;
    // Raised arms go behind the head, so they come first.
    for (int k = 0; k < nArms; ++k)
    {
        double d = k == 0 ? s : -s;
        Line(cr, x + d * 6, y + 7, x + d * 11, y - 7, Pal::Outline, 4);
        Line(cr, x + d * 6, y + 7, x + d * 11, y - 7, skin, 2);
        PathEllipse(cr, x + d * 11, y - 8, 2.2, 2.2);
        SetColor(cr, Pal::Hoof);
        cairo_fill(cr);
    }
    // Shoulders, round: shade on the side away from the light and under
    // the chin.
    auto shoulders = [cr, x, y]()
    {
        cairo_move_to(cr, x - 10, y + 15);
        cairo_curve_to(cr, x - 10, y + 5, x - 6, y + 3, x, y + 3);
        cairo_curve_to(cr, x + 6, y + 3, x + 10, y + 5, x + 10, y + 15);
        cairo_close_path(cr);
    };
    shoulders();
    SetColor(cr, shirt);
    cairo_save(cr);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    PathEllipse(cr, x + 7, y + 14, 7, 9);
    PathEllipse(cr, x, y + 5, 6, 2.5);
    SetColor(cr, Rgb(0x000000), 0.2);
    cairo_fill(cr);
    cairo_restore(cr);
    shoulders();
    SetColor(cr, Pal::Outline);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    if (fWhat > 0.8)
    {
        // A scarf in another colour.
        cairo_rectangle(cr, x - 6, y + 4, 12, 3);
        SetColor(cr, Rgb(kShirts[rnd.Int(8)]));
        cairo_fill(cr);
    }
    cairo_move_to(cr, x - 6, y - 4);
    cairo_line_to(cr, x - 7, y - 11);
    cairo_line_to(cr, x - 2, y - 7);
    cairo_move_to(cr, x + 6, y - 4);
    cairo_line_to(cr, x + 7, y - 11);
    cairo_line_to(cr, x + 2, y - 7);
    FillStroke(cr, skin, Pal::Outline, 1.0);
    // A round head: darker below and to the right, a light spot above.
    PathEllipse(cr, x, y, 7, 6.5);
    SetColor(cr, skin);
    cairo_save(cr);
    cairo_fill_preserve(cr);
    cairo_clip(cr);
    PathEllipse(cr, x + 3, y + 4, 7, 5);
    SetColor(cr, Rgb(0x000000), 0.12);
    cairo_fill(cr);
    PathEllipse(cr, x - 2.5, y - 3.5, 2.6, 1.6);
    SetColor(cr, Pal::White, 0.45);
    cairo_fill(cr);
    cairo_restore(cr);
    PathEllipse(cr, x, y, 7, 6.5);
    SetColor(cr, Pal::Outline);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    PathEllipse(cr, x, y + 2, 3, 2.2);
    SetColor(cr, Pal::Snout);
    cairo_fill(cr);
    PathEllipse(cr, x - 2.6, y - 1.8, 0.9, 1.1);
    PathEllipse(cr, x + 2.6, y - 1.8, 0.9, 1.1);
    SetColor(cr, Pal::Outline);
    cairo_fill(cr);
    if (fWhat > 0.65 && fWhat <= 0.8)
    {
        // A cap.
        cairo_arc(cr, x, y - 3, 6.5, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        FillStroke(cr, shirt, Pal::Outline, 1);
        Line(cr, x - 8 * s, y - 3, x + 2 * s, y - 3, Pal::Outline, 1.6);
    }
    if (nArms == 1 && rnd.Unit() < 0.5)
    {
        // A little flag in the raised hand.
        Line(cr, x + s * 11, y - 8, x + s * 11, y - 20, Pal::Outline, 1.2);
        cairo_rectangle(cr, x + s * 11, y - 20, s * 9, 6);
        FillStroke(cr, Rgb(kShirts[rnd.Int(8)]), Pal::Outline, 1);
    }
}

// Stands full of fans above the line u = uEdge, rows parallel to the track.
void Stands(cairo_t* cr, double uEdge, double fOffY, int nSeed)
{
    CRandom rnd(nSeed);
    cairo_save(cr);
    PathBand(cr, -800, uEdge, fOffY, 800);
    cairo_clip(cr);
    SetColor(cr, Rgb(0x7A8FB0));
    cairo_paint(cr);
    for (int k = 0; k < 40; ++k)
    {
        double u = uEdge - 14 - k * 22;
        if (u < -400)
            break;
        PathBand(cr, u - 11, u + 11, fOffY, 800);
        SetColor(cr, k % 2 ? Rgb(0x8FA3C4) : Rgb(0x9DB2D2));
        cairo_fill(cr);
        // The step's front edge in shade, so the rows rise one behind the
        // other.
        PathBand(cr, u + 7, u + 11, fOffY, 800);
        SetColor(cr, Rgb(0x5E7090));
        cairo_fill(cr);
        for (double x = -20 + (k % 2) * 9; x < 820; x += 18)
        {
            double y = u - x / 2 - fOffY - 4;
            if (y < -20 || y > 500)
                continue;
            Fan(cr, x + rnd.Range(-2, 2), y, rnd);
        }
    }
    cairo_restore(cr);
    // Advertising boards in front of the stands.
    static const int kBoards[] = {0xFFD23F, 0x2E7BE6, 0xFF5FA0, 0x5DB83A};
    for (int i = 0; i < 12; ++i)
    {
        double x0 = -60 + i * 90, x1 = x0 + 90;
        cairo_move_to(cr, x0, uEdge - 18 - x0 / 2 - fOffY);
        cairo_line_to(cr, x1, uEdge - 18 - x1 / 2 - fOffY);
        cairo_line_to(cr, x1, uEdge - x1 / 2 - fOffY);
        cairo_line_to(cr, x0, uEdge - x0 / 2 - fOffY);
        cairo_close_path(cr);
        FillStroke(cr, Rgb(kBoards[i % 4]), Pal::Outline, 1.5);
        cairo_save(cr);
        cairo_translate(cr, x0 + 30, uEdge - 6 - (x0 + 30) / 2 - fOffY);
        cairo_rotate(cr, atan2(-1, 2));
        PathStar(cr, 0, 0, 6, 0);
        FillStroke(cr, Pal::White, Pal::Outline, 1);
        cairo_restore(cr);
    }
}

void GrassField(cairo_t* cr, double fOffY, int nSeed, double fWidth, double fHeight)
{
    SetColor(cr, Pal::Grass);
    cairo_paint(cr);
    // Mowing stripes across the track direction.
    for (int k = -10; k < 20; ++k)
    {
        double v0 = k * 145.0;
        cairo_move_to(cr, v0, -fOffY - 400);
        cairo_line_to(cr, v0 + 72, -fOffY - 400);
        cairo_line_to(cr, v0 + 72 + 2400, -fOffY - 400 + 1200);
        cairo_line_to(cr, v0 + 2400, -fOffY - 400 + 1200);
        cairo_close_path(cr);
        SetColor(cr, Pal::GrassLight, 0.35);
        cairo_fill(cr);
    }
    CRandom rnd(nSeed);
    for (int i = 0; i < 260; ++i)
    {
        double x = rnd.Range(0, fWidth), y = rnd.Range(0, fHeight);
        Line(cr, x, y, x + 1.5, y - 5, Pal::GrassDark, 1.5);
        Line(cr, x + 2, y, x + 4.5, y - 4, Pal::GrassDark, 1.5);
    }
}

void Tartan(cairo_t* cr, double u0, double u1, double fOffY, int nLanes)
{
    PathBand(cr, u0, u1, fOffY, 800);
    SetColor(cr, Pal::Tartan);
    cairo_fill(cr);
    for (int i = 0; i <= nLanes; ++i)
    {
        double u = u0 + (u1 - u0) * i / nLanes;
        Line(cr, -50, u - (-50) / 2.0 - fOffY, 850, u - 850 / 2.0 - fOffY, Pal::White,
             i == 0 || i == nLanes ? 4 : 3);
    }
}

// Sprint and hurdles: stands, the grass strip the game scrolls, three lanes.
const double kSprintGrassU0 = 346, kSprintTrackU0 = 426, kSprintTrackU1 = 630;

int WriteRunTrack(CWriter& w)
{
    return WriteImage(
        w, "Data/Surfaces/Run/Track.tga", 800, 470,
        [](cairo_t* cr)
        {
            GrassField(cr, kTop, 11, 800, 470);
            Stands(cr, kSprintGrassU0, kTop, 12);
            Tartan(cr, kSprintTrackU0, kSprintTrackU1, kTop, 3);
        },
        EKey::None);
}

// A grass strip between two lines of constant u that repeats every 290
// pixels to the right and 145 up, the step at which the game lays its copies.
void GrassStrip(cairo_t* cr, double c0, double c1, double fWidth, int nSeed)
{
    cairo_save(cr);
    cairo_move_to(cr, 0, c0);
    cairo_line_to(cr, fWidth, c0 - fWidth / 2);
    cairo_line_to(cr, fWidth, c1 - fWidth / 2);
    cairo_line_to(cr, 0, c1);
    cairo_close_path(cr);
    cairo_clip(cr);
    SetColor(cr, Pal::Grass);
    cairo_paint(cr);
    for (int k = -8; k < 12; ++k)
    {
        // Lighter mowing stripes, one per period.
        double x0 = k * 290.0;
        cairo_move_to(cr, x0, -600);
        cairo_line_to(cr, x0 + 145, -600);
        cairo_line_to(cr, x0 + 145 + 3000, 900);
        cairo_line_to(cr, x0 + 3000, 900);
        cairo_close_path(cr);
        SetColor(cr, Pal::GrassLight, 0.45);
        cairo_fill(cr);
    }
    CRandom rnd(nSeed);
    struct SFlower
    {
        double a, c; // along (0..290) and across (c0..c1)
        int nColor;
    };
    SFlower aFlowers[14];
    for (SFlower& f : aFlowers)
    {
        f.a = rnd.Range(0, 290);
        f.c = rnd.Range(c0 + 10, c1 - 10);
        static const int kColors[] = {0xFFFFFF, 0xFFD23F, 0xFF8FB8};
        f.nColor = kColors[rnd.Int(3)];
    }
    for (int k = -6; k < 10; ++k)
    {
        for (const SFlower& f : aFlowers)
        {
            double x = f.a + 290.0 * k;
            double y = f.c - x / 2;
            if (x < -10 || x > fWidth + 10)
                continue;
            Line(cr, x - 3, y, x - 1, y - 5, Pal::GrassDark, 1.6);
            Line(cr, x + 3, y, x + 1, y - 5, Pal::GrassDark, 1.6);
            for (int p = 0; p < 5; ++p)
            {
                double a = p * 2 * M_PI / 5;
                PathEllipse(cr, x + cos(a) * 2.6, y - 6 + sin(a) * 2.6, 1.9, 1.9);
            }
            SetColor(cr, Rgb(f.nColor));
            cairo_fill(cr);
            PathEllipse(cr, x, y - 6, 1.3, 1.3);
            SetColor(cr, Rgb(0xF57C00));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
    // Edges.
    Line(cr, 0, c0, fWidth, c0 - fWidth / 2, Pal::GrassDark, 3);
    Line(cr, 0, c1, fWidth, c1 - fWidth / 2, Pal::GrassDark, 3);
}

// The diamond tiles of the track: plain lane, start line, finish line.
void PathDiamond(cairo_t* cr)
{
    cairo_move_to(cr, 68, 0);
    cairo_line_to(cr, 136, 34);
    cairo_line_to(cr, 68, 68);
    cairo_line_to(cr, 0, 34);
    cairo_close_path(cr);
}

void TileSpeckles(cairo_t* cr, int nSeed, bool bHurdle)
{
    CRandom rnd(nSeed);
    cairo_save(cr);
    PathDiamond(cr);
    cairo_clip(cr);
    for (int i = 0; i < 10; ++i)
    {
        double x = rnd.Range(10, 126), y = rnd.Range(8, 60);
        PathEllipse(cr, x, y, 2.2, 1.2);
        SetColor(cr, Pal::TartanDark);
        cairo_fill(cr);
    }
    if (bHurdle)
    {
        // The dashed middle of a hurdle lane.
        Line(cr, 40, 34 - 20 + 6, 52, 34 - 26 + 6, Pal::Cream, 2.5);
        Line(cr, 84, 34 + 2, 96, 34 - 4, Pal::Cream, 2.5);
    }
    cairo_restore(cr);
}

void TileLine(cairo_t* cr, bool bFinish)
{
    cairo_save(cr);
    PathDiamond(cr);
    cairo_clip(cr);
    if (!bFinish)
    {
        Line(cr, 30, 15, 106, 53, Pal::White, 8);
    }
    else
    {
        // A chequered band across the lane.
        for (int i = 0; i < 8; ++i)
            for (int j = 0; j < 2; ++j)
            {
                double t0 = i / 8.0, t1 = (i + 1) / 8.0;
                double ax = 30 + 76 * t0, ay = 15 + 38 * t0, bx = 30 + 76 * t1, by = 15 + 38 * t1;
                double ox = (j == 0 ? -6 : 0), oy = (j == 0 ? 3 : 0);
                double dx = 6, dy = -3;
                cairo_move_to(cr, ax + ox, ay + oy);
                cairo_line_to(cr, bx + ox, by + oy);
                cairo_line_to(cr, bx + ox + dx, by + oy + dy);
                cairo_line_to(cr, ax + ox + dx, ay + oy + dy);
                cairo_close_path(cr);
                SetColor(cr, (i + j) % 2 ? Rgb(0x202020) : Pal::White);
                cairo_fill(cr);
            }
    }
    cairo_restore(cr);
}

int WriteTiles(CWriter& w, const std::string& strName, bool bHurdle)
{
    auto pSheet = std::make_unique<CSpriteSheet>(strName, 1);
    for (int nTile = 0; nTile < 4; ++nTile)
    {
        pSheet->AddWhole(0, 0, 136, 68,
                         [nTile, bHurdle](cairo_t* cr)
                         {
                             if (nTile == 0 || nTile == 3)
                                 TileSpeckles(cr, 40 + nTile, bHurdle);
                             if (nTile == 1)
                                 TileLine(cr, false);
                             if (nTile == 2)
                                 TileLine(cr, true);
                             if (nTile == 3)
                             {
                                 // A distance mark at the lane's edge.
                                 Line(cr, 62, 6, 74, 12, Pal::Gold, 4);
                             }
                         });
    }
    return WriteSprite(w, std::move(pSheet));
}

// The tile map: rows 5 to 7 are the three lanes; the finish line stands in
// column 4 and the start line in column 48, which with the configured finish
// distance of 1495 puts both under the runner's feet.
} // namespace

int TrackTileId(int c, int r)
{
    if (r < 5 || r > 7)
        return -1;
    if (c == 48)
        return 1;
    if (c == 4)
        return 2;
    return c % 5 == 3 ? 3 : 0;
}

namespace
{
int WriteTileMap(CWriter& w, const std::string& strName)
{
    const int nWidth = kTrackColumns, nHeight = kTrackRows;
    std::string strText = "tilemap track " + std::to_string(nWidth) + " " +
                          std::to_string(nHeight) + "\n{\n    idlist\n    {\n";
    for (int r = 0; r < nHeight; ++r)
    {
        strText += "       ";
        for (int c = 0; c < nWidth; ++c)
        {
            int nId = TrackTileId(c, r);
            strText += " id " + std::to_string(r * nWidth + c) + " " + std::to_string(nId);
        }
        strText += "\n";
    }
    strText += "    }\n}\n";
    return w.WriteTextCrLf(strName, strText);
}

// The hurdle: standing (frame 0), then tipping over and lying. Its anchor is
// its middle, on the runner's line, so the runner meets it square on.
int WriteHurdles(CWriter& w)
{
    auto pSheet = std::make_unique<CSpriteSheet>("Data/Surfaces/Hurdle/HR_Hurdle_Tiles.spr", 14);
    for (int i = 0; i < 9; ++i)
    {
        double fFall = i == 0 ? 0 : std::min(1.0, i / 6.0);
        pSheet->AddHotspot(160, 120, 80 + 30, 90 + 14,
                           [fFall](cairo_t* cr) { DrawHurdle(cr, 80 + 30, 90 + 14, 1.1, fFall); });
    }
    return WriteSprite(w, std::move(pSheet));
}

// Long jump and javelin: one run-up lane along u = 514.
const double kJumpTopU1 = 490, kJumpLaneU1 = 540;

// The far field of the throws: a fence where the stands end and white
// distance arcs with little flags.
void FieldLines(cairo_t* cr, double xFence, double yFence)
{
    cairo_rectangle(cr, xFence - 6, 0, 8, yFence);
    SetColor(cr, Pal::White);
    cairo_fill(cr);
    cairo_rectangle(cr, xFence - 6, 0, 8, yFence);
    SetColor(cr, Pal::Outline);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    static const int kFlags[] = {0xE53935, 0xFDD835, 0x1E88E5};
    for (int k = 0; k < 3; ++k)
    {
        cairo_save(cr);
        cairo_rectangle(cr, 0, 0, xFence - 6, 470);
        cairo_clip(cr);
        cairo_arc(cr, xFence + 60, 330, 170 + 95 * k, M_PI, 1.5 * M_PI);
        SetColor(cr, Pal::White);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        cairo_restore(cr);
        double a = M_PI * 1.3, r = 170 + 95 * k;
        double fx = xFence + 60 + cos(a) * r, fy = 330 + sin(a) * r;
        Line(cr, fx, fy, fx, fy - 24, Pal::Outline, 2);
        cairo_move_to(cr, fx, fy - 24);
        cairo_line_to(cr, fx + 14, fy - 19);
        cairo_line_to(cr, fx, fy - 14);
        cairo_close_path(cr);
        FillStroke(cr, Rgb(kFlags[k]), Pal::Outline, 1.2);
    }
}

int WriteJumpPlace(CWriter& w, const std::string& strDir, bool bJavelin)
{
    int bOk = 1;
    bOk &= WriteImage(
        w, strDir + "/Track.tga", 800, 470,
        [bJavelin](cairo_t* cr)
        {
            GrassField(cr, kTop, 21, 800, 470);
            if (bJavelin)
            {
                // The javelin lands in the top left corner of the picture:
                // that is the throwing field with its distance lines, and the
                // stands keep to the right.
                cairo_save(cr);
                cairo_rectangle(cr, 330, 0, 470, 470);
                cairo_clip(cr);
                Stands(cr, 430, kTop, 22);
                cairo_restore(cr);
                FieldLines(cr, 330, 430 - 330 / 2.0 - kTop);
            }
            else
                Stands(cr, 430, kTop, 22);
            Tartan(cr, kJumpTopU1, kJumpLaneU1, kTop, 1);
        },
        EKey::None);
    // Top strip between u 430 and 490 (image lines c = u + 80), bottom strip
    // between u 592 and 680 (c = u - 440). The game lays the bottom copies
    // from x = 2r - 180, 290 apart; a strip nearer the lane than u 585 would
    // run out of the top of its picture between two copies.
    bOk &= WriteImage(
        w, strDir + "/Grass_top.tga", 900, 580,
        [](cairo_t* cr) { GrassStrip(cr, 510, 570, 900, 23); }, EKey::Green);
    bOk &= WriteImage(
        w, strDir + "/Grass_bottom.tga", 500, 250,
        [](cairo_t* cr) { GrassStrip(cr, 152, 240, 500, 24); }, EKey::Green);
    // The pit (or the throwing arc), with the take-off line at (500, 201).
    bOk &= WriteImage(
        w, strDir + "/SenBunker_BackGround.tga", 560, 500,
        [bJavelin](cairo_t* cr)
        {
            auto at = [](double s, double a, double* x, double* y)
            {
                // s along the run towards the lower left, a across the lane.
                *x = 500 - 2 * s + a;
                *y = 201 + s + a / 2;
            };
            double x, y;
            if (!bJavelin)
            {
                double aC[4][2] = {{30, -34}, {245, -34}, {245, 34}, {30, 34}};
                for (int i = 0; i < 4; ++i)
                {
                    at(aC[i][0], aC[i][1], &x, &y);
                    if (i == 0)
                        cairo_move_to(cr, x, y);
                    else
                        cairo_line_to(cr, x, y);
                }
                cairo_close_path(cr);
                FillStroke(cr, Pal::Sand, Rgb(0x9A6A3A), 5);
                CRandom rnd(31);
                for (int i = 0; i < 90; ++i)
                {
                    at(rnd.Range(40, 240), rnd.Range(-28, 28), &x, &y);
                    PathEllipse(cr, x, y, 2, 1);
                    SetColor(cr, Rgb(0xD9B56A));
                    cairo_fill(cr);
                }
                // The white take-off board.
                double bx0, by0, bx1, by1;
                at(0, -26, &bx0, &by0);
                at(0, 26, &bx1, &by1);
                Line(cr, bx0, by0, bx1, by1, Pal::White, 9);
                Line(cr, bx0 + 5, by0 + 2.5, bx1 + 5, by1 + 2.5, Rgb(0xC04030), 3);
            }
            else
            {
                // The throwing arc across the end of the run-up.
                cairo_save(cr);
                cairo_translate(cr, 500, 201);
                cairo_scale(cr, 1, 0.5);
                cairo_arc(cr, 50, -50, 70, M_PI * 0.55, M_PI * 1.05);
                cairo_restore(cr);
                SetColor(cr, Pal::White);
                cairo_set_line_width(cr, 7);
                cairo_stroke(cr);
            }
        },
        EKey::Green);
    return bOk;
}

// The landed javelin, far away in the throwing field. The game draws the
// frame's top left corner 20 pixels further left for every level of the
// throw, from x 120 at level 0 (x -120 at level 12) and y 65, without the
// frame's own position; so the javelin sits towards the right of a wide,
// mostly empty frame: every landing then stays in the field left of the fence
// (x 130 to 195 of the frame: screen x 250 to 315 at level 0, 10 to 75 at
// level 12).
const double kJavelinLandX = 150, kJavelinLandY = 70; // the tip in the ground, in the frame

int WriteJavelinLand(CWriter& w)
{
    auto pSheet = std::make_unique<CSpriteSheet>("Data/Surfaces/Javelin/JA_Javelin_Land.spr", 12);
    for (int i = 0; i < 8; ++i)
    {
        pSheet->AddWhole(
            0, 0, 230, 90,
            [i](cairo_t* cr)
            {
                // It comes down along its own shaft from the upper
                // right, sticks in at frame 2 and quivers.
                double fIn = i < 2 ? (i + 1) / 3.0 : 1.0;
                double fWobble = i >= 2 ? 0.16 * sin(i * 2.1) * (8 - i) / 6.0 : 0;
                double a = -0.75 - fWobble; // the shaft points up to the right
                double fLen = 54;
                double dx = cos(a), dy = sin(a);
                double fAway = 36 * (1 - fIn);
                double tx = kJavelinLandX + dx * fAway, ty = kJavelinLandY + dy * fAway;
                if (i >= 2)
                {
                    PathEllipse(cr, kJavelinLandX + 6, kJavelinLandY + 1, 9, 3);
                    SetColor(cr, Rgb(0x6B4A2A));
                    cairo_fill(cr);
                }
                double fSink = i >= 2 ? 6 : 0; // the tip is in the ground
                Limb(cr, tx + dx * fSink, ty + dy * fSink, tx + dx * fLen, ty + dy * fLen, 2.2,
                     Rgb(0xF5F0E0), Pal::Outline, 1.1);
                Limb(cr, tx + dx * (fLen * 0.55 - 3), ty + dy * (fLen * 0.55 - 3),
                     tx + dx * (fLen * 0.55 + 3), ty + dy * (fLen * 0.55 + 3), 3.0, Rgb(0xE0473A),
                     Pal::Outline, 0.9);
                if (i >= 2 && i <= 5)
                    DrawPuff(cr, kJavelinLandX, kJavelinLandY, 10, (i - 2) / 4.0, 0xC9A46A);
            });
    }
    return WriteSprite(w, std::move(pSheet));
}

// ---- The three scenes ----------------------------------------------------

void Sky(cairo_t* cr, double h)
{
    cairo_rectangle(cr, 0, 0, 800, h);
    FillGradient(cr, 0, Pal::Sky, h, Pal::SkyLow);
    for (int i = 0; i < 4; ++i)
    {
        double x = 80 + i * 210, y = 40 + (i % 2) * 25;
        for (int k = 0; k < 4; ++k)
            PathEllipse(cr, x + k * 22 - 33, y + (k % 2) * 6, 22, 15);
        SetColor(cr, Pal::White);
        cairo_fill(cr);
    }
}

int WriteHammerScene(CWriter& w)
{
    return WriteImage(
        w, "Data/Surfaces/Hammer/HA_Backgrd.tga", 800, 470,
        [](cairo_t* cr)
        {
            GrassField(cr, kTop, 41, 800, 470);
            // The hammer lands in the top left corner: field there, stands
            // to the right.
            cairo_save(cr);
            cairo_rectangle(cr, 330, 0, 470, 110);
            cairo_clip(cr);
            Stands(cr, 700, kTop, 42);
            cairo_restore(cr);
            Line(cr, 326, 110, 800, 110, Pal::White, 6);
            FieldLines(cr, 330, 110);
            // The sector towards the far left where the hammer lands.
            cairo_move_to(cr, 400, 405);
            cairo_line_to(cr, -200, 40);
            cairo_move_to(cr, 400, 405);
            cairo_line_to(cr, 60, -40);
            SetColor(cr, Pal::White);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            // The cage behind the circle.
            for (int i = 0; i <= 10; ++i)
            {
                double a = M_PI * (0.1 + 0.08 * i);
                double x = 400 + cos(a) * 190, y = 405 - sin(a) * 40;
                Line(cr, x, y, x, y - 230, Rgb(0x5A6270), 4);
            }
            for (int k = 0; k < 8; ++k)
            {
                cairo_save(cr);
                cairo_translate(cr, 400, 405 - 30 * k - 20);
                cairo_scale(cr, 190, 40);
                cairo_arc_negative(cr, 0, 0, 1, -M_PI * 0.1, -M_PI * 0.9);
                cairo_restore(cr);
                SetColor(cr, Rgb(0x8A94A0), 0.8);
                cairo_set_line_width(cr, 1.5);
                cairo_stroke(cr);
            }
            // The circle the pig turns in.
            PathEllipse(cr, 400, 413, 95, 24);
            FillStroke(cr, Rgb(0xB9B2A8), Pal::White, 6);
            PathEllipse(cr, 400, 413, 80, 19);
            SetColor(cr, Rgb(0xA8A096));
            cairo_fill(cr);
        },
        EKey::None);
}

void Tree(cairo_t* cr, double x, double y, double s)
{
    // A trunk that forks into the crown.
    cairo_move_to(cr, x - 8 * s, y);
    cairo_curve_to(cr, x - 5 * s, y - 30 * s, x - 6 * s, y - 50 * s, x - 16 * s, y - 70 * s);
    cairo_line_to(cr, x - 6 * s, y - 74 * s);
    cairo_curve_to(cr, x, y - 62 * s, x, y - 62 * s, x + 8 * s, y - 76 * s);
    cairo_line_to(cr, x + 16 * s, y - 70 * s);
    cairo_curve_to(cr, x + 7 * s, y - 50 * s, x + 6 * s, y - 30 * s, x + 9 * s, y);
    cairo_close_path(cr);
    FillStroke(cr, Rgb(0x8D5A34), Pal::Outline, 2);
    // The crown as one leafy shape: the outline is drawn round all the
    // clumps first, then the clumps are filled over it, so only the outer
    // edge keeps its line.
    static const double kClumps[][3] = {{0, -112, 26},  {-26, -98, 24}, {26, -98, 24},
                                        {-34, -76, 20}, {34, -76, 20},  {-14, -72, 22},
                                        {14, -72, 22},  {0, -90, 28}};
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        for (const auto& c : kClumps)
            PathEllipse(cr, x + c[0] * s, y + c[1] * s, c[2] * s, c[2] * s * 0.9);
        if (nPass == 0)
        {
            SetColor(cr, Pal::Outline);
            cairo_set_line_width(cr, 5);
            cairo_stroke(cr);
        }
        else
        {
            SetColor(cr, Rgb(0x4CAF50));
            cairo_fill(cr);
        }
    }
    // Shade under the crown and light on top, a few leaves drawn in.
    for (const auto& c : kClumps)
    {
        if (c[1] > -80)
        {
            PathEllipse(cr, x + c[0] * s, y + (c[1] + 6) * s, c[2] * s * 0.8, c[2] * s * 0.55);
            SetColor(cr, Rgb(0x3B8E40));
            cairo_fill(cr);
        }
    }
    PathEllipse(cr, x - 10 * s, y - 112 * s, 14 * s, 9 * s);
    PathEllipse(cr, x + 18 * s, y - 102 * s, 9 * s, 6 * s);
    SetColor(cr, Rgb(0x7CD67F));
    cairo_fill(cr);
    for (int i = 0; i < 7; ++i)
    {
        double lx = x + (-26 + 9 * i) * s, ly = y - (88 + 10 * ((i * 5) % 3)) * s;
        cairo_arc(cr, lx, ly, 4 * s, 0.2, M_PI - 0.2);
        cairo_new_sub_path(cr);
    }
    SetColor(cr, Rgb(0x2F7A34));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
}

int WriteRopeScene(CWriter& w)
{
    return WriteImage(
        w, "Data/Surfaces/Rope/RS_Backgrd.tga", 800, 470,
        [](cairo_t* cr)
        {
            Sky(cr, 300);
            // Hills, a fence and trees in the park.
            cairo_move_to(cr, 0, 260);
            cairo_curve_to(cr, 200, 180, 400, 250, 560, 210);
            cairo_curve_to(cr, 680, 180, 760, 220, 800, 200);
            cairo_line_to(cr, 800, 470);
            cairo_line_to(cr, 0, 470);
            cairo_close_path(cr);
            FillStroke(cr, Pal::GrassLight, Pal::GrassDark, 3);
            cairo_rectangle(cr, 0, 300, 800, 170);
            SetColor(cr, Pal::Grass);
            cairo_fill(cr);
            for (int x = 10; x < 800; x += 40)
            {
                PathRoundRect(cr, x, 250, 14, 60, 5);
                FillStroke(cr, Pal::White, Pal::Outline, 2);
            }
            Line(cr, 0, 268, 800, 268, Pal::White, 6);
            Line(cr, 0, 290, 800, 290, Pal::White, 6);
            Tree(cr, 90, 320, 1.3);
            Tree(cr, 700, 330, 1.5);
            Tree(cr, 560, 290, 0.9);
            // The mat the pig skips on.
            PathEllipse(cr, 400, 415, 150, 30);
            FillStroke(cr, Rgb(0x4FC3F7), Pal::Outline, 3);
            PathEllipse(cr, 400, 415, 120, 22);
            SetColor(cr, Rgb(0x81D4FA));
            cairo_fill(cr);
            CRandom rnd(51);
            for (int i = 0; i < 40; ++i)
            {
                double x = rnd.Range(0, 800), y = rnd.Range(320, 470);
                if (fabs(x - 400) < 170 && fabs(y - 415) < 40)
                    continue;
                PathEllipse(cr, x, y, 2.5, 2.5);
                SetColor(cr, rnd.Unit() < 0.5 ? Pal::White : Pal::Gold);
                cairo_fill(cr);
            }
        },
        EKey::None);
}

int WriteWeightScene(CWriter& w)
{
    return WriteImage(
        w, "Data/Surfaces/Weight/WL_Backgrd.tga", 800, 470,
        [](cairo_t* cr)
        {
            // A stage with curtains, lights and a lifting platform.
            cairo_rectangle(cr, 0, 0, 800, 470);
            FillGradient(cr, 0, Rgb(0x4A2C6A), 330, Rgb(0x7B4FA0));
            for (int i = 0; i < 12; ++i)
            {
                double x = i * 70;
                cairo_move_to(cr, x, 0);
                cairo_curve_to(cr, x + 20, 120, x - 10, 240, x + 10, 330);
                cairo_line_to(cr, x + 45, 330);
                cairo_curve_to(cr, x + 25, 240, x + 55, 120, x + 35, 0);
                cairo_close_path(cr);
                SetColor(cr, Rgb(0xC62828));
                cairo_fill(cr);
            }
            cairo_rectangle(cr, 0, 0, 800, 40);
            FillStroke(cr, Rgb(0xB71C1C), Pal::Outline, 3);
            for (int i = 0; i < 9; ++i)
            {
                PathStar(cr, 45 + i * 88, 20, 9, 0);
                FillStroke(cr, Pal::Gold, Pal::Outline, 1.5);
            }
            // Spotlight on the lifter.
            cairo_move_to(cr, 340, 40);
            cairo_line_to(cr, 460, 40);
            cairo_line_to(cr, 580, 420);
            cairo_line_to(cr, 220, 420);
            cairo_close_path(cr);
            SetColor(cr, Rgb(0xFFF59D), 0.25);
            cairo_fill(cr);
            cairo_rectangle(cr, 0, 330, 800, 140);
            FillGradient(cr, 330, Rgb(0xC58B4E), 470, Rgb(0x9C6A38));
            for (int x = 0; x < 800; x += 60)
                Line(cr, x, 330, x - 40, 470, Rgb(0x8A5A2E), 2);
            // The platform.
            cairo_move_to(cr, 210, 395);
            cairo_line_to(cr, 590, 395);
            cairo_line_to(cr, 620, 440);
            cairo_line_to(cr, 180, 440);
            cairo_close_path(cr);
            FillStroke(cr, Rgb(0x6D4C41), Pal::Outline, 3);
            cairo_rectangle(cr, 180, 440, 440, 14);
            FillStroke(cr, Rgb(0x4E342E), Pal::Outline, 3);
        },
        EKey::None);
}
} // namespace

int GenerateStadium(CWriter& w)
{
    int bOk = 1;
    bOk &= WriteRunTrack(w);
    // The strip between u 346 and 426: image lines c = u + 85.
    bOk &= WriteImage(
        w, "Data/Surfaces/Run/Grass.tga", 900, 520,
        [](cairo_t* cr) { GrassStrip(cr, kSprintGrassU0 + 85, kSprintTrackU0 + 85, 900, 13); },
        EKey::Green);
    bOk &= WriteTiles(w, "Data/Surfaces/Sprint/SP_Track_Tiles.spr", false);
    bOk &= WriteTiles(w, "Data/Surfaces/Hurdle/HR_Track_Tiles.spr", true);
    bOk &= WriteTileMap(w, "Data/Surfaces/Sprint/SP_Track.tlm");
    bOk &= WriteTileMap(w, "Data/Surfaces/Hurdle/HR_Track.tlm");
    bOk &= WriteHurdles(w);
    bOk &= WriteJumpPlace(w, "Data/Surfaces/Jump", false);
    bOk &= WriteJumpPlace(w, "Data/Surfaces/Javelin", true);
    bOk &= WriteJavelinLand(w);
    bOk &= WriteHammerScene(w);
    bOk &= WriteRopeScene(w);
    bOk &= WriteWeightScene(w);
    return bOk;
}
