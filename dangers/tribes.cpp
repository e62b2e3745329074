/*
 * The spawner and its tribesmen are tied by aliveCount: the ring fills only while it is 0 or less,
 * SpawnPair sets it, and each tribesman takes one off on his death. A tribesman walks toward the
 * player from the start. His sensor switches him to chasing and fighting, and GiveUp puts him back
 * to walking with the sensor on again.
 */
#include "dangers/tribes.h"

#include <string>

#include "dangers/chase_step.h"
#include "dangers/clip_events.h"
#include "dangers/health_controller_enemy.h"
#include "platform/game.h"
#include "platform/log.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_links.h"
#include "progression/game_manager_core.h"
#include "progression/taskbar_manager.h"

void TribesManager::Awake() {
    if (!tribe)
        log().Warning("TribesManager on " + gameObject().Path() + ": no tribesman template; no tribe comes out");
}

void TribesManager::ShowRing() {
    if (ring) ring->SetFillAmount(fillAmount);
}

void TribesManager::SpawnPair() {
    if (!tribe) return;
    const plat::Vec3 at = zone ? zone->position() : transform().position();
    // Each copy is switched on, whatever state the template is in.
    for (int i = 0; i < howMany; ++i) scene().Instantiate(tribe, at, plat::Identity()).SetActive(true);
    // Assigned rather than added, which is right only because both callers return while anyone is
    // alive.
    aliveCount = howMany;
}

void TribesManager::Update() {
    if (aliveCount > 0 || !tribe) return;
    fillAmount += speed * static_cast<float>(time().deltaTime);
    ShowRing();
    // At a speed of 0.1 a tribe comes out a little over 10 seconds after the last one died.
    if (fillAmount > 1) {
        SpawnPair();
        fillAmount = 0;
        ShowRing();
    }
}

void TribesManager::CreateTribesForMission() {
    if (aliveCount > 0 || !tribe) return;
    SpawnPair();
    // The ring starts from empty once this tribe is dead, whatever it had reached before.
    fillAmount = 0;
    ShowRing();
}

const plat::MethodTable* TribesManager::Methods() const {
    static const plat::MethodTable table =
        plat::MethodTable().Add(kCreateTribesForMission, &TribesManager::CreateTribesForMission);
    return &table;
}

TribeControllerCore::TribeControllerCore(const FighterTraits& t) : traits(t) {}

void TribeControllerCore::Start() { home = transform().position(); }

void TribeControllerCore::GiveUp() {
    if (agent) {
        agent->SetStopped(false);
        agent->SetSpeed(walkSpeed);
    }
    isFighting = false;
    isRunning = false;
    if (animator) {
        animator->SetBool("isFighting", false);
        animator->SetBool("isRunning", false);
    }
    // The sensor switched itself off when it woke him; without this he couldn't be woken a second
    // time.
    if (sensorCollider) sensorCollider->SetEnabled(true);
    playerIsNear = false;
}

void TribeControllerCore::CountTheDeath() {
    // Set first, as Update counts a death only while this is false.
    triggerDead = true;
    if (TribesManager* spawner = tribesManager.get()) spawner->aliveCount -= 1;
    // A tribeMission of 0 or less means that these fighters count toward no mission.
    if (traits.tribeMission <= 0 || traits.tribeMission > kMissionCount) return;
    auto* missions = MissionLevelOf(taskbarManager.get());
    if (missions && missions->CurrentMission() == traits.tribeMission) missions->ProgressInTask(traits.tribeMission);
}

void TribeControllerCore::Update() {
    HealthControllerEnemyCore* health = healthControllerEnemy.get();
    if (health && health->isDead) {
        if (!triggerDead) CountTheDeath();
        return;
    }
    const bool running = gameManager && gameManager->gameIsRunning;
    if (playerIsNear) {
        if (playerT)
            dangers::ChaseOrFight(*this, agent, animator, playerT->position(), fightDis, runSpeed, isFighting,
                                  isRunning);
        // Without a player the distance is 0, so he doesn't give up on account of maxDis.
        const float d = playerT ? plat::Distance(transform().position(), playerT->position()) : 0;
        if (d > maxDis) GiveUp();
        if (!running) {
            GiveUp();
            // GiveUp alone would send him after the player again; this turns him home while the
            // game is stopped.
            backingHome = true;
        }
        return;
    }
    if (!isWalking) {
        isWalking = true;
        if (agent) {
            agent->SetSpeed(walkSpeed);
            agent->SetStopped(false);
        }
    }
    if (!backingHome) {
        if (agent && playerT) agent->SetDestination(playerT->position());
    } else {
        if (agent) agent->SetDestination(home);
        // He still heads home in this frame and turns to the player in the next.
        if (running) backingHome = false;
    }
}

void TribeControllerCore::HitPlayer() {
    if (playerController) playerController->PlayerLoseHealth(damage);
}

const plat::MethodTable* TribeControllerCore::Methods() const {
    static const plat::MethodTable table =
        plat::MethodTable().Add(dangers::kHitPlayer, &TribeControllerCore::HitPlayer);
    return &table;
}

void TribeSensorCore::OnTriggerEnter(plat::Collider& other) {
    if (!other.gameObject().CompareTag("PlayerAttacker")) return;
    TribeControllerCore* man = tribeController.get();
    if (!man || man->destroyed()) return;
    man->playerIsNear = true;
    // Stays off until GiveUp, so one chase is started by one entry.
    if (thisCollider) thisCollider->SetEnabled(false);
}
