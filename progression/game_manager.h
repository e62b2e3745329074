#pragma once
// The lion scene's game manager.
#include <vector>

#include "progression/game_manager_profile.h"

class TaskbarManagerLion;

// The crocodile's buttons in the lion's scene, bound by name.
inline constexpr const char* kUnlockCrocLevel = "UnlockCrocLevel";
inline constexpr const char* kUnlockCrocLevelWithRewardIsClicked = "UnlockCrocLevelWithRewardIsClicked";

class GameManager : public GameManagerWithProfile {
public:
    GameManager() : GameManagerWithProfile(kLion) {}

    int& profileLevelLion = profileLevel;
    int& xpAmountLion = xpAmount;
    int bearLevelCost = 2000;  // the price of each other animal in this scene

    // Areas that only this scene's map extensions switch on.
    plat::GameObject* pond = nullptr;

    // The unlock places, in slot order.
    plat::Component* upgradeStoneManager = nullptr;
    plat::Component* breedManager = nullptr;
    plat::Component* extendShrineManager = nullptr;
    plat::Component* pondManager = nullptr;
    plat::Component* dangerFighterUnlocker = nullptr;
    plat::Component* tribeUnlocker = nullptr;

    std::vector<plat::GameObject*> crocPayButtons;
    plat::GameObject* crocPlayButton = nullptr;
    plat::GameObject* needsCrocPowerPanel = nullptr;
    TaskbarManagerLion* taskbarManager = nullptr;

    std::vector<plat::Handle<ChildControllerCore>>& childControllersLion = childControllers;

    void LoadEverything() override;
    void FirstLogin() override;
    void NeedsCrocPowerPanelAppear();
    void UpdatePowerLossForPond();

    // The animal chooser's buttons.
    void UnlockCrocLevel();
    void UnlockBearLevel();
    void UnlockCrocLevelWithRewardIsClicked();
    void UnlockCrocLevelWithReward();
    void NeedsCrocPowerPanelInButton();

    const plat::MethodTable* Methods() const override;

protected:
    plat::GameObject* ExtensionObject(ExtensionArea area) const override;
    TaskbarManagerCore* MissionBar() const override;
    void AfterCreation() override;
    void GrowthGuideStep() override;
    plat::Component* PlaceComponent(int place) const override;
};
