#pragma once
// Foraging in the animal scenes: the bear's fish, hives, swarms and waterfall, the lion's pond and
// bending plants, and the effect pools that later features share (footprints in every scene, water
// splashes in the bear's). Each scene builder calls its line once, after its unlock places (the pond
// pays through the body sensor and the game manager's slot) and missions (a hive's payment shows their
// bonus offer), and before its scene flow.
#include "platform/scene.h"
#include "progression/game_manager.h"
#include "progression/game_manager_bear.h"
#include "progression/game_manager_croc.h"

class FootprintManager;
class WaterSplashManager;

namespace scenes {

// The pools' sizes.
inline constexpr int kFootprintPoolSize = 20;
inline constexpr int kWaterSplashPoolSize = 5;

// The scene's footprint pool ("FootprintManager", its footprints switched off until used): the one
// already built, or a new one. Walkers that leave footprints take it from here.
FootprintManager& FootprintPool(plat::Scene& scene);
// The scene's water-splash pool ("WaterSplashManager"): the one already built, or a new one.
WaterSplashManager& WaterSplashPool(plat::Scene& scene);

void AddForaging(plat::Scene& scene, GameManager& gm, plat::GameObject& hud);
void AddForaging(plat::Scene& scene, GameManagerBear& gm, plat::GameObject& hud);
void AddForaging(plat::Scene& scene, GameManagerCroc& gm, plat::GameObject& hud);

}  // namespace scenes
