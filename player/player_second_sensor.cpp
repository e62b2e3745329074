/*
 * Moves the lion's tutorial on from sensor events and switches on the dropped meat in rotation.
 * Apart from DenGuideSteps, the steps given here first check Tutorial() and the guide, and flags
 * kept here or in the guide hold back a repeat. MealCompleted sets zebrasTutsIsDone, which lets
 * BeforeDelivery give the last meat step.
 */
#include "player/player_second_sensor.h"

#include "player/player_controller.h"
#include "progression/game_manager.h"

GameManagerCore* PlayerSecondSensor::FindManager() {
    gameManager = FindObjectOfType<GameManager>();
    return gameManager;
}

PlayerControllerCore* PlayerSecondSensor::Controller() const { return playerController; }

bool PlayerSecondSensor::Tutorial() const { return gameManager && gameManager->tutorial; }

void PlayerSecondSensor::WaterEntered(plat::Collider& water) {
    SwitchInterTimerOn();
    DrinkAt(water);
    if (Tutorial() && meatCountZebra >= 2 && !dontShowFirstDanger) {
        // Set whether or not a guide is found, so later water contacts skip the warning.
        dontShowFirstDanger = true;
        SetActive(firstDangerWarner, true);
        if (HuntGuideFlags* guide = GuideFlags()) guide->TargetIsHaven(5);
    }
}

void PlayerSecondSensor::DangerTouched() {
    if (Tutorial() && !meatOnGroundIsSeen) {
        meatOnGroundIsSeen = true;
        if (HuntGuideFlags* guide = GuideFlags()) guide->TargetIsMeat();
    }
}

void PlayerSecondSensor::MealCompleted(int kind) {
    if (kind != 0 || !Tutorial()) return;
    HuntGuideFlags* guide = GuideFlags();
    if (!guide) return;
    // The haven step is 3 when the zebra count is not 0, otherwise 1. If the next condition holds
    // too, its call is made second.
    if (!meatAndHoleTutisDone) guide->TargetIsHaven(meatCountZebra != 0 ? 3 : 1);
    if (guide->childTutIsDone && !guide->zebrasTutsIsDone) {
        guide->zebrasTutsIsDone = true;
        guide->TargetIsMeatPlaceAgain();
    }
}

void PlayerSecondSensor::BeforeDelivery(int firstKindCount) {
    DenGuideSteps(firstKindCount, lakeIsSeen ? &HuntGuideFlags::TargetIsUpgradeStone : &HuntGuideFlags::TargetIsLake);
    HuntGuideFlags* guide = GuideFlags();
    if (Tutorial() && guide && guide->zebrasTutsIsDone && !guide->lastMeatTut) {
        guide->lastMeatTut = true;
        guide->TargetIsMeatPlaceAgain();
    }
}

void PlayerSecondSensor::EnableRandomMeat1() {
    if (randomMeatsType1.empty()) return;
    // An index set from outside may not fit the list, so it restarts at 0. With three entries, the
    // calls switch on 0, 1, 2, then 0 again.
    if (randomMeat1Index < 0 || randomMeat1Index >= static_cast<int>(randomMeatsType1.size())) randomMeat1Index = 0;
    SetActive(randomMeatsType1[randomMeat1Index], true);
    randomMeat1Index += 1;
    if (randomMeat1Index >= static_cast<int>(randomMeatsType1.size())) randomMeat1Index = 0;
}

const plat::MethodTable* PlayerSecondSensor::Methods() const {
    // Built once on the first call and shared by every lion sensor, with the savanna table as its
    // parent.
    static const plat::MethodTable table = [] {
        plat::MethodTable t(&SavannaSensorCore::Table());
        t.Add("EnableRandomMeat1", &PlayerSecondSensor::EnableRandomMeat1);
        AddShopMethods(t, kLion.shop);
        return t;
    }();
    return &table;
}
