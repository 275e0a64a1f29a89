// botplay: the bot plays the real game, headless and on the fake clock.
//
//   botplay balance [options]   the balance table and chart
//   botplay longrun [options]   hours of play through every mode, with
//                               memory and object counts after each contest
//
// See README.md beside this file.

#include "tools/botplay/Balance.h"
#include "tools/botplay/LongRun.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{
void Usage()
{
    fprintf(stderr,
            "usage: botplay balance [--build DIR] [--markdown FILE] [--chart FILE] [--csv FILE]\n"
            "                       [--workers N] [--seeds N] [--rates FROM TO STEP]\n"
            "                       [--jitter F] [--timing-error S] [--spin S] [--cap S]\n"
            "       botplay longrun [--build DIR] [--hours H] [--report FILE] [--kids]\n");
}

// Accepts the number only when strtol used the whole text: "12" passes, while "12x" and "" return
// 0 and leave n as it was.
int ReadInt(const char* psz, int& n)
{
    char* pszEnd = nullptr;
    long l = strtol(psz, &pszEnd, 10);
    if (pszEnd == psz || *pszEnd)
        return 0;
    n = static_cast<int>(l);
    return 1;
}

// Unlike ReadInt, it writes f even when it returns 0, so a caller must not go on with the value
// after a failure.
int ReadFloat(const char* psz, float& f)
{
    char* pszEnd = nullptr;
    f = strtof(psz, &pszEnd);
    return pszEnd != psz && *pszEnd == '\0';
}

// Starts from defaults and lets each option overwrite its own; when an option is repeated, the
// last one wins. The first unknown name, missing value or value out of range ends the command
// before any game is played.
int Balance(int nArgs, char** ppszArgs)
{
    BalanceOptions o;
    o.sBuild = "build";
    o.sMarkdown = "docs/balance.md";
    o.sChart = "docs/balance.png";
    o.nWorkers = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the count is not known, and the pool needs at least
    // one worker.
    if (o.nWorkers < 1)
        o.nWorkers = 1;
    o.nSeeds = 5;
    o.fRateFrom = 2.0f;
    o.fRateTo = 10.0f;
    o.fRateStep = 0.5f;
    o.fJitter = 0.1f;
    o.fTimingError = 0.15f;
    o.fSpinTime = 8.0f;
    o.nPlayCapSeconds = 240;
    for (int i = 0; i < nArgs; ++i)
    {
        const char* a = ppszArgs[i];
        // An option that comes last without its value fails this test and falls through to the
        // final else, so it ends in the usage text.
        int bMore = i + 1 < nArgs;
        int bOk = 1;
        if (!strcmp(a, "--build") && bMore)
            o.sBuild = ppszArgs[++i];
        else if (!strcmp(a, "--markdown") && bMore)
            o.sMarkdown = ppszArgs[++i];
        else if (!strcmp(a, "--chart") && bMore)
            o.sChart = ppszArgs[++i];
        else if (!strcmp(a, "--csv") && bMore)
            o.sCsv = ppszArgs[++i];
        else if (!strcmp(a, "--workers") && bMore)
            bOk = ReadInt(ppszArgs[++i], o.nWorkers) && o.nWorkers > 0;
        else if (!strcmp(a, "--seeds") && bMore)
            bOk = ReadInt(ppszArgs[++i], o.nSeeds) && o.nSeeds > 0;
        else if (!strcmp(a, "--rates") && i + 3 < nArgs)
        {
            // The condition above asks for three more arguments: with "--rates 2 10 0.5" alone, i
            // is 0 and nArgs is 4, so 3 < 4 holds. Equal ends are allowed, but the step must be
            // above 0.
            bOk = ReadFloat(ppszArgs[i + 1], o.fRateFrom) &&
                  ReadFloat(ppszArgs[i + 2], o.fRateTo) &&
                  ReadFloat(ppszArgs[i + 3], o.fRateStep) && o.fRateFrom > 0.0f &&
                  o.fRateTo >= o.fRateFrom && o.fRateStep > 0.0f;
            // Leaves i on the third value; the loop's own ++i then moves on to the next option.
            i += 3;
        }
        else if (!strcmp(a, "--jitter") && bMore)
            bOk = ReadFloat(ppszArgs[++i], o.fJitter) && o.fJitter >= 0.0f;
        else if (!strcmp(a, "--timing-error") && bMore)
            bOk = ReadFloat(ppszArgs[++i], o.fTimingError) && o.fTimingError >= 0.0f;
        else if (!strcmp(a, "--spin") && bMore)
            bOk = ReadFloat(ppszArgs[++i], o.fSpinTime) && o.fSpinTime >= 0.0f;
        else if (!strcmp(a, "--cap") && bMore)
            bOk = ReadInt(ppszArgs[++i], o.nPlayCapSeconds) && o.nPlayCapSeconds > 0;
        else
            bOk = 0;
        if (!bOk)
        {
            Usage();
            return 2;
        }
    }
    // RunBalance reports success as nonzero, so the result is turned round into an exit code.
    return RunBalance(o) ? 0 : 1;
}

int LongRunCommand(int nArgs, char** ppszArgs)
{
    LongRunOptions o;
    o.sBuild = "build";
    o.fHours = 2.0f;
    o.bKids = 0;
    for (int i = 0; i < nArgs; ++i)
    {
        const char* a = ppszArgs[i];
        int bMore = i + 1 < nArgs;
        int bOk = 1;
        if (!strcmp(a, "--build") && bMore)
            o.sBuild = ppszArgs[++i];
        else if (!strcmp(a, "--hours") && bMore)
            bOk = ReadFloat(ppszArgs[++i], o.fHours) && o.fHours > 0.0f;
        else if (!strcmp(a, "--report") && bMore)
            o.sReport = ppszArgs[++i];
        else if (!strcmp(a, "--kids"))
            o.bKids = 1;
        else
            bOk = 0;
        if (!bOk)
        {
            Usage();
            return 2;
        }
    }
    // Passed on unchanged, since RunLongRun already returns exit codes; its 2 is shared with the
    // usage error above.
    return RunLongRun(o);
}
} // namespace

int main(int argc, char** argv)
{
    // Both handlers get only what follows the command name, so their index 0 is the first option.
    if (argc >= 2 && !strcmp(argv[1], "balance"))
        return Balance(argc - 2, argv + 2);
    if (argc >= 2 && !strcmp(argv[1], "longrun"))
        return LongRunCommand(argc - 2, argv + 2);
    Usage();
    return 2;
}
