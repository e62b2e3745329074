#pragma once
// The family in an animal scene: the den's meat place with its three meat stocks, the mate with her
// run points, the breeding place and its sleeping trigger, the hide place, the breeding panel and the
// zone that shows it, the cub, grown-child and egg templates, and (crocodile) the special cards, the
// trophy icons and the ten water splashes. Called after the unlock places and before the scene flow
// and any guide; the sub-scene gets only the cards.
#include "platform/scene.h"
#include "progression/game_manager.h"
#include "progression/game_manager_bear.h"
#include "progression/game_manager_croc.h"
#include "scenes/herds.h"

namespace scenes {

// The meat place's centre, from the point where the player starts.
inline constexpr float kMeatPlaceX = 14.0f;
inline constexpr float kMeatPlaceZ = 2.0f;
// The breeding place's.
inline constexpr float kBreedPlaceX = -14.0f;
inline constexpr float kBreedPlaceZ = -2.0f;
// The display pieces of each stock: how many a stock can hold.
inline constexpr int kStockCapacity = 6;

// The herds are those the grown children hunt (the bear's children fish their first kind instead).
void AddFamily(plat::Scene& scene, GameManager& gm, const HerdObjects& herds = {});
void AddFamily(plat::Scene& scene, GameManagerBear& gm, const HerdObjects& herds = {});
void AddFamily(plat::Scene& scene, GameManagerCroc& gm, const HerdObjects& herds = {});

}  // namespace scenes
