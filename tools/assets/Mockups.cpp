// Screen mock-ups: each screen composed from the generated pictures at the
// places where the game draws them, with the texts set in the game's fonts.
#include "Fonts.h"
#include "Paint.h"
#include "Preview.h"
#include "SpriteSheet.h"
#include "Stadium.h"
#include "Writer.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace
{
// Looks a sheet up and names it on stderr when it is absent. It still returns null then, so
// callers have to test the result.
const CSpriteSheet* Sheet(const std::string& strName)
{
    const CSpriteSheet* p = CSpriteStore::StaticGet().Find(strName);
    if (!p)
        fprintf(stderr, "assets: preview: no sprite %s\n", strName.c_str());
    return p;
}

// A frame at its own position.
void Own(cairo_t* cr, const std::string& strName, int nFrame, int dx = 0, int dy = 0)
{
    const CSpriteSheet* p = Sheet(strName);
    // A frame number past the end is skipped silently; only an absent sheet gets a message, from
    // Sheet.
    if (!p || nFrame >= (int)p->GetFrames().size())
        return;
    const SFrame& f = p->GetFrames()[nFrame];
    cairo_set_source_surface(cr, f.pImage, f.nX + dx, f.nY + dy);
    cairo_paint(cr);
}

// A frame drawn at an anchor minus its position, the way figures are drawn.
void Anchored(cairo_t* cr, const std::string& strName, int nFrame, int x, int y)
{
    const CSpriteSheet* p = Sheet(strName);
    if (!p || nFrame >= (int)p->GetFrames().size())
        return;
    const SFrame& f = p->GetFrames()[nFrame];
    // The stored position is subtracted, not added as in Own, because it marks the anchor point
    // inside the picture. A frame with nX 30 at anchor 450 has its left edge at 420.
    cairo_set_source_surface(cr, f.pImage, x - f.nX, y - f.nY);
    cairo_paint(cr);
}

// A frame's picture with its top left at (x, y).
void At(cairo_t* cr, const std::string& strName, int nFrame, int x, int y)
{
    const CSpriteSheet* p = Sheet(strName);
    if (!p || nFrame >= (int)p->GetFrames().size())
        return;
    // The stored position plays no part here, which suits tiles and cells whose place the caller
    // works out.
    cairo_set_source_surface(cr, p->GetFrames()[nFrame].pImage, x, y);
    cairo_paint(cr);
}

// For single pictures kept outside the sprite sheets. An absent one is reported and left out, and
// the mock-up goes on.
void Image(cairo_t* cr, const std::string& strName, int x, int y)
{
    cairo_surface_t* p = CSpriteStore::StaticGet().FindImage(strName);
    if (!p)
    {
        fprintf(stderr, "assets: preview: no image %s\n", strName.c_str());
        return;
    }
    cairo_set_source_surface(cr, p, x, y);
    cairo_paint(cr);
}

void Rect(cairo_t* cr, double x, double y, double w, double h, int nRgb)
{
    cairo_rectangle(cr, x, y, w, h);
    SetColor(cr, Rgb(nRgb));
    cairo_fill(cr);
}

void Text(cairo_t* cr, const char* pszFont, const char* pszText, int l, int t, int r, int b,
          int nFlags)
{
    DrawFontText(cr, pszFont, pszText, l, t, r, b, nFlags);
}

// The head-up display over every contest.
void Hud(cairo_t* cr, bool bKids, const char* pszSport, int nLevel, int nAhead, int nHeart)
{
    // The four bars are 20, 27, 15 and 3 pixels high and end at y = 65, which is where the contest
    // backgrounds start.
    Rect(cr, 0, 0, 800, 20, 0x000000);
    Rect(cr, 0, 20, 800, 27, 0x5D2200);
    Rect(cr, 0, 47, 800, 15, 0x963802);
    Rect(cr, 0, 62, 800, 3, 0x5D2200);
    std::string strDisplay =
        bKids ? "Data/Surfaces/UI/Display_TB-K.spr" : "Data/Surfaces/UI/Display_TB.spr";
    // Frames 0 to 22 belong to the top and 23 to 53 to the bottom. The bottom ones have to wait
    // until the black panel at y = 535 is filled, or it would cover them.
    for (int i = 0; i <= 22; ++i)
        if (i != 10)
            Own(cr, strDisplay, i);
    Text(cr, "IngScore", "00:12", 10, 26, 800, 600, 0x49);
    Text(cr, "IngScore", "004250", 605, 26, 800, 600, 0x49);
    Rect(cr, 0, 535, 800, 65, 0x000000);
    for (int i = 23; i <= 53; ++i)
        Own(cr, strDisplay, i);
    Text(cr, "IngNorm", "Piggy", 100, 554, 240, 600, 0x49);
    Image(cr, "Data/Surfaces/UI/Head.tga", 0, 518);
    Own(cr, "Data/Surfaces/UI/Hearts.spr", nHeart);
    Text(cr, "IngNorm", "126", 740, 554, 800, 600, 0x49);
    // Up to 12 cells, 30 pixels apart. The first four use frame 0, the next four frame 1 and the
    // rest frame 2; cells from nLevel on use the same frame plus 3. With nLevel 8 and nAhead 2,
    // cells 0 to 7 take frames 0 and 1, and cells 8 and 9 take frame 5.
    for (int i = 0; i < nLevel + nAhead && i < 12; ++i)
    {
        int x = 247 + 30 * i;
        int nFrame = x < 367 ? 0 : (x < 487 ? 1 : 2);
        if (i >= nLevel)
            nFrame += 3;
        At(cr, "Data/Surfaces/UI/Powerbar.spr", nFrame, x, 554);
    }
    if (pszSport)
        Text(cr, "IngMsg", pszSport, 0, 150, 800, 600, 0x4a);
}

// Lays the track tiles on a slanted grid for a runner at distance p. Each unit of p moves the
// whole grid 2 pixels right and 1 up, so the runner seems to head down to the left.
void DrawTrack(cairo_t* cr, const std::string& strTiles, double p, double F)
{
    // F is the distance at which the grid reaches its final place. With F = 1495, p = 600 gives
    // the origin (-2158, 1165), and p = 1495 gives (-368, 270).
    int x0 = (int)(2 * p - 2 * F + 172 - 540), y0 = (int)(F - p + 270);
    const CSpriteSheet* pTiles = Sheet(strTiles);
    if (!pTiles)
        return;
    for (int r = 0; r < kTrackRows; ++r)
        for (int c = 0; c < kTrackColumns; ++c)
        {
            int nId = TrackTileId(c, r);
            // A negative id marks a cell without a tile.
            if (nId < 0)
                continue;
            // One column further is 68 right and 34 up; one row further is 68 right and 34 down.
            At(cr, strTiles, nId, x0 + c * 68 + r * (136 - 68), y0 + (c + 1) * -34 + r * (68 - 34));
        }
}

// Composes a running scene from back to front. p is the distance covered and scrolls the ground;
// fSpeed moves the figure ahead on the screen.
void Sprint(cairo_t* cr, double p, double fSpeed, const char* pszAnim, int nFrame, bool bHurdles)
{
    // d is the figure's lead along the track: speed 8 gives 80 and puts the anchor at (450 - 160,
    // 80 + 359) = (290, 439).
    int d = (int)(fSpeed * 10), ip = (int)p;
    Image(cr, "Data/Surfaces/Run/Track.tga", 0, 65);
    // The grass repeats every 145 units, matching the step of (290, -145) between copies. When r
    // wraps from 144 to 0, each copy takes over the place of its neighbour and no jump shows. p
    // must not be negative.
    int r = ip % 145;
    for (int i = 0; i < 4; ++i)
        Image(cr, "Data/Surfaces/Run/Grass.tga", 2 * (r - 470) + 290 * i, 385 - r - 145 * i);
    // A path with the start of the file name, not just a directory, so the animation name can
    // follow directly.
    std::string strDir = bHurdles ? "Data/Surfaces/Hurdle/HR_" : "Data/Surfaces/Sprint/SP_";
    Anchored(cr, strDir + pszAnim + "_Shad.spr", nFrame, 450 - 2 * d, d + 359);
    DrawTrack(cr, strDir + "Track_Tiles.spr", p, 1495);
    if (bHurdles)
    {
        // Hurdles are drawn in two passes around the figure: those up to its own distance d here,
        // behind it, and those further on afterwards, in front. At p = 300 and speed 7, hurdles 0
        // and 1 have nDist -80 and 70, not above d = 70, and go behind; hurdle 2 at 220 goes in
        // front.
        for (int k = 0; k < 8; ++k)
        {
            int nDist = (int)(220 + 150 * k - p);
            if (nDist <= d)
                Anchored(cr, "Data/Surfaces/Hurdle/HR_Hurdle_Tiles.spr", k == 0 ? 6 : 0,
                         450 - 2 * nDist, nDist + 359);
        }
    }
    Anchored(cr, strDir + pszAnim + ".spr", nFrame, 450 - 2 * d, d + 359);
    if (bHurdles)
    {
        for (int k = 0; k < 8; ++k)
        {
            int nDist = (int)(220 + 150 * k - p);
            if (nDist > d)
                Anchored(cr, "Data/Surfaces/Hurdle/HR_Hurdle_Tiles.spr", 0, 450 - 2 * nDist,
                         nDist + 359);
        }
    }
}

// Composes the run-up and flight for long jump and javelin, whose directories use the same picture
// names. The ground scrolls with p as in Sprint, in two grass strips, and only the javelin has a
// shadow.
void JumpScene(cairo_t* cr, const std::string& strDir, double p, double fSpeed, double fFlight,
               const std::string& strAnim, int nFrame, bool bJavelin)
{
    int ip = (int)p, r = ip % 145;
    Image(cr, strDir + "/Track.tga", 0, 65);
    int d = (int)(fSpeed * 10);
    if (bJavelin)
        Anchored(cr, strDir + "/" + strAnim + "_Shad.spr", nFrame, 410 - 2 * d, d + 309);
    for (int i = 0; i < 4; ++i)
        Image(cr, strDir + "/Grass_top.tga", 2 * (r - 470) + 290 * i, 390 - r - 145 * i);
    for (int i = 0; i < 4; ++i)
        Image(cr, strDir + "/Grass_bottom.tga", 2 * r + 290 * i - 180, 530 - r - 145 * i);
    double J = 700;
    // The sand comes into the scene from p = 300 on. At p = 690, h is 10 and the picture sits at
    // (-110, 118); as h shrinks, it moves right and up together with the ground.
    if (J - 400 <= p)
    {
        int h = ((int)(J - p)) % 500;
        Image(cr, strDir + "/SenBunker_BackGround.tga", 2 * (-h - 45), h + 108);
    }
    // Flight adds to the figure's lead but not to its shadow's. Speed 9 with flight 20 gives m =
    // 110 and the anchor (190, 419).
    int m = (int)(fSpeed * 10 + fFlight);
    Anchored(cr, strDir + "/" + strAnim + ".spr", nFrame, 410 - 2 * m, m + 309);
}

typedef void (*FScreen)(cairo_t*);

// Saves one contest screen as strDir/pszName.png and returns 0 if that fails. The directory must
// exist beforehand.
int WriteScreen(const std::string& strDir, const char* pszName, FScreen draw)
{
    cairo_surface_t* pOut = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
    cairo_t* cr = cairo_create(pOut);
    draw(cr);
    cairo_destroy(cr);
    std::string strPath = strDir + "/" + pszName + ".png";
    int bOk = cairo_surface_write_to_png(pOut, strPath.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pOut);
    return bOk;
}

void ScreenSprint(cairo_t* cr)
{
    Sprint(cr, 600, 8, "Run_Cycle", 3, false);
    Hud(cr, false, nullptr, 8, 2, 1);
}

void ScreenSprintStart(cairo_t* cr)
{
    Sprint(cr, 0, 0, "Run_Start_S", 0, false);
    Hud(cr, false, "Sprint", 0, 0, 0);
    Text(cr, "IngNorm", "", 0, 0, 0, 0, 0);
    Text(cr, "IngMsg", "Piggy", 0, 200, 800, 600, 0x4a);
}

void ScreenSprintFinish(cairo_t* cr)
{
    // p equals the F that Sprint passes to DrawTrack, so the track stands at its final place.
    Sprint(cr, 1495, 4, "Run_Stop", 9, false);
    // Uses the runner's own anchor: speed 4 gives d = 40, hence 450 - 80 and 40 + 359. A different
    // speed above needs both numbers changed.
    Anchored(cr, "Data/Surfaces/Sprint/SP_End_Happy.spr", 8, 450 - 80, 40 + 359);
    Hud(cr, false, nullptr, 0, 0, 1);
    Text(cr, "IngMsg", "Your time", 0, 140, 800, 600, 0x4a);
    Text(cr, "IngMsg", "00:12:34", 0, 190, 800, 600, 0x42);
    Text(cr, "IngMsg", "Fantastic!", 0, 250, 800, 600, 0x4a);
}

void ScreenHurdles(cairo_t* cr)
{
    Sprint(cr, 300, 7, "Jump", 5, true);
    Hud(cr, false, nullptr, 6, 1, 0);
}

void ScreenLongJump(cairo_t* cr)
{
    JumpScene(cr, "Data/Surfaces/Jump", 690, 9, 20, "JU_Jump", 7, false);
    Hud(cr, false, nullptr, 9, 0, 1);
}

void ScreenJavelin(cairo_t* cr)
{
    JumpScene(cr, "Data/Surfaces/Javelin", 650, 8, 0, "JA_Run_Cycle", 4, true);
    // The shift works out to 120 - 120 = 0, so the picture starts at the left edge, right below
    // the upper display.
    At(cr, "Data/Surfaces/Javelin/JA_Javelin_Land.spr", 5, 120 - 20 * 6, 65);
    Hud(cr, false, nullptr, 8, 0, 0);
}

void ScreenHammer(cairo_t* cr)
{
    Image(cr, "Data/Surfaces/Hammer/HA_Backgrd.tga", 0, 65);
    Own(cr, "Data/Surfaces/Hammer/HA_Cycle.spr", 3);
    // Own adds the offset (40, 65) to the frame's stored position, while the figure above is drawn
    // without any shift.
    Own(cr, "Data/Surfaces/Hammer/HA_Hammer_Land.spr", 5, 120 - 20 * 4, 65);
    Hud(cr, false, nullptr, 7, 2, 1);
}

void ScreenHammerWait(cairo_t* cr)
{
    Image(cr, "Data/Surfaces/Hammer/HA_Backgrd.tga", 0, 65);
    Own(cr, "Data/Surfaces/Hammer/HA_Start.spr", 0);
    Own(cr, "Data/Surfaces/Hammer/HA_Idle_Blink.spr", 2);
    Hud(cr, false, "Hammer Throw", 0, 0, 0);
    // Drawn after the display so that nothing of it covers the keys.
    Own(cr, "Data/Surfaces/Hammer/HA_Keys.spr", 1);
    Text(cr, "IngMsg", "Try 1", 0, 110, 800, 600, 0x4a);
}

void ScreenRope(cairo_t* cr)
{
    Image(cr, "Data/Surfaces/Rope/RS_Backgrd.tga", 0, 65);
    Own(cr, "Data/Surfaces/Rope/RS_Rope_Cycle.spr", 11);
    Hud(cr, true, nullptr, 5, 1, 1);
}

void ScreenRopeWait(cairo_t* cr)
{
    Image(cr, "Data/Surfaces/Rope/RS_Backgrd.tga", 0, 65);
    Own(cr, "Data/Surfaces/Rope/RS_Rope_Start.spr", 0);
    Hud(cr, false, "Rope Skipping", 0, 0, 0);
    Own(cr, "Data/Surfaces/Rope/RS_Keys.spr", 1);
}

void ScreenWeight(cairo_t* cr)
{
    Image(cr, "Data/Surfaces/Weight/WL_Backgrd.tga", 0, 65);
    Own(cr, "Data/Surfaces/Weight/WL_Green.spr", 2);
    Hud(cr, false, nullptr, 10, 0, 1);
}
} // namespace

