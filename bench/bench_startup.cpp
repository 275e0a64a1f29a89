// Start to the main menu on one processor and on all of them: the real game,
// started as a player starts it (a new process, the shipped data, the
// pre-loading screen's minimum time set to 0), from the fork to its first
// frame of the main screen, which a preloaded library notes
// (preload/FirstFrame.cpp). Goal: at most 0.3 s with all processors, and the
// two within 10% of each other.
//
// The processor count is the subject here, so the benchmark is not pinned;
// run it where the game runs, so that the window and its refresh are real:
//   DISPLAY=:n build/bin/bench_startup --benchmark_repetitions=7
//       --benchmark_enable_random_interleaving=true
// Without DISPLAY the game runs on SDL's dummy video driver.

#include "tests/game/GameTestUtil.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <fstream>
#include <sched.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
const char* const kGame = TROTTERS_BINARY_DIR "/bin/Trotters";
const char* const kDataDir = TROTTERS_BINARY_DIR "/game";

// The player's folder of every run: the shipped tuning without the
// pre-loading wait, and the settings the first start made.
struct CPlayerFolder
{
    CPlayerFolder()
    {
        std::string sTuning = gametest::ReadArchived(kDataDir, "data/customize.cfg");
        bReady = !sTuning.empty();
        std::filesystem::create_directories(dir.Path() + "/data");
        std::ofstream(dir.Path() + "/data/customize.cfg", std::ios::binary)
            << sTuning << "\r\nset g_PreLoadingMinTime 0\r\n";
    }
    gametest::CTempDir dir;
    int bReady = 0;
};

// One start on nProcessors processors (0: all); its seconds, or a negative
// value when the game did not reach its first frame.
double StartOnce(const std::string& sUserDir, int nProcessors)
{
    int aFds[2];
    if (pipe(aFds) != 0)
        return -1.0;
    std::vector<std::string> asEnv;
    for (char** pp = environ; *pp; ++pp)
        asEnv.push_back(*pp);
    asEnv.push_back("LD_PRELOAD=" TROTTERS_FIRST_FRAME_LIB);
    asEnv.push_back("TROTTERS_FIRST_FRAME_FD=" + std::to_string(aFds[1]));
    if (getenv("DISPLAY") == nullptr)
        asEnv.push_back("SDL_VIDEODRIVER=dummy");
    std::vector<char*> apEnv;
    for (std::string& s : asEnv)
        apEnv.push_back(&s[0]);
    apEnv.push_back(nullptr);
    std::string asArgs[] = {kGame, "--data-dir", kDataDir, "--user-dir", sUserDir};
    char* apArgs[] = {&asArgs[0][0], &asArgs[1][0], &asArgs[2][0],
                      &asArgs[3][0], &asArgs[4][0], nullptr};
    cpu_set_t set;
    CPU_ZERO(&set);
    // The last processors: the first one takes more of the machine's
    // interrupts.
    long nSystem = sysconf(_SC_NPROCESSORS_ONLN);
    for (long p = nProcessors ? nSystem - nProcessors : 0; p < nSystem; ++p)
        CPU_SET(static_cast<int>(p), &set);

    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t nChild = fork();
    if (nChild == 0)
    {
        close(aFds[0]);
        int nNull = open("/dev/null", O_WRONLY);
        dup2(nNull, 1);
        dup2(nNull, 2);
        sched_setaffinity(0, sizeof(set), &set);
        execve(kGame, apArgs, apEnv.data());
        _exit(127);
    }
    close(aFds[1]);
    int64_t nFirstFrame = 0;
    ssize_t nRead = nChild > 0 ? read(aFds[0], &nFirstFrame, sizeof(nFirstFrame)) : 0;
    close(aFds[0]);
    int nStatus = 0;
    if (nChild > 0)
        waitpid(nChild, &nStatus, 0);
    if (nRead != sizeof(nFirstFrame))
        return -1.0;
    return static_cast<double>(nFirstFrame -
                               (static_cast<int64_t>(start.tv_sec) * 1000000000 + start.tv_nsec)) *
           1e-9;
}

void BM_StartToMenu(benchmark::State& state)
{
    static CPlayerFolder s_folder;
    if (!s_folder.bReady)
    {
        state.SkipWithError("the game's data is not built");
        return;
    }
    // The first start makes the player's settings; the others find them.
    static int s_bWarm = StartOnce(s_folder.dir.Path(), 0) > 0.0;
    if (!s_bWarm)
    {
        state.SkipWithError("the game did not start");
        return;
    }
    int nProcessors = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        double fSeconds = StartOnce(s_folder.dir.Path(), nProcessors);
        if (fSeconds < 0.0)
        {
            state.SkipWithError("the game did not reach the main menu");
            break;
        }
        state.SetIterationTime(fSeconds);
    }
    state.SetLabel(nProcessors ? "1 processor" : "all processors");
}
BENCHMARK(BM_StartToMenu)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
