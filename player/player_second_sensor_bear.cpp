#include "player/player_second_sensor_bear.h"

#include <string>

#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/player_controller_bear.h"
#include "progression/game_manager_bear.h"

GameManagerCore* PlayerSecondSensorBear::FindManager() {
    gameManagerBear = FindObjectOfType<GameManagerBear>();
    return gameManagerBear;
}

PlayerControllerCore* PlayerSecondSensorBear::Controller() const { return playerControllerBear; }

void PlayerSecondSensorBear::StateLoaded(bool firstRun) {
    if (firstRun) {
        store().SetInt("motherTutBear", 0);
        return;
    }
    if (store().GetInt("motherTutBear") > 0) {
        motherTutBear = true;
        SetActive(mother, true);
    }
}

void PlayerSecondSensorBear::FollowMother() {
    motherTutBear = true;
    if (camCam) RunHere(camCam->FollowMotherInCrocAndBear());
}

void PlayerSecondSensorBear::Start() {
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
        t.Add("MultipleMeatType1WithRewardIsClicked", &S::MultipleMeatType1WithRewardIsClicked)
            .Add("MultipleMeatType2WithRewardIsClicked", &S::MultipleMeatType2WithRewardIsClicked)
            .Add("MultipleMeatType3WithRewardIsClicked", &S::MultipleMeatType3WithRewardIsClicked)
            .Add("AddMultipleMeatType1", &S::AddMultipleMeatType1)
            .Add("AddMultipleMeatType2", &S::AddMultipleMeatType2)
            .Add("AddMultipleMeatType3", &S::AddMultipleMeatType3)
            .Add("SetMeatInsForFish", &S::SetMeatInsForFish);
        AddShopMethods(t, kBearSensor);
        return t;
    }();
    return &table;
}
