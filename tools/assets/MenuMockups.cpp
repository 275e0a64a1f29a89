// Mock-ups of the menu, loading and end screens in the game's drawing order:
// clear, band, background, texts, extra buttons, caption, ticker, items.
#include "Fonts.h"
#include "Paint.h"
#include "Preview.h"
#include "Screens.h"
#include "SpriteSheet.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Paints fixed sample states of the game's screens into 800 by 600 images and saves each as a PNG.
// Menu and result screens are described by SScreen records and go through Write to Draw, which
// picks the extra texts by a screen id; screens that don't fit that pattern have a drawing
// function of their own, run by WriteOther. Both paths take their pictures by name from the shared
// CSpriteStore and place them at the positions stored in the frames. A picture that can't be found
// is left out and the rest is still drawn, so the returned result tells whether the PNGs were
// written, not whether they are complete.
const std::string kUi = "Data/Surfaces/UI/";

// Paints one frame at the screen position stored in the frame itself, so callers pass no
// coordinates. An unknown sheet or a frame number past its end is reported on stderr and skipped.
// nFrame must not be negative, as only the upper end is checked.
void Own(cairo_t* cr, const std::string& strName, int nFrame)
{
    const CSpriteSheet* p = CSpriteStore::StaticGet().Find(strName);
    if (!p || nFrame >= (int)p->GetFrames().size())
    {
        fprintf(stderr, "assets: preview: no frame %d of %s\n", nFrame, strName.c_str());
        return;
    }
    const SFrame& f = p->GetFrames()[nFrame];
    cairo_set_source_surface(cr, f.pImage, f.nX, f.nY);
    cairo_paint(cr);
}

// Paints the frames in sheet order, so later ones cover earlier ones where they overlap. Unlike
// Own, it says nothing when the sheet is missing.
void All(cairo_t* cr, const std::string& strName)
{
    const CSpriteSheet* p = CSpriteStore::StaticGet().Find(strName);
    if (!p)
        return;
    for (size_t i = 0; i < p->GetFrames().size(); ++i)
        Own(cr, strName, (int)i);
}

void Clear(cairo_t* cr, int nRgb)
{
    SetColor(cr, Rgb(nRgb));
    cairo_paint(cr);
}

void Rect(cairo_t* cr, double x, double y, double w, double h, int nRgb)
{
    cairo_rectangle(cr, x, y, w, h);
    SetColor(cr, Rgb(nRgb));
    cairo_fill(cr);
}

// One screen's content. kScreens fills it by position, so a field added or moved here has to be
// matched in each of its entries. A null text or picture name skips that part.
struct SScreen
{
    const char* pszFile;
    const char* pszBackground; // null: none
    const char* pszCaption;
    const char* pszTicker;
    // Frame numbers in the ALL_Btn sheets, which are also the keys to the captions in
    // g_aItemButtons.
    std::vector<int> items;
    // An index into items, not a frame number; -1 matches none, so no button shows as hovered.
    int nHovered;
    const char* pszExtra; // "GAME" or "SPORTS"
    // The frame of the extra sheet to show as hovered, or -1 for none.
    int nExtraHover;
    bool bHelpBand;
};

// Draws the name box of row k, with rows 40 pixels apart: row 0 spans y 170 to 200, row 1 y 210 to
// 240.
void DrawEdit(cairo_t* cr, int k, const char* pszName)
{
    Rect(cr, 250, 170 + 40 * k, 300, 30, 0x800105);
    // The 2-pixel line is centred on its path, so a path 1 pixel inside the box keeps the outline
    // within it: the left edge at 251 covers x 250 to 252.
    cairo_rectangle(cr, 251, 171 + 40 * k, 298, 28);
    SetColor(cr, Rgb(0x000000));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    DrawFontText(cr, "IngNorm", pszName, 254, 173 + 40 * k, 550, 200 + 40 * k, 0x49);
}

