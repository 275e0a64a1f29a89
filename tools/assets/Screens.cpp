// The menu screens' pictures: backgrounds, the item buttons, the mode and
// sport buttons (their labels are the language's, drawn over them by the
// game), the loading screens and the end
// screen. The screens are cleared to 0xC40109 before their backgrounds are
// drawn, so uncovered (keyed) parts show that red; the help pages leave the
// band the game draws under them open. Item buttons are drawn without a
// colour key: they are complete rectangles whose corners carry the red of
// the screen around them.
#include "Screens.h"

#include "Figures.h"
#include "Fonts.h"
#include "Generators.h"
#include "Paint.h"
#include "Pig.h"
#include "Props.h"
#include "Random.h"
#include "SpriteSheet.h"
#include "Writer.h"

#include <cmath>
#include <memory>
#include <string>

// Paints the menu artwork with cairo and writes it out as sprite sheets, plus one plain image.
// GenerateScreens drives it: its helpers build a CSpriteSheet, add frames to it together with a
// drawing callback, and move the finished sheet into WriteSprite. A callback draws in its frame's
// own coordinates, from 0,0, while the x and y handed to the sheet place that frame on the 800 by
// 600 screen. Painting order is depth, so shared layers such as TickerBand and BottomStrip come
// after the pattern or scene they cover. Results are joined with a bitwise and, so one failed
// write turns the total to 0 without stopping the others.
const SItemButton g_aItemButtons[] = {
    {0, 10, 540, 148, 50, "Play"},         {1, 168, 540, 148, 50, "Best Scores"},
    {2, 326, 540, 148, 50, "How to Play"}, {16, 484, 540, 148, 50, "Options"},
    {100, 642, 540, 148, 50, "Exit"},      {3, 20, 540, 180, 50, "Back"},
    {4, 600, 540, 180, 50, "Next"},        {6, 600, 540, 180, 50, "Next"},
    {13, 600, 540, 180, 50, "Next Page"},  {15, 600, 540, 180, 50, "Next Page"},
    {5, 600, 540, 180, 50, "Main Menu"},   {7, 220, 480, 160, 50, "Yes"},
    {8, 420, 480, 160, 50, "No"},          {9, 600, 540, 180, 50, "Again!"},
    {10, 20, 540, 180, 50, "Sports"},      {11, 600, 540, 180, 50, "Next"},
    {12, 20, 540, 180, 50, "Stop"},        {14, 600, 540, 180, 50, "OK"},
};
// The count follows the table, so a new row needs no other edit as long as its nFrame is below
// kItemButtonFrames. Row order does not matter, because WriteItemButtons looks rows up by nFrame.
// Rows may share a rectangle: frames 4, 5, 6, 9, 11, 13, 14 and 15 all sit at 600,540.
const int g_nItemButtons = sizeof(g_aItemButtons) / sizeof(g_aItemButtons[0]);

