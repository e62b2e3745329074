/*
 * Tilts a plant a little each frame while a tagged collider is inside its trigger, then eases it
 * back to its starting rotation and takes a new touch only once it rests.
 */
#include "family/plant_rotator.h"

#include "platform/game.h"

void PlantRotator::Start() { firstRot = transform().rotation(); }

void PlantRotator::OnTriggerEnter(plat::Collider& other) {
    // A plant still springing back does not bend again until it rests.
    if (!itsStable || !other.gameObject().CompareTag("PlayerAttacker")) return;
    lionIsAround = true;
    itsStable = false;
}

void PlantRotator::OnTriggerExit(plat::Collider& other) {
    if (other.gameObject().CompareTag("PlayerAttacker")) lionIsAround = false;
}

void PlantRotator::Update() {
    if (itsStable) return;
    const float dt = static_cast<float>(time().deltaTime);
    plat::Transform& t = transform();
    if (lionIsAround) {
        if (playerT && plat::QuatAngle(t.rotation(), firstRot) < kMaxLean)
            t.Rotate(-playerT->forward() * (bendSpeed * dt));
        return;
    }
    t.SetRotation(plat::Slerp(t.rotation(), firstRot, dt * backSpeed));
    // Each step closes only a share of the remaining angle, so the plant counts as resting under 4
    // degrees.
    if (plat::QuatAngle(t.rotation(), firstRot) < kRestAngle) itsStable = true;
}
