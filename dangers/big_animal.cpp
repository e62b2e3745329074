/*
 * Steps an animal's fight once per frame as a set of flag pairs: an "is" flag picks the phase, and
 * its "Started" flag marks that the phase's entry work is done. BigAnimalSensorCore sets
 * playerIsNear, Update then calls the kind's FightStep in place of Graze, and LeavePlayer clears
 * the flags named in the kind's traits and turns the sensor back on. Timed phases add rate times
 * frame time until the sum passes 1, while others wait for a clip event reached through Methods. A
 * Started flag must be cleared before its phase comes round again, or the entry work is skipped.
 */
#include "dangers/big_animal.h"

#include <string>

#include "dangers/animal_projectile.h"
#include "dangers/clip_events.h"
#include "dangers/health_controller_enemy.h"
#include "dangers/kill_reward.h"
#include "platform/game.h"
#include "platform/log.h"
#include "platform/null_safe.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "progression/game_manager_core.h"

namespace {
constexpr float kGiraffeReach = 5;
constexpr float kGorillaImpactReach = 4;
constexpr float kLeapLength = 30;

bool IsPlayerAttacker(const plat::Collider& other) { return other.gameObject().CompareTag("PlayerAttacker"); }

using plat::SetActive;

void Warn(const plat::Component& c, const std::string& what) {
    c.log().Warning(c.TypeName() + " on " + c.gameObject().Path() + ": " + what);
}
}  // namespace

// Copies the tunable numbers so that an instance can hold its own, but keeps a reference to the
// rest, so the traits object must outlive the animal; the constexpr rows do.
BigAnimalCore::BigAnimalCore(const BigAnimalTraits& t)
    : traits(t),
      walkSpeed(t.walkSpeed),
      runSpeed(t.runSpeed),
      maxDis(t.maxDis),
      eatingTime(t.eatingTime),
      damage(t.damage) {}

void BigAnimalCore::Awake() {
    if (!gameManager) gameManager = FindObjectOfType<GameManagerCore>();
    if (!animator) animator = GetComponent<plat::Animator>();
}

void BigAnimalCore::Start() {
    // Taken from the member and not in the constructor, so an eatingTime set in between counts for
    // the first meal.
    eatingDelta = eatingTime;
    if (agent) agent->SetSpeed(walkSpeed);
    // A missing health or player controller only warns: without the first the animal cannot die
    // here, without the second its blows do nothing.
    dangers::WarnIfMissing(*this, !healthControllerEnemy, "health");
    dangers::WarnIfMissing(*this, !playerController, "player controller");
    if (!playerT) {
        Warn(*this, "no player; it stands still");
        usable_ = false;
    } else if (traits.grazes && points.empty()) {
        Warn(*this, "no waypoints; it stands still");
        usable_ = false;
    } else {
        // Asked only once the player and any needed waypoints are there; RunToWaypoint and Graze
        // divide by points.size() and rely on this.
        usable_ = SceneDataUsable();
    }
}

float BigAnimalCore::Dt() const { return static_cast<float>(time().deltaTime); }

void BigAnimalCore::Update() {
    // Death is tested before usable_ and the fight, so even an animal that stands still is cleaned
    // up, and no phase advances after it.
    if (const HealthControllerEnemyCore* health = healthControllerEnemy.get(); health && health->isDead) {
        if (!triggerDead) {
            triggerDead = true;
            DeathCleanUp();
        }
        return;
    }
    if (!usable_) return;
    if (playerIsNear) {
        FightStep();
        return;
    }
    if (traits.grazes) Graze();
}

void BigAnimalCore::Graze() {
    if (isEating) {
        eatingDelta -= Dt();
        // The meal's last frame only resets the timer; walking starts on the next one.
        if (eatingDelta < 0) {
            isEating = false;
            eatingDelta = eatingTime;
        }
        return;
    }
    if (!isWalking) {
        isWalking = true;
        if (agent) agent->SetStopped(false);
        SetAnim("isEating", false);
    }
    // The modulo keeps a preset index inside the list: index 5 with 4 points uses point 1, and
    // AdvancePoint then restarts at 0.
    plat::Transform* point = points[static_cast<size_t>(pointIndex) % points.size()];
    // Set on each walking frame, because a fight may have left the agent heading for another place
    // while isWalking stayed true.
    if (agent && point) agent->SetDestination(point->position());
    if (DistanceTo(point) < kGrazeArrival) {
        isWalking = false;
        isEating = true;
        StopAgent();
        SetAnim("isEating", true);
        AdvancePoint();
    }
}

