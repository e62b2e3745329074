/*
 * Carries a catch from the eating circle to the refilled water. While a fish stays in the
 * catcher's trigger and the bear has no meat, the circle fills by frame time and, once full,
 * starts the controller's strike. FishIsGrabbed, reachable by name through the method table, then
 * freezes the fish's route and lowers the manager's count. The manager checks that count after a
 * delay and clones fish back up to the maximum. Detectors only switch the running flag that the
 * next route step passes on.
 */
#include "family/fishing.h"

#include <cmath>
#include <string>

#include "platform/game.h"
#include "platform/log.h"
#include "platform/random.h"
#include "player/player_controller_bear.h"
#include "player/player_second_sensor_bear.h"

namespace {
const std::string kFishTag = "Fish";
constexpr const char* kFishIsGrabbed = "FishIsGrabbed";
constexpr const char* kCheckNumberOfFishes = "CheckNumberOfFishes";
}  // namespace

// ---- The bear's eating circle ----

bool BearCircleTrigger::CarriesNothing() const { return playerSecondSensorBear && !playerSecondSensorBear->hasMeat; }

// Progress is kept between calls, so it fills only as long as a caller repeats it. At speed 1 it
// completes after about 0.99 s of summed frame time, and hiding the circle resets it, so the next
// call starts from zero.
bool BearCircleTrigger::Fill() {
    if (fillingCanvas) fillingCanvas->SetActive(true);
    fillingAmount += fillingSpeed * static_cast<float>(time().deltaTime);
    if (fillingCircle) fillingCircle->SetFillAmount(fillingAmount);
    if (fillingAmount <= 0.99f) return false;
    HideCircle();
    return true;
}

void BearCircleTrigger::HideCircle() {
    fillingAmount = 0;
    if (fillingCircle) fillingCircle->SetFillAmount(0);
    if (fillingCanvas) fillingCanvas->SetActive(false);
}

// ---- The catcher ----

bool FishCatcher::Fishes(const plat::Collider& other) const {
    return other.gameObject().CompareTag(kFishTag) && CarriesNothing();
}

void FishCatcher::OnTriggerEnter(plat::Collider& other) {
    if (!Fishes(other)) return;
    if (playerControllerBear) playerControllerBear->isFishing = true;
}

void FishCatcher::OnTriggerStay(plat::Collider& other) {
    if (Fishes(other)) StartFishing();
}

void FishCatcher::StartFishing() {
    // Fill stands first so that the circle advances and resets even when no controller is set.
    if (Fill() && playerControllerBear) playerControllerBear->AttackFish();
}

void FishCatcher::OnTriggerExit(plat::Collider& other) {
    if (!Fishes(other)) return;
    HideCircle();
    if (playerControllerBear) playerControllerBear->isFishing = false;
    StartRoutine(ResetSecondCollider());
}

plat::Routine FishCatcher::ResetSecondCollider() {
    if (!secondCollider) co_return;
    secondCollider->SetEnabled(false);
    co_await pointOneSecondDelay;
    secondCollider->SetEnabled(true);
}

// ---- A fish ----

void FishController::Awake() { animator = GetComponent<plat::Animator>(); }

void FishController::Start() {
    // The upper bound is exclusive, so with 4 points the index is 0 to 3. Fish sharing a route can
    // start at different points.
    if (HasRoute()) pointIndex = random().Range(0, static_cast<int>(points.size()));
}

void FishController::RouteStep(float dt) {
    if (!isGrabbed) TrackPoints(dt);
}

void FishController::Running(bool state) {
    isRunning = state;
    if (animator) animator->SetBool("IsRunning", state);
}

// Lowers the stock by one on every call, so it must run once per fish.
void FishController::FishIsGrabbed() {
    isGrabbed = true;
    Running(true);
    if (fishesManager) fishesManager->FishRemover();
}

const plat::MethodTable* FishController::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t;
        t.Add(kFishIsGrabbed, &FishController::FishIsGrabbed).Add("Running", &FishController::Running);
        return t;
    }();
    return &table;
}

// ---- Fleeing ----

namespace {
bool IsHunter(const plat::Collider& other) {
    return other.gameObject().CompareTag("PlayerAttacker") || other.gameObject().CompareTag("ChildAttacker");
}
}  // namespace

void FishDetector::OnTriggerEnter(plat::Collider& other) {
    if (fishController && IsHunter(other)) fishController->Running(true);
}

void FishDetector::OnTriggerExit(plat::Collider& other) {
    if (fishController && IsHunter(other)) fishController->Running(false);
}

// ---- The stock ----

void FishesManager::FishRemover() {
    // The count drops at once but the check comes later, so several quick catches are seen
    // together by the first check. The later checks then find the water restocked and return.
    currentNumberOfFishes -= 1;
    Invoke(kCheckNumberOfFishes, kRestockDelay);
}

void FishesManager::HowManyWeNeed() { numberWeNeed = maxNumberOfPreys - currentNumberOfFishes; }

void FishesManager::NextZone() { zoneIndex = (zoneIndex + 1) % static_cast<int>(zones.size()); }

void FishesManager::CheckNumberOfFishes() {
    // With the defaults, a catch that leaves 4 fish adds none; one that leaves 3 adds 7 - 3 = 4.
    if (currentNumberOfFishes > minNumberOfPreys) return;
    HowManyWeNeed();
    if (numberWeNeed <= 0) return;
    if (zones.empty() || !fishForIns) {
        if (!warned_)
            log().Warning("FishesManager on " + gameObject().name() + " has no spawn zones or no fish to copy");
        warned_ = true;
        return;
    }
    for (int i = 0; i < numberWeNeed; ++i) {
        if (zoneIndex < 0 || zoneIndex >= static_cast<int>(zones.size())) zoneIndex = 0;
        // Only the distance along x counts. The zone moved on to is not tested again, so the step
        // ends even when all zones are near the player; with a single zone it stays the same.
        if (playerT && std::abs(zones[zoneIndex]->position().x - playerT->position().x) < kZoneFreeRangeX) NextZone();
        plat::GameObject& fish = scene().Instantiate(fishForIns, zones[zoneIndex]->position(), plat::Identity());
        fish.SetActive(true);
        fish.transform().SetParent(&gameObject(), true);
        fishIns = &fish;
        currentNumberOfFishes += 1;
        NextZone();
    }
}

const plat::MethodTable* FishesManager::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t;
        // FishRemover schedules the check by this same name constant, so the entry must stay
        // registered.
        t.Add(kCheckNumberOfFishes, &FishesManager::CheckNumberOfFishes);
        return t;
    }();
    return &table;
}
