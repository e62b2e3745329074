// Game seconds played per wall second with the autopilot, in the lion and the crocodile scenes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "app/run.h"

namespace {

void BM_AutopilotPlay(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "vantaro-bench-autopilot";
    app::RunOptions options;
    options.scene = static_cast<int>(state.range(0));
    options.seconds = 120;
    options.seed = 5;
    options.clockStart = plat::DateTime::Make(2026, 6, 1, 9, 0, 0);
    options.fresh = true;
    options.quiet = true;
    options.saveDir = dir.string();
    double played = 0;
    for (auto _ : state) {
        std::ostringstream out, err;
        app::RunHeadless(options, out, err);
        played += options.seconds;
    }
    std::filesystem::remove_all(dir);
    state.counters["game_s_per_wall_s"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutopilotPlay)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
