// The cost of ground-fitting movers: one frame of a scene with the player and n grazers that move in
// their frame call (one ground ray each per frame), against the cost of the ground rays alone.
#include <benchmark/benchmark.h>

#include "bench/bench_game.h"

#include <cmath>
#include <memory>

#include "platform/game.h"
#include "platform/ground.h"
#include "platform/physics.h"
#include "player/ground_mover.h"
#include "scenes/player_rig.h"

namespace {

using plat::Vec3;

plat::GroundSettings RollingGround() {
    plat::GroundSettings g;
    g.origin = Vec3(-100, 0, -100);
    g.size = plat::Vec2(200, 200);
    g.cellsX = g.cellsZ = 100;
    g.height = [](float x, float z) { return 2.0f * std::sin(x / 9.0f) * std::cos(z / 13.0f); };
    return g;
}

// A grazer walking round a point, steering by a world bearing as the prey does.
class Grazer : public FrameGroundMover {
public:
    Vec3 centre{0, 0, 0};

protected:
    void HandleInput() override {
        const float dt = StepTime();
        currentSpeed = plat::Lerp(currentSpeed, 3.0f, dt * 10);
        MoveForward = true;
        const Vec3 toCentre = centre - transform().position();
        const Vec3 tangent(-toCentre.z, 0, toCentre.x);
        RotationOffset = plat::SignedAngle(plat::WorldForward(), tangent, plat::WorldUp());
    }
    void Start() override { SettleOnGround(); }
};

void BuildMeadow(plat::Scene& s, int grazers) {
    plat::BuildGround(s, RollingGround());
    scenes::AddPlayerRig(s, kLion, Vec3(0, 3, 0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(grazers))));
    for (int i = 0; i < grazers; ++i) {
        auto& o = s.CreateObject("Grazer" + std::to_string(i));
        const float x = -80 + 160.0f * static_cast<float>(i % side) / static_cast<float>(side);
        const float z = -80 + 160.0f * static_cast<float>(i / side) / static_cast<float>(side);
        o.transform().SetPosition(Vec3(x, 3, z));
        o.AddComponent<Grazer>().centre = Vec3(x + 5, 0, z);
    }
}

void BM_FrameOfGroundMovers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto game = bench::MakeGame([n](plat::Scene& s) { BuildMeadow(s, n); }, 10);
    const int64_t steps0 = game->time().physicsStepCount;
    for (auto _ : state) game->StepFrame();
    // Every grazer casts one ray in each frame, the player one in each physics step.
    const double rays = static_cast<double>(state.iterations()) * n +
                        static_cast<double>(game->time().physicsStepCount - steps0);
    state.counters["movers"] = n;
    state.counters["ns_per_mover"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rays_per_s"] = benchmark::Counter(rays, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FrameOfGroundMovers)->Arg(200)->Unit(benchmark::kMicrosecond);

// The same number of ground rays, cast straight from the scene, as a grazer casts them.
void BM_GroundRaysAlone(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    auto game = bench::MakeGame([](plat::Scene& s) { plat::BuildGround(s, RollingGround()); }, 10);
    plat::Scene& scene = *game->scene();
    plat::RaycastHit hit;
    int hits = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            const float x = -80 + static_cast<float>(i % 15) * 10.7f, z = -80 + static_cast<float>(i / 15) * 10.7f;
            hits +=
                plat::Physics::Raycast(scene, Vec3(x, 2.5f, z), Vec3(0, -1, 0), 7, hit, 1, plat::QueryTriggers::Ignore);
        }
    }
    benchmark::DoNotOptimize(hits);
    state.counters["ns_per_ray"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["rays_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GroundRaysAlone)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
