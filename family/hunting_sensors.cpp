/*
 * Passes a hunter's collider that enters an animal's trigger on to the manager of that animal's
 * herd, with the sensor's own transform as the point to measure to in the four species, and does
 * nothing when no manager is set.
 */
#include "family/hunting_sensors.h"

#include "family/herd_managers.h"
#include "platform/physics.h"

void HuntingSensor::OnTriggerEnter(plat::Collider& other) {
    if (other.gameObject().tag().find(attackerTag) == std::string::npos) return;
    Alarm(other.transform());
}

void HuntingSensorZebra::Start() {
    if (thisCollider) thisCollider->SetEnabled(true);
}

void HuntingSensorZebra::Alarm(plat::Transform& attacker) {
    if (zebrasManager) zebrasManager->AttackerIsNearForZebras(&attacker, &transform());
}

void HuntingSensorOstrich::Alarm(plat::Transform& attacker) {
    if (ostrichesManager) ostrichesManager->AttackerIsNearForOstrich(&attacker, &transform());
}

void HuntingSensorBuffalo::Alarm(plat::Transform& attacker) {
    if (buffalosManager) buffalosManager->AttackerIsNearForBuffalos(&attacker, &transform());
}

void HuntingSensorDeer::Alarm(plat::Transform& attacker) {
    if (deersManager) deersManager->AttackerIsNearForDeers(&attacker, &transform());
}

void HuntingPreySensor::Start() {
    if (thisCollider) thisCollider->SetEnabled(true);
}

void HuntingPreySensor::OnTriggerEnter(plat::Collider& other) {
    const plat::GameObject& o = other.gameObject();
    // The tags must match exactly here. No transform of its own is passed on, because the generic
    // herd's watch measures to its first member.
    if (!o.CompareTag("PlayerAttacker") && !o.CompareTag("ChildAttacker")) return;
    if (preysManager) preysManager->AttackerIsNearPreys(&other.transform());
}
