// The asset check the program runs before the game starts, on the generated pack: every studio
// file of the asset table parsed and held against its needs, every other name looked up.
// BM_StartAssetCheck: one whole check. Counter: ms (processor time of this thread; the goal is a
//   few milliseconds beside a headless start of about 200 ms).
#include <benchmark/benchmark.h>

#include <time.h>

#include <string>

#include "app/donut/AssetCheck.h"

namespace {

double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_StartAssetCheck(benchmark::State& state) {
    double spent = 0;
    for (auto _ : state) {
        std::string error;
        const double start = threadSeconds();
        const bool ok = donut::checkGameAssets(DONUT_ASSETS, &error);
        spent += threadSeconds() - start;
        if (!ok) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["ms"] = 1e3 * spent / double(state.iterations());
}
BENCHMARK(BM_StartAssetCheck)->Unit(benchmark::kMillisecond);

}  // namespace