// Draws seven rows 30 pixels apart, from y 100 to y 280, so both arrays must hold at least seven
// entries.
void Table(cairo_t* cr, const char* const* ppNames, const int* pScores)
{
    for (int i = 0; i < 7; ++i)
    {
        char sz[32];
        snprintf(sz, sizeof(sz), "%d", pScores[i]);
        // Name and score share one rectangle; the flags set the name left (0x49) and the score
        // right (0x44).
        DrawFontText(cr, "IngNorm", ppNames[i], 100, 100 + 30 * i, 700, 600, 0x49);
        DrawFontText(cr, "IngNorm", sz, 100, 100 + 30 * i, 700, 600, 0x44);
    }
}

const char* const kNames[] = {"Speedy Sam", "Bouncy Bea", "Curly Carl", "Dotty Dora",
                              "Muddy Max",  "Rosy Rita",  "Little Lou"};
const int kScores[] = {5000, 4200, 3500, 2800, 2100, 1400, 700};

// Later steps cover earlier ones, so the order matters: the band must come before the background
// pictures, and captions after the buttons they label.
void Draw(cairo_t* cr, const SScreen& s, int nId)
{
    Clear(cr, 0xC40109);
    if (s.bHelpBand)
        Rect(cr, 0, 389, 800, 149, 0xE74605);
    if (s.pszBackground)
        All(cr, kUi + s.pszBackground);
    // Ids without a case, such as 0 and 400, get no texts here and rely on the caption, ticker and
    // buttons below.
    switch (nId)
    {
    case 21:
        DrawFontText(cr, "IngTitle", "the Piggy Games", 0, 142, 800, 182, 0x42);
        break;
    case 1:
        Table(cr, kNames, kScores);
        break;
    case 2:
        // Flags 9 are left and top without the one-line flag, as this text has line breaks.
        DrawFontText(cr, "IngNorm",
                     "Tap the SPACE bar again and again, nice and steady.\nThe faster you tap, "
                     "the faster your pig goes!\nWatch the bar at the bottom: it fills up as you "
                     "get faster.",
                     40, 400, 760, 536, 9);
        // The middle word sits 14 pixels higher than its neighbours: the tops are at y 202, 188
        // and 202.
        for (int i = 0; i < 3; ++i)
            DrawFontText(cr, "IngCry", "tap!", 70 + 100 * i, 202 - 14 * (i % 2), 170 + 100 * i,
                         238 - 14 * (i % 2), 0x42);
        break;
    case 13:
        DrawFontText(cr, "IngNorm",
                     "Some sports need the ENTER key too:\njump over a hurdle, take off for the "
                     "long jump,\nthrow the javelin or let go of the hammer.",
                     40, 400, 760, 536, 9);
        DrawFontText(cr, "IngCry", "jump!", 80, 204, 230, 240, 0x42);
        break;
    case 15:
    {
        const char* const kSports[] = {"Rope", "Weights", "Sprint", "Hurdles",
                                       "Jump", "Javelin", "Hammer"};
        // Seven columns 104 wide, 105 apart: the first starts at x 33 and the last ends at 767,
        // leaving 33 pixels on either side.
        for (int i = 0; i < 7; ++i)
            DrawFontText(cr, "IngNorm", kSports[i], 33 + 105 * i, 222, 137 + 105 * i, 246, 0x42);
        DrawFontText(cr, "IngTitle", "= go back", 360, 292, 580, 332, 0x42);
        DrawFontText(cr, "IngMsg", "Tap fast, have fun", 0, 420, 800, 460, 0x42);
        DrawFontText(cr, "IngMsg", "and cheer for your pig!", 0, 470, 800, 510, 0x42);
        break;
    }
    case 4:
        DrawFontText(cr, "IngNorm", "Type your name and click Next", 0, 120, 800, 600, 0x42);
        DrawEdit(cr, 0, "Piggy");
        break;
    case 6:
        DrawFontText(cr, "IngNorm", "Click a sport to start!", 0, 380, 800, 600, 0x42);
        break;
    case 100:
        DrawFontText(cr, "IngNorm", "Do you really want to stop playing?", 0, 380, 800, 600, 0x42);
        break;
    case 200:
        Table(cr, kNames, kScores);
        DrawFontText(cr, "IngNorm", "Your score: 3120 points", 0, 380, 800, 600, 0x42);
        break;
    case 300:
    {
        const char* const kSports[] = {"Rope Skipping", "Weightlifting", "Sprint",      "Hurdles",
                                       "Long Jump",     "Javelin",       "Hammer Throw"};
        // Scores of zero are printed as "0", not left blank.
        const int kMine[] = {3400, 2900, 3120, 0, 0, 0, 0};
        Table(cr, kSports, kMine);
        break;
    }
    }
    if (s.pszExtra)
    {
        std::string strBase = kUi + s.pszExtra + "_Btn_";
        // The normal sheet gives the number of frames and the caption positions for hovered
        // buttons too, so both sheets need matching frames.
        const CSpriteSheet* p = CSpriteStore::StaticGet().Find(strBase + "NM.spr");
        // Captions are indexed by frame number, so the GAME sheet may have at most three frames
        // and the SPORTS sheet at most seven.
        static const char* const kModes[] = {"Practice", "One Player", "Party"};
        static const char* const kSports[] = {"Rope Skipping", "Weightlifting", "Sprint",
                                              "Hurdles",       "Long Jump",     "Javelin",
                                              "Hammer Throw"};
        bool bModes = strcmp(s.pszExtra, "GAME") == 0;
        for (size_t j = 0; p && j < p->GetFrames().size(); ++j)
        {
            Own(cr, strBase + ((int)j == s.nExtraHover ? "MO.spr" : "NM.spr"), (int)j);
            const SFrame& f = p->GetFrames()[j];
            int w = cairo_image_surface_get_width(f.pImage);
            if (bModes)
                DrawFontText(cr, "IngCard", kModes[j], f.nX + 10, f.nY + 222, f.nX + w - 10,
                             f.nY + 254, 0x42);
            else
                DrawFontText(cr, "IngNorm", kSports[j], f.nX + 8, f.nY + 116, f.nX + w - 8,
                             f.nY + 140, 0x42);
        }
    }
    if (s.pszCaption)
        DrawFontText(cr, "IngMsg", s.pszCaption, 0, 15, 800, 600, 0x42);
    // The rectangle runs from x -200 to 1000, wider than the screen by 200 on either side but
    // still centred on x 400.
    if (s.pszTicker)
        DrawFontText(cr, "IngMsg", s.pszTicker, 400 - 400 - 200, 430, 400 + 400 + 200, 600, 0x42);
    for (size_t j = 0; j < s.items.size(); ++j)
    {
        // With items {0, 1, 2, 100} and nHovered 0, frame 0 comes from the MO sheet and frames 1,
        // 2 and 100 from the NM sheet.
        Own(cr, kUi + ((int)j == s.nHovered ? "ALL_Btn_MO.spr" : "ALL_Btn_NM.spr"), s.items[j]);
        for (int i = 0; i < g_nItemButtons; ++i)
        {
            const SItemButton& b = g_aItemButtons[i];
            // The caption's place comes from the button table, not from the frame. A frame number
            // without an entry there gets no caption.
            if (b.nFrame == s.items[j])
                DrawFontText(cr, "IngButton", b.pszCaption, b.x + 4, b.y + 11, b.x + b.w - 4,
                             b.y + b.h - 13, 0x42);
        }
    }
}