void BigAnimalCore::AdvancePoint() {
    pointIndex += 1;
    if (pointIndex >= static_cast<int>(points.size())) pointIndex = 0;
}

// A null target counts as distance 0. An empty waypoint is thus reached at once and passed over,
// but a null player would seem to be within reach, so the strikes test playerT first.
float BigAnimalCore::DistanceTo(const plat::Transform* t) const {
    return t ? plat::Distance(transform().position(), t->position()) : 0.0f;
}

float BigAnimalCore::PlayerDistance() const { return DistanceTo(playerT); }

// Exactly maxDis still counts as near. Without a game manager the game counts as not running, so a
// fight ends on its first frame.
bool BigAnimalCore::LeaveTest() {
    const bool running = gameManager && gameManager->gameIsRunning;
    if (PlayerDistance() > maxDis || !running) {
        LeavePlayer();
        return true;
    }
    return false;
}

void BigAnimalCore::LeavePlayer() {
    const BigAnimalLeave& r = traits.leave;
    playerIsNear = false;
    if (sensorCollider) sensorCollider->SetEnabled(true);
    if (traits.fightsOnCamera) {
        if (camCam) camCam->playerIsInFight = false;
        // Phases stop the agent or set it to run speed, and Graze releases it only when isWalking
        // is false, so the walk is restored here.
        ResumeAgent(walkSpeed);
    }
    if (r.run) {
        runStarted = isRunning = false;
        SetAnim("isRunning", false);
    }
    if (r.eating) {
        // eatingDelta is left alone: a meal broken off with 4 of its 10 s left makes the next meal
        // last 4 s. Kinds without this reset finish the old meal where the fight left them.
        isEating = false;
        SetAnim("isEating", false);
    }
    if (r.cast) {
        isCasting = castStarted = false;
        SetAnim("isCasting", false);
    }
    if (r.attack) {
        attackStarted = isAttacking = false;
        SetAnim("isAttacking", false);
    }
    if (r.stun) {
        stunStarted = isStunning = false;
        SetAnim("isStunning", false);
    }
    if (r.kinematic) SetBody(true);
    SwitchOff(r.off);
}

void BigAnimalCore::DeathCleanUp() {
    if (traits.fightsOnCamera && camCam) camCam->playerIsInFight = false;
    if (traits.death.kinematic) SetBody(true);
    SwitchOff(traits.death.off);
}

// A leave uses aim, which EnterAim turns on again; aimParent serves deaths, since EnterAim does
// not switch the parent back on.
void BigAnimalCore::SwitchOff(const BigAnimalEffects& off) {
    if (off.dust) SetActive(dustParticle, false);
    if (off.damager) SetActive(damager, false);
    if (off.aim && castParticleT) castParticleT->gameObject().SetActive(false);
    if (off.aimParent && castParticleT && castParticleT->parent()) castParticleT->parent()->SetActive(false);
    if (off.stun) SetActive(stunParticle, false);
    if (off.arrow) SetActive(arrow, false);
    if (off.castCircle) SetActive(castCircle, false);
}

void BigAnimalCore::TurnToPlayer() {
    if (!playerT) return;
    const plat::Vec3 dir = playerT->position() - transform().position();
    // A direction of almost no length gives LookRotation nothing to face, so the old rotation
    // stays.
    if (plat::Magnitude(dir) < 1e-5f) return;
    // Turns by a share of the angle left, so it slows as it nears the player: at 0.02 s a frame
    // the share is 2 * 0.02, or 4 %.
    transform().SetRotation(plat::Slerp(transform().rotation(), plat::LookRotation(dir), kTurnRate * Dt()));
}

void BigAnimalCore::SetFightTarget() {
    if (camCam) camCam->SetFightTarget(&transform());
}

void BigAnimalCore::StopAgent() {
    if (agent) agent->SetStopped(true);
}

void BigAnimalCore::ResumeAgent(float speed) {
    if (!agent) return;
    agent->SetStopped(false);
    agent->SetSpeed(speed);
}

void BigAnimalCore::SetBody(bool kinematic) {
    if (rb) rb->SetKinematic(kinematic);
}

void BigAnimalCore::SetAnim(const char* name, bool on) {
    if (animator) animator->SetBool(name, on);
}

void BigAnimalCore::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

