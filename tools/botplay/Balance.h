#pragma once

// The balance table: the bot plays every sport in both modes over a range of
// tap rates, with several seeds and, in the sports with an action key, four
// ways of timing it; the medians over the seeds go into a Markdown table and
// a chart of score against rate.

#include "tools/botplay/BotGame.h"

#include <string>
#include <vector>

struct BalanceJob
{
    int bKids;
    int nSport;
    float fRate;
    unsigned int nSeed;
    int nTiming;
};

// One job's result, as the workers store it (plain data: it crosses
// processes).
struct BalanceRun
{
    int bPlayed;
    int bEnded;
    int bDisqualified;
    int bCapped;
    int bLeft;
    int bStuck;
    unsigned int nScore;
    int nRating;
    int nScoreFair;
    int nScoreGood;
    int64_t nDuration;
    int64_t nRaceTime;
    float fDistance;
};

struct BalanceOptions
{
    std::string sBuild;
    std::string sMarkdown;
    std::string sChart;
    std::string sCsv;
    int nWorkers;
    int nSeeds;
    float fRateFrom;
    float fRateTo;
    float fRateStep;
    float fJitter;
    float fTimingError;
    float fSpinTime;
    int nPlayCapSeconds;
};

// Whether a sport has an action key whose timing is varied.
int HasActionKey(int nSport);
// The display name of a sport ("Sprint"), and a short one for files.
const char* BalanceSportName(int nSport);

// Every job of the table, mode by mode.
std::vector<BalanceJob> BalanceJobs(const BalanceOptions& options);
// The bot's plan for a job.
CBotPlayer::Plan BalancePlan(const BalanceOptions& options, const BalanceJob& job);
// Plays jobs in one process, in order, one game per mode; fnDone gets each
// result. sDir is a prepared bot directory.
void PlayBalanceJobs(const std::string& sDir, const BalanceOptions& options,
                     const std::vector<BalanceJob>& aJobs, const std::function<int()>& fnTake,
                     const std::function<void(int nJob, const BalanceRun& run)>& fnDone);

// The whole table with a worker pool; 0 on failure (message on stderr).
int RunBalance(const BalanceOptions& options);

// The medians over the seeds of one sport, mode, timing and rate.
struct BalanceCell
{
    int nRuns;
    unsigned int nScore;
    // Of the median score, by the sport's thresholds.
    int nRating;
    int nScoreFair;
    int nScoreGood;
    float fRaceTime;
    float fDistance;
    float fDuration;
    int nDisqualified;
    int nNotEnded;
    // Runs that never reached the next screen.
    int nStuck;
};
BalanceCell SummariseBalance(const std::vector<BalanceJob>& aJobs,
                             const std::vector<BalanceRun>& aRuns, int bKids, int nSport,
                             int nTiming, float fRate);
// The rates of the table, in order.
std::vector<float> BalanceRates(const BalanceOptions& options);
const char* RatingName(int nRating);

// The report: the Markdown page and the chart.
int WriteBalanceMarkdown(const BalanceOptions& options, const std::vector<BalanceJob>& aJobs,
                         const std::vector<BalanceRun>& aRuns, const std::vector<int>& aStatus);
int WriteBalanceChart(const BalanceOptions& options, const std::vector<BalanceJob>& aJobs,
                      const std::vector<BalanceRun>& aRuns);
