// A contest's load through the game against one inflate and decode of the
// files it loads.
//
// BM_ContestLoad runs the whole game in this process (its real devices on
// SDL's dummy drivers, the shipped data) and loads one contest per
// iteration, as the sports screen does: the loading screen, the contest's
// Init, the loading screen's release; first in a fresh game, and after a
// contest, when the game holds the sounds every contest shares already. Its
// "work" counter is the load's time less the time the game measured inside
// the loading screen's deliberate pauses (100 ms asked after each loading
// frame; a pause overshoots, and the overshoot is not loading work), which is
// its "pause" counter.
//
// BM_InflateDecode does, once each, what those files need at the least: zlib
// inflates every entry straight from the archive's bytes in memory, a
// picture is decoded into its own pixel format, a sound is decoded whole by
// vorbisfile. The files are those of a contest's first load, the shared
// sounds among them. "kept" holds every picture and every sound's samples
// until all files are done, as a load must (freed outside the timing):
// fresh memory for each, as the game's load has. "scratch" drops each
// before the next, so that pictures and samples land in memory already
// touched (sounds are decoded through a 64 KiB buffer): a floor no load
// that keeps its files reaches. Goal: work at most 1.2 times "kept".
//
// Run: taskset -c 5 build/bin/bench_loading --benchmark_repetitions=5
//      --benchmark_enable_random_interleaving=true

#include "bench/PlainVorbis.h"
#include "engine/core/Class.h"
#include "engine/files/Farc.h"
#include "engine/files/Resource.h"
#include "engine/graphics/Bitmap.h"
#include "engine/graphics/RenderDeviceDX6.h"
#include "game/shell/Entry.h"
#include "game/shell/Hogathlon.h"
#include "game/shell/SportTable.h"
#include "tests/game/GameTestUtil.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <malloc.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <strings.h>
#include <sys/resource.h>
#include <vector>

namespace
{
typedef std::vector<unsigned char> Bytes;

// Counts the frames presented, and while asked, notes every resource that is
// live at a present: the loading screen's own are gone again when the
// contest's Init returns.
class CCountingRenderDevice : public CRenderDeviceDX6
{
    DECLARE_CLASS(CCountingRenderDevice)
public:
    void Present() override
    {
        ++m_nPresents;
        if (m_psNoted)
            NoteResources(m_psNoted);
        CRenderDeviceDX6::Present();
    }
    static void NoteResources(std::set<std::string>* psNames)
    {
        for (int i = 0; i < CObject::StaticGetObjectCount(); ++i)
        {
            CObject* pObject = CObject::StaticGetObject(i);
            if (pObject && pObject->IsKindOf(CResource::StaticGetClass()) &&
                static_cast<CResource*>(pObject)->GetFileName())
                psNames->insert(static_cast<CResource*>(pObject)->GetFileName());
        }
    }
    int m_nPresents = 0;
    std::set<std::string>* m_psNoted = nullptr;
};

// The game, which hands its first frame to a job and quits after it.
class CLoadingGame : public CHogathlon
{
    DECLARE_CLASS(CLoadingGame)
public:
    CLoadingGame() : CHogathlon(0) {}
    void FrameFunc(const Frame&) override
    {
        if (m_fnJob)
            m_fnJob(*this);
        Quit();
    }
    CCountingRenderDevice* Device() const
    {
        return static_cast<CCountingRenderDevice*>(m_pRenderDevice);
    }
    std::function<void(CLoadingGame&)> m_fnJob;
};

// The whole process so far (all its threads): its minor page faults (first
// touches of fresh memory) and its processor time in seconds.
struct USAGE
{
    double fFaults;
    double fSeconds;
};

USAGE Usage()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return USAGE{static_cast<double>(usage.ru_minflt),
                 usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6};
}

