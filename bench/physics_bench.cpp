// Contacts per physics step as the number of moving trigger sensors grows among as many static
// colliders (constant density), beside the cost of testing every pair of bounds. The goal is growth
// close to linear: "x_vs_100" should stay near "linear_x", far from "all_pairs_x".
#include <benchmark/benchmark.h>

#include <ctime>
#include <cmath>
#include <map>
#include <memory>

#include "bench/bench_game.h"
#include "engine/physics_probe.h"
#include "platform/game.h"
#include "platform/physics.h"

namespace {

using plat::Vec3;

constexpr float kSpacing = 4.0f;  // one sensor and one static collider per 4 x 4 cell

// Walks its object round a small circle, a little every physics step.
class Circler : public plat::Component {
public:
    Vec3 centre{0.0f};
    float phase = 0;
    void FixedUpdate() override {
        phase += 0.07f;
        transform().SetPosition(centre + Vec3(std::cos(phase), 0.0f, std::sin(phase)) * 1.6f);
    }
};

// Counts the contact calls its object gets, as a sensor's game component would look at them.
class Tally : public plat::Component {
public:
    int64_t calls = 0;
    void OnTriggerEnter(plat::Collider&) override { ++calls; }
    void OnTriggerStay(plat::Collider&) override { ++calls; }
    void OnTriggerExit(plat::Collider&) override { ++calls; }
};

void BuildField(plat::Scene& s, int n) {
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (int i = 0; i < n; ++i) {
        const Vec3 centre(static_cast<float>(i % side) * kSpacing, 0.0f, static_cast<float>(i / side) * kSpacing);
        auto& fixed = s.CreateObject("Static");
        fixed.transform().SetPosition(centre + Vec3(1.2f, 0.0f, 1.2f));
        auto& box = fixed.AddComponent<plat::BoxCollider>();
        box.SetSize(Vec3(1.2f));
        box.SetTrigger(i % 2 == 0);  // zones and solid props
        auto& sensor = s.CreateObject("Sensor");
        sensor.transform().SetPosition(centre);
        sensor.AddComponent<plat::SphereCollider>().SetTrigger(true);
        sensor.AddComponent<plat::Rigidbody>().SetKinematic(true);
        sensor.AddComponent<Circler>().centre = centre;
        sensor.AddComponent<Tally>();
    }
}

std::map<std::string, std::map<int, double>> gPerStep;  // seconds per step by benchmark and size

// This thread's processor time: steadier than the wall clock on a busy machine.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Report(benchmark::State& state, const std::string& kind, int n, double seconds, int64_t steps) {
    const double perStep = steps > 0 ? seconds / static_cast<double>(steps) : 0.0;
    gPerStep[kind][n] = perStep;
    state.counters["us_per_step"] = perStep * 1e6;
    state.counters["linear_x"] = n / 100.0;
    state.counters["all_pairs_x"] = (n / 100.0) * (n / 100.0);
    auto& base = gPerStep[kind];
    if (base.count(100) && base[100] > 0) state.counters["x_vs_100"] = perStep / base[100];
}

void BM_ContactsPerStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto game = bench::MakeGame([n](plat::Scene& s) { BuildField(s, n); }, 12);
    const int64_t firstStep = game->time().physicsStepCount;
    double pairs = 0;
    int64_t samples = 0;
    const double start = CpuSeconds();
    for (auto _ : state) {
        game->StepFrames(6);  // five physics steps
        pairs += static_cast<double>(plat::physics_probe::PairCount(*game->scene()));
        ++samples;
    }
    const double seconds = CpuSeconds() - start;
    Report(state, "contacts", n, seconds, game->time().physicsStepCount - firstStep);
    state.counters["colliders"] = static_cast<double>(plat::physics_probe::ColliderCount(*game->scene()));
    state.counters["pairs"] = samples ? pairs / static_cast<double>(samples) : 0.0;
}
BENCHMARK(BM_ContactsPerStep)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same colliders, with every pair's bounds tested once per step (what a broad phase avoids).
void BM_AllPairsBoundsPerStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto game = bench::MakeGame([n](plat::Scene& s) { BuildField(s, n); }, 12);
    std::vector<plat::Collider*> colliders = game->scene()->FindObjectsOfType<plat::Collider>();
    std::vector<plat::Bounds> bounds;
    int64_t overlaps = 0, steps = 0;
    const double start = CpuSeconds();
    for (auto _ : state) {
        bounds.clear();
        for (auto* c : colliders) bounds.push_back(c->bounds());
        for (size_t i = 0; i < bounds.size(); ++i)
            for (size_t j = i + 1; j < bounds.size(); ++j) overlaps += bounds[i].Intersects(bounds[j]);
        ++steps;
    }
    benchmark::DoNotOptimize(overlaps);
    const double seconds = CpuSeconds() - start;
    Report(state, "all_pairs", n, seconds, steps);
}
BENCHMARK(BM_AllPairsBoundsPerStep)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