// x is the centre of the inked text and y its baseline. The start point takes off the bearing as
// well as half the width: at x 400, a width of 200 and a bearing of 4 start the text at 296. The
// path must be empty on entry, since the text is added to whatever path is there and would be
// stroked and filled along with it.
void DrawLettering(cairo_t* cr, const char* pszText, double x, double y, double fSize, int nFill,
                   int nLine, double fLine)
{
    cairo_save(cr);
    cairo_set_font_face(cr, GameTypeface());
    cairo_set_font_size(cr, fSize);
    cairo_text_extents_t e;
    cairo_text_extents(cr, pszText, &e);
    cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y);
    cairo_text_path(cr, pszText);
    SetColor(cr, Rgb(nLine));
    // The stroke straddles the letter's edge and the fill then covers its inner half, so the width
    // is doubled to leave fLine visible outside. An fLine of 3 strokes 6 and shows 3. For this the
    // stroke has to come before the fill, and must preserve the path for it.
    cairo_set_line_width(cr, fLine * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    SetColor(cr, Rgb(nFill));
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace
{
// x0 to y1 bound the centres of the scraps, not their edges: a turned 8 by 4 scrap reaches up to
// about 4.5 pixels further out. The position, angle and colour of a scrap are drawn from one
// generator in a fixed order, so an extra draw in the loop would rearrange the scraps after it.
void Confetti(cairo_t* cr, int nSeed, double x0, double y0, double x1, double y1, int n)
{
    CRandom rnd(nSeed);
    static const int kColors[] = {0xFFD23F, 0x4FC3F7, 0xFF8FB8, 0x8BD45A, 0xFFFFFF};
    for (int i = 0; i < n; ++i)
    {
        // Two declarators in one statement are still evaluated left to right. Passing both Range
        // calls as arguments of a single call would leave their order open, and the picture could
        // then differ between compilers.
        double x = rnd.Range(x0, x1), y = rnd.Range(y0, y1);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_rotate(cr, rnd.Range(0, M_PI));
        cairo_rectangle(cr, -4, -2, 8, 4);
        // The 5 has to stay equal to the number of entries in kColors.
        SetColor(cr, Rgb(kColors[rnd.Int(5)]));
        cairo_fill(cr);
        cairo_restore(cr);
    }
}

// Red screens with a soft pattern of lighter diamonds.
void RedPattern(cairo_t* cr, double y0, double y1)
{
    cairo_rectangle(cr, 0, y0, 800, y1 - y0);
    SetColor(cr, Pal::Red);
    cairo_fill(cr);
    // Rows are 40 apart and every second one is shifted by half a step, which is why 21 columns
    // are needed to reach the right edge. For a height of 389 the last row is j = 9, centred at
    // 380 with its lower tips at 388, so the help pages get no diamonds below their pattern.
    for (int j = 0; j * 40 < y1 - y0; ++j)
        for (int i = 0; i < 21; ++i)
        {
            double x = i * 40 + (j % 2) * 20, y = y0 + j * 40 + 20;
            cairo_move_to(cr, x, y - 8);
            cairo_line_to(cr, x + 8, y);
            cairo_line_to(cr, x, y + 8);
            cairo_line_to(cr, x - 8, y);
            cairo_close_path(cr);
            SetColor(cr, Rgb(0xD4141C));
            cairo_fill(cr);
        }
}

// The gold line covers 530 to 534 and overlaps the red from 532, so it is painted second. Call
// this after the picture, as it overpaints whatever lies there.
void BottomStrip(cairo_t* cr)
{
    cairo_rectangle(cr, 0, 532, 800, 68);
    SetColor(cr, Pal::Red);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 530, 800, 4);
    SetColor(cr, Pal::Gold);
    cairo_fill(cr);
}

// A band behind the ticker line at y 430 so it reads on any picture.
void TickerBand(cairo_t* cr)
{
    cairo_rectangle(cr, 0, 426, 800, 46);
    SetColor(cr, Pal::BarLight);
    cairo_fill(cr);
    // The two dark rails overlap the edges of the light band, so they are drawn after it. Together
    // they span y 424 to 474, and the callers that fill the area below start at 474.
    cairo_rectangle(cr, 0, 424, 800, 3);
    cairo_rectangle(cr, 0, 471, 800, 3);
    SetColor(cr, Pal::BarDark);
    cairo_fill(cr);
}

// The game's name; the line under it on the main screen is the language's,
// drawn there by the game.
void Title(cairo_t* cr, double y, double fSize)
{
    DrawLettering(cr, "Trotters", 400, y, fSize, 0xFFD23F, 0x3A1A22, fSize / 14);
}

// fPhase alters only the raise of the right arm, between 2.2 and 2.8, with 2.5 at phase 0. The
// pose is returned by value, so callers change the face or the other arm on their own copy before
// drawing.
SPigPose Waving(double fPhase)
{
    SPigPose p;
    p.eView = EView::Front;
    p.fArmRaiseR = 2.5 + 0.3 * sin(fPhase);
    p.fElbowR = 0.5;
    p.fSmile = 1;
    p.fMouthOpen = 0.35;
    return p;
}

// The stands, crowd and lights are all measured up from yBottom; yTop only sets where the sky
// begins. The area should be at least 250 high, because the lamps start at yBottom - 250.
void Stadium(cairo_t* cr, double yTop, double yBottom, int nSeed)
{
    cairo_rectangle(cr, 0, yTop, 800, yBottom - yTop);
    FillGradient(cr, yTop, Pal::Sky, yBottom, Pal::SkyLow);
    // A ring of stands with lights.
    cairo_move_to(cr, 0, yBottom - 80);
    cairo_curve_to(cr, 200, yBottom - 150, 600, yBottom - 150, 800, yBottom - 80);
    cairo_line_to(cr, 800, yBottom);
    cairo_line_to(cr, 0, yBottom);
    cairo_close_path(cr);
    FillStroke(cr, Rgb(0x7A8FB0), Pal::Outline, 3);
    CRandom rnd(nSeed);
    for (int i = 0; i < 220; ++i)
    {
        double x = rnd.Range(0, 800), y = rnd.Range(yBottom - 120, yBottom - 10);
        // A parabola standing in for the curved upper edge of the stands. With yBottom 430 it
        // gives 350 at x 0 and 280 at x 400. The heights tried begin at 310, so spots near the
        // sides can land in the sky and are dropped, while in the middle none are.
        double fEdge = yBottom - 80 - 70 * (1 - pow((x - 400) / 400, 2));
        // The 6 keeps the dots off the outline. A dropped spot skips its colour draw too, so fewer
        // than 220 dots may appear, and changing this test also changes the dots that follow.
        if (y < fEdge + 6)
            continue;
        static const int kC[] = {0xE53935, 0x1E88E5, 0xFDD835, 0x43A047, 0xFF8FB8, 0xFFFFFF};
        PathEllipse(cr, x, y, 4, 4);
        SetColor(cr, Rgb(kC[rnd.Int(6)]));
        cairo_fill(cr);
    }
    for (int i = 0; i < 2; ++i)
    {
        double x = 120 + 560 * i;
        Limb(cr, x, yBottom - 120, x, yBottom - 220, 6, Rgb(0x8A94A0), Pal::Outline, 2);
        // The lamp box reaches down to yBottom - 216 and so covers the top of its pole, which ends
        // at yBottom - 220. That is why it is drawn second.
        PathRoundRect(cr, x - 30, yBottom - 250, 60, 34, 5);
        FillStroke(cr, Rgb(0xFFF9C4), Pal::Outline, 3);
    }
}

// ---- Backgrounds --------------------------------------------------------

void MainPicture(cairo_t* cr, bool bKids)
{
    // The layers go from back to front: stadium, balloons and rainbow, title, grass, pig, hat,
    // confetti, then the bands at the bottom. The two variants use different seeds, so their
    // crowds and confetti are not the same.
    Stadium(cr, 0, 430, bKids ? 61 : 60);
    if (bKids)
    {
        // Balloons and a rainbow for the little ones.
        for (int i = 0; i < 6; ++i)
        {
            double x = 70 + i * 130, y = 210 + (i % 2) * 40;
            cairo_move_to(cr, x, y + 34);
            cairo_curve_to(cr, x - 8, y + 60, x + 8, y + 80, x, y + 110);
            SetColor(cr, Pal::Outline);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            static const int kB[] = {0xFF5FA0, 0x4FC3F7, 0xFFD23F, 0x8BD45A, 0xB388FF, 0xFF8A65};
            PathEllipse(cr, x, y, 26, 34);
            FillStroke(cr, Rgb(kB[i]), Pal::Outline, 2.5);
            PathEllipse(cr, x - 9, y - 12, 6, 9);
            SetColor(cr, Pal::White, 0.6);
            cairo_fill(cr);
        }
        static const int kRainbow[] = {0xFF5252, 0xFFB74D, 0xFFF176, 0x81C784, 0x64B5F6, 0xBA68C8};
        for (int i = 0; i < 6; ++i)
        {
            // In cairo y grows downwards, so the angles from pi to two pi trace the upper half of
            // the circle. Radii shrink by 14, the line width, so the stripes touch without
            // overlapping: the first covers radius 413 to 427, the second 399 to 413. An overlap
            // would show, as the stripes are translucent.
            cairo_arc(cr, 400, 430, 420 - i * 14, M_PI, 2 * M_PI);
            SetColor(cr, Rgb(kRainbow[i]), 0.55);
            cairo_set_line_width(cr, 14);
            cairo_stroke(cr);
        }
    }
    Title(cr, 120, 96);
    // The pig in the middle of the field, waving hello.
    cairo_rectangle(cr, 0, 330, 800, 100);
    // The grass hides the lowest 100 rows of the stands, the feet of the rainbow and the ends of
    // the lower balloons' strings, so it must come after these and before the pig.
    SetColor(cr, Pal::Grass);
    cairo_fill(cr);
    PathEllipse(cr, 400, 420, 120, 22);
    SetColor(cr, Pal::GrassDark);
    cairo_fill(cr);
    SPigPose p = Waving(0);
    if (bKids)
        p.fEarFlap = 0.15;
    DrawPig(cr, p, 400, 420, 2.0);
    if (bKids)
    {
        // A party hat.
        cairo_move_to(cr, 382, 208);
        // The hat is placed in screen coordinates to fit the pig standing at 400,420 with scale
        // 2.0. If the pig is moved or resized, the hat has to be changed by hand.
        cairo_line_to(cr, 400, 176);
        cairo_line_to(cr, 418, 208);
        cairo_close_path(cr);
        FillStroke(cr, Rgb(0x4FC3F7), Pal::Outline, 3);
        PathEllipse(cr, 400, 174, 6, 6);
        FillStroke(cr, Pal::Gold, Pal::Outline, 2);
    }
    // The box ends at 420, and a scrap that reaches past 424 is covered by the ticker band drawn
    // next.
    Confetti(cr, bKids ? 63 : 62, 0, 0, 800, 420, bKids ? 140 : 70);
    TickerBand(cr);
    // Closes the gap between the ticker band, which ends at 474, and the bottom strip, whose gold
    // line starts at 530. Nothing else paints these rows.
    cairo_rectangle(cr, 0, 474, 800, 58);
    SetColor(cr, Pal::Red);
    cairo_fill(cr);
    BottomStrip(cr);
}

void Frame(cairo_t* cr)
{
    // A gold frame round the panel where tables and names go.
    PathRoundRect(cr, 70, 84, 660, 240, 18);
    FillStroke(cr, Rgb(0x8A0F14), Pal::Gold, 5);
}

void HighPicture(cairo_t* cr)
{
    // Fills the whole canvas, so no part of this screen is left keyed, and the later layers only
    // need to cover what they change.
    RedPattern(cr, 0, 600);
    // The corner pixel stays plain: the results screen's hidden buttons use
    // its colour.
    cairo_rectangle(cr, 0, 0, 4, 4);
    SetColor(cr, Pal::Red);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 0, 800, 66);
    SetColor(cr, Rgb(0x9E0A10));
    cairo_fill(cr);
    // This has to follow the header bar, which spans the full width from y 0 and covers the
    // corner. Anything painted over these 4 by 4 pixels later would change the colour the existing
    // comment speaks of.
    cairo_rectangle(cr, 0, 0, 4, 4);
    SetColor(cr, Pal::Red);
    cairo_fill(cr);
    Frame(cr);
    // Little trophies at the sides of the text line at y 380.
    for (int s = -1; s <= 1; s += 2)
    {
        double x = 400 + s * 350;
        // The cups stand at x 50 and x 750. Bowl, stem and foot run from y 350 to 410, which fits
        // between the frame's lower edge at 324 and the ticker band at 424.
        cairo_move_to(cr, x - 18, 350);
        cairo_line_to(cr, x + 18, 350);
        cairo_curve_to(cr, x + 18, 380, x + 8, 388, x, 390);
        cairo_curve_to(cr, x - 8, 388, x - 18, 380, x - 18, 350);
        cairo_close_path(cr);
        FillStroke(cr, Pal::Gold, Pal::Outline, 2.5);
        cairo_rectangle(cr, x - 4, 390, 8, 12);
        cairo_rectangle(cr, x - 14, 402, 28, 8);
        FillStroke(cr, Pal::Gold, Pal::Outline, 2.5);
    }
    TickerBand(cr);
    BottomStrip(cr);
}

