// Heap allocations per frame in steady play: the lion's and the crocodile's autopilot runs, counting
// every allocation made inside a frame (the app's own work between frames is left out) after the first
// ten game seconds. The counts are split by the kind of work that made them (see platform/frame_cost.h):
// what the engine itself allocates per frame should be nothing; game code that makes objects does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>
#include <string>

#include "app/run.h"
#include "platform/frame_cost.h"
#include "tests/allocations/counting_new.h"

namespace {

constexpr uint64_t kWarmFrames = 600;

void BM_AllocationsPerFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "vantaro-bench-allocations";
    app::RunOptions options;
    options.scene = static_cast<int>(state.range(0));
    options.seconds = 120;
    options.seed = 5;
    options.clockStart = plat::DateTime::Make(2026, 6, 1, 9, 0, 0);
    options.fresh = true;
    options.quiet = true;
    options.saveDir = dir.string();
    const auto frames = static_cast<uint64_t>(options.seconds * 60.0 + 0.5);
    options.afterFirstLoad = [frames](plat::Game&) { plat::frame_cost::Enable(true, frames); };
    counting_new::Counts counts;
    for (auto _ : state) {
        std::ostringstream out, err;
        counting_new::Start(kWarmFrames);
        app::RunHeadless(options, out, err);
        const counting_new::Counts run = counting_new::Stop();
        for (int k = 0; k < plat::frame_cost::kKindCount; ++k) counts.byKind[k] += run.byKind[k];
        counts.framesWith += run.framesWith;
    }
    plat::frame_cost::Enable(false);
    std::filesystem::remove_all(dir);
    const double steady = static_cast<double>(state.iterations() * (frames - kWarmFrames));
    for (int k = 0; k < plat::frame_cost::kKindCount; ++k)
        if (k != plat::frame_cost::kOutside)
            state.counters[plat::frame_cost::Name(static_cast<plat::frame_cost::Kind>(k))] =
                static_cast<double>(counts.byKind[k]) / steady;
    state.counters["allocs_per_frame"] = static_cast<double>(counts.total()) / steady;
    state.counters["frames_with_allocs_pct"] = 100.0 * static_cast<double>(counts.framesWith) / steady;
}
BENCHMARK(BM_AllocationsPerFrame)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
