/*
 * Turns trigger contacts of the bear into eaten hives and bee attacks. At a hive, HoneyDetector
 * first fills the circle and, once the bear stands, takes health from the HiveManager on each stay
 * event; below zero the hive ends the eating, pays its power and gives up its tag. A BeeDetector
 * zone starts a BeesManager, which switches its bees from their route to chasing the player. They
 * chase until a waterfall contact or a game that is no longer running leads to LetPlayerGo.
 */
#include "family/honey_and_bees.h"

#include <string>

#include "platform/game.h"
#include "platform/log.h"
#include "platform/store.h"
#include "player/player_controller_bear.h"
#include "player/player_second_sensor_bear.h"
#include "progression/game_manager_bear.h"
#include "progression/taskbar_manager_bear.h"

namespace {
const std::string kHoneyTag = "Honey";
const std::string kWaterfallTag = "Waterfall";
}  // namespace

// ---- The bear's honey detector ----

void HoneyDetector::OnTriggerEnter(plat::Collider& other) {
    // Tested before the guards below, so a waterfall frees the player even while the bear stands
    // or carries something.
    if (other.gameObject().CompareTag(kWaterfallTag))
        for (BeesManager* swarm : beesManagers)
            if (swarm && swarm->theyAreAttacking) swarm->LetPlayerGo();
    if (!playerControllerBear || !CarriesNothing() || playerControllerBear->IsStanding) return;
    if (other.gameObject().CompareTag(kHoneyTag)) playerControllerBear->isFishing = true;
}

void HoneyDetector::OnTriggerStay(plat::Collider& other) {
    if (!playerControllerBear || !CarriesNothing() || !other.gameObject().CompareTag(kHoneyTag)) return;
    PreparingToGetHoney(other);
}

void HoneyDetector::PreparingToGetHoney(plat::Collider& hive) {
    // One stay event serves both phases: before the bear stands it feeds the circle, and a true
    // result from Fill starts the eating; afterwards it wears down the hive.
    if (!playerControllerBear->IsStanding) {
        if (Fill()) playerControllerBear->EatingHoneyState(true);
        return;
    }
    auto* manager = hive.gameObject().GetComponent<HiveManager>();
    if (!manager) return;
    manager->ReduceHiveHealth(damageToHiveSpeed);
    // An emptied hive loses its tag, so no leaving of it will come: the bear is done with it here.
    if (!hive.gameObject().CompareTag(kHoneyTag)) {
        HideCircle();
        playerControllerBear->isFishing = false;
    }
}

void HoneyDetector::OnTriggerExit(plat::Collider& other) {
    if (!playerControllerBear || !CarriesNothing() || !other.gameObject().CompareTag(kHoneyTag)) return;
    HideCircle();
    playerControllerBear->isFishing = false;
    if (auto* manager = other.gameObject().GetComponent<HiveManager>()) manager->StopTheParticle();
}

// ---- A hive ----

void HiveManager::Start() {
    if (playerControllerBear) taskbarManagerBear = playerControllerBear->taskbarManagerBear;
}

// Both pointers are used untested after this check. It is asked on every eating step, so warned_
// limits the log to one line per hive.
bool HiveManager::Wired() {
    if (playerControllerBear && playerSecondSensorBear) return true;
    if (!warned_) log().Warning("The hive " + gameObject().name() + " has no bear to feed");
    warned_ = true;
    return false;
}

void HiveManager::ReduceHiveHealth(float damageSpeed) {
    // Once health is below zero further calls do nothing, so one hive pays only once through this
    // path.
    if (!Wired() || health < 0) return;
    // A full hive of 1 at the detector's default 0.1 per second lasts about 10 seconds.
    health -= static_cast<float>(time().deltaTime) * damageSpeed;
    if (healthLineImage) healthLineImage->SetFillAmount(health);
    // The bar and the model share one number: at 0.4 the bar is 40% full and the model has scale
    // 0.4. The scale is set, not multiplied, so a full hive has scale 1.
    if (hiveModel) hiveModel->SetLocalScale(plat::Vec3(health));
    if (drippingParticle) {
        if (particlePlace) drippingParticle->transform().SetPosition(particlePlace->position());
        // Plays the drip once per visit instead of restarting it on every step.
        if (!scalingDown) {
            drippingParticle->Play();
            scalingDown = true;
        }
    }
    // Exactly 0 is not yet empty; the hive finishes on the step that goes below it.
    if (health >= 0) return;
    if (drippingParticle) drippingParticle->gameObject().SetActive(false);
    if (hugePreyHealthCanvas) hugePreyHealthCanvas->SetActive(false);
    playerControllerBear->EatingHoneyState(false);
    CollectPowerWithDelay();
    // HoneyDetector compares this tag right after ReduceHiveHealth returns to learn that the hive
    // is finished, and its later trigger events then pass the hive by.
    gameObject().SetTag("Untagged");
}