void SportsPicture(cairo_t* cr)
{
    RedPattern(cr, 0, 600);
    cairo_rectangle(cr, 0, 0, 800, 66);
    SetColor(cr, Rgb(0x9E0A10));
    cairo_fill(cr);
    // The panel runs from y 62 to 376 and so takes in both rows of sport buttons, which span 72 to
    // 222 and 224 to 374 by kSportY. It overlaps the header bar by 4 pixels and is therefore drawn
    // after it.
    PathRoundRect(cr, 20, 62, 760, 314, 18);
    FillStroke(cr, Rgb(0x8A0F14), Pal::Gold, 4);
    TickerBand(cr);
    BottomStrip(cr);
}

// Declared ahead because the third help page draws the same icons as the sport buttons, whose code
// stands further down.
void SportIcon(cairo_t* cr, int nSport);

// Help page pictures above the band at y 389; the band itself stays open.
// The keys' caps are blank: the game writes the keys' names on them in the
// player's language.
void DrawSpaceKey(cairo_t* cr, double x, double y, double w, bool bDown, int nColor)
{
    double d = bDown ? 6 : 0;
    PathRoundRect(cr, x, y + 10, w, 56, 12);
    SetColor(cr, Pal::Outline);
    cairo_fill(cr);
    PathRoundRect(cr, x, y + d, w, 56, 12);
    FillStroke(cr, Rgb(nColor), Pal::Outline, 3.5);
}

