#pragma once
// The big game of an animal scene: three huge prey inside the placeholders "HugePrey1" to "HugePrey3"
// that the map extensions switch on (each body the first child, with its route and "Tree" stops, its
// charge trigger, strike animations, ragdoll, health and health bar), and in the lion scene the
// crocodile lurking at its lair under the root "Crocodiles".
#include "platform/scene.h"
#include "progression/game_manager_core.h"

namespace scenes {

// Needs the player rig, the hunt, the vitals and the bonus-power offer "MoreBonusCanvas" built
// before; called before the scene flow.
void AddBigGame(plat::Scene& scene, GameManagerCore& gm, plat::GameObject& hud);

}  // namespace scenes
