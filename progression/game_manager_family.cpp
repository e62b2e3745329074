// The game manager's breeding and family roster: the breeding panel's three ways to pay, the price by
// breeding level, the birth of a cub or an egg, the hand-over from cub to grown child, which cub can be
// fed, and the re-creation of the family from the saved counts.
#include <algorithm>
#include <string>

#include "family/child_controller.h"
#include "family/den_meat_stock.h"
#include "family/mother_controller.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "progression/game_manager_core.h"
#include "publisher/ads_manager.h"

namespace {

// A damaged save may count any number of children; a family is never larger than this.
constexpr int kMostChildren = 100;

// Index 0 stands on the waiting spot itself and later ones move out by whole steps: with the
// crocodile's grown-child step {4, 0, 0}, index 2 stands 8 units along x. The lion's cub step is
// all zeros, so its cubs share one point.
plat::Vec3 Spacing(const std::array<float, 3>& step, int i) {
    return plat::Vec3(step[0], step[1], step[2]) * static_cast<float>(i);
}

}  // namespace

// ---- The price ----

void GameManagerCore::SetChildCostForLevel() {
    // No branch covers a level below 2, where childCost keeps the value it already had. For the
    // lion, level 2 costs 250, level 3 costs 600, and level 4 or more costs 900.
    if (childLevelCost >= 4)
        childCost = traits.breedingPrices[2];
    else if (childLevelCost == 3)
        childCost = traits.breedingPrices[1];
    else if (childLevelCost == 2)
        childCost = traits.breedingPrices[0];
    ShowText(childCostText, std::to_string(childCost));
}

// ---- Breeding ----

bool GameManagerCore::CanBreed() const {
    // Which template must exist depends on the animal: an egg layer needs crocEgg, the others need
    // child. Each way to pay asks this first, so a scene that cannot breed takes no payment.
    const bool egg = playerController && playerController->traits.laysEgg;
    if (playerController && (egg ? static_cast<bool>(crocEgg) : static_cast<bool>(child))) return true;
    log().Warning("The " + std::string(animal.name) + " scene cannot breed: no player or no " + (egg ? "egg" : "cub") +
                  " template");
    return false;
}

void GameManagerCore::BreedWithRewardIsClicked() {
    if (!CanBreed()) return;
    // The breeding starts from the callback, not from the click. CanBreed is not asked again
    // there.
    Quorvel::AdsManager::ShowRewarded(*this, [this] { StartBreedingProcessWithReward(); });
}

void GameManagerCore::StartBreedingProcessWithReward() { StartBreeding(true); }

void GameManagerCore::BreedWithTicket() {
    // A ticket button left up after the last ticket went starts nothing.
    if (!CanBreed() || !ConsumeTicket()) return;
    // The order of the test above matters: CanBreed comes first, so a scene that cannot breed
    // never reaches ConsumeTicket and the ticket is kept.
    StartBreeding(true);
}

void GameManagerCore::StartBreedingProcess() {
    if (!CanBreed()) return;
    // Power equal to the price is enough; only less brings up the panel, and then nothing is
    // taken.
    if (powerAmount < childCost) {
        NoPowerPanelAppear();
        return;
    }
    // Payment has to come before StartBreeding, which raises childCost to the next level's price.
    // A lion at level 2 pays 250 here, and only afterwards does the label show 600.
    PlayerGivesPower(childCost, false);
    StartBreeding(true);
}

// The common end of the three ways to pay. It uses playerController without a test, so a caller
// must have passed CanBreed first.
void GameManagerCore::StartBreeding(bool flush) {
    SetActive(breedPanel, false);
    // Stays set until the birth is over; GiveControlBack clears it when a birth fails.
    if (camCam) camCam->notShowingPlayer = true;
    StartRoutine(playerController->StartBreedingProcessIE());
    // The level rises at the payment, not at the birth, so the next price holds even if the app
    // ends before the cub arrives.
    childLevelCost += 1;
    SetChildCostForLevel();
    store().SetInt(traits.childLevelKey, childLevelCost);
    // Paid for: the cub comes at the next load should the app end during the walk.
    store().SetInt(traits.pendingBirthKey, 1);
    // The raised level and the pending mark go out in one flush, after both are set.
    if (flush) store().Flush();
}