void HelpPicture(cairo_t* cr, int nPage)
{
    RedPattern(cr, 0, 389);
    cairo_rectangle(cr, 0, 0, 800, 66);
    SetColor(cr, Rgb(0x9E0A10));
    cairo_fill(cr);
    PathRoundRect(cr, 30, 70, 740, 310, 20);
    FillStroke(cr, Pal::Cream, Pal::Gold, 5);
    if (nPage == 1)
    {
        // Tap the space bar, the pig runs, the bar fills up (the game writes
        // the cries over the key in the player's language).
        DrawSpaceKey(cr, 80, 250, 280, true, 0xFFD23F);
        SPigPose p;
        p.fLean = 0.3;
        p.fThighNear = 0.8;
        p.fKneeNear = 0.2;
        p.fThighFar = -0.6;
        p.fKneeFar = 1.3;
        p.fArmNear = -0.8;
        p.fElbowNear = 1.4;
        p.fArmFar = 0.8;
        p.fElbowFar = 1.4;
        p.fMouthOpen = 0.3;
        DrawPig(cr, p, 560, 300, 1.9);
        for (int i = 0; i < 3; ++i)
            Limb(cr, 640 + i * 12, 170 + i * 30, 700 + i * 12, 170 + i * 30, 3, Pal::White,
                 Pal::Outline, 1.5);
        for (int i = 0; i < 12; ++i)
        {
            static const int kC[] = {0x5DDB3A, 0xFFD23F, 0xFF4A3A};
            PathRoundRect(cr, 440 + i * 26, 330, 22, 30, 4);
            FillStroke(cr, i < 8 ? Rgb(kC[i / 4]) : Rgb(0x5A2A1A), Pal::Outline, 2);
        }
    }
    else if (nPage == 2)
    {
        // The enter key makes the pig jump.
        DrawSpaceKey(cr, 90, 260, 130, false, 0x8FD3FF);
        // The jump's path over the hurdle, dashed.
        cairo_move_to(cr, 330, 350);
        cairo_curve_to(cr, 430, 160, 650, 160, 740, 350);
        double aDash[] = {10, 9};
        cairo_set_dash(cr, aDash, 2, 0);
        SetColor(cr, Rgb(0xE0B070));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        DrawHurdle(cr, 545, 345, 1.8, 0);
        // Hurdling: the lead leg reaching over, the trail leg tucked, one arm
        // forward, stretched out in the air.
        SPigPose p;
        p.fLean = 0.32;
        p.fThighNear = 1.45;
        p.fKneeNear = 0.15;
        p.fThighFar = -0.35;
        p.fKneeFar = 2.0;
        p.fArmNear = 1.4;
        p.fElbowNear = 0.35;
        p.fArmFar = -0.8;
        p.fElbowFar = 0.9;
        p.fMouthOpen = 0.6;
        p.fSmile = 1;
        p.fSquash = 1.06;
        p.fEarFlap = -0.4;
        DrawPig(cr, p, 545, 238, 1.55);
        for (int i = 0; i < 3; ++i)
            Limb(cr, 612 + i * 10, 190 + i * 24, 672 + i * 10, 190 + i * 24, 3, Pal::White,
                 Pal::Outline, 1.5);
        DrawJavelin(cr, 330, 150, 3.14159 + 0.35, 120);
        DrawHammerBall(cr, 710, 120, 16);
    }
    else
    {
        // The seven sports in a row, and the escape key to go back; the
        // names under them and the words beside the key are the language's.
        for (int i = 0; i < 7; ++i)
        {
            double x = 85 + i * 105;
            PathEllipse(cr, x, 170, 46, 46);
            FillStroke(cr, Rgb(0xFFE9A8), Pal::Outline, 3);
            cairo_save(cr);
            PathEllipse(cr, x, 170, 44, 44);
            cairo_clip(cr);
            const double s = 0.6;
            cairo_translate(cr, x - 85 * s, 176 - 70 * s);
            cairo_scale(cr, s, s);
            SportIcon(cr, i);
            cairo_restore(cr);
        }
        DrawSpaceKey(cr, 260, 280, 90, false, 0xFF8A65);
    }
    // The band at y 389 to 538 is otherwise left open for the game to fill;
    // below it the strip of the buttons.
    BottomStrip(cr);
}

// bKids changes the panel colour, the face and the extras: a smile with confetti instead of brows,
// a downturned mouth and a tear. The layout is the same for both.
void ExitPicture(cairo_t* cr, bool bKids)
{
    RedPattern(cr, 0, 600);
    PathRoundRect(cr, 150, 30, 500, 330, 24);
    FillStroke(cr, bKids ? Rgb(0xB3E5FC) : Pal::Cream, Pal::Gold, 5);
    SPigPose p = Waving(0.8);
    p.fSmile = bKids ? 0.6 : -0.2;
    p.bBrows = !bKids;
    p.fLookY = 0.3;
    DrawPig(cr, p, 400, 330, 2.2);
    // The box lies at least 10 pixels inside the panel, so even turned scraps stay off its gold
    // edge.
    if (bKids)
        Confetti(cr, 71, 160, 40, 640, 340, 60);
    else
    {
        // A tear.
        cairo_move_to(cr, 372, 130);
        // The tear is placed in screen coordinates for the pig at 400,330 with scale 2.2 and does
        // not follow if that call changes.
        cairo_curve_to(cr, 378, 142, 378, 148, 372, 150);
        cairo_curve_to(cr, 366, 148, 366, 142, 372, 130);
        FillStroke(cr, Rgb(0x9ADCFF), Rgb(0x2A6FB0), 1.5);
    }
    cairo_rectangle(cr, 0, 370, 800, 56);
    SetColor(cr, Pal::BarDark);
    cairo_fill(cr);
    TickerBand(cr);
    // Plain red down to the lower edge, in place of the gold-lined BottomStrip. The Yes and No
    // rectangles of g_aItemButtons, y 480 to 530, fall inside it, and ItemButton fills its corners
    // with the same Pal::Red, so no edge shows.
    cairo_rectangle(cr, 0, 474, 800, 126);
    SetColor(cr, Pal::Red);
    cairo_fill(cr);
}

// Wraps one full-screen drawing as a sheet with a single frame. WriteSprite takes over the sheet
// through the moved pointer, so pSheet must not be used afterwards. Its result is passed on
// unchanged for the caller to combine.
int WriteBackground(CWriter& w, const std::string& strName, const FDraw& draw)
{
    auto pSheet = std::make_unique<CSpriteSheet>(strName, 1);
    pSheet->AddWhole(0, 0, 800, 600, draw);
    return WriteSprite(w, std::move(pSheet));
}

// ---- Buttons ------------------------------------------------------------

enum EState
{
    // The order matters: the writing loops count from 0 to 2, cast the number to EState and use
    // the same number to pick the file suffix NM, MO or PR.
    Normal,
    Over,
    Pressed
};

