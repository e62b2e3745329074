#pragma once
// The player's vitals and growth in an animal scene: on the HUD the health bar with its trailing red
// bar and heart, the energy bar, the low-energy panel and its refill offer, the revive and reset
// panels, and the upgrade shop's level labels and payment groups; on the player its mesh with the
// normal and the hit-flash look and the heal, revive and low-energy effects.
#include "platform/scene.h"
#include "progression/game_manager_core.h"

namespace scenes {

// Wires the vitals of the scene's player ("PlayerAndCamera/Player", made by AddPlayerRig) into the HUD.
void AddVitalsUi(plat::Scene& scene, plat::GameObject& hud, GameManagerCore& gm);

}  // namespace scenes
