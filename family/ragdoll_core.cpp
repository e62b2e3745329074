/*
 * Switches a body between animation and physics by flipping the animator, the child rigid bodies
 * and the child colliders together. Start gathers those parts and sets the animated state, so it
 * has to run before a death is toggled. Toggling to ragdoll pushes the pelvis and starts
 * AddingTorque, which spins it until StopTorque clears rolling, then waits and moves the parts to
 * the corpse layer. Freeze halts the parts where they lie.
 */
#include "family/ragdoll_core.h"

RagdollCore::RagdollCore(const RagdollTraits& traits)
    : ragdollTraits(traits),
      attackerPower(traits.attackerPower),
      _maxAngulaVelocity(traits.maxAngularVelocity),
      torquePower(traits.torquePower),
      stopTorqueTime(traits.stopTorqueTime),
      settleWait(traits.settleDelay) {}

void RagdollCore::Start() {
    rolling = true;
    GetComponentsInChildren<plat::Rigidbody>(ragBodies);
    GetComponentsInChildren<plat::Collider>(ragColliders);
    Toggle(false, &transform(), false);
}

void RagdollCore::Toggle(bool state, plat::Transform* attackerPos, bool push) {
    const RagdollTraits& rules = ragdollTraits;
    if (animator) animator->SetEnabled(!state);
    for (auto* body : ragBodies) body->SetKinematic(!state);
    // The named colliders are set after this loop, because any of them found among the children
    // would otherwise take the loop's value.
    for (auto* collider : ragColliders) collider->SetEnabled(state);
    if (!state || !rules.collidersOffAtDeath) {
        if (sensorCollider) sensorCollider->SetEnabled(true);
    }
    if (!state && rules.mainColliderOnAlive && mainCollider) mainCollider->SetEnabled(true);
    if (!state || rules.sensorKinematicAtDeath) {
        if (sensorRigidbody) sensorRigidbody->SetKinematic(true);
    }
    if (state) {
        if (rules.collidersOffAtDeath) {
            if (sensorCollider) sensorCollider->SetEnabled(false);
            if (mainCollider) mainCollider->SetEnabled(false);
        }
        if (rules.mainBodyKinematicAtDeath && mainRigidbody) mainRigidbody->SetKinematic(true);
    }
    if (exceptionCollider) exceptionCollider->SetEnabled(true);
    if (!state) return;

    if (pelvisRb) {
        if (push && attackerPos) {
            plat::Vec3 away = transform().position() - attackerPos->position();
            // Without height the push is level: a body at (3, 0, 4) struck from (0, 2, 0) gives
            // (3, 0, 4), and with a power of 10 an impulse of (6, 0, 8).
            if (rules.flatPush) away.y = 0;
            // A striker standing where the body stands pushes nowhere.
            pelvisRb->AddForce(plat::Normalize(away) * attackerPower, plat::ForceMode::Impulse);
        }
        // This caps the spin that the torque can build up, so it is set before the torque starts.
        pelvisRb->SetMaxAngularVelocity(_maxAngulaVelocity);
    }
    StartRoutine(AddingTorque());
}

plat::Routine RagdollCore::AddingTorque() {
    // Scheduled before the loop, which only ends once this call has cleared rolling; the settling
    // delay counts from then.
    Invoke(kStopTorque, stopTorqueTime);
    while (rolling) {
        if (pelvisRb) pelvisRb->AddRelativeTorque(plat::Vec3(0, torquePower, 0), plat::ForceMode::Force);
        co_await plat::WaitFrame{};
    }
    co_await settleWait;
    if (ragdollTraits.sensorOnWhenSettled && sensorCollider) sensorCollider->SetEnabled(true);
    Settled();
    ChangePartsLayer();
}

void RagdollCore::StopTorque() { rolling = false; }

void RagdollCore::ChangePartsLayer() {
    for (auto* collider : ragColliders) collider->gameObject().SetLayer(kSettledCorpseLayer);
}

void RagdollCore::Freeze() {
    if (animator) {
        animator->SetEnabled(false);
        if (ragdollTraits.untagAtFreeze) animator->gameObject().SetTag("Untagged");
    }
    // Kinematic bodies ignore gravity and contacts, so the pose holds even though the colliders go
    // off next.
    for (auto* body : ragBodies) body->SetKinematic(true);
    for (auto* collider : ragColliders) collider->SetEnabled(false);
    // Comes after the loop above, which would switch the sensor off again if it is one of the
    // child colliders.
    if (ragdollTraits.sensorOnAtFreeze) {
        if (sensorCollider) sensorCollider->SetEnabled(true);
        if (sensorRigidbody) sensorRigidbody->SetKinematic(true);
    }
}

const plat::MethodTable* RagdollCore::Methods() const {
    static const plat::MethodTable table = plat::MethodTable().Add(kStopTorque, &RagdollCore::StopTorque);
    return &table;
}
