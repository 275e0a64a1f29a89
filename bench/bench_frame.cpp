// The real game's frame, side by side on every way of presenting: the game
// program itself runs on the X server of DISPLAY, pinned with everything it
// starts to one processor, first on its main menu and then in a training
// sprint tapped at fifteen keys a second (xdotool). For each scene the
// benchmark reports the processor time of all the game's threads per frame
// presented, the frames presented per second and the resident memory.
//
// The ways: the window surface with the back buffer drawn in it (surface),
// the same with the back buffer copied into it (surface_copy, how the
// window surface was used before), SDL's software renderer and SDL's
// accelerated renderer (OpenGL; on a machine without a graphics processor
// Mesa's software rasteriser). One repetition of a way is one start of the
// game; run several, interleaved, and read the medians:
//
//   Xvfb :61 -screen 0 1024x768x24 &
//   DISPLAY=:61 build/bin/bench_frame --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true
//
// TROTTERS_BENCH_CPU picks the processor (default 3). The frames are counted
// by a small library preloaded into the game (bench/frame/PresentCounter.cpp).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

const double kMeasureSeconds = 5.0;

struct WAY
{
    const char* pszPath; // r_PresentPath
    int bCopy;           // the back buffer copied into the window surface
};
const WAY g_aWays[] = {
    {"surface", 0},
    {"surface", 1},
    {"software", 0},
    {"accelerated", 0},
};

std::string Run(const std::string& sCommand)
{
    std::string sOut;
    if (FILE* p = popen(sCommand.c_str(), "r"))
    {
        char sz[256];
        while (fgets(sz, sizeof(sz), p))
            sOut += sz;
        pclose(p);
    }
    while (!sOut.empty() && (sOut.back() == '\n' || sOut.back() == ' '))
        sOut.pop_back();
    return sOut;
}

// The shipped default configuration, once per run of the benchmark.
std::string ShippedConfig()
{
    static std::string s;
    if (!s.empty())
        return s;
    char szDir[] = "/tmp/bench_frame_arcXXXXXX";
    if (mkdtemp(szDir) == nullptr)
        return s;
    std::string sDir = szDir;
    Run(std::string(TROTTERS_BINARY_DIR) +
        "/bin/farc extract " TROTTERS_BINARY_DIR "/game/data.arc '" + sDir + "' >/dev/null 2>&1");
    std::ifstream file(sDir + "/Trotters.cfg");
    std::stringstream ss;
    ss << file.rdbuf();
    s = ss.str();
    Run("rm -rf '" + sDir + "'");
    return s;
}

// Processor time of every thread of the process so far, in nanoseconds.
uint64_t ProcessCpuNs(pid_t nPid)
{
    uint64_t nSum = 0;
    std::string sTasks = "/proc/" + std::to_string(nPid) + "/task";
    DIR* pDir = opendir(sTasks.c_str());
    if (pDir == nullptr)
        return 0;
    while (dirent* p = readdir(pDir))
    {
        if (p->d_name[0] == '.')
            continue;
        std::ifstream file(sTasks + "/" + p->d_name + "/schedstat");
        uint64_t n = 0;
        if (file >> n)
            nSum += n;
    }
    closedir(pDir);
    return nSum;
}

double ResidentMB(pid_t nPid)
{
    std::ifstream file("/proc/" + std::to_string(nPid) + "/status");
    std::string sLine;
    while (std::getline(file, sLine))
        if (sLine.compare(0, 6, "VmRSS:") == 0)
            return atof(sLine.c_str() + 6) / 1024.0;
    return 0;
}

void PinToOneProcessor()
{
    const char* pszCpu = getenv("TROTTERS_BENCH_CPU");
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(pszCpu ? atoi(pszCpu) : 3, &set);
    sched_setaffinity(0, sizeof(set), &set);
}

struct SCENEFIGURES
{
    double fCpuMsPerFrame = 0, fFps = 0, fResidentMB = 0;
};

