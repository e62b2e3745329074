// A world pose read from a transform six levels deep: the cached read against one worked out afresh
// up the parents on every read (as every read was before poses were kept).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/bench_game.h"

#include "platform/game.h"
#include "platform/physics.h"

namespace {

constexpr int kDepth = 6;

plat::Mat4 FreshMatrix(const plat::Transform& t) {
    const plat::Mat4 local = glm::translate(plat::Mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                             glm::scale(plat::Mat4(1.f), t.localScale());
    return t.parent() ? FreshMatrix(t.parent()->transform()) * local : local;
}

plat::GameObject* BuildChain(plat::Scene& s) {
    plat::GameObject* o = nullptr;
    for (int i = 0; i < kDepth; ++i) {
        o = &s.CreateObject("Link", o);
        o->transform().SetLocalPosition(plat::Vec3(0.5f, 0.25f, 1.0f));
        o->transform().SetLocalRotation(plat::Euler(0, 15.0f * i, 5));
    }
    return o;
}

void BM_WorldPoseCachedRead(benchmark::State& state) {
    plat::GameObject* leaf = nullptr;
    auto game = bench::MakeGame([&](plat::Scene& s) { leaf = BuildChain(s); }, 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(leaf->transform().position());
        benchmark::DoNotOptimize(leaf->transform().rotation());
    }
}
BENCHMARK(BM_WorldPoseCachedRead);

void BM_WorldPoseFreshRead(benchmark::State& state) {
    plat::GameObject* leaf = nullptr;
    auto game = bench::MakeGame([&](plat::Scene& s) { leaf = BuildChain(s); }, 2);
    for (auto _ : state) {
        const plat::Mat4 m = FreshMatrix(leaf->transform());
        benchmark::DoNotOptimize(m);
        plat::Quat q = leaf->transform().localRotation();
        for (plat::GameObject* p = leaf->parent(); p; p = p->parent())
            q = glm::normalize(p->transform().localRotation() * q);
        benchmark::DoNotOptimize(q);
    }
}
BENCHMARK(BM_WorldPoseFreshRead);

// A write at the root followed by a read at the leaf: the cost of keeping the cache.
void BM_WorldPoseWriteThenRead(benchmark::State& state) {
    plat::GameObject* leaf = nullptr;
    auto game = bench::MakeGame([&](plat::Scene& s) { leaf = BuildChain(s); }, 2);
    plat::GameObject* root = leaf;
    while (root->parent()) root = root->parent();
    float x = 0;
    for (auto _ : state) {
        root->transform().SetLocalPosition(plat::Vec3(x += 0.01f, 0, 0));
        benchmark::DoNotOptimize(leaf->transform().position());
    }
}
BENCHMARK(BM_WorldPoseWriteThenRead);

// A write at the root of an animal-like tree: forty bones three levels deep, each carrying game
// components, with engine parts (three triggers, listed once for the next step) on the root and on one
// leg only. The write's notice reaches the three; the rest of the tree has nothing that follows writes.
struct BoneLook : plat::Component {};
struct BoneSway : plat::Component {};

void BM_WriteNoticeOfAnAnimalTree(benchmark::State& state) {
    plat::GameObject* root = nullptr;
    auto game = bench::MakeGame(
        [&](plat::Scene& s) {
            root = &s.CreateObject("Animal");
            root->AddComponent<plat::SphereCollider>().SetTrigger(true);
            std::vector<plat::GameObject*> level{root};
            for (int depth = 0; depth < 3; ++depth) {
                std::vector<plat::GameObject*> next;
                for (plat::GameObject* parent : level)
                    for (int i = 0; i < (depth == 0 ? 4 : 3); ++i) {
                        auto& bone = s.CreateObject("Bone", parent);
                        bone.AddComponent<BoneLook>();
                        bone.AddComponent<BoneSway>();
                        next.push_back(&bone);
                    }
                level = next;
            }
            level.front()->AddComponent<plat::BoxCollider>().SetTrigger(true);
            level.front()->parent()->AddComponent<plat::BoxCollider>().SetTrigger(true);
        },
        2);
    float x = 0;
    for (auto _ : state) root->transform().SetLocalPosition(plat::Vec3(x += 0.01f, 0, 0));
}
BENCHMARK(BM_WriteNoticeOfAnAnimalTree);

}  // namespace

BENCHMARK_MAIN();
