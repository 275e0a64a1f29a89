// The balance table as a Markdown page: one table per sport and mode, one
// row per tap rate, the medians over the seeds.

#include "tools/botplay/Balance.h"
#include "tools/botplay/Workers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
// Takes a copy, since it sorts. An even count gives the lower of the two middle values, so the
// result is one that a run really had: of 10, 20, 30, 40 it is index (4 - 1) / 2 = 1, which is 20.
// An empty list gives zero and must be caught first, because size() - 1 would wrap round.
template <class T> T Median(std::vector<T> a)
{
    if (a.empty())
        return T();
    std::sort(a.begin(), a.end());
    return a[(a.size() - 1) / 2];
}

// pszFormat must hold exactly one conversion, for a double. The result is cut at 63 characters.
std::string Format(const char* pszFormat, double f)
{
    char sz[64];
    snprintf(sz, sizeof(sz), pszFormat, f);
    return sz;
}

// What the sport measures beside the score: the race time of a run, the
// best width or distance of the tries.
int MeasuresTime(int nSport)
{
    return nSport == 2 || nSport == 3;
}

std::string Lasted(const BalanceCell& c, int nCap)
{
    if (c.nRuns == 0)
        return "not played";
    // Past half, the median duration would mostly describe the cap, so the cell names the cap
    // instead. With 5 of 10 unended the duration still stands, followed by the count.
    if (c.nNotEnded * 2 > c.nRuns)
        return "did not end in " + std::to_string(nCap) + " s (" + std::to_string(c.nNotEnded) +
               " of " + std::to_string(c.nRuns) + ")";
    std::string s = Format("%.1f s", c.fDuration);
    if (c.nNotEnded)
        s += ", " + std::to_string(c.nNotEnded) + " of " + std::to_string(c.nRuns) + " did not end";
    return s;
}

// Empty rather than 0% when nothing was played. The 100.0 comes first to make the division a
// floating one: 1 of 4 gives 25%.
std::string Share(int n, int nOf)
{
    if (nOf == 0)
        return "";
    return Format("%.0f%%", 100.0 * n / nOf);
}

void WriteSportTable(FILE* f, const BalanceOptions& o, const std::vector<BalanceJob>& aJobs,
                     const std::vector<BalanceRun>& aRuns, int bKids, int nSport)
{
    // The first rate's cell supplies the thresholds in the heading; they print as 0 if nothing was
    // played at that rate.
    std::vector<float> aRates = BalanceRates(o);
    BalanceCell first =
        SummariseBalance(aJobs, aRuns, bKids, nSport, CBotPlayer::TIMING_GOOD, aRates.front());
    fprintf(f, "### %s, %s mode\n\n", BalanceSportName(nSport), bKids ? "kids" : "normal");
    fprintf(f, "Fair above %d points, good above %d.\n\n", first.nScoreFair, first.nScoreGood);
    int bAction = HasActionKey(nSport);
    const char* pszMeasure = MeasuresTime(nSport) ? "race time" : "best distance";
    fprintf(f, "| taps/s | median score | rating | %s | disqualified | lasted |", pszMeasure);
    if (bAction)
        fprintf(f, " early | late | never |");
    // Markdown needs as many alignment cells as header cells, so the three action columns are
    // added here under the same condition as in the header and the rows.
    fprintf(f, "\n|---:|---:|---|---:|---:|---|");
    if (bAction)
        fprintf(f, "---:|---:|---:|");
    fprintf(f, "\n");
    for (float fRate : aRates)
    {
        BalanceCell c =
            SummariseBalance(aJobs, aRuns, bKids, nSport, CBotPlayer::TIMING_GOOD, fRate);
        // The dash stays when there is nothing to show. A race time is also withheld when more
        // than half of the runs did not end, since it would speak for the minority that did.
        std::string sMeasure = "–";
        if (MeasuresTime(nSport) && c.fRaceTime > 0.0f && c.nNotEnded * 2 <= c.nRuns)
            sMeasure = Format("%.2f s", c.fRaceTime);
        else if (!MeasuresTime(nSport) && c.fDistance >= 0.0f)
            sMeasure = Format("%.2f m", c.fDistance);
        fprintf(f, "| %.1f | %u | %s | %s | %s | %s |", fRate, c.nScore, RatingName(c.nRating),
                sMeasure.c_str(), Share(c.nDisqualified, c.nRuns).c_str(),
                Lasted(c, o.nPlayCapSeconds).c_str());
        // The loop relies on the timings from early to never being consecutive and in the order of
        // the column headings.
        if (bAction)
            for (int t = CBotPlayer::TIMING_EARLY; t <= CBotPlayer::TIMING_NEVER; ++t)
                fprintf(f, " %u |", SummariseBalance(aJobs, aRuns, bKids, nSport, t, fRate).nScore);
        fprintf(f, "\n");
    }
    fprintf(f, "\n");
}
} // namespace

