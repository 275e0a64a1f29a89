// The contest display: the top bar with the clock and the score, the bottom
// bar with the name plate, the power bar's slots and the heart, the power
// bar's segments, the heart's two beats and the pig's head. The bars are drawn
// without a colour key, so each is one picture cut into the display's frames:
// frames 0 to 9 and 11 to 22 cover the top bar, 23 to 53 the bottom bar, and
// frame 10, which the game does not draw, is a spare.
#include "Generators.h"
#include "Paint.h"
#include "Pig.h"
#include "SpriteSheet.h"
#include "Writer.h"

#include <cmath>
#include <memory>

namespace
{
struct SBarColors
{
    SColor dark, light, panel, trim;
};

const SBarColors kNormal = {Pal::BarDark, Pal::BarLight, Rgb(0x2A0E00), Pal::Gold};
const SBarColors kKids = {Rgb(0x3B2A8C), Rgb(0x5E48C8), Rgb(0x1E1250), Rgb(0x7CF0FF)};

void Bands(cairo_t* cr, const SBarColors& c, bool bTop)
{
    // The same bands the game lays under the top bar (black, dark, light,
    // dark), mirrored for the bottom bar.
    double a[4][2] = {{0, 20}, {20, 27}, {47, 15}, {62, 3}};
    SColor col[4] = {Rgb(0x000000), c.dark, c.light, c.dark};
    for (int i = 0; i < 4; ++i)
    {
        double y = bTop ? a[i][0] : 65 - a[i][0] - a[i][1];
        cairo_rectangle(cr, 0, y, 800, a[i][1]);
        SetColor(cr, col[i]);
        cairo_fill(cr);
    }
    if (!bTop)
    {
        cairo_rectangle(cr, 0, 0, 800, 65);
        FillGradient(cr, 0, c.light, 65, c.dark);
    }
}

void Panel(cairo_t* cr, double x, double y, double w, double h, const SBarColors& c)
{
    PathRoundRect(cr, x, y, w, h, 7);
    FillStroke(cr, c.panel, c.trim, 2);
}

void TopBar(cairo_t* cr, const SBarColors& c, bool bKids)
{
    Bands(cr, c, true);
    Panel(cr, 4, 22, 104, 36, c);
    Panel(cr, 598, 22, 126, 36, c);
    // Bunting across the middle, and stars between the two panels.
    static const int kFlags[] = {0xE53935, 0xFDD835, 0x1E88E5, 0x43A047, 0xFF5FA0};
    for (int i = 0; i < 16; ++i)
    {
        double x = 130 + i * 29;
        cairo_move_to(cr, x, 22);
        cairo_line_to(cr, x + 24, 22);
        cairo_line_to(cr, x + 12, 40);
        cairo_close_path(cr);
        FillStroke(cr, Rgb(kFlags[i % 5]), Pal::Outline, 1.2);
    }
    cairo_move_to(cr, 126, 22);
    cairo_line_to(cr, 594, 22);
    SetColor(cr, c.trim);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i)
    {
        PathStar(cr, 160 + i * 100, 52, bKids ? 6 : 4.5, 0.2 * i);
        FillStroke(cr, c.trim, Pal::Outline, 1);
    }
    cairo_rectangle(cr, 730, 24, 64, 32);
    SetColor(cr, c.dark);
    cairo_fill(cr);
    PathStar(cr, 762, 40, 13, 0);
    FillStroke(cr, Pal::Gold, Pal::Outline, 2);
}

const int kHeartX = 682, kHeartY = 544; // on the screen
const int kBottomY = 535;
// The wells the power bar's segments and the heart sit in: the same colour in
// both displays, since the segments and the heart (drawn without a key) are
// shared by both.
const SColor kWell = Rgb(0x24121C);

void BottomBar(cairo_t* cr, const SBarColors& c)
{
    Bands(cr, c, false);
    Panel(cr, 96, 548, 150, 36, c);
    for (int i = 0; i < 12; ++i)
    {
        PathRoundRect(cr, 245 + 30 * i, 552, 30, 32, 4);
        FillStroke(cr, kWell, c.trim, 1.5);
    }
    PathRoundRect(cr, kHeartX - 4, kHeartY - 4, 56, 56, 8);
    FillStroke(cr, kWell, c.trim, 2);
    Panel(cr, 732, 548, 64, 36, c);
}

void Heart(cairo_t* cr, double cx, double cy, double s)
{
    cairo_move_to(cr, cx, cy + 16 * s);
    cairo_curve_to(cr, cx - 26 * s, cy - 2 * s, cx - 14 * s, cy - 22 * s, cx, cy - 9 * s);
    cairo_curve_to(cr, cx + 14 * s, cy - 22 * s, cx + 26 * s, cy - 2 * s, cx, cy + 16 * s);
    cairo_close_path(cr);
    FillStroke(cr, Rgb(0xF03048), Pal::Outline, 2.5);
    PathEllipse(cr, cx - 8 * s, cy - 7 * s, 4 * s, 3 * s);
    SetColor(cr, Rgb(0xFFB0BC));
    cairo_fill(cr);
}

