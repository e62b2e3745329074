#include "scenes/foraging_rig.h"

#include <string>

#include "family/effect_pools.h"
#include "platform/effects.h"
#include "platform/ui.h"
#include "scenes/scene_common.h"

namespace scenes {

namespace {

constexpr const char* kFootprintPoolName = "FootprintManager";
constexpr const char* kWaterSplashPoolName = "WaterSplashManager";

}  // namespace

FootprintManager& FootprintPool(plat::Scene& scene) {
    if (plat::GameObject* found = scene.Find(kFootprintPoolName))
        if (auto* pool = found->GetComponent<FootprintManager>()) return *pool;
    auto& root = scene.CreateObject(kFootprintPoolName);
    auto& pool = root.AddComponent<FootprintManager>();
    for (int i = 0; i < kFootprintPoolSize; ++i) {
        // Each footprint waits switched off: one switched on in the scene would fade by itself.
        auto& footprint = MakeOff(scene, "Footprint" + std::to_string(i), &root);
        auto& fade = footprint.AddComponent<FootprintController>();
        fade.spriteRenderer = &footprint.AddComponent<plat::Image>();
        fade.theParent = &footprint;
        pool.footprints.push_back(&footprint);
    }
    return pool;
}

WaterSplashManager& WaterSplashPool(plat::Scene& scene) {
    if (plat::GameObject* found = scene.Find(kWaterSplashPoolName))
        if (auto* pool = found->GetComponent<WaterSplashManager>()) return *pool;
    auto& root = scene.CreateObject(kWaterSplashPoolName);
    auto& pool = root.AddComponent<WaterSplashManager>();
    for (int i = 0; i < kWaterSplashPoolSize; ++i) {
        auto& splash = scene.CreateObject("WaterSplash" + std::to_string(i), &root).AddComponent<plat::ParticleSystem>();
        splash.playOnAwake = false;
        splash.duration = 1.0f;
        pool.waterSplashes.push_back(&splash);
    }
    return pool;
}

void AddForaging(plat::Scene& scene, GameManager&, plat::GameObject&) { FootprintPool(scene); }

void AddForaging(plat::Scene& scene, GameManagerBear&, plat::GameObject&) {
    WaterSplashPool(scene);
    FootprintPool(scene);
}

void AddForaging(plat::Scene& scene, GameManagerCroc&, plat::GameObject&) { FootprintPool(scene); }

}  // namespace scenes
