#pragma once
// The bear scene's game manager: four named places instead of slot lists, no profile, and its own
// order of loading.
#include <vector>

#include "progression/game_manager_core.h"

class PlayerSecondSensorBear;

class GameManagerBear : public GameManagerCore {
public:
    GameManagerBear() : GameManagerCore(kBear) {}

    int& powerAmountBear = powerAmount;
    int& extendShrineLevelBear = extendShrineLevel;
    int& firstChildEatenCountBear = firstChildEatenCount;
    int& childLevelCostBear = childLevelCost;
    int& childIndexBear = childIndex;
    int& childCountBear = childCount;
    int& grownChildCountBear = grownChildCount;

    // Paid progress (kept by the ledger, in the places' order) and price of the four places.
    int& upgradeStoneAmountBear = ledger.paid[0];
    int& breedAmountBear = ledger.paid[1];
    int& shrineAmountBear = ledger.paid[2];
    int& dangerFighterAmountBear = ledger.paid[3];
    int upgradeStoneCost = kBearStone.cost;
    int breedCost = kBearBreed.cost;
    int shrineCost = kBearShrine.cost;
    int dangerFighterCost = kBearDangerFighter.cost;
    plat::Text* upgradeStoneAmountText = nullptr;
    plat::Text* breedAmountText = nullptr;
    plat::Text* shrineAmountText = nullptr;
    plat::Text* dangerFighterAmountText = nullptr;
    // The four places, and the body sensor that pays into them.
    plat::Component* upgradeStoneManagerBear = nullptr;
    plat::Component* breedManagerBear = nullptr;
    plat::Component* extendShrineManagerBear = nullptr;
    plat::Component* dangerFighterUnlockerBear = nullptr;
    UnlockPayer*& playerSecondSensorBear = playerSecondSensor;

    // Areas that the map extensions switch on, and the extension button that the last one removes.
    plat::GameObject* secondPreyGroup = nullptr;
    plat::GameObject* meatType2UI = nullptr;
    plat::GameObject* huntermans = nullptr;
    plat::GameObject* preyDangers = nullptr;
    plat::GameObject* vultures = nullptr;
    plat::GameObject* secondPreyGrowManager = nullptr;
    plat::GameObject* thirdPreyGroup = nullptr;
    plat::GameObject* meatType3UI = nullptr;
    plat::GameObject* dangerFighter = nullptr;
    plat::GameObject* animalChooser = nullptr;
    plat::GameObject* tribes = nullptr;
    plat::GameObject* thirdPreyGrowManager = nullptr;
    plat::GameObject* extendMapButton = nullptr;

    // The extension offer that opens by itself near the den once the bear can afford the next one.
    float showDelta = 5;
    bool warningForLevel2IsDone = false;
    bool warningForLevel3IsDone = false;
    bool warningForLevel4IsDone = false;
    plat::GameObject* shrineHandTut = nullptr;

    void LoadEverything() override;
    void FirstLogin() override;
    void AddTwoToPowerAmount() { AddTwoUnitsToPower(); }
    PlayerControllerCore*& playerControllerBear = playerController;
    std::vector<plat::Handle<ChildControllerCore>>& childControllersBear = childControllers;

    // Runs after every saved change of power: once per run and extension, an affordable extension
    // is offered (from the mate tutorial on).
    void CheckIfPowerIsEnoughToExtend();
    plat::Routine ShowExtensionPanel();
    // A fight puts the offer off by another 5 s.
    void ResetShowExtensionPanelTime() override;
    void Awake() override;
    const plat::MethodTable* Methods() const override;

    void SaveStoneAmount() { SavePlaceProgress(kStone); }
    void SaveBreedAmount() { SavePlaceProgress(kBreed); }
    void SaveShrineAmount() { SavePlaceProgress(kShrine); }
    void SaveDangerFighterAmount() { SavePlaceProgress(kDangerFighter); }

protected:
    plat::GameObject* ExtensionObject(ExtensionArea area) const override;
    void BeforeExtension(int level) override;
    void PowerSaved() override { CheckIfPowerIsEnoughToExtend(); }
    void ApplyLastExtension() override;
    // The bear opens the meat place at load without marking it open: the first newborn's arrival
    // of the run opens it once more.
    void OpenMeatPlaceOnLoad() override;
    int PlaceCost(int place) const override;
    void ShowPlaceAmount(int place) override;
    std::string PlaceProgressKey(int place) const override;
    plat::Component* PlaceComponent(int place) const override;

private:
    PlayerSecondSensorBear* bodySensor_ = nullptr;
    // The places' indices in kBearPlaces.
    static constexpr int kStone = 0, kBreed = 1, kShrine = 2, kDangerFighter = 3;
    struct Counter {
        const BearPlace& place;
        int GameManagerBear::*cost;
        plat::Text* GameManagerBear::*text;
        plat::Component* GameManagerBear::*component;
    };
    static const Counter* CounterOf(int place);

    void LoadPlace(int place);
    void WriteFirstRunPlace(int place);
};
