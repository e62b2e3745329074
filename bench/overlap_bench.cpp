// One overlap test per pair kind: the closed form against the general convex test the contact pass
// ran before (a contact search through the physics library), on pairs that are near but apart.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/overlap.h"

namespace {

using plat::ColliderKind;
using plat::Vec3;
using plat::physics_detail::Volume;

Volume Make(ColliderKind kind, const Vec3& at, const Vec3& turn) {
    Volume v;
    v.kind = kind;
    v.position = at;
    v.rotation = plat::Euler(turn);
    v.half = Vec3(1.0f, 0.5f, 0.75f);
    v.radius = 0.6f;
    v.halfSegment = kind == ColliderKind::Capsule ? 0.8f : 0.0f;
    return v;
}

// Pairs by kind, each placed so that the bounds overlap and the shapes are a little apart.
struct PairKind {
    ColliderKind a, b;
};
constexpr PairKind kKinds[] = {
    {ColliderKind::Sphere, ColliderKind::Sphere}, {ColliderKind::Sphere, ColliderKind::Box},
    {ColliderKind::Box, ColliderKind::Box},       {ColliderKind::Capsule, ColliderKind::Sphere},
    {ColliderKind::Capsule, ColliderKind::Box},   {ColliderKind::Capsule, ColliderKind::Capsule},
};
const char* kNames[] = {"sphere-sphere", "sphere-box", "box-box", "capsule-sphere", "capsule-box", "capsule-capsule"};

void Pair(const benchmark::State& state, Volume& a, Volume& b) {
    const PairKind k = kKinds[state.range(0)];
    a = Make(k.a, Vec3(0.0f), Vec3(10, 20, 30));
    b = Make(k.b, Vec3(1.3f, 1.0f, 0.9f), Vec3(-15, 40, 5));
}

// Argument 0: the pair kind; argument 1: 0 for the closed form, 1 for the general test.
void BM_Overlap(benchmark::State& state) {
    Volume a, b;
    Pair(state, a, b);
    const bool general = state.range(1) != 0;
    for (auto _ : state) {
        if (general)
            benchmark::DoNotOptimize(plat::physics_detail::GeneralContact(a, b, 0.0f));
        else
            benchmark::DoNotOptimize(plat::physics_detail::Overlap(a, b, 0.0f));
    }
    state.SetLabel(std::string(kNames[state.range(0)]) + (general ? " general test" : " closed form"));
}
BENCHMARK(BM_Overlap)->ArgsProduct({benchmark::CreateDenseRange(0, 5, 1), {0, 1}});

}  // namespace

BENCHMARK_MAIN();
