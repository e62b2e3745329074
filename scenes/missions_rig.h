#pragma once
// Missions and paced moments in the animal scenes: the mission bar of the lion and crocodile main
// scenes (its component on "HUD/Taskbar", active at load, its rows in "HUD/TaskbarContainer"), the
// bear's milestone line, the interstitial countdown on "InterTimer" with the no-network guard, the
// upgrade zone that opens the shop at the open stone, and the bonus-power offer panel
// "MoreBonusCanvas" (off until a kill reward switches it on; the crocodile sub-scene's offer is its
// "BonusOffer"). Each scene builder calls its line once, after the unlock places and before the scene
// flow: it wires the bar into the body sensor, the player, the places and the game manager.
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
