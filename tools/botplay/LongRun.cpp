#include "tools/botplay/LongRun.h"

#include "engine/core/Object.h"
#include "tools/botplay/BotGame.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <tuple>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace
{
// The contest after which memory counts as settled.
const size_t SETTLED_AFTER = 10;
const double MEMORY_MARGIN = 0.05;

struct Sample
{
    int nContest;
    int nMode;
    int nSport;
    int nPlayer;
    double fPlayedHours;
    long nResidentKb;
    long nHeapKb;
    int nObjects;
    int bEnded;
    unsigned int nScore;
};

// What the heap holds in live blocks, mapped ones included: the resident
// size alone also counts freed memory the allocator keeps for later, which
// after a contest depends on which sport was played before.
long HeapInUseKb()
{
    struct mallinfo2 info = mallinfo2();
    return static_cast<long>((info.uordblks + info.hblkhd) / 1024);
}

long ResidentKb()
{
    // Freed memory goes back to the system first, so that the figure is
    // what the game holds.
    malloc_trim(0);
    FILE* pFile = fopen("/proc/self/statm", "r");
    if (pFile == nullptr)
        return 0;
    long nSize = 0, nResident = 0;
    int nRead = fscanf(pFile, "%ld %ld", &nSize, &nResident);
    fclose(pFile);
    return nRead == 2 ? nResident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

// The objects that "objectlist" lists: every live entry of the table.
int LiveObjects()
{
    int nLive = 0;
    for (int i = 0; i < CObject::StaticGetObjectCount(); ++i)
        nLive += CObject::StaticGetObject(i) != nullptr;
    return nLive;
}

// A figure's level after the reference contest and how far it went from it.
struct Range
{
    long nRef;
    long nMin;
    long nMax;
    double fGrowth;
};

// The figure after the reference contest and its range from then on. The
// growth compares like with like: each contest (mode, sport, player) with
// its own first sample after the reference, since the screen a contest ends
// on holds more or less (the results screen restarts the menu music).
Range RangeFrom(const std::vector<Sample>& aSamples, size_t nRef, long Sample::*pnField)
{
    Range r;
    r.nRef = r.nMin = r.nMax = aSamples[nRef].*pnField;
    r.fGrowth = 0.0;
    std::map<std::tuple<int, int, int>, long> aFirst;
    for (size_t i = nRef; i < aSamples.size(); ++i)
    {
        const Sample& s = aSamples[i];
        long n = s.*pnField;
        r.nMin = std::min(r.nMin, n);
        r.nMax = std::max(r.nMax, n);
        auto key = std::make_tuple(s.nMode, s.nSport, s.nPlayer);
        auto it = aFirst.find(key);
        if (it == aFirst.end())
            aFirst[key] = n;
        else if (it->second > 0)
            r.fGrowth = std::max(r.fGrowth, static_cast<double>(n - it->second) /
                                                static_cast<double>(it->second));
    }
    return r;
}

void PrintRange(const char* pszWhat, long nFirst, const Range& r, size_t nRef)
{
    printf("  %s: %ld kB after contest 1, %ld kB after contest %zu, %ld to %ld kB from then "
           "on; the same contest grew by %+.1f%% at most\n",
           pszWhat, nFirst, r.nRef, nRef + 1, r.nMin, r.nMax, r.fGrowth * 100.0);
}

const char* ModeName(int nMode)
{
    static const char* const apszNames[] = {"practice", "one player", "party"};
    return nMode >= 0 && nMode < 3 ? apszNames[nMode] : "";
}
} // namespace

int RunLongRun(const LongRunOptions& o)
{
    std::string sDir = MakeTempDir("trotters-longrun-");
    std::string sError;
    if (sDir.empty() || !PrepareBotDir(o.sBuild, sDir, sError))
    {
        fprintf(stderr, "botplay: %s\n",
                sError.empty() ? "no temporary directory" : sError.c_str());
        RemoveDir(sDir);
        return 2;
    }
    std::mt19937 random(1);
    std::vector<Sample> aSamples;
    // The object count on the menu before the first run, and after every
    // run on the screen it ends on.
    int nMenuObjects = -1;
    std::vector<std::pair<int, int>> aRunEnds;
    double fPlayed = 0.0;
    int nRun = 0;
    auto fnNext = [&](CBotGame::Run& run)
    {
        if (nMenuObjects < 0)
            nMenuObjects = LiveObjects();
        if (fPlayed >= o.fHours)
            return 0;
        // Seven practice runs, one of each sport, then a one-player run,
        // then a party of eight; over and over.
        int nStep = nRun++ % 9;
        run.nMode = nStep < 7    ? CHogathlon::MODE_TRAINING
                    : nStep == 7 ? CHogathlon::MODE_SINGLEPLAYER
                                 : CHogathlon::MODE_MULTIPLAYER;
        run.nSport = nStep < 7 ? nStep : 0;
        run.nPlayers = nStep == 8 ? CHogathlon::PLAYERS_MAX : 1;
        float fRate = 3.0f + static_cast<float>(random() % 13) * 0.5f;
        run.plan = CBotPlayer::StaticDefaultPlan(fRate, static_cast<unsigned int>(random()));
        run.plan.nTiming = static_cast<int>(random() % CBotPlayer::TIMING_COUNT);
        return 1;
    };
    auto fnContest = [&](const CBotGame::Run& run, const CBotGame::Result& result)
    {
        fPlayed += static_cast<double>(result.outcome.nDuration) / 3.6e9;
        Sample s = {static_cast<int>(aSamples.size()) + 1,
                    run.nMode,
                    result.nSport,
                    result.nPlayer,
                    fPlayed,
                    ResidentKb(),
                    HeapInUseKb(),
                    LiveObjects(),
                    result.outcome.bEnded,
                    result.nScore};
        aSamples.push_back(s);
        if (s.nContest % 50 == 0)
        {
            fprintf(stderr, "\rlongrun: %d contests, %.2f of %.2f hours played, %ld kB ",
                    s.nContest, fPlayed, o.fHours, s.nResidentKb);
            fflush(stderr);
        }
    };
    auto fnRun = [&](const CBotGame::Run&) { aRunEnds.push_back({nRun, LiveObjects()}); };
    int nCode = PlayBotGame(sDir, o.bKids, 10, fnNext, fnContest, fnRun);
    RemoveDir(sDir);
    fprintf(stderr, "\n");
    if (nCode < 0 || aSamples.empty())
    {
        fprintf(stderr, "botplay: the bot could not play the game\n");
        return 2;
    }

    if (!o.sReport.empty())
    {
        FILE* pFile = fopen(o.sReport.c_str(), "w");
        if (pFile)
        {
            fprintf(pFile, "contest,mode,sport,player,played_hours,resident_kb,heap_kb,objects,"
                           "ended,score\n");
            for (const Sample& s : aSamples)
                fprintf(pFile, "%d,%s,%d,%d,%.4f,%ld,%ld,%d,%d,%u\n", s.nContest, ModeName(s.nMode),
                        s.nSport, s.nPlayer, s.fPlayedHours, s.nResidentKb, s.nHeapKb, s.nObjects,
                        s.bEnded, s.nScore);
            fclose(pFile);
        }
    }

    size_t nRef = std::min(SETTLED_AFTER, aSamples.size()) - 1;
    Range resident = RangeFrom(aSamples, nRef, &Sample::nResidentKb);
    Range heap = RangeFrom(aSamples, nRef, &Sample::nHeapKb);
    int nNotEnded = 0;
    for (const Sample& s : aSamples)
        nNotEnded += !s.bEnded;
    // Runs end on the results screen (practice, one player) or on the menu
    // (a party); each kind must come back to the same count every time.
    int nFirstEnd[2] = {-1, -1}, nObjectDrift = 0;
    for (size_t i = 0; i < aRunEnds.size(); ++i)
    {
        int nKind = (aRunEnds[i].first - 1) % 9 == 8;
        if (nFirstEnd[nKind] < 0)
            nFirstEnd[nKind] = aRunEnds[i].second;
        else
            nObjectDrift = std::max(nObjectDrift, std::abs(aRunEnds[i].second - nFirstEnd[nKind]));
    }
    printf("Long run: %zu contests in %zu runs, %.2f hours of play%s\n", aSamples.size(),
           aRunEnds.size(), fPlayed, o.bKids ? " (kids mode)" : "");
    PrintRange("resident memory", aSamples[0].nResidentKb, resident, nRef);
    PrintRange("heap in use", aSamples[0].nHeapKb, heap, nRef);
    printf("  live objects: %d on the menu before the first run; after each run %d on the "
           "results screen, %d on the menu after a party; largest drift %d\n",
           nMenuObjects, nFirstEnd[0], nFirstEnd[1], nObjectDrift);
    printf("  contests that did not end: %d\n", nNotEnded);
    int bOk = resident.fGrowth <= MEMORY_MARGIN && heap.fGrowth <= MEMORY_MARGIN &&
              nObjectDrift == 0 && (nFirstEnd[1] < 0 || nFirstEnd[1] == nMenuObjects);
    printf("  %s\n", bOk ? "within bounds" : "OUT OF BOUNDS");
    return bOk ? 0 : 1;
}
