#pragma once
// The fighters of an animal scene: two hunters walking their rounds inside "Huntermans" (with their
// bullets), the vultures' spawner with its three zones inside "Vultures", the tribes' spawner
// "TribesManager" with its zone and ring (inside "Tribes"; in the lion scene beside the tribe house,
// inside "TribeHouseRealModel"), and in the crocodile scene the village inside "VillageEnv".
#include "platform/scene.h"
#include "platform/animator.h"
#include "progression/game_manager_core.h"

class GameManagerCroc;

class HealthControllerEnemyCore;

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
// The crocodile's: its village's fighters know whether this is the main scene or the sub-scene.
void AddFighters(plat::Scene& scene, GameManagerCroc& gm, plat::GameObject& hud);

// An enemy's body as the fighters have theirs, on its root: tagged "Enemy", its trigger box and
// kinematic body, the armature that falls as a ragdoll, the mesh and the enemy health of the scene's
// animal with its bar. Null without the player rig.
HealthControllerEnemyCore* AddEnemyBody(plat::Scene& scene, GameManagerCore& gm, plat::GameObject& root,
                                        plat::Animator& animator, float maxHealth, int powerBonus);

}  // namespace scenes
