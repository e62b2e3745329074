#pragma once
// The unlock places of the animal scenes: the upgrade stone, the shrine and the allied fighter's
// place in all three, the tribe house of the lion and crocodile, and the crocodile's five closed
// areas, each behind a gate with its top-up offer. Each scene builder calls its line once, after the
// player's rig: the places pay through the body sensor found there.
#include "platform/scene.h"
#include "progression/game_manager.h"
#include "progression/game_manager_bear.h"
#include "progression/game_manager_croc.h"

namespace scenes {

// The size of the trigger of every place and gate.
inline const plat::Vec3 kPlaceTriggerSize{4, 6, 4};

void AddUnlockPlaces(plat::Scene& scene, GameManager& gm);
void AddUnlockPlaces(plat::Scene& scene, GameManagerBear& gm);
void AddUnlockPlaces(plat::Scene& scene, GameManagerCroc& gm);

}  // namespace scenes
