#pragma once
// Missions and paced moments in the animal scenes: the bonus-power offer panel "MoreBonusCanvas"
// (off until a kill reward switches it on; the crocodile sub-scene's offer is its "BonusOffer").
// Each scene builder calls its line once, after the unlock places and before the scene flow.
#include "platform/scene.h"
#include "progression/game_manager.h"
#include "progression/game_manager_bear.h"
#include "progression/game_manager_croc.h"

namespace scenes {

// The name of the bonus-power offer panel in the lion, bear and crocodile main scenes.
inline constexpr const char* kMoreBonusCanvas = "MoreBonusCanvas";

void AddMissions(plat::Scene& scene, plat::GameObject& hud, GameManager& gm);
void AddMissions(plat::Scene& scene, plat::GameObject& hud, GameManagerBear& gm);
// The crocodile main scene and, with `notInMainScene` set, the sub-scene.
void AddMissions(plat::Scene& scene, plat::GameObject& hud, GameManagerCroc& gm);

}  // namespace scenes