std::string ReadWhole(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shipped game in a temporary folder, with the pre-loading screen's
// minimum time at 0 and the counting render device.
class CGameFolder
{
public:
    CGameFolder()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        m_bReady = gametest::InstallShippedGame(m_dir.Path());
        if (!m_bReady)
            return;
        std::string sConfig = ReadWhole(m_dir.Path() + "/Trotters.cfg");
        size_t n = sConfig.find("CRenderDeviceDX6");
        if (n != std::string::npos)
            sConfig.replace(n, strlen("CRenderDeviceDX6"), "CCountingRenderDevice");
        std::ofstream(m_dir.Path() + "/Trotters.cfg", std::ios::binary) << sConfig;
        std::filesystem::create_directories(m_dir.Path() + "/data");
        std::ofstream(m_dir.Path() + "/data/customize.cfg", std::ios::binary)
            << gametest::ReadArchived(m_dir.Path(), "data/customize.cfg")
            << "\r\nset g_PreLoadingMinTime 0\r\n";
    }
    int IsReady() const { return m_bReady; }
    const std::string& Path() const { return m_dir.Path(); }

    // One run of the game with fnJob in its first frame; the run's code.
    int Play(std::function<void(CLoadingGame&)> fnJob)
    {
        gametest::CWorkingDir cwd(m_dir.Path());
        CObject* pMemory = CObject::StaticAllocObject(CLoadingGame::StaticGetClass());
        CLoadingGame* pGame = ::new (pMemory) CLoadingGame;
        pGame->m_fnJob = std::move(fnJob);
        int nCode = RunGame(pGame, pGame->GetLog());
        delete pGame;
        return nCode;
    }

private:
    gametest::CTempDir m_dir;
    int m_bReady = 0;
};

const char* const kNotStarted =
    "the game did not reach its first frame: its messages above say why (data older than "
    "the program? make builds both)";

CGameFolder& Folder()
{
    static CGameFolder s_folder;
    return s_folder;
}

// Loads the contest of nSport on the game's sports screen path and leaves it
// again; the presents of the load.
int LoadContest(CLoadingGame& game, int nSport)
{
    int nBefore = game.Device()->m_nPresents;
    game.SetState(CHogathlon::STATE_CONTEST, ClassOfSportIndex(nSport));
    int nPresents = game.Device()->m_nPresents - nBefore;
    return game.GetContest() ? nPresents : -1;
}

void LeaveContest(CLoadingGame& game)
{
    game.SetState(CHogathlon::STATE_MENU, nullptr);
}

// The files a contest's load reads: every resource live during or after the
// load that was not live before it.
const std::vector<std::string>& FilesOfContest(int nSport)
{
    static std::map<int, std::vector<std::string>> s_aFiles;
    auto it = s_aFiles.find(nSport);
    if (it != s_aFiles.end())
        return it->second;
    std::vector<std::string>& asFiles = s_aFiles[nSport];
    Folder().Play(
        [&](CLoadingGame& game)
        {
            std::set<std::string> before, during;
            CCountingRenderDevice::NoteResources(&before);
            game.Device()->m_psNoted = &during;
            LoadContest(game, nSport);
            CCountingRenderDevice::NoteResources(&during);
            game.Device()->m_psNoted = nullptr;
            LeaveContest(game);
            for (const std::string& s : during)
                if (!before.count(s))
                    asFiles.push_back(s);
        });
    return asFiles;
}