// Returns 1 when the PNG was written. The directory must already exist, since cairo does not
// create it.
int Write(const std::string& strDir, const SScreen& s, int nId)
{
    cairo_surface_t* pOut = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
    cairo_t* cr = cairo_create(pOut);
    Draw(cr, s, nId);
    cairo_destroy(cr);
    int bOk = cairo_surface_write_to_png(pOut, (strDir + "/" + s.pszFile + ".png").c_str()) ==
              CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pOut);
    return bOk;
}

typedef void (*FDrawScreen)(cairo_t*);

// Does the same as Write for a screen drawn by a plain function, without an SScreen or an id.
int WriteOther(const std::string& strDir, const char* pszFile, FDrawScreen draw)
{
    cairo_surface_t* pOut = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 800, 600);
    cairo_t* cr = cairo_create(pOut);
    draw(cr);
    cairo_destroy(cr);
    int bOk = cairo_surface_write_to_png(pOut, (strDir + "/" + pszFile + ".png").c_str()) ==
              CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pOut);
    return bOk;
}

void PreLoading(cairo_t* cr)
{
    Clear(cr, 0xC40109);
    All(cr, "Data/Surfaces/Loading/PreLoading.spr");
    DrawFontText(cr, "IngMsg", "Warming up the piggies ...", 0, 470, 800, 520, 0x52);
}

