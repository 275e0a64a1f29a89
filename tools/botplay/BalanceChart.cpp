// The balance chart: score against tap rate, one panel per sport and mode,
// over the rating bands that the sport's fair and good thresholds make.

#include "tools/botplay/Balance.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>

namespace
{
// Pixels. Less its margins, a panel leaves a plot of 460 - 64 - 16 = 380 by 200 - 30 - 34 = 136.
const int PANEL_W = 460;
const int PANEL_H = 200;
const int LEFT = 64;
const int RIGHT = 16;
const int TOP = 30;
const int BOTTOM = 34;
const int TITLE_H = 60;
const int LEGEND_H = 40;

struct Colour
{
    double r, g, b;
};
// Indexed by the timing value, as are the legend's labels, so a new or moved timing needs both
// arrays changed.
const Colour kTimingColours[CBotPlayer::TIMING_COUNT] = {
    {0.10, 0.25, 0.70}, {0.90, 0.50, 0.05}, {0.55, 0.20, 0.65}, {0.45, 0.45, 0.45}};

void SetColour(cairo_t* cr, const Colour& c, double fAlpha = 1.0)
{
    cairo_set_source_rgba(cr, c.r, c.g, c.b, fAlpha);
}

// nAlign puts the left edge (0), the middle (1) or the right edge (any other value) of the text at
// x; y is the baseline. Taking x_bearing off makes the ink itself start there, not the glyph's
// origin.
void Text(cairo_t* cr, double x, double y, const char* pszText, double fSize, int nAlign)
{
    cairo_set_font_size(cr, fSize);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, pszText, &ext);
    double dx = nAlign == 0 ? 0.0 : nAlign == 1 ? -ext.width / 2 : -ext.width;
    cairo_move_to(cr, x + dx - ext.x_bearing, y);
    cairo_show_text(cr, pszText);
}

// A round step of the score axis for a range up to fMax.
double AxisStep(double fMax)
{
    // Tries 1, 2, 5, 10, 20 and so on, and takes the first step that cuts the range into at most
    // eight parts. For 105 a step of 10 gives 10.5 parts and 20 gives 5.25, so the step is 20.
    static const double afSteps[] = {1.0, 2.0, 5.0};
    for (double fPower = 1.0;; fPower *= 10.0)
        for (double f : afSteps)
            if (fMax / (f * fPower) <= 8.0)
                return f * fPower;
}