void ItemButton(cairo_t* cr, const SItemButton& b, EState e)
{
    cairo_rectangle(cr, 0, 0, b.w, b.h);
    SetColor(cr, Pal::Red);
    cairo_fill(cr);
    double d = e == Pressed ? 3 : 0;
    PathRoundRect(cr, 3, 6, b.w - 6, b.h - 8, 12);
    SetColor(cr, Rgb(0x6A0A0E));
    cairo_fill(cr);
    if (e == Over)
    {
        // The chosen button wears a white ring on the red, plain to see
        // from across the room whether the mouse or a key chose it.
        PathRoundRect(cr, 3, 3, b.w - 6, b.h - 7, 12);
        SetColor(cr, Pal::White);
        cairo_set_line_width(cr, 6);
        cairo_stroke(cr);
    }
    PathRoundRect(cr, 3, 2 + d, b.w - 6, b.h - 8, 12);
    SColor top = e == Over ? Rgb(0xFFFFF0) : (e == Pressed ? Rgb(0xF0B020) : Rgb(0xFFE066));
    SColor bottom = e == Over ? Rgb(0xFFE040) : (e == Pressed ? Rgb(0xD08A10) : Rgb(0xF5A623));
    cairo_path_t* pPath = cairo_copy_path(cr);
    FillGradient(cr, 2 + d, top, b.h - 6 + d, bottom);
    cairo_append_path(cr, pPath);
    cairo_path_destroy(pPath);
    SetColor(cr, Pal::Outline);
    cairo_set_line_width(cr, e == Over ? 2 : 3);
    cairo_stroke(cr);
}

// Adds exactly one frame for each number from 0 up, so a frame's position in the sheet equals the
// nFrame of its row. Leaving a number out would shift the frames behind it, which is why gaps such
// as 17 to 99 are filled with spares.
int WriteItemButtons(CWriter& w, const std::string& strName, EState e)
{
    auto pSheet = std::make_unique<CSpriteSheet>(strName, 1, EKey::None);
    for (int nFrame = 0; nFrame < kItemButtonFrames; ++nFrame)
    {
        const SItemButton* pButton = nullptr;
        // The search runs to the end of the table, so if two rows had the same nFrame the later
        // one would be drawn.
        for (int i = 0; i < g_nItemButtons; ++i)
            if (g_aItemButtons[i].nFrame == nFrame)
                pButton = &g_aItemButtons[i];
        if (!pButton)
        {
            // A spare: one pixel of the screen's red in its top left
            // corner (the results screen lists screens 300 and 400 as
            // children, whose buttons these are).
            pSheet->AddWhole(0, 0, 1, 1,
                             [](cairo_t* cr)
                             {
                                 cairo_rectangle(cr, 0, 0, 1, 1);
                                 SetColor(cr, Pal::Red);
                                 cairo_fill(cr);
                             });
            continue;
        }
        // The row is copied and the callback captures that copy and the state by value, so it
        // holds nothing that ends with this pass of the loop.
        SItemButton b = *pButton;
        pSheet->AddWhole(b.x, b.y, b.w, b.h, [b, e](cairo_t* cr) { ItemButton(cr, b, e); });
    }
    return WriteSprite(w, std::move(pSheet));
}

void Card(cairo_t* cr, double w, double h, EState e, int nColor)
{
    double d = e == Pressed ? 4 : 0;
    PathRoundRect(cr, 4, 10, w - 8, h - 14, 18);
    SetColor(cr, Rgb(0x5A0A0E));
    cairo_fill(cr);
    PathRoundRect(cr, 4, 4 + d, w - 8, h - 14, 18);
    SColor c = Rgb(nColor);
    if (e != Over)
    {
        FillStroke(cr, e == Pressed ? Shade(c, 0.85) : c, Pal::Outline, 3.5);
        return;
    }
    // A thick white ring with a dark edge either side stands out on any
    // background behind the cards.
    cairo_path_t* pPath = cairo_copy_path(cr);
    FillStroke(cr, Shade(c, 1.3), Pal::Outline, 8);
    cairo_append_path(cr, pPath);
    cairo_path_destroy(pPath);
    SetColor(cr, Pal::White);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
}

// The three ways to play.
void ModeButton(cairo_t* cr, int nMode, EState e)
{
    double d = e == Pressed ? 4 : 0;
    static const int kColors[] = {0x8FD3FF, 0xFFE066, 0xB9F29A};
    Card(cr, 220, 270, e, kColors[nMode]);
    cairo_save(cr);
    cairo_translate(cr, 0, d);
    if (nMode == 0)
    {
        SPigPose p;
        p.eView = EView::Front;
        p.fSmile = 0.9;
        DrawPig(cr, p, 110, 205, 1.3);
        // A stopwatch.
        PathEllipse(cr, 170, 70, 24, 24);
        FillStroke(cr, Pal::White, Pal::Outline, 3);
        Limb(cr, 170, 70, 170, 54, 2, Pal::Outline, Pal::Outline, 0.5);
        Limb(cr, 170, 70, 182, 74, 2, Pal::Outline, Pal::Outline, 0.5);
    }
    else if (nMode == 1)
    {
        SPigPose p = Waving(0);
        p.fArmRaiseL = 2.7;
        DrawPig(cr, p, 110, 205, 1.3);
        PathEllipse(cr, 110, 148, 13, 13);
        FillStroke(cr, Pal::Gold, Pal::Outline, 2.5);
        DrawLettering(cr, "1", 110, 155, 16, 0x3A1A22, 0xFFD23F, 0.5);
    }
    else
    {
        for (int i = 0; i < 3; ++i)
        {
            SPigPose p = Waving(i);
            p.fSmile = 1;
            DrawPig(cr, p, 50 + i * 60, 205 - (i == 1 ? 12 : 0), 0.95);
        }
    }
    cairo_restore(cr);
}

