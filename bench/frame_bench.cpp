// Frame cost as the scene grows: idle objects cost nothing per frame, busy components and waiting
// routines cost a little each.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"

#include "platform/game.h"

namespace {

// Times StepFrame on scenes that differ only in what the builder lambda puts into them: nothing,
// components without an Update, or updating components beside suspended routines. MakeGame builds
// the scene and plays two frames before the timed loop, so creation and start-up stay out of the
// figures.
class Idle : public plat::Component {};

class Busy : public plat::Component {
public:
    float acc = 0;
    void Update() override { acc += static_cast<float>(time().deltaTime); }
};

class Sleeper : public plat::Component {
public:
    void Start() override { StartRoutine(Nap()); }
    // Waiting again after each wake keeps the routine from ever finishing, so the number of
    // sleepers stays the same however many frames are timed.
    plat::Routine Nap() {
        while (true) co_await plat::WaitSeconds(1000);
    }
};

void BM_FrameEmptyScene(benchmark::State& state) {
    auto game = bench::MakeGame([](plat::Scene&) {}, 2);
    for (auto _ : state) game->StepFrame();
    // The rate is frames per second and kInvert makes it seconds per frame: 1,000,000 frames in
    // 0.05 s give 5e-8, which the console prints as 50n.
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameEmptyScene);

void BM_FrameIdleObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto game = bench::MakeGame(
        [n](plat::Scene& s) {
            for (int i = 0; i < n; ++i) s.CreateObject("Idle").AddComponent<Idle>();
        },
        2);
    for (auto _ : state) game->StepFrame();
    state.counters["objects"] = n;
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameIdleObjects)->Arg(10000);

void BM_FrameBusyComponentsAndRoutines(benchmark::State& state) {
    // n counts each kind, so 1000 means 2000 components in all, hence the factor 2 * n in the
    // counter.
    const int n = static_cast<int>(state.range(0));
    auto game = bench::MakeGame(
        [n](plat::Scene& s) {
            for (int i = 0; i < n; ++i) s.CreateObject("Busy").AddComponent<Busy>();
            for (int i = 0; i < n; ++i) s.CreateObject("Sleeper").AddComponent<Sleeper>();
        },
        2);
    for (auto _ : state) game->StepFrame();
    // Per component (busy or sleeping) per frame.
    state.counters["ns_per_component"] = benchmark::Counter(static_cast<double>(state.iterations()) * 2 * n,
                                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameBusyComponentsAndRoutines)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