void HiveManager::CollectPowerWithDelay() {
    if (!Wired()) return;
    // Hives with the same hugePreyname share one flag, so only the first of them to be emptied
    // pays powerBonus.
    const std::string key = hugePreyname + kBigBonusBearSuffix;
    if (store().GetInt(key) <= 0) {
        playerSecondSensorBear->CollectPower(powerBonus, &transform());
        store().SetInt(key, 1);
        // The bar may have been wired after the hive's creation.
        if (!taskbarManagerBear && playerControllerBear) taskbarManagerBear = playerControllerBear->taskbarManagerBear;
        // The bar is held as a plain component, so the cast finds its milestone interface. A
        // missing bar and one of another type both end in the warning; the power has been paid by
        // then.
        if (auto* bar = dynamic_cast<HugePreyMilestones*>(taskbarManagerBear))
            bar->HugePreyIsKilled(2);
        else
            log().Warning("The hive " + gameObject().name() + " found no milestone bar to tell");
    } else {
        playerSecondSensorBear->CollectPower(hugePreyNormalBonus, &transform());
    }
    if (moreBonusRewardPanel) moreBonusRewardPanel->SetActive(true);
}

void HiveManager::StopTheParticle() {
    // Lets the next eating step start the drip again when the bear comes back.
    scalingDown = false;
    if (drippingParticle) drippingParticle->Stop();
}

// ---- A swarm ----

void BeesManager::AttackPlayer() {
    if (theyAreAttacking) return;
    theyAreAttacking = true;
    if (playerArrow) playerArrow->SetActive(true);
    for (BeeController* bee : beeControllers)
        if (bee) bee->MakeBeeAttack();
}

void BeesManager::LetPlayerGo() {
    // Every bee may call this on each step once the game has stopped; only the first call has an
    // effect.
    if (!theyAreAttacking) return;
    theyAreAttacking = false;
    if (playerArrow) playerArrow->SetActive(false);
    for (BeeController* bee : beeControllers)
        if (bee) bee->MakeBeeStopAttacking();
}

void BeeDetector::OnTriggerEnter(plat::Collider& other) {
    if (!other.gameObject().CompareTag("PlayerAttacker")) return;
    if (beesManager) {
        beesManager->AttackPlayer();
        return;
    }
    if (!warned_) log().Warning("The bee zone " + gameObject().name() + " has no swarm");
    warned_ = true;
}

// ---- A bee ----

void BeeController::Awake() {
    animator = GetComponent<plat::Animator>();
    gameManagerBear = FindObjectOfType<GameManagerBear>();
}

void BeeController::Start() {
    // BeeIsAttacking uses these three without testing them, so RouteStep leaves an unwired bee
    // where it is. The game manager is optional and tested where it is used.
    wired_ = playerT && playerControllerBear && beesManager;
    if (!wired_) log().Warning("The bee " + gameObject().name() + " has no player or swarm to follow");
}

void BeeController::SetBool(const char* name, bool on) {
    if (animator) animator->SetBool(name, on);
}

void BeeController::MakeBeeAttack() {
    SetBool("IsEating", false);
    isAttacking = true;
}

void BeeController::MakeBeeStopAttacking() {
    SetBool("IsAttacking", false);
    isAttacking = false;
}

void BeeController::HitPlayer() {
    if (playerControllerBear) playerControllerBear->PlayerLoseHealth(damage);
}

void BeeController::RouteStep(float dt) {
    if (!wired_) return;
    // Attacking comes first, so an attack breaks into a rest as well as a flight along the route.
    if (isAttacking)
        BeeIsAttacking(dt);
    else if (isEating)
        Pausing(dt);
    else
        TrackPoints(dt);
}

void BeeController::BeeIsAttacking(float dt) {
    // With stopFactor 0 the speed becomes 0 and the bee holds its place while it stings.
    MoveAndTurn(playerT->position(), runSpeed * static_cast<float>(stopFactor), rotSpeedRunning, dt, false);
    if (plat::Distance(transform().position(), playerT->position()) < kStingRange) {
        // The flag makes the animator change only when the range is crossed: at 3.9 units the
        // sting starts, at 4 it ends.
        if (!beeIsNearBear) {
            SetBool("IsAttacking", true);
            beeIsNearBear = true;
        }
    } else if (beeIsNearBear) {
        // A sting clip cut short may not reach its StartMoving event; without this the bee could
        // stay at speed 0.
        stopFactor = 1;
        beeIsNearBear = false;
        SetBool("IsAttacking", false);
    }
    if (modelRederer && shineMaterial && normalMaterial)
        if (plat::Material* own = modelRederer->material()) {
            if (stopFactor > 0)
                own->Lerp(*shineMaterial, *normalMaterial, dt);
            else
                own->Lerp(*normalMaterial, *shineMaterial, dt);
        }
    if (gameManagerBear && !gameManagerBear->gameIsRunning) beesManager->LetPlayerGo();
}

void BeeController::Pausing(float dt) {
    delta -= dt;
    if (delta >= 0) return;
    isEating = false;
    // Refilled on the way out, so the next rest starts with its full time.
    delta = eatingTime;
    SetBool("IsEating", false);
}

void BeeController::TrackPoints(float dt) {
    // A true result marks an arrival and begins the rest that Pausing counts down.
    if (!FollowRoute(false, dt)) return;
    isEating = true;
    SetBool("IsEating", true);
}

const plat::MethodTable* BeeController::Methods() const {
    static const plat::MethodTable table = [] {
        using B = BeeController;
        plat::MethodTable t;
        // The sting clip's events find these methods by string, so a renamed method must keep its
        // string here.
        t.Add("StopMoving", &B::StopMoving).Add("StartMoving", &B::StartMoving).Add("HitPlayer", &B::HitPlayer);
        return t;
    }();
    return &table;
}
