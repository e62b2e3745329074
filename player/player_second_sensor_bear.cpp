/*
 * Runs the bear's own steps around the shared sensor: the mother shot, fishing and the carried
 * fish. StateLoaded restores motherTutBear from the save; while it is false, Start and
 * BeforeDelivery can begin the shot through FollowMother. The stored flag, together with the key
 * for her sleep, decides what a reload shows. Drinking is blocked while the controller's isFishing
 * is set, and a fish delivery clears it.
 */
#include "player/player_second_sensor_bear.h"

#include <string>

#include "family/mother_controller.h"
#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/hunt_traits.h"
#include "player/meat_offer_names.h"
#include "player/player_controller_bear.h"
#include "progression/game_manager_bear.h"

GameManagerCore* PlayerSecondSensorBear::FindManager() {
    gameManagerBear = FindObjectOfType<GameManagerBear>();
    return gameManagerBear;
}

PlayerControllerCore* PlayerSecondSensorBear::Controller() const { return playerControllerBear; }

void PlayerSecondSensorBear::StateLoaded(bool firstRun) {
    if (firstRun) {
        // Writes an explicit 0 and stops, as a first run has no earlier state to restore.
        store().SetInt(kMotherTutBearKey, 0);
        return;
    }
    if (store().GetInt(kMotherTutBearKey) > 0) {
        motherTutBear = true;
        SetActive(mother, true);
        // Shown but not yet asleep: her rescue starts again.
        if (!store().HasKey(kMotherSleepsBearKey)) SetActive(familyDangers, true);
    }
}

void PlayerSecondSensorBear::FollowMother() {
    // Set before the shot so that Start and BeforeDelivery do not begin it twice; without a camera
    // the step still counts as done.
    motherTutBear = true;
    // Stored at once: a reload before she sleeps shows her again with her dangers.
    store().SetInt(kMotherTutBearKey, 1);
    store().Flush();
    if (camCam) RunHere(camCam->FollowMotherInCrocAndBear());
}

void PlayerSecondSensorBear::Start() {
    // Catches a start with exactly one fish counted and the shot not yet begun; a count of 0 or 2
    // leaves it to BeforeDelivery.
    if (!motherTutBear && meatCountType1Bear == 1) FollowMother();
}

void PlayerSecondSensorBear::WaterEntered(plat::Collider& water) {
    if (playerControllerBear && playerControllerBear->isFishing) return;
    DrinkAt(water);
}

void PlayerSecondSensorBear::BeforeDelivery(int firstKindCount) {
    if (!motherTutBear && firstKindCount == 0) FollowMother();
}

void PlayerSecondSensorBear::Delivered(int kind) {
    // Kind 0, the fish, ends fishing; the other meats leave the flag alone.
    if (kind == 0 && playerControllerBear) playerControllerBear->isFishing = false;
}

void PlayerSecondSensorBear::MultipliedMeat(int kind) {
    if (kind == 0) log().Info(std::to_string(capacityLevel) + "   " + std::to_string(meatMultiplier));
}

void PlayerSecondSensorBear::SetMeatInsForFish(plat::GameObject* theFish) {
    hasMeat = true;
    meatIns = theFish;
}

const plat::MethodTable* PlayerSecondSensorBear::Methods() const {
    static const plat::MethodTable table = [] {
        using S = PlayerSecondSensorBear;
        plat::MethodTable t(&PlayerSecondSensorCore::Table());
        // Entry i of offerMethods and of kBearMeatChanges must belong to kind i, since the methods
        // bound here pass that index on.
        t.Add(kBearHunt.offerMethods[0], &S::MultipleMeatType1WithRewardIsClicked)
            .Add(kBearHunt.offerMethods[1], &S::MultipleMeatType2WithRewardIsClicked)
            .Add(kBearHunt.offerMethods[2], &S::MultipleMeatType3WithRewardIsClicked)
            .Add("AddMultipleMeatType1", &S::AddMultipleMeatType1)
            .Add("AddMultipleMeatType2", &S::AddMultipleMeatType2)
            .Add("AddMultipleMeatType3", &S::AddMultipleMeatType3)
            .Add("SetMeatInsForFish", &S::SetMeatInsForFish)
            .Add("StopGivingMeatType1", &S::StopGivingMeatType1)
            .Add("StopGivingMeatType2", &S::StopGivingMeatType2)
            .Add("StopGivingMeatType3", &S::StopGivingMeatType3)
            .Add(kBearMeatChanges[0], &S::ChangeMeatType1Amount)
            .Add(kBearMeatChanges[1], &S::ChangeMeatAmountType2)
            .Add(kBearMeatChanges[2], &S::ChangeMeatAmountType3);
        AddShopMethods(t, kBear.shop);
        return t;
    }();
    return &table;
}
