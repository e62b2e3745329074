/*
 * Moves a place from locked to open. It opens silently from its flag in Awake or from its paid
 * amount in Start, and with its full OpeningSteps in PlaceGetsUnlocked. Each way sets isUnlocked,
 * which makes the trigger handlers ignore the player, and ends by switching the object off. In
 * between, entering and leaving the trigger start and end a payment in the ledger.
 */
#include "progression/unlock_place.h"

#include <string>

#include "platform/log.h"
#include "platform/store.h"
#include "player/player_second_sensor_links.h"
#include "progression/game_manager_core.h"
#include "progression/taskbar_manager.h"
#include "progression/unlock_payment.h"

UnlockPlaceCore::UnlockPlaceCore(const GameManagerTraits& scene) : scene_(scene) {}

int UnlockPlaceCore::Index() const {
    // A miss is cached as -1 too, so placeName must be set before the first call; a later change
    // has no effect.
    if (slot_ != -2) return slot_;
    slot_ = -1;
    // The loop runs on after a match, so the last of two equal names would win.
    for (size_t i = 0; i < scene_.places.size(); ++i)
        if (placeName == scene_.places[i].name) slot_ = static_cast<int>(i);
    return slot_;
}

std::string UnlockPlaceCore::FlagKey() const {
    int i = Index();
    return i >= 0 ? scene_.places[i].flagKey : "";
}

void UnlockPlaceCore::Awake() {
    std::string key = FlagKey();
    if (key.empty()) {
        log().Warning("The unlock place " + gameObject().name() + " has no place named \"" + placeName + "\"");
        return;
    }
    // A key never written differs from a stored 0: only the former reaches FlagMissing, while 0
    // just leaves the place locked.
    if (!store().HasKey(key)) {
        FlagMissing();
        return;
    }
    if (store().GetInt(key) > 0) OpenSilently();
}

void UnlockPlaceCore::OnEnable() {
    if (awoken() && isUnlocked) OpenSilently();
}

void UnlockPlaceCore::Start() {
    // A place whose stored amount reached its price without its flag (a payment cut short by an older
    // game) opens in the first frame, silently, and stores its flag.
    if (!gameManager || !gameManager->PlaceIsPaid(Index())) return;
    isUnlocked = true;
    OpenLook();
    // Unlike OpenSilently, this stores the flag, so the next load already opens the place in
    // Awake.
    store().SetInt(FlagKey(), 1);
    store().Flush();
    gameObject().SetActive(false);
}

void UnlockPlaceCore::OpenSilently() {
    isUnlocked = true;
    OpenLook();
    gameObject().SetActive(false);
}

void UnlockPlaceCore::OnTriggerEnter(plat::Collider& other) {
    if (isUnlocked || !other.gameObject().CompareTag("PlayerAttacker")) return;
    StartPayment();
}

GameManagerCore* UnlockPlaceCore::Ledger() const {
    if (gameManager) return gameManager;
    return playerSecondSensor ? playerSecondSensor->Manager() : nullptr;
}

void UnlockPlaceCore::StartPayment() {
    // The ledger needs a sensor to show the payment, so none starts without one, even if the place
    // has its own manager.
    if (!playerSecondSensor) return;
    if (GameManagerCore* gm = Ledger()) gm->ledger.GivePowerToUnlock(Index(), powerPlace, playerSecondSensor, this);
}

void UnlockPlaceCore::OnTriggerExit(plat::Collider& other) {
    if (isUnlocked || !other.gameObject().CompareTag("PlayerAttacker")) return;
    // The payment ends, and the place's progress and the power are stored in one flush.
    if (GameManagerCore* gm = Ledger()) {
        // With a sensor there may be a running payment to end; without one, only the progress
        // needs storing.
        if (playerSecondSensor)
            gm->ledger.LeavePlace(Index(), playerSecondSensor);
        else
            gm->SavePlaceProgress(Index());
    }
    LeftUnpaid();
}

void UnlockPlaceCore::PlaceGetsUnlocked() {
    // Set before the steps, so that a trigger exit from here on is ignored and can't count as
    // leaving unpaid.
    isUnlocked = true;
    OpeningSteps();
    store().SetInt(FlagKey(), 1);
    store().Flush();
    if (gameManager) gameManager->MakeAppearSound();
    gameObject().SetActive(false);
}

const plat::MethodTable& UnlockPlaceCore::Table() {
    static const plat::MethodTable table =
        plat::MethodTable().Add("PlaceGetsUnlocked", &UnlockPlaceCore::PlaceGetsUnlocked);
    return table;
}

// ---- Helpers of the open places ----

MissionLevel* MissionNotPassed(plat::Component* taskbar, int mission) {
    auto* bar = MissionLevelOf(taskbar);
    // The current mission counts as not passed: for mission 14, a bar at 11 or 14 is returned, and
    // one at 15 gives null.
    return bar && bar->CurrentMission() <= mission ? bar : nullptr;
}

void AdvanceMission(plat::Component* taskbar, int mission) {
    // Numbers outside 1 to kMissionCount advance nothing, so 0 is harmless.
    if (mission < 1 || mission > kMissionCount) return;
    if (MissionLevel* bar = MissionNotPassed(taskbar, mission)) bar->ProgressInTask(mission);
}

void ShowOpenArea(plat::GameObject* content, plat::GameObject* bound, plat::GameObject* boundNoAnim) {
    if (content) content->SetActive(true);
    if (bound) bound->SetActive(true);
    if (boundNoAnim) boundNoAnim->SetActive(false);
}

void PutUnder(const std::vector<plat::Transform*>& pieces, plat::GameObject* bound) {
    // Without a border the pieces keep their present parent.
    if (!bound) return;
    for (plat::Transform* t : pieces)
        if (t) t->SetParent(bound);
}

// ---- Self-closing places ----

void SelfClosingPlace::Awake() {
    // The base runs first because it settles isUnlocked, which decides whether the collider is
    // looked up.
    UnlockPlaceCore::Awake();
    if (!isUnlocked) thisCollider = GetComponent<plat::Collider>();
}

void SelfClosingPlace::LeftUnpaid() {
    // Only the collider goes off; the object stays active, so the gate can bring the place back by
    // enabling the collider alone.
    if (thisCollider) thisCollider->SetEnabled(false);
}
