/*
 * Plays a table of bot runs and collects their results for the reports. BalanceJobs lays out the
 * table, and RunBalance gives it to a pool whose workers each call PlayBalanceJobs in a directory
 * of their own. A job's index is its identity throughout: workers take indexes, store results
 * under them, and the job, run and status vectors run parallel. Once the pool is done, the CSV,
 * Markdown and chart are written from these vectors.
 */
#include "tools/botplay/Balance.h"

#include "tools/botplay/Workers.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace
{
const int SPORTS = 7;
const int TICKS_PER_FRAME = 50;

// Indexed by BalanceJob::nSport; HasActionKey relies on the same order.
const char* const kSportNames[SPORTS] = {
    "Rope skipping", "Weightlifting", "Sprint", "Hurdles", "Long jump", "Javelin", "Hammer throw",
};

// Flattens the nested result into plain data that can be stored as raw bytes. Setting bPlayed
// tells a real result from the zeroed BalanceRun that PlayBalanceJobs reports for a run without a
// contest.
BalanceRun ToBalanceRun(const CBotGame::Result& r)
{
    BalanceRun b = {};
    b.bPlayed = 1;
    b.bEnded = r.outcome.bEnded;
    b.bDisqualified = r.outcome.bDisqualified;
    b.bCapped = r.outcome.bCapped;
    b.bLeft = r.bLeft;
    b.bStuck = r.bStuck;
    b.nScore = r.nScore;
    b.nRating = r.nRating;
    b.nScoreFair = r.outcome.nScoreFair;
    b.nScoreGood = r.outcome.nScoreGood;
    b.nDuration = r.outcome.nDuration;
    b.nRaceTime = r.outcome.nRaceTime;
    b.fDistance = r.outcome.fDistance;
    return b;
}

int WriteCsv(const std::string& sPath, const std::vector<BalanceJob>& aJobs,
             const std::vector<BalanceRun>& aRuns, const std::vector<int>& aStatus)
{
    FILE* pFile = fopen(sPath.c_str(), "w");
    if (pFile == nullptr)
        return 0;
    fprintf(pFile, "mode,sport,rate,seed,timing,status,score,rating,fair,good,ended,"
                   "disqualified,left,duration_s,race_time_s,distance_m\n");
    // Indexed by job status, so the order has to follow the JOB_ values; a status outside the
    // table falls back to the first text.
    static const char* const apszStatus[] = {"not played", "done", "hung", "failed"};
    for (size_t i = 0; i < aJobs.size(); ++i)
    {
        const BalanceJob& j = aJobs[i];
        const BalanceRun& r = aRuns[i];
        int nStatus = aStatus[i] >= 0 && aStatus[i] <= JOB_FAILED ? aStatus[i] : 0;
        // The times are held in microseconds: 12340000 is written as 12.34.
        fprintf(pFile, "%s,%s,%.1f,%u,%s,%s,%u,%d,%d,%d,%d,%d,%d,%.2f,%.2f,%.2f\n",
                j.bKids ? "kids" : "normal", kSportNames[j.nSport], j.fRate, j.nSeed,
                CBotPlayer::StaticTimingName(j.nTiming),
                r.bPlayed ? apszStatus[nStatus] : "not played", r.nScore, r.nRating, r.nScoreFair,
                r.nScoreGood, r.bEnded, r.bDisqualified, r.bLeft, r.nDuration / 1e6,
                r.nRaceTime / 1e6, r.fDistance);
    }
    fclose(pFile);
    return 1;
}
} // namespace

int HasActionKey(int nSport)
{
    // Hurdles, long jump, javelin, hammer.
    return nSport >= 3 && nSport <= 6;
}

// An unknown sport gives an empty string rather than null, so the result can be printed unchecked.
const char* BalanceSportName(int nSport)
{
    return nSport >= 0 && nSport < SPORTS ? kSportNames[nSport] : "";
}

