#pragma once
// Dangers at the den in the animal scenes: the roaming-danger spawner with its raider templates,
// zones and eating place; the rival spawner with its rivals' patrol; the allied fighter with its sight,
// health bar and guard place, and its revive spot. Each scene builder calls its line once, after its
// unlock places (the ally stands in "AlliedFighter") and missions (the task bar asks the spawner for
// the mission dangers), and before its scene flow.
#include "platform/scene.h"
#include "progression/game_manager.h"
#include "progression/game_manager_bear.h"
#include "progression/game_manager_croc.h"

namespace scenes {

void AddDangers(plat::Scene& scene, GameManager& gm, plat::GameObject& hud);
void AddDangers(plat::Scene& scene, GameManagerBear& gm, plat::GameObject& hud);
void AddDangers(plat::Scene& scene, GameManagerCroc& gm, plat::GameObject& hud);

// The lion's first-run guide points at a piece that a meat carrier of the tutorial (a den raider, the
// ground-fitting enemy) takes off; the guide answers by name. Does nothing without a guide.
void PointGuideAtMeat(plat::Transform* piece);

}  // namespace scenes
