#pragma once
// What the hunt needs in an animal scene around the player animal that the player rig made: the body
// sensor with the meat wallet's counters, offers, gift slots and messages; the attack-range sensor
// (and the crocodile's swim sensor and hit receiver, the bear's water detector); the fighting's
// damage numbers, hit effects, attack sounds, rage glow and button and the animations whose events
// deal the blows; the meat pieces cut from corpses; and the den with its hole.
#include <string>

#include "platform/scene.h"
#include "progression/game_manager_core.h"
#include "scenes/scene_common.h"  // MeatTemplate

namespace scenes {

// The den's place relative to the point where the player starts.
inline constexpr float kDenOffsetX = 6.0f;
inline constexpr float kDenOffsetZ = -6.0f;

// Adds the hunt to a scene whose player rig ("PlayerAndCamera/Player") is already built; the HUD is
// the one the scene base made. Does nothing in a scene without a player.
void AddHunt(plat::Scene& scene, GameManagerCore& gm, plat::GameObject& hud);

// The player animal's body where it hunts nothing and carries no meat (the crocodile sub-scene): the
// body trigger ("PlayerAttacker") with the body sensor, whose fights with enemies are the animal's
// bite and whose wallet collects the power of kills and bonuses; the attack range, the controller's
// blows and the animal's own sensors (the crocodile's swim sensor and the receiver that bullets and
// spears hit). No den, meat counters or offers. Does nothing in a scene without a player.
void AddFightingBody(plat::Scene& scene, GameManagerCore& gm, plat::GameObject& hud);

}  // namespace scenes
