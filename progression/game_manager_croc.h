#pragma once
// The crocodile's game manager, in the main scene and again in the sub-scene behind the portal.
#include <vector>

#include "progression/game_manager_profile.h"

class ArrowControllerFullCroc;
class TaskbarManagerCroc;

class GameManagerCroc : public GameManagerWithProfile {
public:
    GameManagerCroc() : GameManagerWithProfile(kCrocManager) {}

    int& powerAmountCroc = powerAmount;
    int& extendShrineLevelCroc = extendShrineLevel;
    int& firstChildEatenCountCroc = firstChildEatenCount;
    int& childLevelCostCroc = childLevelCost;
    int& childIndexCroc = childIndex;
    int& childCountCroc = childCount;
    int& grownChildCountCroc = grownChildCount;
    int& profileLevelCroc = profileLevel;
    int& xpAmountCroc = xpAmount;
    int lionLevelCost = 2000;  // the price of each other animal in this scene

    bool notInMainScene = false;  // this manager belongs to the sub-scene
    bool dangerManagerIsEnabled = false;
    plat::GameObject* dangerManager = nullptr;
    ArrowControllerFullCroc* arrowControllerFullCroc = nullptr;
    TaskbarManagerCroc* taskbarManagerCroc = nullptr;

    // Areas that only this scene's map extensions switch on.
    plat::GameObject* tribes = nullptr;

    std::vector<plat::GameObject*> lionPayButtons;
    plat::GameObject* lionPlayButton = nullptr;
    plat::GameObject* animalChoserHandTut = nullptr;
    plat::GameObject* needsLionPowerPanel = nullptr;

    void LoadEverything() override;
    void FirstLogin() override;
    // Restores the special cards the player has collected.
    void LoadSpecialCards();
    void NeedsLionPowerPanelAppear();

    const plat::MethodTable* Methods() const override;

protected:
    std::vector<plat::GameObject*> AreasOfExtension(int level) const override;
};
