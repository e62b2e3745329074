/*
 * Decides at the gate whether the guarded place's trigger opens, and carries out the top-up
 * offered when it doesn't. The two classes meet in rewardedOnce: TopUp sets it, and OnTriggerEnter
 * then skips the price check. Opening the trigger takes no power; it only lets the place start its
 * own payment. FreeUnlock is a separate path that opens the area without that payment.
 */
#include "progression/unlock_gate.h"

#include "platform/scene.h"
#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/player_controller_croc.h"
#include "progression/game_manager_croc.h"
#include "progression/taskbar_manager.h"
#include "progression/unlock_place.h"
#include "publisher/ads_manager.h"

// ---- The gate ----

void FreeUnlockManager::Awake() {
    // Either may stay null: the gate then skips the attack check or the price check.
    playerControllerCroc = FindObjectOfType<PlayerControllerCroc>();
    gameManager = FindObjectOfType<GameManagerCroc>();
}

void FreeUnlockManager::OnTriggerEnter(plat::Collider& other) {
    if (playerControllerCroc && playerControllerCroc->isAttacking) return;
    if (!other.gameObject().CompareTag("PlayerAttacker")) return;
    const bool toppedUp = freeUnlocker && freeUnlocker->rewardedOnce > 0;
    // The comparison is strict: with 300 left to pay, 299 power shows the panel and 300 opens the
    // trigger.
    if (!toppedUp && gameManager && gameManager->powerAmountCroc < gameManager->TheUnlockCost(unlockCostIndex)) {
        if (panel) panel->SetActive(true);
        return;
    }
    if (unlockerCollider) unlockerCollider->SetEnabled(true);
}

void FreeUnlockManager::OnTriggerExit(plat::Collider& other) {
    if (other.gameObject().CompareTag("PlayerAttacker") && panel) panel->SetActive(false);
}

// ---- The top-up offer ----

void FreeUnlocker::ButtonIsClicked() {
    // The power comes from the callback, not from the click itself.
    Quorvel::AdsManager::ShowRewarded(*this, [this] { AddPower(); });
}

void FreeUnlocker::AddPower() { TopUp(false); }

void FreeUnlocker::AddPowerWithTicket() {
    // Without a ticket in stock the ticket control gives nothing.
    if (!gameManagerCroc || gameManagerCroc->ticketsCount <= 0) return;
    TopUp(true);
}

void FreeUnlocker::TopUp(bool withTicket) {
    // A flag rather than a count: a second top-up leaves it at 1.
    rewardedOnce = 1;
    if (unlockerCollider) unlockerCollider->SetEnabled(true);
    if (gameManagerCroc) {
        gameManagerCroc->PlayerRecivePower(addingPowerAmount);
        if (withTicket) gameManagerCroc->ConsumeTicket();
    }
    if (powerConAnimator) powerConAnimator->SetTrigger("Receive");
    gameObject().SetActive(false);
}

void FreeUnlocker::FreeUnlock() {
    ShowOpenArea(env, bound, boundNoAnim);
    if (hasMoreStuff) AddMoreStuff();
    // A mission the bar has passed is left alone: with taskLevel 14, a bar at 15 gives null here.
    if (MissionLevel* bar = MissionNotPassed(taskbarManagerCroc, taskLevel)) bar->InvokeMission(taskLevel);
    if (cameraPlace && camCam) camCam->ShowUnlockPlace(cameraPlace);
    // The name is part of the key: "Safari" gives "SafariUnlockedCroc".
    store().SetInt(placeName + "UnlockedCroc", 1);
    store().Flush();
    if (gameManagerCroc) gameManagerCroc->MakeAppearSound();
    // The paid place goes off as well, so it can't start a payment for an area that is already
    // open.
    if (normalUnlocker) normalUnlocker->SetActive(false);
    gameObject().SetActive(false);
}

void FreeUnlocker::AddMoreStuff() { PutUnder(moreStuff, bound); }

const plat::MethodTable* FreeUnlocker::Methods() const {
    static const plat::MethodTable table = plat::MethodTable()
                                               .Add(kButtonIsClicked, &FreeUnlocker::ButtonIsClicked)
                                               .Add("AddPower", &FreeUnlocker::AddPower)
                                               .Add(kAddPowerWithTicket, &FreeUnlocker::AddPowerWithTicket)
                                               .Add("FreeUnlock", &FreeUnlocker::FreeUnlock);
    return &table;
}
