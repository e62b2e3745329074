/*
 * Turns trigger contacts, height and a ray hit into state on the player animal: swim calls to one
 * controller, a collider switched on and off, and another controller's isInWater eased between 0
 * and 1. The sensors share no state with each other.
 */
#include "player/swim_and_water_sensors.h"

#include "platform/game.h"
#include "player/player_controller_bear.h"
#include "player/player_controller_croc.h"

void PlayerCrocSwimSensor::OnTriggerStay(plat::Collider& other) {
    if (playerControllerCroc && other.gameObject().CompareTag("Swim")) playerControllerCroc->Swimming();
}

void PlayerCrocSwimSensor::OnTriggerExit(plat::Collider& other) {
    if (playerControllerCroc && other.gameObject().CompareTag("Swim")) playerControllerCroc->NotSwimming();
}

void CrocRecieverSensor::Update() {
    const bool visible = transform().position().y > minHeight;
    // The collider is touched only when the result flips, so crocIsVisible has to match its real
    // state at the start.
    if (visible == crocIsVisible) return;
    crocIsVisible = visible;
    if (_collider) _collider->SetEnabled(visible);
}

void CrocRecieverSensor::SetMinHeight() {
    const plat::Vec3 p = transform().localPosition();
    transform().SetLocalPosition(plat::Vec3(p.x, p.y, -0.1f));
}

const plat::MethodTable* CrocRecieverSensor::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t;
        t.Add("SetMinHeight", &CrocRecieverSensor::SetMinHeight);
        return t;
    }();
    return &table;
}

void WaterDetector::Update() {
    if (!playerControllerBear) return;
    // A ray that meets nothing within 10 units leaves the blend where it was.
    if (!plat::Physics::Raycast(scene(), transform().position(), transform().up(), 10, raycastHit, theLayer)) return;
    float& inWater = playerControllerBear->isInWater;
    const float rate = static_cast<float>(time().deltaTime) * 2.5f;
    if (raycastHit.collider->gameObject().CompareTag("WaterBottom")) {
        // Easing stops within 0.05 of either end. A frame of 0.02 s gives a rate of 0.05, taking 1
        // to 0.95.
        if (inWater > 0.05f) inWater = plat::Lerp(inWater, 0.0f, rate);
    } else if (inWater < 0.95f) {
        inWater = plat::Lerp(inWater, 1.0f, rate);
    }
}
