/*
 * A woken snake goes round a cycle of chase, aim and bite, held in the flags isCasting and
 * isAttacking. The sensors and the nest only set playerIsNear, and Update does the rest. Once the
 * bite is triggered the snake waits for its clip events: HitPlayer deals the damage and
 * AttackIsDone lets the cycle go on. PlayerIsAway clears the whole cycle and sets isAwayFromHome,
 * which makes Update walk the snake home.
 */
#include "dangers/snake.h"

#include <string>

#include "dangers/clip_events.h"
#include "dangers/health_controller_enemy.h"
#include "dangers/kill_reward.h"
#include "platform/game.h"
#include "platform/log.h"
#include "player/player_controller_core.h"
#include "progression/game_manager_core.h"

namespace {
constexpr const char* kSetHome = "SetHome";
constexpr double kSetHomeDelay = 2;
// Keeps the snake from flickering between aim and chase at the edge: with disToAttack 3 it aims
// below 3, chases above 3.2 and changes nothing in between.
constexpr float kChaseBand = 0.2f;
constexpr float kHomeReach = 2;
constexpr float kTurnRate = 2;

bool IsPlayerAttacker(const plat::Collider& other) { return other.gameObject().CompareTag("PlayerAttacker"); }

// A missing game manager counts as a stopped game.
bool Running(const GameManagerCore* gm) { return gm && gm->gameIsRunning; }
}  // namespace

SnakeCore::SnakeCore(const SnakeTraits& t) : traits(t) {}

void SnakeCore::Awake() {
    if (!gameManagerCroc) gameManagerCroc = FindObjectOfType<GameManagerCore>();
    if (!animator) animator = GetComponent<plat::Animator>();
}

void SnakeCore::Start() {
    if (agent) agent->SetSpeed(speed);
    // Taken now, so that one woken early goes back here; refined once it has settled.
    home = transform().position();
    Invoke(kSetHome, kSetHomeDelay);
    dangers::WarnIfMissing(*this, !healthControllerEnemy, "health");
    dangers::WarnIfMissing(*this, !playerControllerCroc, "player controller");
    dangers::WarnIfMissing(*this, !playerT, "player");
}

void SnakeCore::SetHome() { home = transform().position(); }

float SnakeCore::PlayerDistance() const {
    // Without a player this gives 0, which would pass as within reach, so HitPlayer tests playerT
    // first.
    return playerT ? plat::Distance(transform().position(), playerT->position()) : 0.0f;
}

void SnakeCore::SetAimScale(float s) {
    if (castParticleT) castParticleT->SetLocalScale(plat::Vec3(s));
}

void SnakeCore::Update() {
    // dead_ makes OnDeath run once and keeps the snake out of the cycle even if the health handle
    // later gives null.
    if (const HealthControllerEnemyCore* h = healthControllerEnemy.get(); dead_ || (h && h->isDead)) {
        if (!dead_) {
            dead_ = true;
            OnDeath();
        }
        return;
    }
    if (!playerT) return;
    if (playerIsNear) {
        Engage();
    } else if (isAwayFromHome) {
        GoHome();
    }
}

void SnakeCore::Engage() {
    // Only AttackIsDone or PlayerIsAway ends this wait.
    if (isAttacking) return;
    const float dt = static_cast<float>(time().deltaTime);
    if (isCasting) {
        if (!castStarted) {
            castStarted = true;
            if (agent) agent->SetStopped(true);
            if (animator) animator->SetBool("isCasting", true);
            if (castParticleT) castParticleT->gameObject().SetActive(true);
            castingTime = 0;
            SetAimScale(0);
        }
        // castingTime runs from 0 to 1 and is also the scale of the aim effect. At an aimRate of
        // 0.4 the bite comes after 2.5 seconds.
        castingTime += traits.aimRate * dt;
        SetAimScale(castingTime);
        if (castingTime > 1) {
            if (animator) animator->SetTrigger(traits.biteTrigger);
            isCasting = false;
            isAttacking = true;
            castStarted = false;
        }
        const plat::Vec3 dir = playerT->position() - transform().position();
        // A zero direction gives no rotation to look along. Otherwise each frame closes a share of
        // the remaining turn: 2 * 0.02 = 0.04 at 50 frames a second.
        if (plat::Magnitude(dir) > 1e-5f)
            transform().SetRotation(plat::Slerp(transform().rotation(), plat::LookRotation(dir), kTurnRate * dt));
        // The distance and the game's state aren't tested during the aim, so it runs through to
        // the bite unless PlayerIsAway breaks it off.
        return;
    }
    const float d = PlayerDistance();
    if (d < disToAttack) {
        // After a bite runStarted is false. If the player is still in reach, a nest snake drops
        // "isCasting" here for the one frame before the next aim sets it again.
        if (traits.ofANest && !runStarted) {
            if (agent) agent->SetStopped(false);
            if (animator) {
                animator->SetBool("isCasting", false);
                animator->SetBool("isRunning", true);
            }
        }
        runStarted = false;
        isCasting = true;
    } else if (d > disToAttack + kChaseBand) {
        if (!runStarted) {
            runStarted = true;
            if (agent) agent->SetStopped(false);
            if (animator) {
                animator->SetBool("isCasting", false);
                animator->SetBool("isRunning", true);
            }
        }
        if (agent) agent->SetDestination(playerT->position());
    }
    if (!Running(gameManagerCroc)) {
        // This clears playerIsNear, so Engage isn't called again and a stop is reported once per
        // engagement.
        PlayerIsAway();
        OnGameStopped();
    }
}

