/*
 * Drives the villagers, their boss and his spears: triggers set flags, and the Update methods act
 * on them. A villager with playerIsNear set is handed to the chase step; once it is cleared he
 * runs to home and stops. The boss cycles through waiting, Dodge, Grounded, charging and the
 * throw. Grounded and ShootSpear are called by name from his clips, so the names in Methods must
 * match those events. A thrown spear finds its own hit by raycast, waits, and goes back under
 * firstParent to be used again.
 */
#include "dangers/village.h"

#include "dangers/chase_step.h"
#include "dangers/clip_events.h"
#include "dangers/health_controller_enemy.h"
#include "platform/game.h"
#include "platform/log.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "progression/game_manager_core.h"

namespace {
constexpr const char* kSetHome = "SetHome";

bool IsPlayerAttacker(const plat::Collider& other) { return other.gameObject().CompareTag("PlayerAttacker"); }

// A handle that yields nothing counts as alive, so a fighter without a health component goes on
// acting.
bool Dead(const plat::Handle<HealthControllerEnemyCore>& health) {
    const HealthControllerEnemyCore* h = health.get();
    return h && h->isDead;
}
}  // namespace

// ---- Villagers ----

void VillagerController::Start() {
    // Taken now, so that one alerted early runs back here; refined once he has settled.
    home = transform().position();
    Invoke(kSetHome, 2);
}

void VillagerController::SetHome() { home = transform().position(); }

void VillagerController::Update() {
    if (Dead(healthControllerEnemyCroc)) return;
    if (playerIsNear) {
        // A missing game manager counts as a game not running. The chase step below still runs
        // this frame; the way home begins at the next Update.
        if (itsMainScene && !(gameManagerCroc && gameManagerCroc->gameIsRunning)) playerIsNear = false;
        if (playerT) {
            const auto change = dangers::ChaseOrFight(*this, agent, animator, playerT->position(), fightDis, runSpeed,
                                                      isFighting, isRunning);
            // atHome stays true until the chase step reports a change, so one released before that
            // has no way back to make. Clearing backingHome lets the next retreat set up its
            // animation again.
            if (change != dangers::ChaseChange::None) {
                atHome = false;
                backingHome = false;
            }
        }
        return;
    }
    if (atHome) return;
    if (!backingHome) {
        backingHome = true;
        isFighting = false;
        if (animator) {
            animator->SetBool("isFighting", false);
            animator->SetBool("isRunning", true);
        }
        if (agent) agent->SetStopped(false);
        isRunning = false;
    }
    // Given anew each frame, so a home changed by SetHome during the run is followed.
    if (agent) agent->SetDestination(home);
    // Anywhere within 2 units counts as home: at 1.9 he stops where he stands.
    if (plat::Distance(transform().position(), home) < 2) {
        atHome = true;
        backingHome = false;
        if (agent) agent->SetStopped(true);
        if (animator) animator->SetBool("isRunning", false);
    }
}

// Damage is taken on each call, with no test of distance or isFighting here; the timing rests with
// the caller.
void VillagerController::HitPlayer() {
    if (playerControllerCroc) playerControllerCroc->PlayerLoseHealth(damage);
}

const plat::MethodTable* VillagerController::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t;
        t.Add(kSetHome, &VillagerController::SetHome).Add(dangers::kHitPlayer, &VillagerController::HitPlayer);
        return t;
    }();
    return &table;
}

void VillagerManagerCroc::OnTriggerEnter(plat::Collider& other) {
    if (IsPlayerAttacker(other)) WarnThemAll();
}

void VillagerManagerCroc::OnTriggerExit(plat::Collider& other) {
    if (IsPlayerAttacker(other)) LeavePlayer();
}

void VillagerManagerCroc::WarnThemAll() {
    for (auto& villager : villagerControllers)
        if (VillagerController* v = villager.get()) v->playerIsNear = true;
}

void VillagerManagerCroc::LeavePlayer() {
    for (auto& villager : villagerControllers)
        if (VillagerController* v = villager.get()) v->playerIsNear = false;
}

void VillagerSensor::OnTriggerEnter(plat::Collider& other) {
    if (!IsPlayerAttacker(other)) return;
    VillagerController* v = villagerController.get();
    // Returning before the collider is switched off keeps the trigger ready when there was nobody
    // to alert.
    if (!v || v->destroyed()) return;
    v->playerIsNear = true;
    if (thisCollider) thisCollider->SetEnabled(false);
}