void BigAnimalCore::EnterAim() {
    castStarted = true;
    StopAgent();
    SetAnim("isCasting", true);
    if (castParticleT) castParticleT->gameObject().SetActive(true);
}

// At a rate of 0.6 the aim takes about 1.67 s, and the effect grows from 0 to full size with it.
// On the last frame the sum returns to 0 before the scale is set, so the effect, still switched
// on, shrinks to nothing.
bool BigAnimalCore::AimProgress() {
    TurnToPlayer();
    shootDelta += traits.aimRate * Dt();
    const bool done = shootDelta > 1;
    if (done) shootDelta = 0;
    if (castParticleT) castParticleT->SetLocalScale(plat::Vec3(shootDelta));
    return done;
}

bool BigAnimalCore::StunStep() {
    if (!stunStarted) {
        stunStarted = true;
        StopAgent();
        SetAnim("isStunning", true);
        SetActive(stunParticle, true);
        // Unlike the aim, a stun broken off by a leave starts over from zero; at a rate of 0.4 it
        // lasts 2.5 s.
        stunDelta = 0;
    }
    stunDelta += traits.stunRate * Dt();
    if (stunDelta <= 1) return false;
    stunDelta = 0;
    stunStarted = isStunning = false;
    SetAnim("isStunning", false);
    SetActive(stunParticle, false);
    return true;
}

// Needs a non-empty points list. It leaves runStarted set on arrival, so the caller's next phase
// must clear it, or the following run would skip this setup and the agent would stay stopped.
bool BigAnimalCore::RunToWaypoint() {
    plat::Transform* point = points[static_cast<size_t>(pointIndex) % points.size()];
    if (!runStarted) {
        SetFightTarget();
        runStarted = true;
        SetAnim("isRunning", true);
        ResumeAgent(runSpeed);
        if (agent && point) agent->SetDestination(point->position());
        // The body is released for the run; the leave of the kinds that run this way makes it
        // kinematic again.
        SetBody(false);
    }
    if (DistanceTo(point) >= traits.arrivalRadius) return false;
    AdvancePoint();
    return true;
}

void BigAnimalCore::HurtPlayer(float amount) {
    if (playerController) playerController->PlayerLoseHealth(amount);
}

// ---- Elephant: aim, charge straight ahead with its tusks out, stun ----

void ElephantController::FightStep() {
    // The phases are tested last to first, so the aim at the bottom is what happens when neither a
    // stun nor a charge is on.
    if (LeaveTest()) return;
    if (isStunning) {
        StunStep();
        return;
    }
    if (isRunning) {
        if (!runStarted) {
            runStarted = true;
            SetAnim("isRunning", true);
            ResumeAgent(runSpeed);
            // A charge cut short by a leave does not resume; the next one gets its full time.
            runDelta = 0;
            SetActive(damager, true);
            SetActive(dustParticle, true);
        }
        // The goal is moved one unit ahead of the animal each frame, so it keeps its heading and
        // does not follow the player. At rate 0.6 and speed 7 that is about 1.67 s and at most
        // some 11.7 units.
        if (agent) agent->SetDestination(transform().position() + transform().forward());
        runDelta += traits.chargeRate * Dt();
        if (runDelta > 1) {
            runDelta = 0;
            isRunning = false;
            SetAnim("isRunning", false);
            isStunning = true;
            SetActive(damager, false);
            SetActive(dustParticle, false);
        }
        return;
    }
    if (!castStarted) {
        // Still set from the last charge; cleared here so the coming one does its entry work,
        // damager included.
        runStarted = false;
        isCasting = true;
        SetActive(arrow, true);
        SetFightTarget();
        EnterAim();
    }
    if (AimProgress()) {
        castStarted = false;
        SetActive(arrow, false);
        isRunning = true;
    }
}

// ---- Giraffe: run to the next waypoint, attack, stun ----

void GiraffeController::FightStep() {
    if (LeaveTest()) return;
    if (isStunning) {
        StunStep();
        return;
    }
    if (isAttacking) {
        if (!attackStarted) {
            // Lets the run after the stun start afresh.
            runStarted = false;
            attackStarted = true;
            StopAgent();
            SetAnim("isAttacking", true);
        }
        TurnToPlayer();
        // At a rate of 0.4 the attack phase lasts 2.5 s; the blow itself falls when the clip calls
        // HitPlayer, not when this timer ends.
        attackDelta += traits.attackRate * Dt();
        if (attackDelta > 1) {
            attackDelta = 0;
            isAttacking = false;
            SetAnim("isAttacking", false);
            attackStarted = false;
            isStunning = true;
        }
        return;
    }
    if (RunToWaypoint()) isAttacking = true;
}