void BM_ContestLoad(benchmark::State& state)
{
    if (!Folder().IsReady())
    {
        state.SkipWithError("the game's data is not built");
        return;
    }
    int nSport = static_cast<int>(state.range(0));
    int bLater = static_cast<int>(state.range(1));
    double fWork = 0.0, fPause = 0.0, fFaults = 0.0, fProcessor = 0.0;
    int nFailed = 0, nLoads = 0;
    auto loadOnce = [&](CLoadingGame& game)
    {
        float fPausedBefore = game.GetLoadingPauseSeconds();
        USAGE before = Usage();
        auto start = std::chrono::steady_clock::now();
        int nPresents = LoadContest(game, nSport);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        USAGE after = Usage();
        fFaults += after.fFaults - before.fFaults;
        fProcessor += after.fSeconds - before.fSeconds;
        double fPaused = game.GetLoadingPauseSeconds() - fPausedBefore;
        fWork += took.count() - fPaused;
        fPause += fPaused;
        state.SetIterationTime(took.count());
        nFailed += nPresents < 0;
        ++nLoads;
        LeaveContest(game);
    };
    if (bLater)
        Folder().Play(
            [&](CLoadingGame& game)
            {
                nFailed += LoadContest(game, nSport) < 0;
                LeaveContest(game);
                for (auto _ : state)
                    loadOnce(game);
            });
    else
        for (auto _ : state)
        {
            // What the game before freed goes back to the system, so that
            // this one writes into fresh pages as a game just started does.
            malloc_trim(0);
            Folder().Play(loadOnce);
        }
    // A game that never reached its first frame measured nothing: said, not
    // reported as a load of no time.
    if (nLoads == 0 || nLoads < static_cast<int>(state.iterations()))
    {
        state.SkipWithError(kNotStarted);
        return;
    }
    if (nFailed)
        state.SkipWithError("the contest did not load");
    state.counters["work_ms"] = benchmark::Counter(fWork * 1000.0 / state.iterations());
    state.counters["pause_ms"] = benchmark::Counter(fPause * 1000.0 / state.iterations());
    state.counters["faults"] = benchmark::Counter(fFaults / state.iterations());
    state.counters["cpu_ms"] = benchmark::Counter(fProcessor * 1000.0 / state.iterations());
    state.SetLabel(std::string(SportClassName(nSport)) +
                   (bLater ? ", after a contest" : ", first"));
}

// The game's archive, parsed here on its own: the entries' compressed bytes
// by lower-case path.
struct ARCHIVED
{
    uint32_t nSize;
    Bytes compressed;
};

uint32_t U32(const Bytes& b, size_t n)
{
    return b[n] | (b[n + 1] << 8) | (b[n + 2] << 16) | (static_cast<uint32_t>(b[n + 3]) << 24);
}

std::string LowerCase(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return s;
}

const std::map<std::string, ARCHIVED>& Archive()
{
    static std::map<std::string, ARCHIVED> s_entries;
    if (!s_entries.empty())
        return s_entries;
    std::string sFile = ReadWhole(gametest::kShippedArchive);
    Bytes b(sFile.begin(), sFile.end());
    size_t n = 12;
    auto ReadName = [&]()
    {
        uint32_t nLength = U32(b, n);
        n += 4;
        std::string s;
        unsigned char nPrev = CFarc::NAME_KEY;
        for (uint32_t i = 0; i < nLength; ++i)
        {
            nPrev = static_cast<unsigned char>(nPrev + b[n + i]);
            s += static_cast<char>(nPrev);
        }
        n += nLength;
        return s;
    };
    std::vector<std::pair<std::string, int32_t>> aDirs;
    for (uint32_t d = 0, nDirs = U32(b, 4); d < nDirs; ++d)
    {
        std::string sName = ReadName();
        aDirs.push_back({sName, static_cast<int32_t>(U32(b, n))});
        n += 4;
    }
    std::function<std::string(int32_t)> DirPath = [&](int32_t i) -> std::string
    {
        if (i < 0)
            return "";
        std::string sParent = DirPath(aDirs[i].second);
        return sParent + aDirs[i].first + "/";
    };
    for (uint32_t f = 0, nFiles = U32(b, 8); f < nFiles; ++f)
    {
        std::string sName = ReadName();
        int32_t nDir = static_cast<int32_t>(U32(b, n));
        ARCHIVED entry;
        entry.nSize = U32(b, n + 4);
        uint32_t nCompressed = U32(b, n + 8), nOffset = U32(b, n + 12);
        n += 16;
        entry.compressed.assign(b.begin() + nOffset, b.begin() + nOffset + nCompressed);
        s_entries[LowerCase(DirPath(nDir) + sName)] = std::move(entry);
    }
    return s_entries;
}

int EndsWith(const std::string& s, const char* pszEnd)
{
    size_t n = strlen(pszEnd);
    return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, pszEnd) == 0;
}

