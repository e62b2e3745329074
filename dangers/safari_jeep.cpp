/*
 * Each frame the jeep does one of three things, picked by two flags: it flees while playerIsNear
 * is set, drives while isMoving is set, and stands otherwise. Driving ends at a viewpoint and
 * standing ends when delta runs out, so the two alternate until the sensor sets playerIsNear.
 * Nothing but OnEnable clears that flag, so a flight runs to the end of its route, where the jeep
 * deactivates itself. The bite zone keeps its own timer and changes nothing in the jeep.
 */
#include "dangers/safari_jeep.h"

#include <string>

#include "platform/game.h"
#include "platform/log.h"
#include "platform/mathx.h"
#include "platform/null_safe.h"

namespace {

constexpr const char* kCloseTheDoor = "CloseTheDoor";

using plat::SetActive;

}  // namespace

// ---- The jeep ----

void JeepController::Awake() {
    if (!sceneChecked_) {
        sceneChecked_ = true;
        // Flee and Drive put a bad index back to 0, which relies on an element 0 being there. With
        // either list empty, usable_ keeps Update from reaching them.
        if (points.empty() || runPoints.empty()) {
            usable_ = false;
            log().Warning("JeepController on " + gameObject().name() +
                          ": it needs a viewpoint and an escape point; it stands still");
        }
        if (static_cast<int>(wheels.size()) < kTurnedWheels)
            log().Warning("JeepController on " + gameObject().name() + ": fewer than four wheels; those there turn");
    }
}

// Makes a jeep that fled and was deactivated ready for a new tour. runPointIndex isn't touched
// here, as Flee zeroes it before it deactivates the jeep.
void JeepController::OnEnable() {
    playerIsNear = isRunning = reachedDoor = isMoving = isStable = false;
    pointIndex = 0;
    if (agent) agent->SetSpeed(walkSpeed);
    SetPhotographers(false);
    if (sensorCollider) sensorCollider->SetEnabled(true);
    if (jeepFirstPlace) {
        if (agent) agent->Warp(jeepFirstPlace->position());
        // Set apart from the warp, so that the jeep is back at its start even without an agent.
        transform().SetPosition(jeepFirstPlace->position());
    }
}

// Without this the first stand would end at once, as delta starts at 0.
void JeepController::Start() { delta = watchingTime; }

void JeepController::Update() {
    if (!usable_) return;
    const float dt = static_cast<float>(time().deltaTime);
    // Tested first, so that a flight breaks off a drive or a stand alike.
    if (playerIsNear)
        Flee(dt);
    else if (isMoving)
        Drive(dt);
    else
        Stand(dt);
}

void JeepController::Flee(float dt) {
    if (!isRunning) {
        isRunning = true;
        if (agent) {
            // The jeep may have been standing, and Stand leaves the agent stopped.
            agent->SetStopped(false);
            agent->SetSpeed(runSpeed);
        }
        SetPhotographers(true);
    }
    if (runPointIndex < 0 || runPointIndex >= static_cast<int>(runPoints.size())) runPointIndex = 0;
    plat::Transform* target = runPoints[runPointIndex];
    if (agent && target) agent->SetDestination(target->position());
    if (Near(target)) {
        runPointIndex += 1;
        // With three escape points, arriving at index 2 gives 3, which ends the flight. The return
        // leaves out the door and the wheels for a jeep that is already inactive.
        if (runPointIndex >= static_cast<int>(runPoints.size())) {
            runPointIndex = 0;
            SetActive(safariManager, true);
            gameObject().SetActive(false);
            return;
        }
    }
    // reachedDoor lets one flight open the door once. The closing follows a second later.
    if (!reachedDoor && doorPoint && Near(doorPoint)) {
        reachedDoor = true;
        if (doorAnimator) doorAnimator->SetTrigger("open");
        Invoke(kCloseTheDoor, 1);
    }
    TurnWheels(wheelRunSpeed * dt);
}

void JeepController::Drive(float dt) {
    // Undoes the stop made by Stand, once per drive.
    if (isStable) {
        isStable = false;
        if (agent) agent->SetStopped(false);
    }
    if (pointIndex < 0 || pointIndex >= static_cast<int>(points.size())) pointIndex = 0;
    plat::Transform* target = points[pointIndex];
    if (agent && target) agent->SetDestination(target->position());
    if (Near(target)) {
        pointIndex += 1;
        // The tour is a ring: with two viewpoints the index goes 0, 1, 0.
        if (pointIndex >= static_cast<int>(points.size())) pointIndex = 0;
        // The next frame stands. isStable is false by now, so Stand stops the agent anew.
        isMoving = false;
    }
    TurnWheels(wheelWalkSpeed * dt);
}