// Each sport's icon: the pig in its event's pose.
void SportIcon(cairo_t* cr, int nSport)
{
    SPigPose p;
    p.fSmile = 0.9;
    // The pig's feet are at 85,112, with 85 being half the button's width of 170. The help page's
    // own placing relies on these coordinates, so changing them moves the icons there too.
    double s = (nSport == 1 || nSport == 4) ? 0.72 : 0.8, x = 85, y = 112;
    switch (nSport)
    {
    case 0: // rope
    {
        p.eView = EView::Front;
        p.fArmRaiseL = p.fArmRaiseR = 0.6;
        p.fFootLiftL = p.fFootLiftR = 6;
        DrawPig(cr, p, x, y, s);
        // Supplies the hand positions in the pig's own units, so it must run once the pose is
        // final. They become picture coordinates as x + hand * s: a hand at 20,-50 with s 0.8
        // would be at 101,72.
        ComputePigHands(p);
        DrawRope(cr, x + p.fHandNearX * s, y + p.fHandNearY * s, x + p.fHandFarX * s,
                 y + p.fHandFarY * s, -60);
        break;
    }
    case 1: // weights
        p.eView = EView::Front;
        p.fStrain = 0.5;
        p.fEarFlap = -0.5;
        ReachFront(&p, false, -32, -114);
        ReachFront(&p, true, 32, -114);
        DrawPig(cr, p, x, y, s);
        // Uses the same -114 that the hooves were sent to, scaled by s, so the bar passes through
        // them: 112 - 114 * 0.72 is about 30. Change the reach and the bar together. Drawn after
        // the pig, the bar lies over the hooves.
        DrawBarbell(cr, x, y - 114 * s, 150 * s, 0);
        break;
    case 2: // sprint
    case 3: // hurdles
        p.fLean = 0.3;
        // Sprint and hurdles share one running pose. Hurdles straightens and raises the near leg,
        // adds a hurdle behind the pig and lifts the pig by 12.
        p.fThighNear = nSport == 3 ? 1.5 : 0.8;
        p.fKneeNear = nSport == 3 ? 0.05 : 0.2;
        p.fThighFar = -0.6;
        p.fKneeFar = 1.4;
        p.fArmNear = -0.9;
        p.fElbowNear = 1.4;
        p.fArmFar = 0.9;
        p.fElbowFar = 1.4;
        if (nSport == 3)
            DrawHurdle(cr, x + 4, y, 0.85, 0);
        DrawPig(cr, p, x, y - (nSport == 3 ? 12 : 0), s);
        break;
    case 4: // long jump
        // The sand is drawn first, so the pig, raised 14 pixels, appears in front of it.
        PathEllipse(cr, x - 6, y - 6, 52, 8);
        FillStroke(cr, Pal::Sand, Rgb(0x9A6A3A), 2);
        p.fThighNear = 1.4;
        p.fThighFar = 1.3;
        p.fKneeNear = 0.3;
        p.fArmNear = -2.6;
        p.fArmFar = -2.4;
        p.fMouthOpen = 0.5;
        DrawPig(cr, p, x, y - 14, s);
        break;
    case 5: // javelin
        // Carried on the far hand, behind the head.
        ReachSide(&p, false, 13, -31);
        ComputePigHands(p);
        // The hand must be known before the pig is drawn, because the javelin goes underneath it.
        // That is why ReachSide and ComputePigHands both come before DrawPig here.
        DrawJavelin(cr, x + p.fHandFarX * s, y + p.fHandFarY * s, M_PI + 0.42, 90);
        DrawPig(cr, p, x, y, s);
        break;
    default: // hammer
        // Turned towards the ball, both hooves on the handle at arm's length.
        p.eView = EView::Front;
        p.fTurn = -0.7;
        p.fSpread = 6;
        ReachFront(&p, false, 20, -56);
        ReachFront(&p, true, 25, -56);
        DrawPig(cr, p, x, y, s);
        // The wire starts at 23, between the two hooves at 20 and 25, and at their height of -56.
        // It ends at the ball's centre, so the ball, drawn last, covers its end. A change to the
        // ball's position has to be made in both calls.
        DrawHammerWire(cr, x + 23 * s, y - 56 * s, x + 78 * s, y - 72 * s);
        DrawHammerBall(cr, x + 78 * s, y - 72 * s, 10);
        break;
    }
}

void SportButton(cairo_t* cr, int nSport, EState e)
{
    static const int kColors[] = {0xFFB3D1, 0xD1C4E9, 0x8FD3FF, 0xB9F29A,
                                  0xFFE9A8, 0xFFCC80, 0xB2EBF2};
    Card(cr, 170, 150, e, kColors[nSport]);
    double d = e == Pressed ? 4 : 0;
    // The picture stays on the card, above the name's band.
    cairo_save(cr);
    PathRoundRect(cr, 7, 7 + d, 156, 112, 15);
    cairo_clip(cr);
    cairo_translate(cr, 0, d);
    SportIcon(cr, nSport);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, d);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 7, 118);
    cairo_line_to(cr, 163, 118);
    cairo_arc(cr, 163 - 15, 137 - 15, 15, 0, M_PI / 2);
    cairo_arc(cr, 7 + 15, 137 - 15, 15, M_PI / 2, M_PI);
    cairo_close_path(cr);
    SetColor(cr, Shade(Rgb(kColors[nSport]), 0.8));
    cairo_fill(cr);
    cairo_restore(cr);
}

// Indexed by sport number, like SportIcon. Buttons are 170 wide and 190 apart; the lower row of
// three starts 95 further right, half a step, so both rows share the centre x 410. The rows are
// 152 apart for a height of 150.
const int kSportX[] = {40, 230, 420, 610, 135, 325, 515};
const int kSportY[] = {72, 72, 72, 72, 224, 224, 224};

// Writes three sheets for each of the three states: item, mode and sport buttons. Positions and
// frame order do not depend on the state, so a frame number means the same button in all three
// files of a kind.
int WriteButtonTriples(CWriter& w)
{
    static const char* kSuffix[] = {"NM", "MO", "PR"};
    int bOk = 1;
    for (int e = 0; e < 3; ++e)
    {
        std::string s = kSuffix[e];
        // The & works on bits and bOk starts as 1, so a result counts as success only if its
        // lowest bit is set. The call stands on the right and is always made, even after an
        // earlier failure.
        bOk &= WriteItemButtons(w, "Data/Surfaces/UI/ALL_Btn_" + s + ".spr", (EState)e);
        auto pModes = std::make_unique<CSpriteSheet>("Data/Surfaces/UI/GAME_Btn_" + s + ".spr", 1);
        for (int m = 0; m < 3; ++m)
            pModes->AddWhole(50 + m * 240, 90, 220, 270,
                             [m, e](cairo_t* cr) { ModeButton(cr, m, (EState)e); });
        bOk &= WriteSprite(w, std::move(pModes));
        auto pSports =
            std::make_unique<CSpriteSheet>("Data/Surfaces/UI/SPORTS_Btn_" + s + ".spr", 1);
        for (int i = 0; i < 7; ++i)
            pSports->AddWhole(kSportX[i], kSportY[i], 170, 150,
                              [i, e](cairo_t* cr) { SportButton(cr, i, (EState)e); });
        bOk &= WriteSprite(w, std::move(pSports));
    }
    return bOk;
}

// ---- Loading and end screens -------------------------------------------