// Delivers a cub that was paid for but not born before the app ended. It changes the saved counts
// only, not childCount or childIndex, so it has to run before SetChilds reads those keys.
void GameManagerCore::CompletePendingBirth() {
    plat::KeyValueStore& s = store();
    if (s.GetInt(traits.pendingBirthKey) <= 0) return;
    // A negative saved count is taken as 0 before the cub is added, so -2 becomes 1.
    s.SetInt(traits.childCountKey, std::max(s.GetInt(traits.childCountKey), 0) + 1);
    s.SetInt(traits.childIndexKey, std::max(s.GetInt(traits.childIndexKey), 0) + 1);
    // Cleared before the flush that also writes the raised counts, so the same cub is not added
    // again at the next load.
    s.SetInt(traits.pendingBirthKey, 0);
    BirthCompletedAtLoad();
    s.Flush();
}

// ---- Births ----

ChildControllerCore* GameManagerCore::CubOf(plat::GameObject& copy) const {
    // The cub's component sits on the copy's first child object.
    plat::GameObject* first = copy.transform().childCount() > 0 ? copy.transform().GetChild(0) : nullptr;
    // Null both for a copy without child objects and for a first child without the component;
    // callers must test it.
    return first ? first->GetComponent<ChildControllerCore>() : nullptr;
}

// The way out of a failed birth: it undoes the camera flag set by StartBreeding and lets the
// player move. The pending mark stays 1 on these paths, so CompletePendingBirth can still deliver
// the cub.
void GameManagerCore::GiveControlBack() {
    if (playerController) playerController->StartMovementAfterBirth();
    if (camCam) camCam->notShowingPlayer = false;
}

void GameManagerCore::CreateChild() {
    if (!child) {
        log().Warning("The " + std::string(animal.name) + " scene has no cub template");
        GiveControlBack();
        return;
    }
    // Without a birth point the cub appears at the manager's own position, unturned.
    const plat::Vec3 at = childBirthT ? childBirthT->position() : transform().position();
    const plat::Quat turn = childBirthT ? childBirthT->rotation() : plat::Identity();
    plat::GameObject& copy = scene().Instantiate(child, at, turn);
    ChildControllerCore* cub = CubOf(copy);
    if (!cub) {
        log().Warning("The cub template " + child.name + " holds no cub");
        GiveControlBack();
        return;
    }
    // Nothing is counted until the copy has proved to hold a cub. The new cub joins the end of the
    // list, which keeps the eldest at the front.
    childCount += 1;
    childControllers.emplace_back(cub);
    StartRoutine(cub->GotoMeatPlace(afterBirthT));
    childIndex += 1;
    store().SetInt(traits.childCountKey, childCount);
    store().SetInt(traits.childIndexKey, childIndex);
    // The mark is cleared in the same flush as the new counts; left at 1, it would bring a second
    // cub at the next load.
    store().SetInt(traits.pendingBirthKey, 0);
    store().Flush();
}

// Only lays the egg. No count changes and the pending mark stays 1 until CreateCrocChild receives
// the hatched cub, so an app that ends in between still owes the cub.
void GameManagerCore::CreateCrocEgg() {
    if (!crocEgg) {
        log().Warning("The " + std::string(animal.name) + " scene has no egg template");
        GiveControlBack();
        return;
    }
    plat::GameObject& egg = scene().Instantiate(crocEgg);
    egg.SetActive(true);
    if (camCam) StartRoutine(camCam->FollowEggInCroc(&egg.transform()));
}

void GameManagerCore::CreateCrocChild(ChildControllerCore* childControllerCroc) {
    if (!childControllerCroc) {
        log().Warning("A hatched egg held no cub");
        GiveControlBack();
        return;
    }
    // From here the steps match CreateChild, except that the cub already exists and is sent off
    // without a birth point.
    childCount += 1;
    childControllers.emplace_back(childControllerCroc);
    StartRoutine(childControllerCroc->GotoMeatPlace(nullptr));
    childIndex += 1;
    store().SetInt(traits.childCountKey, childCount);
    store().SetInt(traits.childIndexKey, childIndex);
    store().SetInt(traits.pendingBirthKey, 0);
    // Runs ahead of the flush, so whatever it stores goes out together with the birth.
    Hatched();
    store().Flush();
    HatchedMission();
}

// ---- Growing up ----