// ---- The boss ----

void VillageBossControllerCroc::Start() {
    dodgeDelta = dodgeTime;
    // One spearIndex serves both lists, so their sizes must agree: 3 bodies with 2 controllers
    // make the spears unusable. The boss then still dodges and charges but throws nothing.
    spearsUsable_ = !spearRbs.empty() && spearRbs.size() == spearScripts.size();
    if (!spearsUsable_)
        log().Warning("VillageBossControllerCroc on " + gameObject().Path() +
                      ": no spears, or not one controller each");
}

void VillageBossControllerCroc::TurnToPlayer(float rate) {
    if (!playerT) return;
    const plat::Vec3 dir = playerT->position() - transform().position();
    if (plat::Magnitude(dir) < 1e-5f) return;
    // Turns by a share of the angle left: at rate 5 and a 0.02 s frame that is a tenth, so the
    // turn slows as it closes.
    const float t = rate * static_cast<float>(time().deltaTime);
    transform().SetRotation(plat::Slerp(transform().rotation(), plat::LookRotation(dir), t));
}

void VillageBossControllerCroc::AimSpears() {
    if (!spearCon || !playerT) return;
    const plat::Vec3 dir = playerT->position() + plat::Vec3(0, 0.5f, 0) - spearCon->position();
    if (plat::Magnitude(dir) > 1e-5f) spearCon->SetRotation(plat::LookRotation(dir));
}

void VillageBossControllerCroc::Update() {
    if (Dead(healthControllerEnemyCroc)) {
        if (!triggerDead) {
            triggerDead = true;
            if (camCam) camCam->playerIsInFight = false;
            if (castCircle) castCircle->SetActive(false);
        }
        return;
    }
    if (!playerIsNear) return;
    const float dt = static_cast<float>(time().deltaTime);
    if (isShooting) {
        TurnToPlayer(5);
        AimSpears();
        // The charge takes about 1.7 s (1 / 0.6), and the cast particle grows from 0 to full size
        // with it.
        shootDelta += 0.6f * dt;
        if (castParticleT) castParticleT->SetLocalScale(plat::Vec3(shootDelta));
        if (shootDelta > 1) {
            if (animator) animator->SetTrigger("Shoot");
            shootDelta = 0;
            if (castParticleT) castParticleT->SetLocalScale(plat::Vec3(0));
            isShooting = false;
            // The wait block below sees this in the same frame, so the countdown to the next
            // sidestep starts at once, while the throw clip plays.
            waitToDodge = true;
        }
    }
    if (waitToDodge) {
        TurnToPlayer(5);
        dodgeDelta -= dt;
        if (dodgeDelta < 0) {
            waitToDodge = false;
            dodgeDelta = dodgeTime;
            StartRoutine(Dodge());
        }
    }
    // Runs once per alert, because the reset clears playerIsNear and Update then returns early
    // until the sensor sets it again.
    if (!(gameManagerCroc && gameManagerCroc->gameIsRunning)) ResetEverything();
}

plat::Routine VillageBossControllerCroc::Dodge() {
    const float side = dodgeRight ? 90.0f : -90.0f;
    dodgeRight = !dodgeRight;
    plat::Vec3 dir = playerT ? playerT->position() - transform().position() : transform().forward();
    if (plat::Magnitude(dir) < 1e-5f) dir = transform().forward();
    const plat::Quat look = plat::LookRotation(dir);
    // The yaw is applied after the look rotation, so it is a quarter turn to the side of the line
    // to the player. dodgeRight flips on each call: first -90, then 90.
    dodgeRot = look * plat::AngleAxis(side, plat::Vec3(0, 1, 0));
    while (plat::Angle(transform().forward(), dodgeRot * plat::Vec3(0, 0, 1)) > 1) {
        transform().SetRotation(
            plat::Slerp(transform().rotation(), dodgeRot, 7 * static_cast<float>(time().deltaTime)));
        co_await plat::WaitFrame{};
    }
    if (animator) animator->SetTrigger("Dodge");
    isDodging = true;
    dodgeTarget = transform().position() + transform().forward() * dodgeDis;
    // Reaching dodgeTarget does not end this loop; MoveTowards just holds him there. It ends when
    // Grounded or ResetEverything clears isDodging, and only Grounded goes on to the charge.
    while (isDodging) {
        transform().SetPosition(
            plat::MoveTowards(transform().position(), dodgeTarget, dodgeSpeed * static_cast<float>(time().deltaTime)));
        co_await plat::WaitFrame{};
    }
}