void Loading(cairo_t* cr)
{
    Clear(cr, 0x000000);
    // The grey band ends at y 65 + 412 = 477, just where the picture below it begins.
    Rect(cr, 0, 65, 800, 412, 0xE2E2E2);
    cairo_surface_t* p =
        CSpriteStore::StaticGet().FindImage("Data/Surfaces/Loading/LOAD_Backgrd.tga");
    if (p)
    {
        cairo_set_source_surface(cr, p, 0, 477);
        cairo_paint(cr);
    }
    Own(cr, "Data/Surfaces/Loading/Loading.spr", 1);
    Own(cr, "Data/Surfaces/Loading/Bottle.spr", 6);
}

// The one-player champion: podium, trophy, total, confetti.
void CeremonySingle(cairo_t* cr)
{
    Clear(cr, 0xC40109);
    All(cr, kUi + "HIGH_Bgrnd.spr");
    Own(cr, kUi + "AWARD_Podium.spr", 0);
    Own(cr, kUi + "AWARD_Champion.spr", 1);
    Own(cr, kUi + "AWARD_Confetti.spr", 3);
    // The texts come after the confetti, so it can't cover them.
    DrawFontText(cr, "IngMsg", "Piggy is the champion!", 0, 70, 800, 110, 0x4a);
    DrawFontText(cr, "IngMsg", "Total: 48230", 0, 520, 800, 560, 0x4a);
}

// A party's end: the first three on the podium with their medals.
void CeremonyParty(cairo_t* cr)
{
    Clear(cr, 0xC40109);
    All(cr, kUi + "HIGH_Bgrnd.spr");
    Own(cr, kUi + "AWARD_Podium.spr", 0);
    for (int i = 1; i <= 3; ++i)
        Own(cr, kUi + "AWARD_Place" + std::to_string(i) + ".spr", 0);
    // Horizontal places of the medals by frame: the first in the middle, the second 135 pixels to
    // the left, the third 135 to the right.
    static const int kX[3] = {400, 265, 535};
    for (int m = 0; m < 3; ++m)
    {
        const CSpriteSheet* p = CSpriteStore::StaticGet().Find(kUi + "Medals.spr");
        if (!p)
            break;
        // Places the medal by kX and a fixed height instead of the frame's own position, which is
        // why Own isn't used. The sheet must hold at least three frames.
        cairo_set_source_surface(cr, p->GetFrames()[m].pImage, kX[m] - 20, 530);
        cairo_paint(cr);
    }
    Own(cr, kUi + "AWARD_Confetti.spr", 7);
}

void End(cairo_t* cr)
{
    Clear(cr, 0xC40109);
    Rect(cr, 0, 0, 800, 133, 0xE74605);
    // This band reaches the bottom edge: 461 + 139 = 600.
    Rect(cr, 0, 461, 800, 139, 0xE74605);
    All(cr, "Data/Surfaces/Versions/Kip/END_Bgrnd.spr");
    Own(cr, "Data/Surfaces/Versions/Kip/END_Btn_NM.spr", 0);
    // The middle button is shown hovered, the outer two normal.
    Own(cr, "Data/Surfaces/Versions/Kip/END_Btn_MO.spr", 1);
    Own(cr, "Data/Surfaces/Versions/Kip/END_Btn_NM.spr", 2);
}
} // namespace