// The mode is the outermost loop because PlayBalanceJobs needs a new game at each change of mode.
// With four timings a mode has 3 + 4 * 4 = 19 sport and timing pairs, so five rates and three
// seeds make 285 jobs per mode and 570 in all.
std::vector<BalanceJob> BalanceJobs(const BalanceOptions& o)
{
    std::vector<BalanceJob> aJobs;
    std::vector<float> aRates = BalanceRates(o);
    int nRates = static_cast<int>(aRates.size());
    for (int bKids = 0; bKids < 2; ++bKids)
        for (int nSport = 0; nSport < SPORTS; ++nSport)
        {
            // A sport without an action key gets timing 0 alone, as varying it would only repeat
            // the same runs.
            int nTimings = HasActionKey(nSport) ? CBotPlayer::TIMING_COUNT : 1;
            for (int nTiming = 0; nTiming < nTimings; ++nTiming)
                for (int r = 0; r < nRates; ++r)
                    for (int s = 1; s <= o.nSeeds; ++s)
                    {
                        // The seed is built from the job's place in the table, so equal options
                        // repeat the same seeds. For s = 1, sport 2, rate index 3, kids and timing
                        // 0 it is 7919 + 262 + 51 + 3 = 8235. It uses the index of the rate, not
                        // its value, so a different starting rate shifts the seeds.
                        BalanceJob job;
                        job.bKids = bKids;
                        job.nSport = nSport;
                        job.fRate = aRates[static_cast<size_t>(r)];
                        job.nTiming = nTiming;
                        // Each run taps with errors of its own.
                        job.nSeed = static_cast<unsigned int>(s * 7919 + nSport * 131 + r * 17 +
                                                              bKids * 3 + nTiming * 7);
                        aJobs.push_back(job);
                    }
        }
    return aJobs;
}

CBotPlayer::Plan BalancePlan(const BalanceOptions& o, const BalanceJob& job)
{
    CBotPlayer::Plan plan = CBotPlayer::StaticDefaultPlan(job.fRate, job.nSeed);
    plan.fJitter = o.fJitter;
    plan.nTiming = job.nTiming;
    plan.fTimingError = o.fTimingError;
    plan.fSpinTime = o.fSpinTime;
    // Widened before multiplying, since a 32-bit product would overflow from 2148 seconds on.
    plan.nPlayCap = static_cast<int64_t>(o.nPlayCapSeconds) * 1000000;
    return plan;
}

// Each pass of the outer loop plays one game in one mode, and the game asks fnNext for run after
// run until that returns 0. fnTake gives the next job index, or a negative number when none is
// left.
void PlayBalanceJobs(const std::string& sDir, const BalanceOptions& options,
                     const std::vector<BalanceJob>& aJobs, const std::function<int()>& fnTake,
                     const std::function<void(int nJob, const BalanceRun& run)>& fnDone)
{
    int nPending = fnTake();
    while (nPending >= 0)
    {
        int bKids = aJobs[static_cast<size_t>(nPending)].bKids;
        // The job that decided the mode becomes the first run of this game. nPending is then
        // cleared, so the outer loop ends unless fnNext sets it again.
        int nFirst = nPending;
        int nCurrent = -1;
        nPending = -1;
        auto fnNext = [&](CBotGame::Run& run)
        {
            // Hands out the job already taken exactly once; later calls find -1 and take a new
            // one.
            int nJob = nFirst;
            nFirst = -1;
            if (nJob < 0)
            {
                nJob = fnTake();
                if (nJob < 0)
                    return 0;
                // The other mode needs a game of its own.
                if (aJobs[static_cast<size_t>(nJob)].bKids != bKids)
                {
                    // This job has already left the queue and would be lost if dropped. If job 284
                    // is normal and 285 is kids, 285 is kept here, the normal game ends, and the
                    // next pass opens a kids game with it.
                    nPending = nJob;
                    return 0;
                }
            }
            const BalanceJob& job = aJobs[static_cast<size_t>(nJob)];
            nCurrent = nJob;
            run.nMode = CHogathlon::MODE_TRAINING;
            run.nSport = job.nSport;
            run.nPlayers = 1;
            run.plan = BalancePlan(options, job);
            return 1;
        };
        auto fnContest = [&](const CBotGame::Run&, const CBotGame::Result& result)
        {
            if (nCurrent >= 0)
                fnDone(nCurrent, ToBalanceRun(result));
            // Clearing the index makes fnRun skip a job whose result has been reported, so fnDone
            // is not called twice for it.
            nCurrent = -1;
        };
        // A run that never got its contest going has no result but is over.
        auto fnRun = [&](const CBotGame::Run&)
        {
            if (nCurrent >= 0)
                fnDone(nCurrent, BalanceRun());
            nCurrent = -1;
        };
        if (PlayBotGame(sDir, bKids, TICKS_PER_FRAME, fnNext, fnContest, fnRun) < 0)
        {
            fprintf(stderr, "botplay: the game in %s could not be played by the bot\n",
                    sDir.c_str());
            return;
        }
    }
}