void JeepController::Stand(float dt) {
    if (!isStable) {
        isStable = true;
        if (agent) agent->SetStopped(true);
    }
    delta -= dt;
    // delta is refilled on leaving, so the next stand lasts the full watchingTime again.
    if (delta < 0) {
        isMoving = true;
        delta = watchingTime;
    }
}

void JeepController::TurnWheels(float degrees) {
    for (size_t i = 0; i < wheels.size() && i < static_cast<size_t>(kTurnedWheels); ++i)
        if (wheels[i]) wheels[i]->Rotate(plat::Vec3(degrees, 0, 0));
}

void JeepController::SetPhotographers(bool inDanger) {
    for (Photographer* p : {photographer1, photographer2}) {
        if (!p) continue;
        if (inDanger)
            p->InDanger();
        else
            p->NotInDanger();
    }
}

// A null point counts as not reached, so callers can pass one unchecked.
bool JeepController::Near(const plat::Transform* point) const {
    return point && plat::Distance(transform().position(), point->position()) < kArrivalRadius;
}

void JeepController::CloseTheDoor() {
    if (doorAnimator) doorAnimator->SetTrigger("close");
}

const plat::MethodTable* JeepController::Methods() const {
    // Invoke is given only the name, so the delayed closing depends on this entry.
    static const plat::MethodTable table = plat::MethodTable().Add(kCloseTheDoor, &JeepController::CloseTheDoor);
    return &table;
}

// ---- Its sensor ----

void JeepSensorCroc::Awake() {
    if (!thisCollider) thisCollider = GetComponent<plat::Collider>();
}

void JeepSensorCroc::OnTriggerEnter(plat::Collider& other) {
    if (!other.gameObject().CompareTag("PlayerAttacker")) return;
    if (jeepController) jeepController->playerIsNear = true;
    // One notice is enough: playerIsNear stays set for the whole flight.
    if (thisCollider) thisCollider->SetEnabled(false);
}

// ---- Its bite zone ----

void JeepDamagerCroc::Start() { biteDelta = biteTime; }

void JeepDamagerCroc::OnTriggerEnter(plat::Collider& other) { OnTriggerStay(other); }

void JeepDamagerCroc::OnTriggerStay(plat::Collider& other) {
    if (!other.gameObject().CompareTag("PlayerAttacker")) return;
    // Once per physics step spent inside, however many of the player's colliders are in.
    const int64_t step = time().physicsStepCount;
    // With two of the player's colliders inside, the second call of a step returns here, and
    // biteDelta falls by one deltaTime instead of two.
    if (step == countedStep_) return;
    countedStep_ = step;
    biteDelta -= static_cast<float>(time().deltaTime);
    if (biteDelta < 0) {
        biteDelta = biteTime;
        if (playerAnimator)
            playerAnimator->SetTrigger("Bite");
        else if (!warned_) {
            warned_ = true;
            log().Warning("JeepDamagerCroc on " + gameObject().name() + ": no player animator to bite with");
        }
    }
    // The ring is painted on the first step inside, not on each one.
    if (!colored) {
        colored = true;
        if (circle) circle->color = plat::Color::Red();
    }
}

void JeepDamagerCroc::OnTriggerExit(plat::Collider& other) {
    if (!other.gameObject().CompareTag("PlayerAttacker")) return;
    // If another of the player's colliders is still inside, the next step's OnTriggerStay paints
    // the ring red again.
    colored = false;
    if (circle) circle->color = plat::Color::White();
}

// ---- The photographers ----

void Photographer::Start() {
    if (secondOne && animator) animator->SetBool("2", true);
}

void Photographer::InDanger() {
    if (animator) animator->SetBool("isRunning", true);
    SetActive(flashParticle, false);
    SetActive(fearParticle, true);
}

void Photographer::NotInDanger() {
    if (animator) animator->SetBool("isRunning", false);
    SetActive(flashParticle, true);
    SetActive(fearParticle, false);
}