void VillageBossControllerCroc::Grounded() {
    isDodging = false;
    isShooting = true;
}

void VillageBossControllerCroc::ShootSpear() {
    if (!spearsUsable_) return;
    // Update stopped aiming when it set the Shoot trigger, so the aim is renewed here for a player
    // who has moved since.
    AimSpears();
    if (spearIndex < 0 || spearIndex >= static_cast<int>(spearRbs.size())) spearIndex = 0;
    plat::Rigidbody* spear = spearRbs[spearIndex];
    if (spear) {
        // The body must stop being kinematic before the impulse, as a kinematic one does not
        // respond to forces.
        spear->SetKinematic(false);
        spear->transform().SetParent(nullptr, true);
        spear->AddForce(spear->transform().forward() * spearForce, plat::ForceMode::Impulse);
    }
    if (SpearController* s = spearScripts[spearIndex]) s->isThrown = true;
    // Moves on at the throw, so EnableNextSpear shows the following spear: with three the order is
    // 0, 1, 2, 0.
    spearIndex += 1;
    if (spearIndex > static_cast<int>(spearRbs.size()) - 1) spearIndex = 0;
}

void VillageBossControllerCroc::EnableNextSpear() {
    if (!spearsUsable_) return;
    if (spearIndex < 0 || spearIndex >= static_cast<int>(spearRbs.size())) spearIndex = 0;
    if (plat::Rigidbody* spear = spearRbs[spearIndex]) spear->gameObject().SetActive(true);
}

void VillageBossControllerCroc::ResetEverything() {
    log().Info("Reset");
    playerIsNear = false;
    isDodging = false;
    isShooting = false;
    waitToDodge = true;
    // VillageBossSensorCroc switched this collider off when it started the duel; without it no new
    // duel could begin.
    if (sensorCollider) sensorCollider->SetEnabled(true);
    if (camCam) camCam->playerIsInFight = false;
}

const plat::MethodTable* VillageBossControllerCroc::Methods() const {
    static const plat::MethodTable table = [] {
        using B = VillageBossControllerCroc;
        plat::MethodTable t;
        t.Add("ShootSpear", &B::ShootSpear)
            .Add("EnableNextSpear", &B::EnableNextSpear)
            .Add("Grounded", &B::Grounded)
            .AddRoutine("Dodge", &B::Dodge);
        return t;
    }();
    return &table;
}

void VillageBossSensorCroc::OnTriggerEnter(plat::Collider& other) {
    if (!IsPlayerAttacker(other)) return;
    VillageBossControllerCroc* boss = villageBossControllerCroc.get();
    if (!boss || boss->destroyed()) return;
    boss->playerIsNear = true;
    if (thisCollider) thisCollider->SetEnabled(false);
}

// ---- Spears ----

void SpearController::OnEnable() {
    hitted = false;
    delta = disappearTime;
}

void SpearController::Update() {
    if (hitted) {
        delta -= static_cast<float>(time().deltaTime);
        if (delta < 0) {
            // The parent comes first because the zero pose is local to it. Deactivating last ends
            // the spear's updates until it is shown again.
            transform().SetParent(firstParent ? &firstParent->gameObject() : nullptr, false);
            transform().SetLocalPose(plat::Vec3(0), plat::Identity());
            gameObject().SetActive(false);
        }
        return;
    }
    if (!isThrown) return;
    // The ray is 1 long and starts rayOffset behind the pivot: with 2 it covers the stretch from 2
    // to 1 units behind it.
    const plat::Vec3 origin = transform().position() - transform().forward() * rayOffset;
    if (!plat::Physics::Raycast(scene(), origin, transform().forward(), 1, hit, layerMask)) return;
    if (rb) rb->SetKinematic(true);
    // Set for whatever was struck, so a spear that misses the player also starts its countdown and
    // returns.
    hitted = true;
    isThrown = false;
    plat::Collider* struck = hit.collider.get();
    if (!struck) return;
    if (struck->gameObject().CompareTag("BulletTaker")) {
        HitPlayer();
        // Keeps its world pose, so the spear stays stuck at the point of impact and moves with
        // what it struck.
        transform().SetParent(&struck->gameObject(), true);
    }
    log().Info(struck->gameObject().name());
}

void SpearController::HitPlayer() {
    if (playerControllerCroc) playerControllerCroc->PlayerLoseHealth(damage);
}
