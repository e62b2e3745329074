/*
 * Adds the crocodile's own reactions to the shared sensor: biting props, guide steps after a meal
 * and the mission arrow. FindManager stores the typed manager that Tutorial reads, so until Awake
 * has called it the sensor acts as if outside the tutorial.
 */
#include "player/player_second_sensor_croc.h"

#include "player/player_controller_croc.h"
#include "progression/game_manager_croc.h"

GameManagerCore* PlayerSecondSensorCroc::FindManager() {
    gameManagerCroc = FindObjectOfType<GameManagerCroc>();
    return gameManagerCroc;
}

PlayerControllerCore* PlayerSecondSensorCroc::Controller() const { return playerControllerCroc; }

bool PlayerSecondSensorCroc::Tutorial() const { return gameManagerCroc && gameManagerCroc->tutorial; }

bool PlayerSecondSensorCroc::PropEntered(plat::Collider& other) {
    if (!other.gameObject().CompareTag("Breakable")) return false;
    // The break animation's last event switches the body trigger on again.
    if (playerControllerCroc) playerControllerCroc->SetProp(&other.gameObject());
    DisableSecondCollider();
    return true;
}

void PlayerSecondSensorCroc::MealCompleted(int kind) {
    if (kind != 0) return;
    if (Tutorial()) {
        HuntGuideFlags* guide = GuideFlags();
        if (!guide) return;
        if (!guide->childTutIsDone) {
            // With zebra meat already counted, say 2, the guide shows text 3; with a count of 0 it
            // shows text 1.
            guide->TargetIsHaven(meatCountZebraCroc != 0 ? 3 : 1);
        } else if (!guide->deersTutsIsDone) {
            guide->deersTutsIsDone = true;
            guide->TargetIsMeatPlaceAgain();
        }
        return;
    }
    if (missionArrowIsShown) return;
    // Set before the mission is checked, so the first deer meal outside the tutorial uses up the
    // one chance, even if the bar is not at mission 1.
    missionArrowIsShown = true;
    auto* bar = MissionLevelOf(taskbar);
    if (bar && bar->CurrentMission() == 1) SetActive(missionArrow, true);
}

void PlayerSecondSensorCroc::MissionAdvanced(int mission) {
    if (mission == 1) SetActive(missionArrow, false);
}

const plat::MethodTable* PlayerSecondSensorCroc::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t(&SavannaSensorCore::Table());
        AddShopMethods(t, kCroc.shop);
        return t;
    }();
    return &table;
}
