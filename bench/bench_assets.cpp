// One run of the data generator over the whole of data/, the price of every
// data change in the build (goal: under 30 s of one core). The generator is
// the program the build runs, so this times it as a program.
// Run: taskset -c 2 build/bin/bench_assets

#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace
{
void BM_GenerateDataTree(benchmark::State& state)
{
    CTempDir temp;
    int nRun = 0;
    for (auto _ : state)
    {
        std::string sCommand = std::string(TROTTERS_BINARY_DIR) + "/bin/assets --source " +
                               TROTTERS_SOURCE_DIR + "/data " + temp.Path() + "/run" +
                               std::to_string(nRun++) + " >/dev/null";
        if (system(sCommand.c_str()) != 0)
        {
            state.SkipWithError("the generator failed");
            break;
        }
    }
}
BENCHMARK(BM_GenerateDataTree)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();
} // namespace

BENCHMARK_MAIN();