int WriteDisplay(CWriter& w, const std::string& strName, const SBarColors& c, bool bKids)
{
    auto pSheet = std::make_unique<CSpriteSheet>(strName, 1, EKey::None);
    cairo_surface_t* pTop = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 65);
    cairo_t* cr = cairo_create(pTop);
    TopBar(cr, c, bKids);
    cairo_destroy(cr);
    cairo_surface_t* pBottom = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 65);
    cr = cairo_create(pBottom);
    cairo_translate(cr, 0, -kBottomY);
    BottomBar(cr, c);
    cairo_destroy(cr);
    auto piece = [&](cairo_surface_t* pSource, int x, int y, int wd, int ht, int nScreenY)
    {
        pSheet->AddWhole(x, nScreenY + y, wd, ht,
                         [=](cairo_t* cr2)
                         {
                             cairo_set_source_surface(cr2, pSource, -x, -y);
                             cairo_paint(cr2);
                         });
    };
    for (int i = 0; i < 10; ++i)
        piece(pTop, 80 * i, 0, 80, 65, 0);
    piece(pTop, 0, 0, 1, 1, 0); // frame 10: never drawn
    // Frames 11 to 22: the middle of the top bar once more, in twelve parts,
    // so the game's own order of drawing changes nothing.
    for (int i = 0; i < 12; ++i)
        piece(pTop, 126 + 39 * i, 20, 39, 24, 0);
    for (int i = 0; i < 31; ++i)
    {
        int x = 26 * i, wd = i == 30 ? 800 - x : 26;
        piece(pBottom, x, 0, wd, 65, kBottomY);
    }
    int bOk = WriteSprite(w, std::move(pSheet));
    cairo_surface_destroy(pTop);
    cairo_surface_destroy(pBottom);
    return bOk;
}

// Six segments: green, yellow and red for the level that is held, and their
// dim twins for the level the tapping would reach.
int WritePowerbar(CWriter& w)
{
    auto pSheet = std::make_unique<CSpriteSheet>("Data/Surfaces/UI/Powerbar.spr", 1, EKey::None);
    static const int kColors[] = {0x5DDB3A, 0xFFD23F, 0xFF4A3A};
    for (int nDim = 0; nDim < 2; ++nDim)
        for (int i = 0; i < 3; ++i)
        {
            pSheet->AddWhole(247 + 40 * i, 554, 26, 28,
                             [i, nDim](cairo_t* cr)
                             {
                                 SColor c = Rgb(kColors[i]);
                                 if (nDim)
                                     c = Mix(c, kWell, 0.6);
                                 cairo_rectangle(cr, 0, 0, 26, 28);
                                 SetColor(cr, kWell);
                                 cairo_fill(cr);
                                 PathRoundRect(cr, 1.5, 1.5, 23, 25, 4);
                                 FillStroke(cr, c, Shade(c, 0.6), 2);
                                 PathRoundRect(cr, 5, 4, 8, 9, 3);
                                 SetColor(cr, Shade(c, 1.4));
                                 cairo_fill(cr);
                             });
        }
    return WriteSprite(w, std::move(pSheet));
}

int WriteHearts(CWriter& w)
{
    auto pSheet = std::make_unique<CSpriteSheet>("Data/Surfaces/UI/Hearts.spr", 1, EKey::None);
    for (int i = 0; i < 2; ++i)
    {
        pSheet->AddWhole(kHeartX, kHeartY, 48, 48,
                         [i](cairo_t* cr)
                         {
                             // The heart in its well, which both bottom bars have here.
                             cairo_rectangle(cr, 0, 0, 48, 48);
                             SetColor(cr, kWell);
                             cairo_fill(cr);
                             Heart(cr, 24, 24, i == 0 ? 1.15 : 0.9);
                         });
    }
    return WriteSprite(w, std::move(pSheet));
}

int WriteHead(CWriter& w)
{
    return WriteImage(
        w, "Data/Surfaces/UI/Head.tga", 96, 82,
        [](cairo_t* cr)
        {
            // A round badge inside the picture (and so inside the window),
            // the pig in it from the ears to the chest: the shirt shows
            // whose turn it is in a party.
            PathEllipse(cr, 48, 44, 38, 37);
            FillStroke(cr, Rgb(0xFFE9A8), Pal::Outline, 3);
            cairo_save(cr);
            PathEllipse(cr, 48, 44, 36.5, 35.5);
            cairo_clip(cr);
            SPigPose p;
            p.eView = EView::Front;
            p.fSmile = 1.0;
            p.fMouthOpen = 0.3;
            DrawPig(cr, p, 48, 40 + 98 * 0.88, 0.88);
            cairo_restore(cr);
        },
        EKey::Green);
}
} // namespace

int GenerateDisplay(CWriter& w)
{
    int bOk = 1;
    bOk &= WriteDisplay(w, "Data/Surfaces/UI/Display_TB.spr", kNormal, false);
    bOk &= WriteDisplay(w, "Data/Surfaces/UI/Display_TB-K.spr", kKids, true);
    bOk &= WritePowerbar(w);
    bOk &= WriteHearts(w);
    bOk &= WriteHead(w);
    return bOk;
}
