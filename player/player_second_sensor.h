#pragma once
// The lion's body sensor (the lion scene): zebra, ostrich and buffalo meat, the guide's steps at the
// den, at corpses, at dangers and at water, and the dropped zebra meat it switches on in turn.
#include <vector>

#include "player/player_second_sensor_savanna.h"

class GameManager;
class PlayerController;

class PlayerSecondSensor : public SavannaSensorCore {
public:
    PlayerSecondSensor() : SavannaSensorCore(kLion) {}

    int& meatCountZebra = meatCounts[0];
    int& meatCountOstrich = meatCounts[1];
    int& meatCountBuffalo = meatCounts[2];
    int& addingMeatAlion = addingMeat[0];
    int& addingMeatBlion = addingMeat[1];

    // Guide flags (the guide sets them as its steps are done).
    bool meatOnGroundIsSeen = false;
    bool lakeIsSeen = false;
    bool dontShowFirstDanger = false;

    // Found at creation.
    GameManager* gameManager = nullptr;

    // Scene data.
    PlayerController* playerController = nullptr;
    plat::Transform*& lionMouth = mouth;
    DenMeatStock*& zebraMeatCatcher = meatCatchers[0];
    DenMeatStock*& ostrichMeatCatcher = meatCatchers[1];
    DenMeatStock*& buffaloMeatCatcher = meatCatchers[2];
    plat::Component*& playerArrowController = guide;
    plat::Component*& taskbarManager = taskbar;
    plat::GameObject* firstDangerWarner = nullptr;
    std::vector<plat::GameObject*> randomMeatsType1;
    int randomMeat1Index = 0;

    void EnableRandomMeat1();

    PlayerControllerCore* Controller() const override;
    const plat::MethodTable* Methods() const override;

protected:
    GameManagerCore* FindManager() override;
    bool Tutorial() const override;
    void WaterEntered(plat::Collider& water) override;
    void DangerTouched() override;
    void MealCompleted(int kind) override;
    void BeforeDelivery(int firstKindCount) override;
};