// A rating outside 0 to 2 gives an empty string, so the result can be printed as it is.
const char* RatingName(int nRating)
{
    static const char* const apszNames[] = {"bad", "fair", "good"};
    return nRating >= 0 && nRating < 3 ? apszNames[nRating] : "";
}

std::vector<float> BalanceRates(const BalanceOptions& o)
{
    std::vector<float> aRates;
    // Without a positive step there is one rate, the start; this also keeps the division below
    // from a zero.
    if (o.fRateStep <= 0.0f)
        return {o.fRateFrom};
    // The number of steps is rounded to the nearest whole one, so that a quotient of 17.9999 does
    // not lose the last rate. From 3 to 12 by 0.5 makes 18 steps and so 19 rates.
    int nRates = static_cast<int>(std::floor((o.fRateTo - o.fRateFrom) / o.fRateStep + 0.5f)) + 1;
    // Each rate is worked out from the start rather than from the one before, so rounding errors
    // do not add up.
    for (int r = 0; r < nRates; ++r)
        aRates.push_back(o.fRateFrom + o.fRateStep * static_cast<float>(r));
    return aRates;
}

// Run i belongs to job i, so both vectors must keep the same order. Each call scans the whole
// list.
BalanceCell SummariseBalance(const std::vector<BalanceJob>& aJobs,
                             const std::vector<BalanceRun>& aRuns, int bKids, int nSport,
                             int nTiming, float fRate)
{
    BalanceCell c = {};
    // Minus one stands for no distance, because 0 is a possible one.
    c.fDistance = -1.0f;
    std::vector<unsigned int> aScores;
    std::vector<float> aTimes, aDistances, aDurations;
    for (size_t i = 0; i < aJobs.size() && i < aRuns.size(); ++i)
    {
        const BalanceJob& j = aJobs[i];
        const BalanceRun& r = aRuns[i];
        // Rates are compared with a tolerance because they are floats, so two rates of a chart
        // must lie more than 0.01 apart. Runs that were not played count nowhere, not even in
        // nRuns.
        if (j.bKids != bKids || j.nSport != nSport || j.nTiming != nTiming ||
            std::fabs(j.fRate - fRate) > 0.01f || !r.bPlayed)
            continue;
        ++c.nRuns;
        c.nScoreFair = r.nScoreFair;
        c.nScoreGood = r.nScoreGood;
        aScores.push_back(r.nScore);
        // Durations are in microseconds and become seconds. Unended runs are included here, while
        // race times come from ended runs alone.
        aDurations.push_back(static_cast<float>(r.nDuration) / 1e6f);
        if (r.bEnded)
            aTimes.push_back(static_cast<float>(r.nRaceTime) / 1e6f);
        if (r.fDistance >= 0.0f)
            aDistances.push_back(r.fDistance);
        c.nDisqualified += r.bDisqualified;
        c.nNotEnded += !r.bEnded;
        c.nStuck += r.bStuck || !r.bLeft;
    }
    c.nScore = Median(aScores);
    // A score must exceed a threshold to earn its rating: with fair at 500 and good at 800, a
    // score of 800 is fair and 801 is good. A cell without runs has 0 everywhere and so rates as
    // bad.
    c.nRating = c.nScore > static_cast<unsigned int>(c.nScoreGood)   ? 2
                : c.nScore > static_cast<unsigned int>(c.nScoreFair) ? 1
                                                                     : 0;
    c.fRaceTime = Median(aTimes);
    if (!aDistances.empty())
        c.fDistance = Median(aDistances);
    c.fDuration = Median(aDurations);
    return c;
}

