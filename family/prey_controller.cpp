/*
 * Moves a prey animal round its waypoint loop under two flags: eating stands still, walking goes
 * slowly, and neither means running. On each call HandleInput turns the flags into a speed, a
 * heading offset and MoveForward for the inherited mover. A walking animal that reaches a point
 * with "eat" in its name starts grazing, and a delayed call by name sends it walking again.
 */
#include "family/prey_controller.h"

#include "platform/game.h"
#include "platform/physics.h"
#include "platform/random.h"

namespace {
constexpr float kWalkReach = 2.0f;
constexpr float kRunReach = 3.0f;
constexpr float kWalkShare = 0.25f;  // walking aims at this share of maxSpeed
}  // namespace

PreyController::PreyController() { RotateToTargetSpeed = 6; }

void PreyController::Awake() { animator_ = GetComponent<plat::Animator>(); }

void PreyController::Start() {
    eating = true;
    SettleOnGround();
    // Animals of one herd start grazing at different phases of the clip.
    const int k = random().Range(0, 11);
    if (animator_) animator_->Play("Eating", 0, static_cast<float>(k) / 10.0f);
}

void PreyController::ShowGait(bool isWalking, bool isRunning) {
    if (!animator_) return;
    animator_->SetBool("IsWalking", isWalking);
    animator_->SetBool("IsRunning", isRunning);
}

void PreyController::PreysWalk() {
    eating = false;
    walking = true;
    ShowGait(true, false);
}

void PreyController::PreysRunAway() {
    eating = false;
    walking = false;
    if (animator_) animator_->SetBool("IsRunning", true);
}

// Drops the tag, the herd trigger and the body collider, then clears the motion; preyIsDead makes
// MovementAllowed refuse movement from here on.
void PreyController::MakePreyDead() {
    gameObject().SetTag("Untagged");
    if (hunterSensor) hunterSensor->SetActive(false);
    if (auto* body = GetComponent<plat::Collider>()) body->SetEnabled(false);
    MoveForward = false;
    currentSpeed = 0;
    preyIsDead = true;
}

void PreyController::PreyEats() {
    eating = true;
    walking = false;
    ShowGait(false, false);
    Invoke(kGoToNextEatingPoint, random().Range(8, 11));
}

void PreyController::GoToNextEatingPoint() {
    // Stale when the herd has been alarmed or sent walking since.
    if (!eating) return;
    PreysWalk();
}

// Needs a non-empty loop and a valid pointIndex, which HandleInput ensures first. The distance
// includes height, so a point far above or below may never count as reached.
bool PreyController::HeadForWaypoint(float reach) {
    const plat::Vec3 toPoint = targetPoints[pointIndex]->position() - transform().position();
    if (plat::Magnitude(toPoint) <= reach) return true;
    // The bearing is a yaw about world up, whatever the height of the point.
    RotationOffset =
        plat::SignedAngle(plat::WorldForward(), plat::ProjectOnPlane(toPoint, plat::WorldUp()), plat::WorldUp());
    return false;
}

// With 4 points, index 3 wraps to 0. An empty loop would divide by zero.
void PreyController::NextWaypoint() { pointIndex = (pointIndex + 1) % static_cast<int>(targetPoints.size()); }

void PreyController::HandleInput() {
    const float dt = StepTime();
    if (eating) {
        MoveForward = false;
        currentSpeed = 0;
        return;
    }
    // Without a loop to follow the animal stands where it is.
    if (targetPoints.empty()) {
        MoveForward = false;
        currentSpeed = 0;
        return;
    }
    if (pointIndex >= static_cast<int>(targetPoints.size())) pointIndex = 0;
    if (walking) {
        MoveForward = true;
        // The speed closes a share of the gap per step: slowing from 3 with the defaults and a
        // 0.02 s step, the share is 0.2 and the goal 0.75, giving 2.55.
        currentSpeed = plat::Lerp(currentSpeed, maxSpeed * kWalkShare, dt * AccelerationSpeed);
        RotationOffset = 0;
        if (!HeadForWaypoint(kWalkReach)) return;
        // PreyEats only changes state, so the index still advances below and the animal leaves its
        // meal towards the following point.
        if (targetPoints[pointIndex]->gameObject().name().find("eat") != std::string::npos) PreyEats();
        NextWaypoint();
    } else {
        currentSpeed = plat::Lerp(currentSpeed, maxSpeed, dt * AccelerationSpeed);
        RotationOffset = 0;
        if (!HeadForWaypoint(kRunReach)) {
            MoveForward = true;
            return;
        }
        // Running passes grazing points without stopping, since the name is not tested here.
        NextWaypoint();
    }
}

const plat::MethodTable* PreyController::Methods() const {
    static const plat::MethodTable table =
        plat::MethodTable().Add(kGoToNextEatingPoint, &PreyController::GoToNextEatingPoint);
    return &table;
}
