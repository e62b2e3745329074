// Frame cost as the scene grows: idle objects cost nothing per frame, busy components and waiting
// routines cost a little each.
#include <benchmark/benchmark.h>

#include "platform/game.h"

namespace {

class Idle : public plat::Component {};

class Busy : public plat::Component {
public:
    float acc = 0;
    void Update() override { acc += static_cast<float>(time().deltaTime); }
};

class Sleeper : public plat::Component {
public:
    void Start() override { StartRoutine(Nap()); }
    plat::Routine Nap() {
        while (true) co_await plat::WaitSeconds(1000);
    }
};

std::unique_ptr<plat::Game> MakeGame(const plat::SceneBuilder& builder) {
    plat::SceneRegistry registry;
    registry.Register(1, "bench", builder);
    plat::GameOptions options;
    options.clock = std::make_unique<plat::FakeClock>(plat::DateTime::Make(2026, 1, 1));
    auto game = std::make_unique<plat::Game>(std::move(options), std::move(registry));
    game->LoadFirstScene(1);
    game->StepFrames(2);
    return game;
}

void BM_FrameEmptyScene(benchmark::State& state) {
    auto game = MakeGame([](plat::Scene&) {});
    for (auto _ : state) game->StepFrame();
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameEmptyScene);

void BM_FrameIdleObjects(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto game = MakeGame([n](plat::Scene& s) {
        for (int i = 0; i < n; ++i) s.CreateObject("Idle").AddComponent<Idle>();
    });
    for (auto _ : state) game->StepFrame();
    state.counters["objects"] = n;
    state.counters["ns_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameIdleObjects)->Arg(10000);

void BM_FrameBusyComponentsAndRoutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto game = MakeGame([n](plat::Scene& s) {
        for (int i = 0; i < n; ++i) s.CreateObject("Busy").AddComponent<Busy>();
        for (int i = 0; i < n; ++i) s.CreateObject("Sleeper").AddComponent<Sleeper>();
    });
    for (auto _ : state) game->StepFrame();
    // Per component (busy or sleeping) per frame.
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 2 * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameBusyComponentsAndRoutines)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
