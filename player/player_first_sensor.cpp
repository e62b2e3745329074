/*
 * Filters each contact that enters the sensor's trigger and turns a matching one into an attack. A
 * contact is dropped while no controller is linked or a swing runs, then offered to Marked, and
 * only if that declines is its tag checked and the controller's Attack started as a routine on
 * this sensor.
 */
#include "player/player_first_sensor.h"

#include "player/player_controller.h"
#include "player/player_controller_bear.h"
#include "player/player_controller_croc.h"

void PlayerFirstSensorCore::Awake() { _collider = GetComponent<plat::Collider>(); }

void PlayerFirstSensorCore::OnTriggerEnter(plat::Collider& other) {
    PlayerControllerCore* pc = Attacker();
    // One swing at a time.
    if (!pc || pc->isAttacking) return;
    if (Marked(other)) return;
    if (other.gameObject().CompareTag("PreySensor") || other.gameObject().CompareTag("Vulture"))
        StartRoutine(pc->Attack());
}

void PlayerFirstSensorCore::EnableFirstCollider() {
    if (_collider) _collider->SetEnabled(true);
}

const plat::MethodTable* PlayerFirstSensorCore::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t;
        t.Add("EnableFirstCollider", &PlayerFirstSensorCore::EnableFirstCollider);
        return t;
    }();
    return &table;
}

PlayerControllerCore* PlayerFirstSensor::Attacker() const { return attackerController; }
PlayerControllerCore* PlayerFirstSensorBear::Attacker() const { return playerControllerBear; }
PlayerControllerCore* PlayerFirstSensorCroc::Attacker() const { return playerControllerCroc; }

bool PlayerFirstSensorBear::Marked(plat::Collider& other) {
    // A fish in reach is only marked: the fishing circle decides when the bear strikes.
    if (!other.gameObject().CompareTag("Fish")) return false;
    if (playerControllerBear) playerControllerBear->SetTargetFish(&other.transform());
    // True even with no controller linked, so a fish contact never goes on to the tag check.
    return true;
}
