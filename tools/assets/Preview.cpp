// The preview: every sprite as a PNG sheet with its frames' positions marked,
// and the screens composed the way the game draws them.
#include "Preview.h"
#include "Generators.h"
#include "Paint.h"
#include "SpriteSheet.h"
#include "Writer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace
{
// Lays a two-tone chequerboard under a frame so that its transparent parts can be told from
// painted ones.
void Checker(cairo_t* cr, double x, double y, double w, double h)
{
    // The clip trims the last squares: a width of 20 draws three columns reaching 24, cut off at
    // 20. The restore afterwards lifts the clip, or the frame's label and cross, drawn next, would
    // be cut as well.
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int j = 0; j * 8 < h; ++j)
        for (int i = 0; i * 8 < w; ++i)
        {
            cairo_rectangle(cr, x + i * 8, y + j * 8, 8, 8);
            cairo_set_source_rgb(cr, (i + j) % 2 ? 0.80 : 0.90, (i + j) % 2 ? 0.84 : 0.93,
                                 (i + j) % 2 ? 0.88 : 0.96);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// Flattens a sheet's path into one file name, so no subfolders have to exist below strDir:
// "A/B.spr" gives strDir/A_B.png. It drops the last four characters unseen, so names must end in a
// dot and three letters.
std::string PngName(const std::string& strDir, const std::string& strData)
{
    std::string s = strData;
    for (char& c : s)
        if (c == '/')
            c = '_';
    return strDir + "/" + s.substr(0, s.size() - 4) + ".png";
}

// One sheet: the frames side by side, each with its number and its position
// (a cross on the hotspot of figures, the screen coordinates of the others).
int WriteSheet(const std::string& strDir, const CSpriteSheet& sheet)
{
    const auto& frames = sheet.GetFrames();
    // The largest frame sets the size of all cells, with 40 as the least. The extra 16 across
    // leaves 8 on both sides; the extra 30 in height has room for the label above the frame.
    int nCellW = 40, nCellH = 40;
    for (const SFrame& f : frames)
    {
        int w = cairo_image_surface_get_width(f.pImage) + 16;
        int h = cairo_image_surface_get_height(f.pImage) + 30;
        nCellW = w > nCellW ? w : nCellW;
        nCellH = h > nCellH ? h : nCellH;
    }
    // Takes as many columns as fit in 1600 pixels, but at least one, so a wider frame still gets a
    // column. Cells of 300 give five columns, and 14 frames then fill three rows, the division
    // rounding up.
    int nCols = 1;
    while (nCols < (int)frames.size() && (nCols + 1) * nCellW <= 1600)
        ++nCols;
    int nRows = ((int)frames.size() + nCols - 1) / nCols;
    int nW = nCols * nCellW, nH = nRows * nCellH + 24;
    // A sheet of more than 16 million pixels is left out but counts as success, so it doesn't make
    // the whole preview fail.
    if (nW * nH > 4000 * 4000)
        return 1;
    cairo_surface_t* pOut = cairo_image_surface_create(CAIRO_FORMAT_RGB24, nW, nH);
    cairo_t* cr = cairo_create(pOut);
    // A new image surface starts out black, so the paper has to be painted first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 12);
    char szText[256];
    snprintf(szText, sizeof(szText), "%s  (%d frames, %g fps)", sheet.GetName().c_str(),
             (int)frames.size(), sheet.GetFps());
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    cairo_move_to(cr, 6, 16);
    cairo_show_text(cr, szText);
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const SFrame& f = frames[i];
        // The 24 clears the title strip at the top and the 16 leaves a line for the label, whose
        // baseline is 4 above the frame.
        double x = (i % nCols) * nCellW + 8, y = (i / nCols) * nCellH + 24 + 16;
        int w = cairo_image_surface_get_width(f.pImage),
            h = cairo_image_surface_get_height(f.pImage);
        Checker(cr, x, y, w, h);
        cairo_set_source_surface(cr, f.pImage, x, y);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        cairo_move_to(cr, x, y - 4);
        if (f.bHotspot)
            snprintf(szText, sizeof(szText), "%d", (int)i);
        else
            snprintf(szText, sizeof(szText), "%d @%d,%d", (int)i, f.nX, f.nY);
        cairo_show_text(cr, szText);
        // The hotspot counts from the frame's top left corner, so the cross lands on the matching
        // pixel of the drawn frame.
        if (f.bHotspot)
        {
            cairo_set_source_rgb(cr, 0.9, 0, 0);
            cairo_set_line_width(cr, 1.5);
            cairo_move_to(cr, x + f.nX - 6, y + f.nY);
            cairo_line_to(cr, x + f.nX + 6, y + f.nY);
            cairo_move_to(cr, x + f.nX, y + f.nY - 6);
            cairo_line_to(cr, x + f.nX, y + f.nY + 6);
            cairo_stroke(cr);
        }
    }
    cairo_destroy(cr);
    int bOk = cairo_surface_write_to_png(pOut, PngName(strDir, sheet.GetName()).c_str()) ==
              CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pOut);
    return bOk;
}
} // namespace