void BM_InflateDecode(benchmark::State& state)
{
    if (!Folder().IsReady())
    {
        state.SkipWithError("the game's data is not built");
        return;
    }
    int nSport = static_cast<int>(state.range(0));
    const std::vector<std::string>& asFiles = FilesOfContest(nSport);
    if (asFiles.empty())
    {
        state.SkipWithError(kNotStarted);
        return;
    }
    std::vector<const ARCHIVED*> apEntries;
    for (const std::string& sFile : asFiles)
    {
        auto it = Archive().find(LowerCase(sFile));
        if (it == Archive().end())
        {
            state.SkipWithError(("not in the archive: " + sFile).c_str());
            return;
        }
        apEntries.push_back(&it->second);
    }
    int bKept = static_cast<int>(state.range(1));
    Bytes inflated;
    std::vector<char> pcm(1 << 16);
    std::vector<std::unique_ptr<CBitmap>> apPictures;
    std::vector<std::vector<char>> aSamples;
    double fFaults = 0.0;
    for (auto _ : state)
    {
        double fFaultsBefore = Usage().fFaults;
        for (size_t i = 0; i < asFiles.size(); ++i)
        {
            inflated.resize(apEntries[i]->nSize);
            uLongf nSize = static_cast<uLongf>(inflated.size());
            if (uncompress(inflated.data(), &nSize, apEntries[i]->compressed.data(),
                           static_cast<uLong>(apEntries[i]->compressed.size())) != Z_OK)
                state.SkipWithError("uncompress failed");
            if (EndsWith(asFiles[i], ".tga"))
            {
                apPictures.emplace_back(new CBitmap);
                if (apPictures.back()->InitFromMemory(inflated.data(), inflated.size(),
                                                      CBitmap::FORMAT_NONE) == CBitmap::FORMAT_NONE)
                    state.SkipWithError("a picture did not decode");
                if (!bKept)
                    apPictures.clear();
            }
            else if (EndsWith(asFiles[i], ".ogg") && bKept)
            {
                aSamples.emplace_back();
                benchmark::DoNotOptimize(plainvorbis::DecodeInto(inflated, aSamples.back()));
            }
            else if (EndsWith(asFiles[i], ".ogg"))
                benchmark::DoNotOptimize(plainvorbis::DecodeWhole(inflated, pcm));
            benchmark::DoNotOptimize(inflated.data());
        }
        fFaults += Usage().fFaults - fFaultsBefore;
        // The memory goes back to the system, so that the next iteration
        // writes into fresh pages as a load does, not into these again.
        state.PauseTiming();
        apPictures.clear();
        aSamples.clear();
        if (bKept)
            malloc_trim(0);
        state.ResumeTiming();
    }
    state.counters["files"] = static_cast<double>(asFiles.size());
    state.counters["faults"] = benchmark::Counter(fFaults / state.iterations());
    state.SetLabel(std::string(SportClassName(nSport)) + (bKept ? ", kept" : ", scratch"));
}

// Every sport, its results kept and in scratch memory.
void SportsKeptAndScratch(benchmark::internal::Benchmark* pBench)
{
    for (int nSport = 0; nSport < SPORT_INDEX_COUNT; ++nSport)
        for (int bKept = 1; bKept >= 0; --bKept)
            pBench->Args({nSport, bKept});
}

// Every sport, first in a fresh game and after a contest (the sounds all
// contests share are then loaded already).
void SportsFirstAndLater(benchmark::internal::Benchmark* pBench)
{
    for (int nSport = 0; nSport < SPORT_INDEX_COUNT; ++nSport)
        for (int bLater = 0; bLater < 2; ++bLater)
            pBench->Args({nSport, bLater});
}
} // namespace

IMPLEMENT_CLASS(CCountingRenderDevice, CRenderDeviceDX6);
IMPLEMENT_CLASS(CLoadingGame, CHogathlon);

BENCHMARK(BM_ContestLoad)
    ->Apply(SportsFirstAndLater)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();
BENCHMARK(BM_InflateDecode)->Apply(SportsKeptAndScratch)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
