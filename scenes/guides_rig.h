#pragma once
// The shrine's map extensions in the animal scenes: the offer panel "HUD/ExtendOffer" with its power,
// ad and ticket buttons (reopened by the shrine's zone in the lion and crocodile scenes), the shrine's
// materials, the crocodile's review offer and the bear's pointing hand at the shrine. Each scene
// builder calls its line once, after the family's and the missions' rigs and before the scene flow.
#include "platform/scene.h"
#include "progression/game_manager.h"
#include "progression/game_manager_bear.h"
#include "progression/game_manager_croc.h"

namespace scenes {

void AddGuides(plat::Scene& scene, plat::GameObject& hud, GameManager& gm);
void AddGuides(plat::Scene& scene, plat::GameObject& hud, GameManagerBear& gm);
// The crocodile main scene and, with `notInMainScene` set, the sub-scene.
void AddGuides(plat::Scene& scene, plat::GameObject& hud, GameManagerCroc& gm);

}  // namespace scenes