void DrawPanel(cairo_t* cr, double x0, double y0, const BalanceOptions& o,
               const std::vector<BalanceJob>& aJobs, const std::vector<BalanceRun>& aRuns,
               int bKids, int nSport)
{
    std::vector<float> aRates = BalanceRates(o);
    // A sport without an action key gets one line, drawn from the runs of timing 0.
    int nTimings = HasActionKey(nSport) ? CBotPlayer::TIMING_COUNT : 1;
    std::vector<std::vector<BalanceCell>> aCells(static_cast<size_t>(nTimings));
    double fMax = 1.0;
    int nFair = 0, nGood = 0;
    for (int t = 0; t < nTimings; ++t)
        for (float fRate : aRates)
        {
            // A cell is stored even when it has no runs, so that index i of a line always belongs
            // to aRates[i]; the drawing loops below rely on it.
            BalanceCell c = SummariseBalance(aJobs, aRuns, bKids, nSport, t, fRate);
            aCells[static_cast<size_t>(t)].push_back(c);
            // The scale follows the main line; the others may leave the top.
            if (t == CBotPlayer::TIMING_GOOD)
                fMax = std::max(fMax, static_cast<double>(c.nScore));
            // An empty cell has thresholds of 0, which would wipe out those already found.
            if (c.nRuns)
            {
                nFair = c.nScoreFair;
                nGood = c.nScoreGood;
            }
        }
    // The top lies well above the good threshold, so that the green band shows even when the bot
    // scores badly. With a best median of 900 and good at 1000 it is max(900, 1400) * 1.05 = 1470.
    fMax = std::max(fMax, nGood * 1.4) * 1.05;
    double w = PANEL_W - LEFT - RIGHT, h = PANEL_H - TOP - BOTTOM;
    double px = x0 + LEFT, py = y0 + TOP;
    double fRateFrom = aRates.front(), fRateTo = aRates.back();
    // Rates map linearly onto the plot's width. The floor of 0.5 avoids a division by zero when
    // there is a single rate, whose point then sits on the left edge.
    auto X = [&](double fRate)
    { return px + (fRate - fRateFrom) / std::max(0.5, fRateTo - fRateFrom) * w; };
    // Cairo's y grows downwards, so score 0 is at py + h. A score above fMax is held on the top
    // edge.
    auto Y = [&](double fScore) { return py + h - std::min(fScore, fMax) / fMax * h; };

    // The rating bands.
    const Colour kBands[3] = {{0.97, 0.82, 0.80}, {0.99, 0.94, 0.75}, {0.82, 0.94, 0.80}};
    // Neighbouring edges enclose one band. If no cell had runs, both thresholds are 0, the red and
    // yellow bands have no height and green fills the plot.
    double afEdges[4] = {0.0, static_cast<double>(nFair), static_cast<double>(nGood), fMax};
    for (int b = 0; b < 3; ++b)
    {
        SetColour(cr, kBands[b]);
        cairo_rectangle(cr, px, Y(afEdges[b + 1]), w, Y(afEdges[b]) - Y(afEdges[b + 1]));
        cairo_fill(cr);
    }
    // The axes and their labels.
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_set_line_width(cr, 1.0);
    cairo_rectangle(cr, px, py, w, h);
    cairo_stroke(cr);
    char sz[64];
    double fStep = AxisStep(fMax);
    // The half point admits a label just past fMax, which Y then holds on the top edge.
    for (double s = 0.0; s <= fMax + 0.5; s += fStep)
    {
        snprintf(sz, sizeof(sz), "%.0f", s);
        Text(cr, px - 6, Y(s) + 4, sz, 11, 2);
    }
    // Labels stand at whole rates, whatever the step between the measured ones.
    for (int r = static_cast<int>(fRateFrom); r <= static_cast<int>(fRateTo); ++r)
    {
        snprintf(sz, sizeof(sz), "%d", r);
        Text(cr, X(r), py + h + 15, sz, 11, 1);
        cairo_move_to(cr, X(r), py + h);
        cairo_line_to(cr, X(r), py + h + 4);
        cairo_stroke(cr);
    }
    snprintf(sz, sizeof(sz), "%s, %s mode", BalanceSportName(nSport), bKids ? "kids" : "normal");
    Text(cr, px, y0 + 20, sz, 14, 0);
    Text(cr, px + w, py + h + 30, "taps per second", 11, 2);

    // One line per timing; a hollow ring where most runs did not end.
    cairo_save(cr);
    // The clip is six pixels wider than the plot on each side, so that a marker centred on the
    // edge is not cut in half. A clip can only shrink, hence the save and restore around it.
    cairo_rectangle(cr, px - 6, py - 6, w + 12, h + 12);
    cairo_clip(cr);
    // Backwards, so that timing 0, the main line, is painted last and lies on top.
    for (int t = nTimings - 1; t >= 0; --t)
    {
        const std::vector<BalanceCell>& a = aCells[static_cast<size_t>(t)];
        SetColour(cr, kTimingColours[t]);
        cairo_set_line_width(cr, t == 0 ? 2.5 : 1.5);
        if (t == CBotPlayer::TIMING_NEVER)
        {
            const double afDash[] = {5.0, 3.0};
            cairo_set_dash(cr, afDash, 2, 0.0);
        }
        // Rates without runs are skipped, and the line joins the played points on either side of
        // the gap. The flag makes the first played point a move, wherever it falls.
        int bStarted = 0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            if (a[i].nRuns == 0)
                continue;
            double x = X(aRates[i]), y = Y(a[i].nScore);
            if (bStarted)
                cairo_line_to(cr, x, y);
            else
                cairo_move_to(cr, x, y);
            bStarted = 1;
        }
        cairo_stroke(cr);
        // The dashes must go before the markers are drawn, or the rings of this line would be
        // broken too.
        cairo_set_dash(cr, nullptr, 0, 0.0);
        for (size_t i = 0; i < a.size(); ++i)
        {
            if (a[i].nRuns == 0)
                continue;
            cairo_new_sub_path(cr);
            // The ring needs strictly more than half: 5 unended runs of 10 still give a dot, 6 of
            // 10 a ring. The table's "lasted" column uses the same test.
            cairo_arc(cr, X(aRates[i]), Y(a[i].nScore), a[i].nNotEnded * 2 > a[i].nRuns ? 5 : 2.5,
                      0, 6.2832);
            if (a[i].nNotEnded * 2 > a[i].nRuns)
            {
                cairo_set_source_rgb(cr, 0.8, 0.0, 0.0);
                cairo_stroke(cr);
                // The ring's red would otherwise carry over to the next markers of this line.
                SetColour(cr, kTimingColours[t]);
            }
            else
            {
                cairo_fill(cr);
            }
        }
    }
    cairo_restore(cr);
}
} // namespace