// aJobs and aStatus must be at least as long as aRuns, as they are indexed by run without a check.
// Returns 1 when the page was written, 0 when the file could not be opened or closed.
int WriteBalanceMarkdown(const BalanceOptions& o, const std::vector<BalanceJob>& aJobs,
                         const std::vector<BalanceRun>& aRuns, const std::vector<int>& aStatus)
{
    FILE* f = fopen(o.sMarkdown.c_str(), "w");
    if (f == nullptr)
        return 0;
    int nNotEnded = 0, nTrouble = 0;
    for (size_t i = 0; i < aRuns.size(); ++i)
    {
        // The two counts are independent: a run can be in both, and one that was not played is
        // left out of the first.
        nNotEnded += aRuns[i].bPlayed && !aRuns[i].bEnded;
        nTrouble += aStatus[i] != JOB_DONE || aRuns[i].bStuck || !aRuns[i].bLeft;
    }
    fprintf(f, "# Balance\n\n");
    fprintf(f,
            "How the seven sports play for a steady tapper, measured by the bot on the real "
            "game with the shipped data (`make balance`, see [the bot](bot.md)). Each row "
            "is the median of %d runs with their own seeds; the bot taps at the row's rate "
            "with a timing spread of %.0f%% of the gap between taps.\n\n",
            o.nSeeds, o.fJitter * 100.0f);
    fprintf(f,
            "In the sports with an action key the main columns are for presses at the right "
            "moment; *early* and *late* are the median scores of presses %.2f s before or "
            "after it, *never* of never pressing it. The hammer is let go after %.0f s of "
            "spinning, or 1.5 s before the pig would grow dizzy. A run still going after %d s of "
            "play is left with Escape and counts "
            "as *did not end*.\n\n",
            o.fTimingError, o.fSpinTime, o.nPlayCapSeconds);
    fprintf(f, "%zu runs; %d did not end; %d never reached the next screen.\n\n", aRuns.size(),
            nNotEnded, nTrouble);
    if (nTrouble)
    {
        fprintf(f, "Runs that never reached the next screen:\n\n");
        // This is the condition that counted nTrouble above; the two must change together, or the
        // list will not match the figure.
        for (size_t i = 0; i < aRuns.size(); ++i)
            if (aStatus[i] != JOB_DONE || aRuns[i].bStuck || !aRuns[i].bLeft)
                fprintf(f, "- %s, %s mode, %.1f taps/s, seed %u, timing %s\n",
                        BalanceSportName(aJobs[i].nSport), aJobs[i].bKids ? "kids" : "normal",
                        aJobs[i].fRate, aJobs[i].nSeed,
                        CBotPlayer::StaticTimingName(aJobs[i].nTiming));
        fprintf(f, "\n");
    }
    // The page looks for the chart beside itself under this fixed name, so o.sChart has to put it
    // there.
    fprintf(f, "![Score against tap rate](balance.png)\n\n");
    for (int bKids = 0; bKids < 2; ++bKids)
    {
        fprintf(f, "## %s mode\n\n", bKids ? "Kids" : "Normal");
        for (int nSport = 0; nSport < 7; ++nSport)
            WriteSportTable(f, o, aJobs, aRuns, bKids, nSport);
    }
    // Buffered text may reach the disk only now, so a full disk can first show as a failed close.
    return fclose(f) == 0;
}
