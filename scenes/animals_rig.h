#pragma once
// The big animals that fight back and what they throw, the crocodile's snakes and the lion scene's
// ground-fitting enemy. Lion: an elephant, a giraffe and a rhino grazing in the ally's area
// "DangerFighter", and one ground-fitting enemy standing away from the den. Crocodile: an elephant
// and a giraffe in "SafariEnv"; the gorilla, the hippo with its melons (and its idle acid ball) and
// the monkey with its coconuts in "MonkeyLandEnv"; a nest of three snakes, the second snake and the
// snake king, whose death opens the "Portal", in "SnakeIslandEnv".
#include "platform/scene.h"
#include "progression/game_manager_core.h"

class GameManagerBear;

namespace scenes {

// Needs the player rig, the hunt, the unlock places (their areas) and the fighters (the enemy body);
// called before the scene flow.
void AddAnimals(plat::Scene& scene, GameManagerCore& gm);
// The bear's map has none: its scene adds nothing (nor changes which layers collide).
inline void AddAnimals(plat::Scene&, GameManagerBear&) {}

}  // namespace scenes
