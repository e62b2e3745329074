#pragma once
// The extras of the animal scenes, placed last by each builder (they use what the unlock places and
// the scene flow made): the crocodile's portal with its cooldown, the safari jeep, pickups, breakable
// props and scenery, the crocodile's ability cards and hit zones, and the rage button's timer of the
// lion and the bear.
#include "platform/scene.h"
#include "progression/game_manager.h"
#include "progression/game_manager_bear.h"
#include "progression/game_manager_croc.h"

namespace scenes {

void AddExtras(plat::Scene& scene, GameManager& gm, plat::GameObject& hud);
void AddExtras(plat::Scene& scene, GameManagerBear& gm, plat::GameObject& hud);
// The main scene and the sub-scene behind the portal.
void AddExtras(plat::Scene& scene, GameManagerCroc& gm, plat::GameObject& hud);

}  // namespace scenes
