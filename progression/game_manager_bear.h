#pragma once
// The bear scene's game manager: four named places instead of slot lists, no profile, and its own
// order of loading.
#include <vector>

#include "progression/game_manager_core.h"

class GameManagerBear : public GameManagerCore {
public:
    GameManagerBear() : GameManagerCore(kBearManager) {}

    int& powerAmountBear = powerAmount;
    int& extendShrineLevelBear = extendShrineLevel;
    int& firstChildEatenCountBear = firstChildEatenCount;
    int& childLevelCostBear = childLevelCost;
    int& childIndexBear = childIndex;
    int& childCountBear = childCount;
    int& grownChildCountBear = grownChildCount;

    // Paid progress and price of the four places.
    int upgradeStoneAmountBear = 0;
    int breedAmountBear = 0;
    int shrineAmountBear = 0;
    int dangerFighterAmountBear = 0;
    int upgradeStoneCost = kBearStone.cost;
    int breedCost = kBearBreed.cost;
    int shrineCost = kBearShrine.cost;
    int dangerFighterCost = kBearDangerFighter.cost;
    plat::Text* upgradeStoneAmountText = nullptr;
    plat::Text* breedAmountText = nullptr;
    plat::Text* shrineAmountText = nullptr;
    plat::Text* dangerFighterAmountText = nullptr;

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

    void LoadEverything() override;
    void FirstLogin() override;
    void AddTwoToPowerAmount() { AddTwoUnitsToPower(); }
    // Re-creates the cubs and grown children of the saved roster.
    void SetChilds();

protected:
    std::vector<plat::GameObject*> AreasOfExtension(int level) const override;
    void ApplyLastExtension() override;

private:
    void LoadPlace(const BearPlace& place, int& amount, plat::Text* text);
    void WriteFirstRunPlace(const BearPlace& place, int& amount, plat::Text* text);
};