// Writes all the pictures and returns 1 only if each was saved.
int WriteMenuMockups(const std::string& strDir)
{
    const SScreen kScreens[] = {
        {"menu_21_main",
         "MAIN_Bgrnd.spr",
         nullptr,
         "Welcome to the Piggy Games!",
         {0, 1, 2, 100},
         0,
         nullptr,
         -1,
         false},
        {"menu_21_main_kids",
         "MAIN_Bgrnd-K.spr",
         nullptr,
         "Welcome to the Piggy Games!",
         {0, 1, 2, 100},
         -1,
         nullptr,
         -1,
         false},
        {"menu_0_mode",
         "HIGH_Bgrnd.spr",
         "How do you want to play?",
         "One player: all seven sports",
         {4, 3},
         -1,
         "GAME",
         1,
         false},
        {"menu_4_names",
         "HIGH_Bgrnd.spr",
         "Who is playing?",
         "Practice: pick one sport",
         {6, 3},
         0,
         nullptr,
         -1,
         false},
        {"menu_6_sports",
         "SPORTS_Bgrnd.spr",
         "Pick a sport",
         "Sprint",
         {3},
         -1,
         "SPORTS",
         2,
         false},
        {"menu_1_highscores",
         "HIGH_Bgrnd.spr",
         "Best Scores",
         "Rope Skipping",
         {3},
         -1,
         nullptr,
         -1,
         false},
        {"menu_2_help1",
         "HELP_Bgrnd_P1.spr",
         "How to play",
         nullptr,
         {13, 3},
         -1,
         nullptr,
         -1,
         true},
        {"menu_13_help2",
         "HELP_Bgrnd_P2.spr",
         "How to play",
         nullptr,
         {15, 3},
         -1,
         nullptr,
         -1,
         true},
        {"menu_15_help3",
         "HELP_Bgrnd_P3.spr",
         "How to play",
         nullptr,
         {5, 3},
         -1,
         nullptr,
         -1,
         true},
        {"menu_100_exit",
         "EXIT_Bgrnd.spr",
         nullptr,
         "Leaving already? Bye-bye!",
         {7, 8},
         1,
         nullptr,
         -1,
         false},
        {"menu_100_exit_kids",
         "EXIT_Bgrnd-K.spr",
         nullptr,
         "Leaving already? Bye-bye!",
         {7, 8},
         -1,
         nullptr,
         -1,
         false},
        {"results_200",
         "HIGH_Bgrnd.spr",
         "Sprint",
         "Great! You are number 3!",
         {9, 10, 300, 400},
         0,
         nullptr,
         -1,
         false},
        {"results_300_standings",
         "HIGH_Bgrnd.spr",
         "Piggy",
         "Click Next for the next sport!",
         {11, 12},
         -1,
         nullptr,
         -1,
         false},
        {"results_400_award",
         nullptr,
         "All done - you are a champion!",
         nullptr,
         {14},
         0,
         nullptr,
         -1,
         false},
    };
    // Runs parallel to kScreens: entry i is the id Draw gets for screen i, so a new screen needs
    // an entry at the same place in both. The loop takes its length from this array.
    const int kIds[] = {21, 21, 0, 4, 6, 1, 2, 13, 15, 100, 100, 200, 300, 400};
    int bOk = 1;
    for (size_t i = 0; i < sizeof(kIds) / sizeof(kIds[0]); ++i)
        bOk &= Write(strDir, kScreens[i], kIds[i]);
    bOk &= WriteOther(strDir, "loading_pre", PreLoading);
    bOk &= WriteOther(strDir, "loading_contest", Loading);
    bOk &= WriteOther(strDir, "end_screen", End);
    bOk &= WriteOther(strDir, "ceremony_single", CeremonySingle);
    bOk &= WriteOther(strDir, "ceremony_party", CeremonyParty);
    return bOk;
}
