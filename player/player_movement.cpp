#include "player/player_movement.h"

Movement::Movement(plat::Component& host, const PlayerTraits& traits, const PlayerLinks& links)
    : PlayerPart(host, traits, links), maxSpeed(traits.maxSpeed), upgradeSpeedAmount(traits.upgradeSpeedAmount) {}

void Movement::Tire(bool exhausted) {
    HeCanRun = !exhausted;
    // Half the bought speed: a speed bought meanwhile is kept whole when running comes back.
    exhaustionFactor = exhausted ? 0.5f : 1.0f;
    ApplySpeed();
    slowFactor = exhausted ? 0.4f : 1.0f;
}

void Movement::SpineToward(float returnToPose, float slither, float dt) {
    if (!traits_.drivesSpine || noSpine || !spineAnimator) return;
    spineAnimator->returnToPoseSpeed = plat::Lerp(spineAnimator->returnToPoseSpeed, returnToPose, dt);
    spineAnimator->slitherAmount = plat::Lerp(spineAnimator->slitherAmount, slither, dt);
}

void Movement::HoldSpineStill() {
    if (!traits_.drivesSpine || !spineAnimator) return;
    spineAnimator->returnToPoseSpeed = 1;
    spineAnimator->slitherAmount = 0;
}

void Movement::BendSpine() {
    if (!traits_.drivesSpine || !spineAnimator) return;
    spineAnimator->returnToPoseSpeed = 0;
    spineAnimator->slitherAmount = 1;
}

plat::Routine Movement::TurnOnSpineAnimator() {
    while (!moving) co_await plat::WaitFrame{};
    BendSpine();
}