// The warm-up room behind the loading bottle, with the pig at its jumping
// jacks: frame 0 up and out, frame 1 down and in. The red band on top is
// left for the game's words.
void WarmUpScene(cairo_t* cr, int nFrame)
{
    cairo_rectangle(cr, 0, 0, 800, 65);
    SetColor(cr, Pal::Red);
    cairo_fill(cr);
    // Wall and floor; the wall's pale green lies far from the clothes'
    // colours, which the game repaints round the pig for each player.
    cairo_rectangle(cr, 0, 65, 800, 330);
    FillGradient(cr, 65, Rgb(0xE6F4E6), 395, Rgb(0xBFE2C2));
    cairo_rectangle(cr, 0, 380, 800, 97);
    FillGradient(cr, 380, Rgb(0xE8B27A), 477, Rgb(0xC98A52));
    for (int k = 0; k < 5; ++k)
        Line(cr, 0, 396 + k * 18 + k * k, 800, 396 + k * 18 + k * k, Rgb(0xB07540), 2);
    Line(cr, 0, 380, 800, 380, Pal::Outline, 3);
    // Bunting along the top of the wall.
    static const int kFlags[] = {0xE53935, 0xFDD835, 0x1E88E5, 0x43A047, 0xFF5FA0};
    cairo_move_to(cr, 0, 78);
    cairo_curve_to(cr, 260, 100, 540, 100, 800, 78);
    SetColor(cr, Pal::Outline);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    for (int k = 0; k < 16; ++k)
    {
        double x = 20 + k * 50, y = 82 + 14 * sin(M_PI * x / 800);
        cairo_move_to(cr, x - 12, y);
        cairo_line_to(cr, x + 12, y);
        cairo_line_to(cr, x, y + 22);
        cairo_close_path(cr);
        FillStroke(cr, Rgb(kFlags[k % 5]), Pal::Outline, 1.5);
    }
    // A clock on the wall, a poster (its cheer is the game's), a bench with a
    // towel, cones.
    PathEllipse(cr, 420, 170, 34, 34);
    FillStroke(cr, Pal::White, Pal::Outline, 4);
    Line(cr, 420, 170, 420, 148, Pal::Outline, 4);
    Line(cr, 420, 170, 437 - 8 * nFrame, 180 + 6 * nFrame, Rgb(0xE53935), 3);
    PathRoundRect(cr, 50, 130, 120, 150, 8);
    FillStroke(cr, Pal::Cream, Pal::Outline, 3);
    PathRoundRect(cr, 20, 330, 190, 18, 5);
    FillStroke(cr, Rgb(0xA8703F), Pal::Outline, 3);
    Line(cr, 40, 348, 40, 392, Pal::Outline, 6);
    Line(cr, 190, 348, 190, 392, Pal::Outline, 6);
    PathRoundRect(cr, 120, 318, 60, 16, 6);
    FillStroke(cr, Rgb(0x4FC3F7), Pal::Outline, 2.5);
    for (int k = 0; k < 2; ++k)
    {
        double x = 365 + k * 80, y = 430;
        cairo_move_to(cr, x - 16, y);
        cairo_line_to(cr, x - 5, y - 40);
        cairo_line_to(cr, x + 5, y - 40);
        cairo_line_to(cr, x + 16, y);
        cairo_close_path(cr);
        FillStroke(cr, Rgb(0xFB8C00), Pal::Outline, 2.5);
        cairo_rectangle(cr, x - 10, y - 24, 20, 7);
        SetColor(cr, Pal::White);
        cairo_fill(cr);
    }
    // The pig, front on: a jumping jack.
    SPigPose p;
    p.eView = EView::Front;
    p.fSmile = 1;
    p.fMouthOpen = nFrame == 0 ? 0.5 : 0.2;
    if (nFrame == 0)
    {
        p.fSpread = 16;
        ReachFront(&p, false, -20, -118);
        ReachFront(&p, true, 20, -118);
        p.fSquash = 1.05;
        p.bSweat = true;
        p.fEarFlap = 0.4;
    }
    else
    {
        p.fSpread = 0;
        p.fArmRaiseL = p.fArmRaiseR = 0.35;
        p.fSquash = 0.94;
        p.fEarFlap = -0.3;
    }
    double fHop = nFrame == 0 ? 14 : 0;
    DrawShadow(cr, 240, 440, 1.9, fHop);
    DrawPig(cr, p, 240, 440 - fHop, 1.9);
    if (nFrame == 0)
    {
        // Swish marks beside the raised hands.
        for (int k = 0; k < 3; ++k)
        {
            Line(cr, 170 - 6 * k, 200 + 16 * k, 150 - 6 * k, 196 + 16 * k, Pal::Outline, 3);
            Line(cr, 310 + 6 * k, 200 + 16 * k, 330 + 6 * k, 196 + 16 * k, Pal::Outline, 3);
        }
    }
}