// Saves the contest screens into an existing directory. The sprites must be in CSpriteStore by
// then; absent ones leave gaps without turning the result to 0.
int WriteContestMockups(const std::string& strDir)
{
    int bOk = 1;
    bOk &= WriteScreen(strDir, "contest_sprint_start", ScreenSprintStart);
    bOk &= WriteScreen(strDir, "contest_sprint", ScreenSprint);
    bOk &= WriteScreen(strDir, "contest_sprint_finish", ScreenSprintFinish);
    bOk &= WriteScreen(strDir, "contest_hurdles", ScreenHurdles);
    bOk &= WriteScreen(strDir, "contest_longjump", ScreenLongJump);
    bOk &= WriteScreen(strDir, "contest_javelin", ScreenJavelin);
    bOk &= WriteScreen(strDir, "contest_hammer_wait", ScreenHammerWait);
    bOk &= WriteScreen(strDir, "contest_hammer", ScreenHammer);
    bOk &= WriteScreen(strDir, "contest_rope_wait", ScreenRopeWait);
    bOk &= WriteScreen(strDir, "contest_rope_kids", ScreenRope);
    bOk &= WriteScreen(strDir, "contest_weight", ScreenWeight);
    return bOk;
}

int WriteScreenMockups(const std::string& strDir)
{
    // The directory comes first because neither group of mock-ups creates it; without it nothing
    // is drawn. After that both groups run, even if the first reports a failure.
    if (!CWriter::StaticMakeDirs(strDir))
        return 0;
    int bOk = WriteContestMockups(strDir);
    bOk &= WriteMenuMockups(strDir);
    return bOk;
}
