/*
 * Moves the enemy by routines that set the inherited mover's heading, speed and forward flag
 * through SteerToward once per frame. The fetch walks to the hole, stands while the meat is put in
 * the mouth, then hands over to GoToWaypoints, which starts itself again for each further point
 * and stands at the last. The chase uses the same steering at half speed and is started by
 * HitThePlayer or by name. The meat is shared through meatIns: the fetch fills it and DropTheMeat
 * lets it go.
 */
#include "dangers/ground_enemy.h"

#include <string>

#include "dangers/clip_events.h"
#include "platform/game.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "progression/game_manager_profile.h"

namespace {
constexpr const char* kGoToDefinedTarget = "GoToDefinedTarget";
constexpr const char* kGoToWaypoints = "GoToWaypoints";
constexpr const char* kChasePlayer = "ChasePlayer";
constexpr const char* kAttack = "Attack";
using dangers::kDropTheMeat;
constexpr const char* kHitThePlayer = "HitThePlayer";
constexpr const char* kLeavePlayer = "LeavePlayer";
constexpr float kReach = 2;
constexpr float kEaseDistance = 7;
constexpr float kFetchMagnitude = 0.5f;
constexpr float kRouteMagnitude = 0.3f;
constexpr float kChaseShare = 0.5f;
}  // namespace

EnemyController::EnemyController() { RotateToTargetSpeed = 6; }

void EnemyController::Awake() {
    gameManager = FindObjectOfType<GameManagerWithProfile>();
    animator = GetComponent<plat::Animator>();
    spine = GetComponent<plat::SpineBender>();
}

void EnemyController::Start() {
    hasMeat = false;
    SettleOnGround();
}

void EnemyController::SetMagnitude(float m) {
    if (animator) animator->SetFloat("Magnitude", m);
}

// On reaching the goal it returns false and leaves the mover's fields as they were, so a caller
// that wants a halt must call Stand. The reach of 2 is measured in full 3D, height included.
bool EnemyController::SteerToward(const plat::Vec3& goal, float targetSpeed) {
    const plat::Vec3 to = goal - transform().position();
    if (plat::Magnitude(to) <= kReach) return false;
    const float dt = static_cast<float>(time().deltaTime);
    // The speed closes a share of the gap each frame: with a frame of 0.02 s and an acceleration
    // of 10 the share is 0.2, so from 0 toward 3 it goes to 0.6 and then 1.08.
    currentSpeed = plat::Lerp(currentSpeed, targetSpeed, dt * AccelerationSpeed);
    // The heading is an absolute angle from world forward, not a turn from the present facing.
    // Height is flattened out first, so a goal uphill does not tilt it.
    RotationOffset =
        plat::SignedAngle(plat::WorldForward(), plat::ProjectOnPlane(to, plat::WorldUp()), plat::WorldUp());
    MoveForward = true;
    return true;
}

void EnemyController::Stand() {
    SetMagnitude(0);
    currentSpeed = 0;
    MoveForward = false;
}

plat::Routine EnemyController::GoToDefinedTarget(plat::Transform* meatHole, std::vector<plat::Transform*> theWay) {
    if (!meatHole || theWay.empty()) {
        log().Warning("EnemyController on " + gameObject().Path() +
                      ": no meat hole or an empty route; it stands still");
        co_return;
    }
    // The route is stored before the walk because GoToWaypoints, started later without arguments,
    // reads it from the member.
    waypoint = std::move(theWay);
    MoveForward = true;
    RotationOffset = 0;
    SetMagnitude(kFetchMagnitude);
    while (SteerToward(meatHole->position(), maxSpeed)) {
        // Within 7 of the hole the animation alone winds down; the walking speed still heads for
        // maxSpeed. With a frame of 0.02 s the magnitude goes from 0.5 to 0.48 and then about
        // 0.46.
        if (plat::Distance(transform().position(), meatHole->position()) < kEaseDistance && animator) {
            const float dt = static_cast<float>(time().deltaTime);
            animator->SetFloat("Magnitude", plat::Lerp(animator->GetFloat("Magnitude"), 0, 2 * dt));
        }
        co_await plat::WaitFrame{};
    }
    Stand();
    co_await oneSecondDelay;
    // Set even when there is no template or mouth to make a piece from, so hasMeat alone does not
    // prove that meatIns holds one.
    hasMeat = true;
    if (meat && lionMouth) {
        meatIns = &scene().Instantiate(meat, &lionMouth->gameObject());
        meatIns->transform().SetLocalPose(plat::Vec3(0), plat::Euler(90, 0, 0));
    }
    co_await pointFiveSecondDelay;
    StartRoutine(GoToWaypoints());
    // This comes after the piece is made, since the guide needs its transform, and outside the
    // tutorial nothing is pointed out.
    if (gameManager && gameManager->tutorial && meatIns && meatOnGround) meatOnGround(&meatIns->transform());
}

