/*
 * Runs an animal that walks a route, eats at trees and charges the player, as coroutines that hand
 * over to one another. TrackPoints walks and ends by starting Eat at a tree; Eat ends by starting
 * TrackPoints again. The trigger callbacks stop whatever is running before they start Attack or
 * the walk, so two routines do not steer the agent at once. targetIndex outlives these switches,
 * which lets the route go on where it was left. Damage comes separately: the methods listed in the
 * Methods tables call Strike.
 */
#include "dangers/huge_prey_controller.h"

#include "dangers/clip_events.h"
#include "dangers/health_controller_enemy.h"
#include "platform/game.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "progression/game_manager_core.h"

namespace {
constexpr float kStrikePush = 20;

bool IsPlayerAttacker(const plat::Collider& other) { return other.gameObject().CompareTag("PlayerAttacker"); }
}  // namespace

// Keeps a reference, not a copy, so the row must outlive the component; the constexpr rows in the
// header do.
HugePreyControllerCore::HugePreyControllerCore(const HugePreyTraits& t) : traits(t) {}

void HugePreyControllerCore::Awake() {
    gameManager = FindObjectOfType<GameManagerCore>();
    animator = GetComponent<plat::Animator>();
    if (traits.fightCamera) {
        plat::GameObject* cam = scene().MainCamera();
        camCam = cam ? cam->GetComponent<CamCam>() : nullptr;
    }
    // A controller set in the scene wins; the lookup through playerT only fills a gap.
    if (!playerController && playerT) playerController = playerT->gameObject().GetComponent<PlayerControllerCore>();
}

void HugePreyControllerCore::Start() {
    if (agent) agent->SetSpeed(walkSpeed);
    // Without a route only the walk is left out: the trigger can still start a charge.
    if (targets.empty()) {
        log().Warning(TypeName() + " on " + gameObject().Path() + ": no route; it stands still");
        return;
    }
    tracker = StartRoutine(TrackPoints());
}

// A missing player or body counts as out of reach. The same distance also decides when a waypoint
// is reached.
bool HugePreyControllerCore::InReach() const {
    if (!playerT || !hugePreyContainer) return false;
    return plat::Distance(playerT->position(), hugePreyContainer->position()) <= remainTargetDistance;
}

void HugePreyControllerCore::NextTarget() {
    targetIndex += 1;
    if (targetIndex >= static_cast<int>(targets.size())) targetIndex = 0;
}

plat::Routine HugePreyControllerCore::TrackPoints() {
    // BackToTheRoute starts this routine without looking at the route, so the empty case must end
    // here, before the indexing.
    if (targets.empty()) co_return;
    if (targetIndex < 0 || targetIndex >= static_cast<int>(targets.size())) targetIndex = 0;
    if (agent) {
        // Undoes what the other routines left behind: the charge's speed and the agent that Eat
        // switched off.
        agent->SetSpeed(walkSpeed);
        agent->SetEnabled(true);
    }
    // Waypoints passed without a frame between them: a whole round of them waits a frame, so that a
    // route lying all within reach is walked one round per frame.
    int passedAtOnce = 0;
    while (true) {
        if (Dead()) co_return;
        plat::Transform* target = targets[targetIndex];
        // A null waypoint fails this test and the tree test below, so it is passed over like one
        // already reached.
        if (target && plat::Distance(target->position(), Body().position()) > remainTargetDistance) {
            if (agent) agent->SetDestination(target->position());
            passedAtOnce = 0;
            co_await plat::WaitFrame{};
            continue;
        }
        if (target && target->gameObject().CompareTag("Tree")) {
            eat = StartRoutine(Eat());
            co_return;
        }
        NextTarget();
        // With three waypoints all in reach the count goes 1, 2, 3 and the third pass waits.
        // Without this wait the loop would never suspend and the frame would never end.
        if (++passedAtOnce >= static_cast<int>(targets.size())) {
            passedAtOnce = 0;
            co_await plat::WaitFrame{};
        }
    }
}

plat::Routine HugePreyControllerCore::Eat() {
    // Moves on before the meal, not after it, so the walk does not find the same tree in reach
    // again, even when a charge cuts the meal short.
    NextTarget();
    if (agent) agent->SetEnabled(false);
    if (animator) animator->SetTrigger("Eat");
    co_await fiveSecondDelay;
    // Death may have come during the wait; a dead body must not start walking.
    if (Dead()) co_return;
    if (animator) animator->SetTrigger("Walk");
    tracker = StartRoutine(TrackPoints());
}

void HugePreyControllerCore::OnTriggerEnter(plat::Collider& other) {
    if (!IsPlayerAttacker(other) || Dead()) return;
    // Ends the walk, the meal or an earlier charge, which would otherwise go on steering the agent
    // beside the new one.
    StopAllRoutines();
    attack = StartRoutine(Attack());
    if (traits.fightCamera && camCam) camCam->SetFightTarget(&transform());
}

void HugePreyControllerCore::OnTriggerExit(plat::Collider& other) {
    if (!IsPlayerAttacker(other) || Dead()) return;
    BackToTheRoute();
    if (traits.fightCamera && camCam) camCam->playerIsInFight = false;
}

