// The cost of prey herds: a lion scene with 10 herds of 12 animals grazing and walking over hills.
// Reported per animal: one frame (every animal fits itself to the ground with a ray and steers, the
// engine steps physics on 5 frames of 6) and one physics step (the engine's world step with its
// contact pairs: every animal carries an alarm trigger and a hit box).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

#include "family/herd_managers.h"
#include "family/prey_controller.h"
#include "platform/game.h"
#include "platform/ground.h"
#include "scenes/herds.h"
#include "scenes/registry.h"

namespace {

constexpr int kHerds = 10;
constexpr int kAnimalsPerHerd = 12;

void BuildHerdsScene(plat::Scene& s) {
    scenes::BuildLionScene(s);
    const plat::Ground* ground = s.FindObjectOfType<plat::Ground>();
    if (!ground) {
        plat::GroundSettings hills;
        hills.origin = plat::Vec3(-80, 0, -80);
        hills.size = plat::Vec2(160, 160);
        hills.cellsX = hills.cellsZ = 80;
        hills.height = [](float x, float z) { return 2.0f * std::sin(x * 0.05f) * std::cos(z * 0.04f); };
        ground = plat::BuildGround(s, hills, "Hills").GetComponent<plat::Ground>();
    }
    // The herds stand on a ring well inside the ground, each walking a loop of its own.
    const plat::GroundSettings& g = ground->settings();
    const plat::Vec3 middle = g.origin + plat::Vec3(g.size.x / 2, 0, g.size.y / 2);
    const float ring = std::min(g.size.x, g.size.y) * 0.32f;
    auto onGround = [ground](plat::Vec3 p) {
        p.y = ground->HeightAt(p.x, p.z);
        return p;
    };
    for (int i = 0; i < kHerds; ++i) {
        scenes::HerdSpec plan;
        const float a = 2.0f * plat::kPi * (static_cast<float>(i) + 0.5f) / kHerds;
        plan.centre = onGround(middle + plat::Vec3(std::sin(a) * ring, 0, std::cos(a) * ring));
        plan.loop = scenes::RingLoop(plan.centre, 10, 6);
        for (auto& w : plan.loop) w.position = onGround(w.position);
        plan.animals = kAnimalsPerHerd;
        plan.spread = 4;
        scenes::MakeHerd(s, plan, nullptr);
    }
}

struct HerdsScene {
    std::unique_ptr<plat::Game> game;
    int animals = 0;
};

// The scene after a few seconds of play: some animals graze, the others walk their loops.
HerdsScene MakeHerdsScene() {
    plat::SceneRegistry registry;
    registry.Register(1, "herds", BuildHerdsScene);
    plat::GameOptions options;
    options.clock = std::make_unique<plat::FakeClock>(plat::DateTime::Make(2026, 1, 1));
    HerdsScene out;
    out.game = std::make_unique<plat::Game>(std::move(options), std::move(registry));
    out.game->LoadFirstScene(1);
    out.game->StepFrames(2);
    auto preys = out.game->scene()->FindObjectsOfType<PreyController>();
    for (size_t i = 0; i < preys.size(); ++i)
        if (i % 3 != 0) preys[i]->PreysWalk();
    out.animals = static_cast<int>(preys.size());
    out.game->StepSeconds(5);
    return out;
}

void BM_HerdsFrame(benchmark::State& state) {
    HerdsScene s = MakeHerdsScene();
    for (auto _ : state) s.game->StepFrame();
    state.counters["animals"] = s.animals;
    state.counters["ns_per_animal_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * s.animals,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HerdsFrame)->Unit(benchmark::kMicrosecond);

void BM_HerdsPhysicsStep(benchmark::State& state) {
    HerdsScene s = MakeHerdsScene();
    plat::Scene& scene = *s.game->scene();
    for (auto _ : state)
        for (auto& system : scene.systems()) system->PhysicsStep(0.02);
    state.counters["animals"] = s.animals;
    state.counters["ns_per_animal_step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * s.animals,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HerdsPhysicsStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