int WriteBalanceChart(const BalanceOptions& o, const std::vector<BalanceJob>& aJobs,
                      const std::vector<BalanceRun>& aRuns)
{
    // Two panels across and seven down: 920 by 60 + 1400 + 40 = 1500 pixels.
    const int nWidth = PANEL_W * 2, nHeight = TITLE_H + PANEL_H * 7 + LEGEND_H;
    cairo_surface_t* pSurface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, nWidth, nHeight);
    cairo_t* cr = cairo_create(pSurface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    char sz[160];
    snprintf(sz, sizeof(sz), "Median score of %d bot runs against the tap rate", o.nSeeds);
    Text(cr, nWidth / 2.0, 26, sz, 18, 1);
    Text(cr, nWidth / 2.0, 48, "bands: bad (red), fair (yellow), good (green)", 12, 1);
    // One row per sport, with normal mode on the left and kids mode on the right.
    for (int nSport = 0; nSport < 7; ++nSport)
        for (int bKids = 0; bKids < 2; ++bKids)
            DrawPanel(cr, bKids * PANEL_W, TITLE_H + nSport * PANEL_H, o, aJobs, aRuns, bKids,
                      nSport);
    // The legend.
    double y = TITLE_H + PANEL_H * 7 + 22, x = 40;
    static const char* const apszLabels[CBotPlayer::TIMING_COUNT] = {
        "action key at the right moment", "early", "late", "never"};
    for (int t = 0; t < CBotPlayer::TIMING_COUNT; ++t)
    {
        SetColour(cr, kTimingColours[t]);
        cairo_set_line_width(cr, t == 0 ? 2.5 : 1.5);
        cairo_move_to(cr, x, y - 4);
        cairo_line_to(cr, x + 26, y - 4);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        Text(cr, x + 32, y, apszLabels[t], 12, 0);
        // The first label is the longest and gets more room. The entries start at 40, 290, 400 and
        // 510, which leaves x at 620 for the ring's note.
        x += t == 0 ? 250 : 110;
    }
    cairo_set_source_rgb(cr, 0.8, 0.0, 0.0);
    // Showing text leaves a current point behind, and the arc would draw a line from it to the
    // ring.
    cairo_new_path(cr);
    cairo_arc(cr, x + 8, y - 4, 5, 0, 6.2832);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    Text(cr, x + 20, y, "most runs did not end", 12, 0);

    cairo_destroy(cr);
    // Cairo hands back an object in an error state rather than null, so a surface that could not
    // be created also shows up in this status. The surface must outlive this call.
    cairo_status_t status = cairo_surface_write_to_png(pSurface, o.sChart.c_str());
    cairo_surface_destroy(pSurface);
    return status == CAIRO_STATUS_SUCCESS;
}
