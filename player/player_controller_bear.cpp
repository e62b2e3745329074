/*
 * Supplies the bear's answers to the shared controller's hooks: which game manager to find, how
 * speed scales the particles, and how steering ends the standing pose.
 */
#include "player/player_controller_bear.h"

#include "progression/game_manager_bear.h"

using plat::Vec3;

GameManagerCore* PlayerControllerBear::FindGameManager() const { return FindObjectOfType<GameManagerBear>(); }

void PlayerControllerBear::SpeedChanged(bool) {
    // Dust on dry ground, splash in water, both refreshed whenever the speed changes.
    if (dustParticle) dustParticle->SetLocalScale(Vec3(1.0f) * currentSpeed * 0.5f * isInWater);
    // On dry ground the factor is 0; in water, half of maxSpeed gives scale 0.5.
    if (waterSplashParticle && maxSpeed > 0)
        waterSplashParticle->SetLocalScale(Vec3(1.0f) * currentSpeed * (1 - isInWater) / maxSpeed);
}

void PlayerControllerBear::Steered(float) {
    if (!IsStanding) return;
    IsStanding = false;
    if (animator) animator->SetBool("IsStanding", false);
}
