/*
 * Runs the crocodile as three routines (walk up, chase, walk home), one at a time because each
 * starter first stops whatever is running. Control passes through the colliders: the wide zone
 * starts the walk up and switches itself off, the leap at the end switches the close zone on, and
 * an entry there starts the chase. Giving up in either phase leads to TrackHome, which sets both
 * zones back for the next lurk. The bite's effect and its end come in separately, through
 * HitPlayerCroc and RunAgain in the method table.
 */
#include "dangers/enemy_croc.h"

#include "dangers/clip_events.h"
#include "player/player_controller_core.h"
#include "progression/game_manager_core.h"

namespace {
constexpr float kGiveUpApproaching = 13;
constexpr float kGiveUpChasing = 8;
constexpr float kBitePush = 20;

bool IsPlayerAttacker(const plat::Collider& other) { return other.gameObject().CompareTag("PlayerAttacker"); }

// The crocodile, unless it has been removed (at its death).
EnemyCrocController* Live(const plat::Handle<EnemyCrocController>& croc) {
    // A handle can still yield an object that has been destroyed, so the pointer alone is not
    // enough.
    EnemyCrocController* c = croc.get();
    return c && !c->destroyed() ? c : nullptr;
}

void SetCollider(plat::Collider* c, bool on) {
    if (c) c->SetEnabled(on);
}
}  // namespace

void EnemyCrocController::Awake() { animator = GetComponent<plat::Animator>(); }

// A missing player or origin gives 0, which is never too far: the walk up then goes straight to
// its leap.
float EnemyCrocController::PlayerDistanceTo(const plat::Transform* from) const {
    if (!playerT || !from) return 0;
    return plat::Distance(playerT->position(), from->position());
}

void EnemyCrocController::SetWalking(bool walking) {
    if (animator) animator->SetBool("IsWalking", walking);
}

void EnemyCrocController::OnTriggerEnter(plat::Collider& other) {
    if (isDead || !IsPlayerAttacker(other)) return;
    StopAllRoutines();
    walkTracker = StartRoutine(TrackPlayerWalking());
}

void EnemyCrocController::WalkToPlayer() {
    StopAllRoutines();
    walkTracker = StartRoutine(TrackPlayerWalking());
}

void EnemyCrocController::AttackPlayer() {
    StopAllRoutines();
    playerAttacker = StartRoutine(AttackPlayerIE());
}

// Clearing hitting matters when a chase ends in mid-bite: if RunAgain had not come by then, the
// next chase would start with hitting set and hold back its bites.
void EnemyCrocController::LeavePlayer() {
    StopAllRoutines();
    homeTracker = StartRoutine(TrackHome());
    attacking = false;
    hitting = false;
}

void EnemyCrocController::GoToHome() {
    StopAllRoutines();
    homeTracker = StartRoutine(TrackHome());
}

plat::Routine EnemyCrocController::TrackPlayerWalking() {
    SetWalking(true);
    if (agent) {
        agent->SetSpeed(walkSpeed);
        agent->SetEnabled(true);
        if (playerT) agent->SetDestination(playerT->position());
    }
    while (true) {
        const float d = PlayerDistanceTo(crocContainer);
        if (d <= remainTargetDistance) break;
        // Reach is tested first, so giving up takes a player who is both out of reach and beyond
        // 13; at exactly 13 the walk goes on.
        if (d > kGiveUpApproaching) {
            GoToHome();
            co_return;
        }
        if (agent && playerT) agent->SetDestination(playerT->position());
        co_await plat::WaitFrame{};
    }
    // Within reach: the leap is the animation's.
    if (animator) animator->SetTrigger("JumpAttack");
    SetCollider(detectorCollider, true);
}