void SnakeCore::GoHome() {
    if (animator) animator->SetBool("isRunning", true);
    if (agent) {
        agent->SetStopped(false);
        agent->SetDestination(home);
    }
    // Comes after the agent was set going above, so that the stop on arrival is the last word.
    // Within 2 of home is near enough.
    if (plat::Distance(transform().position(), home) < kHomeReach) {
        isAwayFromHome = false;
        if (animator) animator->SetBool("isRunning", false);
        if (agent) agent->SetStopped(true);
        if (castParticleT) castParticleT->gameObject().SetActive(false);
    }
}

// Leaves the agent as it is, perhaps stopped by the aim; GoHome sets it going on the next frame.
void SnakeCore::PlayerIsAway() {
    isCasting = false;
    if (animator) animator->SetBool("isCasting", false);
    castingTime = 0;
    SetAimScale(0);
    playerIsNear = isAttacking = castStarted = runStarted = false;
    isAwayFromHome = true;
    // A trigger not yet used up would otherwise play the bite on the way home.
    if (traits.ofANest && animator) animator->ResetTrigger(traits.biteTrigger);
}

void SnakeCore::HitPlayer() {
    // Measured again at the moment of the hit, so a player who got beyond disToDamage during the
    // clip isn't hurt.
    if (playerT && PlayerDistance() < disToDamage && playerControllerCroc)
        playerControllerCroc->PlayerLoseHealth(damage);
}

void SnakeCore::AttackIsDone() {
    isAttacking = false;
    castingTime = 0;
    SetAimScale(0);
}

const plat::MethodTable* SnakeCore::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t;
        t.Add(dangers::kHitPlayer, &SnakeCore::HitPlayer)
            .Add(dangers::kAttackIsDone, &SnakeCore::AttackIsDone)
            .Add(kSetHome, &SnakeCore::SetHome);
        return t;
    }();
    return &table;
}

void SnakeController::OnGameStopped() {
    if (SnakesManager* nest = snakesManager.get()) nest->ResetManager();
}

void SnakeKingController::OnDeath() {
    triggerDeath = true;
    if (castEffectParent) castEffectParent->SetActive(false);
    if (animator) animator->SetTrigger("die");
    if (portal) portal->SetActive(true);
}

// ---- The nest ----

void SnakesManager::Awake() {
    if (!gameManager) gameManager = FindObjectOfType<GameManagerCore>();
    if (!thisCollider) thisCollider = GetComponent<plat::Collider>();
}

void SnakesManager::Start() {
    if (snakeControllers.empty()) log().Warning("SnakesManager on " + gameObject().Path() + ": no snakes in the nest");
}

void SnakesManager::OnTriggerEnter(plat::Collider& other) {
    // The flag makes the first of the player's colliders wake the nest and the others pass.
    if (!IsPlayerAttacker(other) || managerIsWarned) return;
    managerIsWarned = true;
    for (auto& snake : snakeControllers)
        if (SnakeController* s = snake.get()) s->playerIsNear = true;
}

void SnakesManager::OnTriggerExit(plat::Collider& other) {
    if (!IsPlayerAttacker(other)) return;
    managerIsWarned = false;
    for (auto& snake : snakeControllers)
        if (SnakeController* s = snake.get()) s->PlayerIsAway();
}

void SnakesManager::ResetManager() {
    // Several snakes may report the same stop; the first starts the routine and the rest return
    // here.
    if (isChecking) return;
    // Otherwise the first entry after the zone is back on would be ignored.
    managerIsWarned = false;
    if (thisCollider) thisCollider->SetEnabled(false);
    StartRoutine(CheckPlayer());
}

plat::Routine SnakesManager::CheckPlayer() {
    isChecking = true;
    while (!Running(gameManager)) co_await plat::WaitFrame{};
    isChecking = false;
    if (thisCollider) thisCollider->SetEnabled(true);
}

void SnakeSensorCore::OnTriggerEnter(plat::Collider& other) {
    if (!IsPlayerAttacker(other)) return;
    // The handle may still give a snake that is already destroyed, hence both tests.
    SnakeCore* s = snake.get();
    if (s && !s->destroyed()) s->playerIsNear = true;
}
