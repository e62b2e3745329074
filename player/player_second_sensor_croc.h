#pragma once
// The crocodile's body sensor (the crocodile main scene and the sub-scene): it eats zebra meat from
// deer corpses, bites breakable props, has no drinking at water and shows the mission arrow after its
// first deer meal outside the tutorial.
#include "player/player_second_sensor_savanna.h"

class GameManagerCroc;
class PlayerControllerCroc;

class PlayerSecondSensorCroc : public SavannaSensorCore {
public:
    PlayerSecondSensorCroc() : SavannaSensorCore(kCroc) {}

    int& meatCountZebraCroc = meatCounts[0];
    int& meatCountOstrichCroc = meatCounts[1];
    int& meatCountBuffaloCroc = meatCounts[2];
    int& capacityLevelCroc = capacityLevel;
    int& strengthLevelCroc = strengthLevel;
    int& addingMeatAcroc = addingMeat[0];
    int& addingMeatBcroc = addingMeat[1];
    bool missionArrowIsShown = false;

    // Found at creation.
    GameManagerCroc* gameManagerCroc = nullptr;

    // Scene data.
    PlayerControllerCroc* playerControllerCroc = nullptr;
    plat::Transform*& crocMouth = mouth;
    DenMeatStock*& zebraMeatCatcherCroc = meatCatchers[0];
    DenMeatStock*& ostrichMeatCatcherCroc = meatCatchers[1];
    DenMeatStock*& buffaloMeatCatcherCroc = meatCatchers[2];
    plat::Component*& arrowControllerFullCroc = guide;
    plat::Component*& taskbarManagerCroc = taskbar;
    plat::GameObject* missionArrow = nullptr;

    PlayerControllerCore* Controller() const override;
    const plat::MethodTable* Methods() const override;

protected:
    GameManagerCore* FindManager() override;
    bool Tutorial() const override;
    bool PropEntered(plat::Collider& other) override;
    void MealCompleted(int kind) override;
    void BeforeDelivery(int firstKindCount) override {
        DenGuideSteps(firstKindCount, &HuntGuideFlags::TargetIsUpgradeStone);
    }
    void MissionAdvanced(int mission) override;
};