void GiraffeController::HitPlayer() {
    // Measured at the moment of the strike, so a player who has stepped back to 5 or more is
    // missed.
    if (playerT && PlayerDistance() < kGiraffeReach) HurtPlayer(damage);
}

const plat::MethodTable* GiraffeController::Methods() const {
    // Built on the first call and shared by all instances, so it may hold only member pointers, no
    // per-animal state.
    static const plat::MethodTable table = plat::MethodTable().Add(dangers::kHitPlayer, &GiraffeController::HitPlayer);
    return &table;
}

// ---- Gorilla: aim, leap and slam (the clip's), stun ----

void GorillaControllerCroc::FightStep() {
    if (LeaveTest()) return;
    if (isStunning) {
        // castStarted stays true from the aim through leap and slam, which keeps a new aim from
        // starting; the end of the stun releases it.
        if (StunStep()) isCasting = castStarted = false;
        return;
    }
    if (isJumping) {
        if (!jumpStarted) {
            jumpStarted = true;
            // Fixed on the leap's first frame. At the default 3 units a second the 30 units would
            // take 10 s, so the target mostly gives the direction and EnableImpact ends the leap.
            jumpTarget = transform().position() + transform().forward() * kLeapLength;
        }
        transform().SetPosition(plat::MoveTowards(transform().position(), jumpTarget, jumpSpeed * Dt()));
    }
    if (!castStarted) {
        isCasting = true;
        SetFightTarget();
        EnterAim();
    }
    if (isCasting && AimProgress()) {
        Trigger("Attack");
        isCasting = false;
    }
}

void GorillaControllerCroc::JumpStarted() { isJumping = true; }

void GorillaControllerCroc::EnableImpact() {
    SetActive(impactParticle, true);
    // Clearing jumpStarted too makes the next leap pick a new target.
    isJumping = jumpStarted = false;
    if (playerT && PlayerDistance() < kGorillaImpactReach) HurtPlayer(damage);
}

void GorillaControllerCroc::AttackIsDone() { isStunning = true; }

const plat::MethodTable* GorillaControllerCroc::Methods() const {
    static const plat::MethodTable table = [] {
        using G = GorillaControllerCroc;
        plat::MethodTable t;
        t.Add(dangers::kJumpStarted, &G::JumpStarted)
            .Add(dangers::kEnableImpact, &G::EnableImpact)
            .Add(dangers::kAttackIsDone, &G::AttackIsDone);
        return t;
    }();
    return &table;
}

// ---- Hippo: run to the next waypoint, aim, throw a melon ----

bool HippoControllerCroc::SceneDataUsable() {
    // melons and melonRbs are matched by index, so their sizes must agree; ThrowMelon also takes a
    // modulo by the size, which must not be 0.
    if (melons.empty() || melons.size() != melonRbs.size()) {
        Warn(*this, "no melons, or not one body each; it stands still");
        return false;
    }
    return true;
}

void HippoControllerCroc::FightStep() {
    if (isCasting) {
        if (!castStarted) {
            runStarted = false;
            EnterAim();
        }
        // This phase returns before LeaveTest, so an aim once begun ends in a throw even if the
        // player has gone out of range.
        if (AimProgress()) {
            isCasting = false;
            SetAnim("isCasting", false);
            castStarted = false;
            ThrowMelon();
        }
        return;
    }
    if (RunToWaypoint()) isCasting = true;
    // Tested after the run step, so a leave also clears an isCasting set on this same frame.
    LeaveTest();
}

void HippoControllerCroc::ThrowMelon() {
    // Brings a preset index outside the list back to the first melon.
    if (shootIndex < 0 || shootIndex >= static_cast<int>(melons.size())) shootIndex = 0;
    const size_t i = static_cast<size_t>(shootIndex);
    if (melons[i] && melonPlace && playerT)
        dangers::ThrowPooled(*melons[i], melonRbs[i], *melonPlace, playerT->position(), shootForce);
    // Moves on even when the slot was empty and nothing was thrown, so one empty slot does not
    // block the rest; with 3 melons, 2 is followed by 0.
    shootIndex = (shootIndex + 1) % static_cast<int>(melons.size());
}

void HippoControllerCroc::HitPlayer() { HurtPlayer(damage); }