class CGameRun
{
public:
    CGameRun(const WAY& way)
    {
        char szDir[] = "/tmp/bench_frameXXXXXX";
        if (mkdtemp(szDir) == nullptr)
            return;
        m_sDir = szDir;
        std::ofstream cfg(m_sDir + "/Trotters.cfg");
        cfg << ShippedConfig() << "set r_PresentPath " << way.pszPath
            << " p\nset g_PreLoadingMinTime 0 p\n";
        cfg.close();
        m_sCounter = m_sDir + "/presents";
        int fd = open(m_sCounter.c_str(), O_RDWR | O_CREAT, 0600);
        if (fd < 0 || ftruncate(fd, sizeof(uint64_t)) != 0)
            return;
        void* p = mmap(nullptr, sizeof(uint64_t), PROT_READ, MAP_SHARED, fd, 0);
        close(fd);
        if (p == MAP_FAILED)
            return;
        m_pnPresents = static_cast<const volatile uint64_t*>(p);

        std::vector<std::string> asEnv;
        for (char** pp = environ; *pp; ++pp)
            if (strncmp(*pp, "SDL_VIDEODRIVER=", 16) != 0 && strncmp(*pp, "LD_PRELOAD=", 11) != 0)
                asEnv.push_back(*pp);
        asEnv.push_back("LD_PRELOAD=" PRESENT_COUNTER);
        asEnv.push_back("TROTTERS_BENCH_COUNTER=" + m_sCounter);
        asEnv.push_back(std::string("TROTTERS_BENCH_COPY=") + (way.bCopy ? "1" : "0"));
        asEnv.push_back("SDL_AUDIODRIVER=dummy");
        std::vector<char*> apszEnv;
        for (std::string& s : asEnv)
            apszEnv.push_back(&s[0]);
        apszEnv.push_back(nullptr);
        std::string sProgram = TROTTERS_BINARY_DIR "/bin/Trotters";
        std::string sData = TROTTERS_BINARY_DIR "/game";
        const char* apszArgs[] = {sProgram.c_str(), "--data-dir",   sData.c_str(),
                                  "--user-dir",     m_sDir.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // The game and every thread it starts inherit the one processor; the
        // benchmark and xdotool stay off it.
        cpu_set_t all;
        sched_getaffinity(0, sizeof(all), &all);
        PinToOneProcessor();
        if (posix_spawn(&m_nPid, sProgram.c_str(), &actions, nullptr, const_cast<char**>(apszArgs),
                        apszEnv.data()) != 0)
            m_nPid = -1;
        sched_setaffinity(0, sizeof(all), &all);
        posix_spawn_file_actions_destroy(&actions);
        if (m_nPid > 0)
            m_sWindow = Run("timeout 15 xdotool search --sync --onlyvisible --pid " +
                            std::to_string(m_nPid) + " 2>/dev/null | head -n 1");
    }
    ~CGameRun()
    {
        StopTapping();
        if (m_nPid > 0)
        {
            kill(m_nPid, SIGKILL);
            waitpid(m_nPid, nullptr, 0);
        }
        if (m_pnPresents)
            munmap(const_cast<uint64_t*>(m_pnPresents), sizeof(uint64_t));
        if (!m_sDir.empty())
            Run("rm -rf '" + m_sDir + "'");
    }
    int IsRunning() const { return m_nPid > 0 && !m_sWindow.empty(); }

    // Until the game has presented for a while without a pause (loading
    // done), at most 20 s.
    int WaitForSteadyFrames()
    {
        auto until = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < until)
        {
            uint64_t n = *m_pnPresents;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (*m_pnPresents - n >= 20)
                return 1;
        }
        return 0;
    }

    SCENEFIGURES Measure()
    {
        SCENEFIGURES f;
        uint64_t nCpu0 = ProcessCpuNs(m_nPid), nFrames0 = *m_pnPresents;
        auto start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
        uint64_t nCpu1 = ProcessCpuNs(m_nPid), nFrames1 = *m_pnPresents;
        double fSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        uint64_t nFrames = nFrames1 - nFrames0;
        f.fCpuMsPerFrame = nFrames ? (nCpu1 - nCpu0) / 1e6 / nFrames : 0;
        f.fFps = nFrames / fSeconds;
        f.fResidentMB = ResidentMB(m_nPid);
        return f;
    }

    // The way a player gets there: "Play", training, a name, the sprint.
    void GoToSprint()
    {
        Click(110, 563);
        Click(158, 216);
        Xdotool("type --delay 50 Pinky");
        Xdotool("key --window " + m_sWindow + " Return");
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        Click(504, 136);
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        std::string sTaps;
        for (int i = 0; i < 400; ++i)
            sTaps += " space";
        std::string sCommand = "exec xdotool key --window " + m_sWindow + " --delay 66" + sTaps;
        const char* apszArgs[] = {"/bin/sh", "-c", sCommand.c_str(), nullptr};
        if (posix_spawn(&m_nTapper, "/bin/sh", nullptr, nullptr, const_cast<char**>(apszArgs),
                        environ) != 0)
            m_nTapper = -1;
        // The countdown and the start of the race.
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    }
    void StopTapping()
    {
        if (m_nTapper > 0)
        {
            kill(m_nTapper, SIGKILL);
            waitpid(m_nTapper, nullptr, 0);
            m_nTapper = -1;
        }
    }

private:
    void Xdotool(const std::string& sArgs) { Run("xdotool " + sArgs + " >/dev/null 2>&1"); }
    void Click(int x, int y)
    {
        Xdotool("mousemove --window " + m_sWindow + " " + std::to_string(x) + " " +
                std::to_string(y));
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        Xdotool("click 1");
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }

    std::string m_sDir, m_sCounter, m_sWindow;
    const volatile uint64_t* m_pnPresents = nullptr;
    pid_t m_nPid = -1;
    pid_t m_nTapper = -1;
};

void BM_GameFrame(benchmark::State& state)
{
    const WAY& way = g_aWays[state.range(0)];
    state.SetLabel(std::string(way.pszPath) + (way.bCopy ? "_copy" : ""));
    if (getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("no DISPLAY: run it on an X server (Xvfb)");
        return;
    }
    for (auto _ : state)
    {
        auto start = Clock::now();
        CGameRun run(way);
        if (!run.IsRunning() || !run.WaitForSteadyFrames())
        {
            state.SkipWithError("the game did not start or show its menu");
            return;
        }
        SCENEFIGURES menu = run.Measure();
        run.GoToSprint();
        SCENEFIGURES sprint = run.Measure();
        run.StopTapping();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        state.counters["menu_cpu_ms"] = menu.fCpuMsPerFrame;
        state.counters["menu_fps"] = menu.fFps;
        state.counters["menu_rss_MB"] = menu.fResidentMB;
        state.counters["sprint_cpu_ms"] = sprint.fCpuMsPerFrame;
        state.counters["sprint_fps"] = sprint.fFps;
        state.counters["sprint_rss_MB"] = sprint.fResidentMB;
    }
}
} // namespace

BENCHMARK(BM_GameFrame)
    ->DenseRange(0, static_cast<int>(sizeof(g_aWays) / sizeof(g_aWays[0])) - 1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