// Returns 1 when the pool ran and the requested reports were written. Runs that failed or hung do
// not change that; they show in aStatus.
int RunBalance(const BalanceOptions& options)
{
    std::vector<BalanceJob> aJobs = BalanceJobs(options);
    // Both vectors are sized before the pool starts, one slot per job, because RunWorkers gets
    // bare pointers to them.
    std::vector<BalanceRun> aRuns(aJobs.size());
    std::vector<int> aStatus(aJobs.size(), JOB_WAITING);
    {
        // Fail early, in the parent, when the data is missing.
        std::string sDir = MakeTempDir("trotters-balance-");
        std::string sError;
        // Only a trial: the directory is removed again at once. If it could not even be created,
        // sError stays empty and the message below says so.
        int bReady = !sDir.empty() && PrepareBotDir(options.sBuild, sDir, sError);
        RemoveDir(sDir);
        if (!bReady)
        {
            fprintf(stderr, "botplay: %s\n",
                    sError.empty() ? "no temporary directory" : sError.c_str());
            return 0;
        }
    }
    auto tStart = std::chrono::steady_clock::now();
    WorkerPool pool;
    pool.nJobs = static_cast<int>(aJobs.size());
    pool.nWorkers = options.nWorkers;
    pool.nJobTimeout = 120;
    // Results travel as blocks of this size, so BalanceRun must not gain members that own memory,
    // such as strings.
    pool.nResultSize = sizeof(BalanceRun);
    pool.fnWork = [&]()
    {
        // A directory per worker keeps games running side by side from sharing files.
        std::string sDir = MakeTempDir("trotters-balance-");
        std::string sError;
        if (!sDir.empty() && PrepareBotDir(options.sBuild, sDir, sError))
            PlayBalanceJobs(sDir, options, aJobs, TakeJob,
                            [](int nJob, const BalanceRun& run)
                            { StoreResult(nJob, &run, run.bPlayed ? JOB_DONE : JOB_FAILED); });
        RemoveDir(sDir);
    };
    int nShown = -1;
    pool.fnProgress = [&](int nDone, int nJobs)
    {
        // Redraws only when the count has changed; nShown starts at -1 so that the line for 0 runs
        // appears too.
        if (nDone == nShown)
            return;
        nShown = nDone;
        int nSeconds = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                                            std::chrono::steady_clock::now() - tStart)
                                            .count());
        // The carriage return overwrites the previous progress line. With 57 of 570 jobs done it
        // shows 10%, and an empty table shows 100% instead of dividing by zero.
        fprintf(stderr, "\rbalance: %d of %d runs (%d%%), %d s ", nDone, nJobs,
                nJobs ? nDone * 100 / nJobs : 100, nSeconds);
        fflush(stderr);
    };
    if (!RunWorkers(pool, aRuns.data(), aStatus.data()))
    {
        fprintf(stderr, "botplay: cannot start the workers\n");
        return 0;
    }
    // Ends the progress line, so that later messages start on a line of their own.
    fprintf(stderr, "\n");
    // A report that fails clears bOk but does not stop the others, so one bad path does not cost
    // the results of a long run. The CSV and the chart are skipped when their path is empty; the
    // Markdown page is always written.
    int bOk = 1;
    if (!options.sCsv.empty() && !WriteCsv(options.sCsv, aJobs, aRuns, aStatus))
    {
        fprintf(stderr, "botplay: cannot write %s\n", options.sCsv.c_str());
        bOk = 0;
    }
    if (!WriteBalanceMarkdown(options, aJobs, aRuns, aStatus))
    {
        fprintf(stderr, "botplay: cannot write %s\n", options.sMarkdown.c_str());
        bOk = 0;
    }
    if (!options.sChart.empty() && !WriteBalanceChart(options, aJobs, aRuns))
    {
        fprintf(stderr, "botplay: cannot write %s\n", options.sChart.c_str());
        bOk = 0;
    }
    return bOk;
}