plat::Routine EnemyController::GoToDefinedTargetNamed(plat::GameObject* meatHole) {
    // The route is passed by value, so the routine gets a copy and moves it back into the same
    // member. A null hole becomes a null target, which ends in the warning.
    return GoToDefinedTarget(meatHole ? &meatHole->transform() : nullptr, waypoint);
}

plat::Routine EnemyController::GoToWaypoints() {
    if (waypoint.empty()) co_return;
    // An index kept from a longer route may lie past the end of this one; the walk then begins at
    // the first point.
    if (waypointIndex < 0 || waypointIndex >= static_cast<int>(waypoint.size())) waypointIndex = 0;
    MoveForward = true;
    RotationOffset = 0;
    SetMagnitude(kRouteMagnitude);
    // A null point ends the loop at once and is passed over like one already reached.
    plat::Transform* point = waypoint[static_cast<size_t>(waypointIndex)];
    while (point && SteerToward(point->position(), maxSpeed)) co_await plat::WaitFrame{};
    // With 3 points the index goes 0, 1, 2 and stays at 2, so a later start heads for the last
    // point again. Between points there is no Stand, so the enemy keeps moving.
    if (waypointIndex == static_cast<int>(waypoint.size()) - 1) {
        Stand();
        co_return;
    }
    waypointIndex += 1;
    StartRoutine(GoToWaypoints());
}

// Half of maxSpeed, 1.5 at the default of 3. The routine ends for good once within 2 of the
// player, so following again takes a new start.
plat::Routine EnemyController::ChasePlayer() {
    while (playerT && SteerToward(playerT->position(), maxSpeed * kChaseShare)) co_await plat::WaitFrame{};
}

plat::Routine EnemyController::Attack() {
    if (animator) animator->SetTrigger("Attack");
    if (spine) spine->SetEnabled(false);
    co_await oneSecondDelay;
    if (spine) spine->SetEnabled(true);
}

void EnemyController::DropTheMeat() {
    // Cleared before the piece is looked up, so the flag falls even if the piece is already gone.
    hasMeat = false;
    plat::GameObject* piece = meatIns.get();
    if (!piece || piece->destroyed()) return;
    // Detached keeping its world pose, so it falls from the mouth; the collider and body settings
    // below hand it over to physics.
    piece->transform().SetParent(nullptr, true);
    if (auto* collider = piece->GetComponent<plat::Collider>()) {
        collider->SetEnabled(true);
        collider->SetTrigger(false);  // it comes to rest on the ground
    }
    if (auto* body = piece->GetComponent<plat::Rigidbody>()) {
        body->SetUseGravity(true);
        body->SetKinematic(false);
    }
}

void EnemyController::HitThePlayer() {
    if (spine) spine->returnToPoseSpeed = 1;
    if (animator) animator->SetTrigger("Hit");
    StartRoutine(ChasePlayer());
}

void EnemyController::LeavePlayer() {
    if (spine) spine->returnToPoseSpeed = 0;
    // A hit that was triggered but not yet taken up by the animator is withdrawn.
    if (animator) animator->ResetTrigger("Hit");
}

const plat::MethodTable* EnemyController::Methods() const {
    static const plat::MethodTable table = [] {
        using E = EnemyController;
        plat::MethodTable t;
        // The name leads to the variant that takes just the hole, since a caller by name has no
        // route to give.
        t.AddRoutine(kGoToDefinedTarget, &E::GoToDefinedTargetNamed)
            .AddRoutine(kGoToWaypoints, &E::GoToWaypoints)
            .AddRoutine(kChasePlayer, &E::ChasePlayer)
            .AddRoutine(kAttack, &E::Attack)
            .Add(kDropTheMeat, &E::DropTheMeat)
            .Add(kHitThePlayer, &E::HitThePlayer)
            .Add(kLeavePlayer, &E::LeavePlayer);
        return t;
    }();
    return &table;
}