const plat::MethodTable* HippoControllerCroc::Methods() const {
    static const plat::MethodTable table =
        plat::MethodTable().Add(dangers::kHitPlayer, &HippoControllerCroc::HitPlayer);
    return &table;
}

// ---- Rhino: run to the next waypoint, aim, horn attack (the clip's) ----

void RhinoControllerLion::FightStep() {
    if (LeaveTest()) return;
    // Holds the cycle until the clip calls AttackIsDone. LeaveTest stands above it, so the player
    // can still get away during the attack.
    if (isAttacking) return;
    if (isCasting) {
        if (!castStarted) {
            runStarted = false;
            EnterAim();
        }
        if (AimProgress()) {
            isCasting = false;
            SetAnim("isCasting", false);
            castStarted = false;
            Trigger("Attack");
            isAttacking = true;
        }
        return;
    }
    if (RunToWaypoint()) isCasting = true;
}

void RhinoControllerLion::EnableParticle() {
    if (!spikeParticle) return;
    // Placed before it is switched on, so the effect starts at spikePlace; without a place it
    // plays where it is.
    if (spikePlace) spikeParticle->transform().SetPositionAndRotation(spikePlace->position(), spikePlace->rotation());
    spikeParticle->SetActive(true);
}

void RhinoControllerLion::AttackIsDone() { isAttacking = false; }

const plat::MethodTable* RhinoControllerLion::Methods() const {
    static const plat::MethodTable table = [] {
        using R = RhinoControllerLion;
        plat::MethodTable t;
        t.Add(dangers::kEnableParticle, &R::EnableParticle).Add(dangers::kAttackIsDone, &R::AttackIsDone);
        return t;
    }();
    return &table;
}

// ---- Monkey: aim, throw a coconut (the clip's) ----

bool MonkeyControllerCroc::SceneDataUsable() {
    dangers::WarnIfMissing(*this, !coconutManager, "coconut manager");
    return true;
}

void MonkeyControllerCroc::FightStep() {
    if (LeaveTest()) return;
    // castStarted stays true for the whole fight, while isCasting drops at each throw and returns
    // with ShootingIsDone, which starts the next aim.
    if (!castStarted) {
        isCasting = castStarted = true;
        SetAnim("isCasting", true);
    }
    if (!isCasting) return;
    TurnToPlayer();
    shootDelta += traits.aimRate * Dt();
    if (shootDelta > 1) {
        shootDelta = 0;
        isCasting = false;
        Trigger("Shoot");
    }
}

void MonkeyControllerCroc::Shoot() {
    CoconutManager* manager = coconutManager.get();
    // The player is passed when the clip releases the coconut, not when the aim ended.
    if (manager && bulletPlace && playerT) manager->EnableBullet(bulletPlace, playerT);
}

void MonkeyControllerCroc::ShootingIsDone() { isCasting = true; }

const plat::MethodTable* MonkeyControllerCroc::Methods() const {
    static const plat::MethodTable table = [] {
        using M = MonkeyControllerCroc;
        plat::MethodTable t;
        t.Add(dangers::kShoot, &M::Shoot).Add(dangers::kShootingIsDone, &M::ShootingIsDone);
        return t;
    }();
    return &table;
}

// ---- Sensors and damagers ----

void BigAnimalSensorCore::OnTriggerEnter(plat::Collider& other) {
    if (!IsPlayerAttacker(other)) return;
    BigAnimalCore* c = controller.get();
    // A sensor may outlast its animal; it then stays on and does nothing.
    if (!c || c->destroyed()) return;
    c->playerIsNear = true;
    // LeavePlayer turns on the animal's sensorCollider, so both fields must name the same collider
    // for a second fight to start.
    if (thisCollider) thisCollider->SetEnabled(false);
}

void ElephantDamagerCore::OnTriggerEnter(plat::Collider& other) {
    if (!IsPlayerAttacker(other)) return;
    if (playerRb) playerRb->AddForce(transform().up() * force, plat::ForceMode::Impulse);
    if (playerController) playerController->PlayerLoseHealth(damage);
    // The elephant's next charge switches it on again on its first frame.
    gameObject().SetActive(false);
}

void RhinoDamagerLion::OnTriggerEnter(plat::Collider& other) {
    // This is the zone's own damage field; the rhino's traits hold 0.
    if (IsPlayerAttacker(other) && playerController) playerController->PlayerLoseHealth(damage);
}
