#include "family/ragdoll_maker.h"

#include "family/herd_managers.h"

void RagdollMaker::Start() {
    rolling = true;
    ragBodies = GetComponentsInChildren<plat::Rigidbody>();
    ragColliders = GetComponentsInChildren<plat::Collider>();
    ToggleRagdoll(false, &transform());
}

void RagdollMaker::ToggleRagdoll(bool state, plat::Transform* attackerPos) {
    if (animator) animator->SetEnabled(!state);
    for (auto* body : ragBodies) body->SetKinematic(!state);
    for (auto* collider : ragColliders) collider->SetEnabled(state);
    // The hit box stays a kinematic trigger that eaters can find, alive or dead.
    if (sensorCollider) sensorCollider->SetEnabled(true);
    if (sensorRigidbody) sensorRigidbody->SetKinematic(true);
    if (!state) return;

    if (pelvisRb && attackerPos) {
        plat::Vec3 away = transform().position() - attackerPos->position();
        away.y = 0;  // pushed in the ground plane, wherever the attacker stands
        pelvisRb->AddForce(plat::Normalize(away) * attackerPower, plat::ForceMode::Impulse);
        pelvisRb->SetMaxAngularVelocity(_maxAngulaVelocity);
    }
    StartRoutine(AddingTorque());
}

plat::Routine RagdollMaker::AddingTorque() {
    Invoke("StopTorque", stopTorqueTime);
    while (rolling) {
        if (pelvisRb) pelvisRb->AddRelativeTorque(plat::Vec3(0, torquePower, 0), plat::ForceMode::Force);
        co_await plat::WaitFrame{};
    }
    co_await pointFiveSecondDelay;
    if (sensorCollider) sensorCollider->SetEnabled(true);
    TellTheHerd();
    ChangePartsLayer();
}

void RagdollMaker::StopTorque() { rolling = false; }

void RagdollMaker::TellTheHerd() {
    if (itsZebra) {
        if (zebrasManager) zebrasManager->ZebraRemover();
    } else if (itsDeer) {
        if (deersManager) deersManager->DeerRemover();
    } else if (itsOstrich) {
        if (ostrichesManager) ostrichesManager->OstrichRemover();
    } else if (itsBuffalo) {
        if (buffalosManager) buffalosManager->BuffaloRemover();
    } else if (preysManager) {
        preysManager->PreyRemover();
    }
}

void RagdollMaker::ChangePartsLayer() {
    for (auto* collider : ragColliders) collider->gameObject().SetLayer(kSettledCorpseLayer);
}

void RagdollMaker::RagdollToDisappear() {
    if (animator) {
        animator->SetEnabled(false);
        animator->gameObject().SetTag("Untagged");
    }
    for (auto* body : ragBodies) body->SetKinematic(true);
    for (auto* collider : ragColliders) collider->SetEnabled(false);
    if (sensorCollider) sensorCollider->SetEnabled(true);
    if (sensorRigidbody) sensorRigidbody->SetKinematic(true);
}

const plat::MethodTable* RagdollMaker::Methods() const {
    static const plat::MethodTable table = plat::MethodTable().Add("StopTorque", &RagdollMaker::StopTorque);
    return &table;
}