// Small overview pictures for the documentation: screens at half size,
// four to a picture.
int WriteOverview(const std::string& strDir, const char* pszName,
                  const std::vector<std::string>& screens)
{
    // The rows follow the length of the list, rounded up: eight screens make four rows and a
    // picture of 804 by 1212, with gaps of 4 between the tiles but none at the edges.
    int nCols = 2, nRows = ((int)screens.size() + 1) / 2;
    cairo_surface_t* pOut = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, 400 * nCols + 4 * (nCols - 1), 300 * nRows + 4 * (nRows - 1));
    cairo_t* cr = cairo_create(pOut);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    for (size_t i = 0; i < screens.size(); ++i)
    {
        cairo_surface_t* pIn = cairo_image_surface_create_from_png(
            (strDir + "/screens/" + screens[i] + ".png").c_str());
        // A screen that can't be read leaves its tile white and doesn't count as a failure. Cairo
        // returns a surface object even on error, so it is released here too.
        if (cairo_surface_status(pIn) != CAIRO_STATUS_SUCCESS)
        {
            cairo_surface_destroy(pIn);
            continue;
        }
        cairo_save(cr);
        // The step is a tile plus its gap, 400 + 4 and 300 + 4. Moving comes before scaling, so
        // these steps stay in full output pixels.
        cairo_translate(cr, (i % nCols) * 404, (i / nCols) * 304);
        cairo_scale(cr, 0.5, 0.5);
        cairo_set_source_surface(cr, pIn, 0, 0);
        // The filter belongs to the source pattern, so it must be set after the source; setting a
        // new source would lose it.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(pIn);
    }
    cairo_destroy(cr);
    int bOk =
        cairo_surface_write_to_png(pOut, (strDir + "/" + pszName).c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pOut);
    return bOk;
}

// Returns 1 if all parts succeeded. A failed part clears bOk but the rest are still written; only
// a missing sprites folder ends the work at once. The sprite store has to be filled beforehand, as
// the sheets are taken from it.
int WritePreview(const std::string& strDir)
{
    std::string strSheets = strDir + "/sprites";
    if (!CWriter::StaticMakeDirs(strSheets))
        return 0;
    int bOk = 1;
    for (const auto& entry : CSpriteStore::StaticGet().GetAll())
        bOk &= WriteSheet(strSheets, *entry.second);
    // This has to come before the overviews, which read their screens back from the PNG files in
    // this folder.
    bOk &= WriteScreenMockups(strDir + "/screens");
    bOk &= WriteOverview(strDir, "overview_menus.png",
                         {"menu_21_main", "menu_0_mode", "menu_6_sports", "menu_2_help1"});
    bOk &= WriteOverview(strDir, "overview_contests.png",
                         {"contest_sprint", "contest_hurdles", "contest_longjump",
                          "contest_javelin", "contest_hammer_wait", "contest_rope_kids",
                          "contest_weight", "contest_sprint_finish"});
    bOk &= WriteOverview(strDir, "overview_more.png",
                         {"menu_21_main_kids", "results_200", "loading_contest", "end_screen"});
    return bOk;
}
