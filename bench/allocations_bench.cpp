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

namespace {

constexpr uint64_t kWarmFrames = 600;
bool counting = false;
uint64_t counts[plat::frame_cost::kKindCount] = {};
uint64_t framesWith = 0, lastFrame = ~0ull;

void Count() {
    const auto& m = plat::frame_cost::detail::meter;
    if (!counting || !m.on || m.current == plat::frame_cost::kOutside || m.totals.frames < kWarmFrames) return;
    ++counts[m.current];
    if (m.totals.frames != lastFrame) {
        lastFrame = m.totals.frames;
        ++framesWith;
    }
}

}  // namespace

// The replacements hand out malloc's blocks and give them back to free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    Count();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    Count();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a) {
    Count();
    const std::size_t align = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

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
    for (auto _ : state) {
        std::ostringstream out, err;
        counting = true;
        app::RunHeadless(options, out, err);
        counting = false;
    }
    plat::frame_cost::Enable(false);
    std::filesystem::remove_all(dir);
    const double steady = static_cast<double>(state.iterations() * (frames - kWarmFrames));
    uint64_t all = 0;
    for (int k = 0; k < plat::frame_cost::kKindCount; ++k) {
        all += counts[k];
        if (k != plat::frame_cost::kOutside)
            state.counters[plat::frame_cost::Name(static_cast<plat::frame_cost::Kind>(k))] =
                static_cast<double>(counts[k]) / steady;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(all) / steady;
    state.counters["frames_with_allocs_pct"] = 100.0 * static_cast<double>(framesWith) / steady;
    for (auto& c : counts) c = 0;
    framesWith = 0;
    lastFrame = ~0ull;
}
BENCHMARK(BM_AllocationsPerFrame)->Arg(2)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
