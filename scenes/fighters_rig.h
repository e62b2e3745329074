#pragma once
// The fighters of an animal scene: two hunters walking their rounds inside "Huntermans" (with their
// bullets), the vultures' spawner with its three zones inside "Vultures", the tribes' spawner
// "TribesManager" with its zone and ring (inside "Tribes"; in the lion scene beside the tribe house,
// inside "TribeHouseRealModel"), and in the crocodile scene the village inside "VillageEnv".
#include "platform/scene.h"
#include "progression/game_manager_core.h"

namespace scenes {

// Layers of the bullets and of the hunters and villagers, which never pair, so a hunter's own shot
// does not stop in him (nor a spear in its thrower); and of the player's bullet-taking collider,
// which spears aim at.
inline constexpr int kBulletLayer = 20;
inline constexpr int kHunterLayer = 21;
inline constexpr int kBulletTakerLayer = 22;

// Needs the player rig and the hunt; called after the unlock places and before the missions (whose
// bars find the tribes' spawner) and the scene flow.
void AddFighters(plat::Scene& scene, GameManagerCore& gm, plat::GameObject& hud);

}  // namespace scenes