int WriteLoading(CWriter& w)
{
    int bOk = 1;
    // The pre-loading screen on the game's red: the title and the pig.
    auto pPre = std::make_unique<CSpriteSheet>("Data/Surfaces/Loading/PreLoading.spr", 1);
    pPre->AddScreen(0, 0, 800, 260, [](cairo_t* cr) { Title(cr, 170, 120); });
    pPre->AddScreen(0, 260, 800, 210,
                    [](cairo_t* cr)
                    {
                        SPigPose p = Waving(0.3);
                        DrawPig(cr, p, 400, 200, 1.6);
                    });
    bOk &= WriteSprite(w, std::move(pPre));

    bOk &= WriteImage(
        w, "Data/Surfaces/Loading/LOAD_Backgrd.tga", 800, 123,
        [](cairo_t* cr)
        {
            cairo_rectangle(cr, 0, 0, 800, 123);
            FillGradient(cr, 0, Pal::GrassLight, 123, Pal::GrassDark);
            cairo_rectangle(cr, 0, 0, 800, 30);
            SetColor(cr, Pal::Tartan);
            cairo_fill(cr);
            cairo_rectangle(cr, 0, 12, 800, 3);
            SetColor(cr, Pal::White);
            cairo_fill(cr);
            // The grass below the track is left for the game's words.
        },
        EKey::None);

    // The warm-up room: the pig does jumping jacks while the bottle fills.
    // The two frames alternate with every loading step; each is the whole
    // screen above the track strip, so the game's grey box never shows.
    auto pRun = std::make_unique<CSpriteSheet>("Data/Surfaces/Loading/Loading.spr", 1);
    for (int i = 0; i < 2; ++i)
        pRun->AddScreen(0, 0, 800, 477, [i](cairo_t* cr) { WarmUpScene(cr, i); });
    bOk &= WriteSprite(w, std::move(pRun));

    // A bottle of pink lemonade that fills up with the loading.
    auto pBottle = std::make_unique<CSpriteSheet>("Data/Surfaces/Loading/Bottle.spr", 1);
    const int nSteps = 11;
    for (int i = 0; i < nSteps; ++i)
    {
        pBottle->AddScreen(500, 120, 200, 330,
                           [i](cairo_t* cr)
                           {
                               auto shape = [cr]()
                               {
                                   cairo_move_to(cr, 80, 20);
                                   cairo_line_to(cr, 120, 20);
                                   cairo_line_to(cr, 120, 80);
                                   cairo_curve_to(cr, 170, 110, 170, 130, 170, 160);
                                   cairo_line_to(cr, 170, 300);
                                   cairo_curve_to(cr, 170, 316, 160, 322, 145, 322);
                                   cairo_line_to(cr, 55, 322);
                                   cairo_curve_to(cr, 40, 322, 30, 316, 30, 300);
                                   cairo_line_to(cr, 30, 160);
                                   cairo_curve_to(cr, 30, 130, 30, 110, 80, 80);
                                   cairo_close_path(cr);
                               };
                               shape();
                               SetColor(cr, Rgb(0xDFF3FF));
                               cairo_fill(cr);
                               double fLevel = 322 - 300.0 * i / (nSteps - 1);
                               cairo_save(cr);
                               shape();
                               cairo_clip(cr);
                               cairo_rectangle(cr, 0, fLevel, 200, 330);
                               SetColor(cr, Rgb(0xFF7FB0));
                               cairo_fill(cr);
                               for (int k = 0; k < i; ++k)
                               {
                                   PathEllipse(cr, 60 + (k * 37) % 90, fLevel + 20 + (k * 53) % 200,
                                               5, 5);
                                   SetColor(cr, Rgb(0xFFC2DA));
                                   cairo_fill(cr);
                               }
                               cairo_restore(cr);
                               shape();
                               SetColor(cr, Pal::Outline);
                               cairo_set_line_width(cr, 5);
                               cairo_stroke(cr);
                               PathRoundRect(cr, 74, 6, 52, 20, 5);
                               FillStroke(cr, Rgb(0xE53935), Pal::Outline, 4);
                               PathRoundRect(cr, 45, 180, 110, 70, 10);
                               FillStroke(cr, Pal::Cream, Pal::Outline, 3);
                               DrawLettering(cr, "OINK", 100, 225, 26, 0xFF5FA0, 0x3A1A22, 1.5);
                           });
    }
    bOk &= WriteSprite(w, std::move(pBottle));
    return bOk;
}

int WriteEnd(CWriter& w)
{
    int bOk = 1;
    auto pBack = std::make_unique<CSpriteSheet>("Data/Surfaces/Versions/Kip/END_Bgrnd.spr", 1);
    // The band of the title, blank: the game writes the title over it.
    pBack->AddScreen(0, 0, 800, 133, [](cairo_t*) {});
    pBack->AddScreen(0, 133, 800, 328,
                     [](cairo_t* cr)
                     {
                         for (int i = 0; i < 3; ++i)
                         {
                             SPigPose p = Waving(i * 1.1);
                             p.fSmile = 1;
                             p.fArmRaiseL = i == 1 ? 2.6 : 0.3;
                             DrawPig(cr, p, 250 + i * 150, 310 - (i == 1 ? 10 : 0),
                                     1.4 + (i == 1 ? 0.3 : 0));
                         }
                         Confetti(cr, 81, 40, 10, 760, 300, 80);
                     });
    bOk &= WriteSprite(w, std::move(pBack));
    static const char* kSuffix[] = {"NM", "MO", "PR"};
    for (int e = 0; e < 3; ++e)
    {
        auto pButtons = std::make_unique<CSpriteSheet>(
            std::string("Data/Surfaces/Versions/Kip/END_Btn_") + kSuffix[e] + ".spr", 1);
        // Blank cards; the game writes their labels in the player's language.
        static const int kX[] = {60, 300, 560};
        for (int i = 0; i < 3; ++i)
            pButtons->AddWhole(kX[i], 500, 200, 60,
                               [i, e](cairo_t* cr)
                               { Card(cr, 200, 60, (EState)e, i == 2 ? 0xFF8A65 : 0xFFE066); });
        bOk &= WriteSprite(w, std::move(pButtons));
    }
    return bOk;
}
} // namespace

// Writes all the screens and returns 1 only if every step reported success. A failure does not end
// the run, so the remaining sheets are still attempted. The sheets are independent of one another,
// so their order here is free.
int GenerateScreens(CWriter& w)
{
    int bOk = 1;
    const std::string u = "Data/Surfaces/UI/";
    bOk &= WriteBackground(w, u + "MAIN_Bgrnd.spr", [](cairo_t* cr) { MainPicture(cr, false); });
    bOk &= WriteBackground(w, u + "MAIN_Bgrnd-K.spr", [](cairo_t* cr) { MainPicture(cr, true); });
    bOk &= WriteBackground(w, u + "HIGH_Bgrnd.spr", HighPicture);
    bOk &= WriteBackground(w, u + "SPORTS_Bgrnd.spr", SportsPicture);
    bOk &= WriteBackground(w, u + "HELP_Bgrnd_P1.spr", [](cairo_t* cr) { HelpPicture(cr, 1); });
    bOk &= WriteBackground(w, u + "HELP_Bgrnd_P2.spr", [](cairo_t* cr) { HelpPicture(cr, 2); });
    bOk &= WriteBackground(w, u + "HELP_Bgrnd_P3.spr", [](cairo_t* cr) { HelpPicture(cr, 3); });
    bOk &= WriteBackground(w, u + "EXIT_Bgrnd.spr", [](cairo_t* cr) { ExitPicture(cr, false); });
    bOk &= WriteBackground(w, u + "EXIT_Bgrnd-K.spr", [](cairo_t* cr) { ExitPicture(cr, true); });
    bOk &= WriteButtonTriples(w);
    bOk &= WriteLoading(w);
    bOk &= WriteEnd(w);
    return bOk;
}