void HugePreyControllerCore::BackToTheRoute() {
    StopAllRoutines();
    tracker = StartRoutine(TrackPoints());
    if (animator) {
        // A trigger stays set until a transition uses it, so a leftover "Run" could pull the
        // animator out of the walk again.
        animator->ResetTrigger("Run");
        animator->SetTrigger("Walk");
    }
}

// Each frame either stands and turns to the player or runs after it; attacking remembers which, so
// that speed and animation change only on the switch to standing.
plat::Routine HugePreyControllerCore::Attack() {
    if (agent) {
        agent->SetSpeed(runSpeed);
        agent->SetEnabled(true);
        if (playerT) agent->SetDestination(playerT->position());
    }
    if (animator) animator->SetTrigger("Run");
    while (true) {
        if (Dead()) co_return;
        plat::Transform& body = Body();
        const plat::Vec3 toPlayer = playerT ? playerT->position() - body.position() : plat::Vec3(0);
        // The dot product is positive when the player is less than 90 degrees off the body's
        // forward. With forward (0,0,1), an offset of (3,0,1) gives 1, ahead; (3,0,-1) gives -1,
        // behind.
        const bool ahead = plat::Dot(body.forward(), toPlayer) > 0;
        if (InReach() && (ahead || !traits.standsOnlyWhenAhead)) {
            const plat::Quat look = plat::LookRotation(toPlayer);
            const float dt = static_cast<float>(time().deltaTime);
            // In a frame of 0.02 s a limit of 1 turns the body at most 0.02 degrees, while a
            // slerpRate of 3 closes 0.06 of the angle still left.
            if (traits.maxTurnPerSecond > 0)
                body.SetRotation(plat::RotateTowards(body.rotation(), look, traits.maxTurnPerSecond * dt));
            else
                body.SetRotation(plat::Slerp(body.rotation(), look, traits.slerpRate * dt));
            if (!attacking) {
                if (agent) agent->SetSpeed(0);
                attacking = true;
                if (animator) animator->SetBool("IsAttacking", true);
            }
        } else {
            if (attacking) {
                attacking = false;
                if (animator) animator->SetBool("IsAttacking", false);
            }
            if (agent) {
                agent->SetSpeed(runSpeed);
                // Sent again each frame because the player moves.
                if (playerT) agent->SetDestination(playerT->position());
            }
        }
        if (gameManager && !gameManager->gameIsRunning) {
            // The player lies dead: back to the route until it charges in again.
            BackToTheRoute();
            attacking = false;
            if (traits.fightCamera && camCam) camCam->playerIsInFight = false;
            co_return;
        }
        co_await plat::WaitFrame{};
    }
}

// The push needs a Rigidbody on the player but the damage does not, so a player without one still
// loses health.
void HugePreyControllerCore::Strike(const plat::Vec3& push, float damage) {
    if (Dead() || !playerT) return;
    if (traits.strikesOnlyWithinReach && !InReach()) return;
    if (auto* body = playerT->gameObject().GetComponent<plat::Rigidbody>())
        body->AddForce(push, plat::ForceMode::Impulse);
    if (playerController) playerController->PlayerLoseHealth(damage);
}

void HugePreyStrikes::HitAttacker() { Strike(Body().right() * kStrikePush, playerHealthReductionGir); }
void HugePreyStrikes::RhinoHitsAttacker() { Strike(Body().forward() * kStrikePush, playerHealthReductionRhi); }
void HugePreyStrikes::ElephantHitAttacker() { Strike(Body().forward() * kStrikePush, playerHealthReductionEle); }

const plat::MethodTable* HugePreyStrikes::Methods() const {
    // Built on the first call and then shared by all instances; the entries are member pointers,
    // not bound to one animal.
    static const plat::MethodTable table = [] {
        using H = HugePreyStrikes;
        plat::MethodTable t;
        t.Add(dangers::kHitAttacker, &H::HitAttacker)
            .Add(dangers::kRhinoHitsAttacker, &H::RhinoHitsAttacker)
            .Add(dangers::kElephantHitAttacker, &H::ElephantHitAttacker);
        return t;
    }();
    return &table;
}

// Without a health set the animal counts as alive. The routines ask this after each wait, which is
// how a death stops them.
bool HugePreyControllerCroc::Dead() const {
    const HealthControllerEnemyCore* health = healthController.get();
    return health && health->isDead;
}

void HugePreyControllerBear::HitPlayer() { Strike(Body().forward() * kStrikePush, playerHealthReduction); }

// With the flag cleared, the next pass of Attack within reach stops the agent and sets
// "IsAttacking" anew.
void HugePreyControllerBear::RunAgain() { attacking = false; }

const plat::MethodTable* HugePreyControllerBear::Methods() const {
    static const plat::MethodTable table = [] {
        using H = HugePreyControllerBear;
        plat::MethodTable t;
        t.Add(dangers::kHitPlayer, &H::HitPlayer).Add(dangers::kRunAgain, &H::RunAgain);
        return t;
    }();
    return &table;
}