void GameManagerCore::ChildGrows(ChildControllerCore* grown) {
    GrowthGuideStep();
    grownChildCount += 1;
    // Both counts stop at 0, so a list and counts that disagree cannot save a negative number.
    childIndex = std::max(childIndex - 1, 0);
    childCount = std::max(childCount - 1, 0);
    // The cub that grew leaves the queue (the eldest, unless the list went out of step).
    auto it = std::find_if(childControllers.begin(), childControllers.end(),
                           [grown](const plat::Handle<ChildControllerCore>& c) { return grown && c.get() == grown; });
    // A null or unknown cub matches nothing, and then the front entry leaves in its place, so the
    // list still shrinks by one.
    if (it != childControllers.end())
        childControllers.erase(it);
    else if (!childControllers.empty())
        childControllers.erase(childControllers.begin());
    // Has to follow the removal, so that the next cub in the queue becomes the one that can be
    // fed.
    CheckChildsCollider();
    store().SetInt(traits.childCountKey, childCount);
    store().SetInt(traits.grownChildCountKey, grownChildCount);
    store().SetInt(traits.childIndexKey, childIndex);
    AfterGrowthStored();
    store().Flush();
}

// Enables the collider of the first living, active cub only and then stops, so the queue is fed
// one cub at a time, front first.
void GameManagerCore::CheckChildsCollider() {
    for (const plat::Handle<ChildControllerCore>& c : childControllers) {
        if (!c || !c->gameObject().activeInHierarchy()) continue;
        c->EnableChildCollider();
        return;
    }
}

// ---- The family at load ----

void GameManagerCore::OpenMeatPlaceOnLoad() {
    // Sets the flag without testing it, which makes a later CheckGrowMeatManager do nothing.
    GrowMeatManagerManagerIsOn = true;
    if (meatPlaceManager) meatPlaceManager->MeetPlaceGetsUnlocked();
}

void GameManagerCore::SetChilds() {
    OpenMeatPlaceOnLoad();
    plat::KeyValueStore& s = store();
    // A damaged count is pulled into range: -3 gives 0 and 250 gives 100.
    childCount = std::clamp(s.GetInt(traits.childCountKey), 0, kMostChildren);
    childIndex = std::clamp(s.GetInt(traits.childIndexKey), 0, kMostChildren);
    if (childCount > 0 && !child) {
        log().Warning("The " + std::string(animal.name) + " scene has no cub template: its cubs wait");
    } else {
        const plat::Vec3 at = waitForMeatPlace ? waitForMeatPlace->position() : transform().position();
        const plat::Quat turn = waitForMeatPlace ? waitForMeatPlace->rotation() : plat::Identity();
        // With no cubs the loop runs zero times, so a missing template does no harm here.
        for (int i = 0; i < childCount; ++i) {
            plat::GameObject& copy = scene().Instantiate(child, at + Spacing(traits.childSpacing, i), turn);
            if (auto* body = copy.GetComponent<plat::Collider>()) body->SetEnabled(true);
            if (ChildControllerCore* cub = CubOf(copy)) childControllers.emplace_back(cub);
        }
    }
    for (const plat::Handle<ChildControllerCore>& c : childControllers)
        if (c) c->EnableMeatCanvas();
    CheckChildsCollider();
    firstChildEatenCount = std::max(s.GetInt(traits.firstChildEatenKey), 0);
    if (!childControllers.empty() && childControllers.front()) {
        // Kept one short of growCost: with a cost of 10, a saved 12 becomes 9, and one more meat
        // reaches the cost.
        ChildControllerCore& eldest = *childControllers.front();
        // A saved count past the cub's growth would never make it grow.
        firstChildEatenCount = std::min(firstChildEatenCount, eldest.growCost - 1);
        // Only the front cub takes over the saved meals; the manager and the cub continue from the
        // same number.
        eldest.numberOfEatenMeats = firstChildEatenCount;
    }
    grownChildCount = std::clamp(s.GetInt(traits.grownChildCountKey), 0, kMostChildren);
    if (grownChildCount > 0 && !grownChild) {
        log().Warning("The " + std::string(animal.name) + " scene has no grown-child template");
        // Leaving early skips only the grown children, which come last; the cubs are already set
        // up.
        return;
    }
    const plat::Vec3 at = waitForMeatPlace ? waitForMeatPlace->position() : transform().position();
    const plat::Quat turn = waitForMeatPlace ? waitForMeatPlace->rotation() : plat::Identity();
    for (int i = 0; i < grownChildCount; ++i)
        scene().Instantiate(grownChild, at + Spacing(traits.grownChildSpacing, i), turn).SetActive(true);
}

void GameManagerCore::CheckGrowMeatManager() {
    // The flag lets the meat place open once, whether from here or from OpenMeatPlaceOnLoad.
    if (GrowMeatManagerManagerIsOn) return;
    GrowMeatManagerManagerIsOn = true;
    if (meatPlaceManager) meatPlaceManager->MeetPlaceGetsUnlocked();
}

void GameManagerCore::MotherBackToSleep() {
    if (motherController) StartRoutine(motherController->MotherNeedsSleep());
}