plat::Routine EnemyCrocController::AttackPlayerIE() {
    if (healthCanvas) healthCanvas->SetActive(true);
    if (animator) {
        animator->SetBool("IsRunning", true);
        animator->SetBool("IsWalking", true);
    }
    if (agent) {
        agent->SetSpeed(runSpeed);
        agent->SetEnabled(true);
        if (playerT) agent->SetDestination(playerT->position());
    }
    attacking = true;
    while (attacking) {
        if (agent && playerT) agent->SetDestination(playerT->position());
        // The chase measures from this component's own transform, while the walk up and the bite
        // measure from crocContainer.
        const float d = PlayerDistanceTo(&transform());
        if (d < remainTargetDistance && !hitting) {
            // One trigger per bite: until RunAgain clears the flag, the following frames just
            // steer.
            hitting = true;
            if (animator) animator->SetTrigger("Attack");
        }
        // A missing game manager counts as a stopped game, so the chase ends on its first pass.
        const bool running = gameManager && gameManager->gameIsRunning;
        if (!running || d > kGiveUpChasing) {
            // LeavePlayer stops this very routine and starts the walk home, so nothing but the
            // return may follow it.
            LeavePlayer();
            co_return;
        }
        co_await plat::WaitFrame{};
    }
}

// IsWalking is still on from the walk up or the chase, so just the running is turned off here.
// Without a home or a body the loop is skipped and the crocodile settles where it stands.
plat::Routine EnemyCrocController::TrackHome() {
    if (animator) animator->SetBool("IsRunning", false);
    if (agent) {
        agent->SetSpeed(walkSpeed);
        agent->SetEnabled(true);
    }
    while (crocHome && crocContainer &&
           plat::Distance(crocHome->position(), crocContainer->position()) > remainHomeDistance) {
        if (agent) agent->SetDestination(crocHome->position());
        co_await plat::WaitFrame{};
    }
    SetWalking(false);
    if (agent) agent->SetEnabled(false);
    // The wide zone went off when the walk up began; unless it comes back on, the next visit to
    // the lair would not wake the crocodile through it.
    SetCollider(bigDetector, true);
    SetCollider(detectorCollider, false);
    if (healthCanvas) healthCanvas->SetActive(false);
}

void EnemyCrocController::HitPlayerCroc() {
    if (isDead || !playerT) return;
    // The distance is taken again at the moment of the bite, so a player who has backed off to
    // remainTargetDistance or farther gets neither push nor damage. A player without a rigid body
    // still loses the health.
    if (PlayerDistanceTo(crocContainer) >= remainTargetDistance) return;
    if (auto* body = playerT->gameObject().GetComponent<plat::Rigidbody>())
        body->AddForce(transform().forward() * kBitePush, plat::ForceMode::Impulse);
    if (playerController) playerController->PlayerLoseHealth(playerHealthReduction);
}

void EnemyCrocController::RunAgain() { hitting = false; }

void EnemyCrocController::CrocIsDead() {
    if (animator) animator->SetTrigger("Dead");
    if (agent) agent->SetEnabled(false);
    SetCollider(detectorCollider, false);
    // From here on touches and bite events are ignored.
    isDead = true;
}

const plat::MethodTable* EnemyCrocController::Methods() const {
    static const plat::MethodTable table = [] {
        using C = EnemyCrocController;
        plat::MethodTable t;
        t.Add(dangers::kHitPlayerCroc, &C::HitPlayerCroc).Add(dangers::kRunAgain, &C::RunAgain);
        return t;
    }();
    return &table;
}

void BigDetectorCrocEnemy::Awake() {
    if (!thisCollider) thisCollider = GetComponent<plat::Collider>();
}

void BigDetectorCrocEnemy::OnTriggerEnter(plat::Collider& other) {
    if (!IsPlayerAttacker(other)) return;
    EnemyCrocController* croc = Live(crocController);
    // Leaving before the collider is switched off keeps the zone on when there is no live
    // crocodile to send.
    if (!croc) return;
    croc->WalkToPlayer();
    SetCollider(thisCollider, false);
}

void PlayerDetectorEnemyCroc::OnTriggerEnter(plat::Collider& other) {
    if (!IsPlayerAttacker(other)) return;
    // An entry during a running chase restarts it, since AttackPlayer stops the old routine first.
    if (EnemyCrocController* croc = Live(crocController)) croc->AttackPlayer();
}
