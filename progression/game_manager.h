#pragma once
// The lion scene's game manager.
#include <vector>

#include "progression/game_manager_profile.h"

class GameManager : public GameManagerWithProfile {
public:
    GameManager() : GameManagerWithProfile(kLionManager) {}

    int& profileLevelLion = profileLevel;
    int& xpAmountLion = xpAmount;
    int bearLevelCost = 2000;  // the price of each other animal in this scene

    // Areas that only this scene's map extensions switch on.
    plat::GameObject* pond = nullptr;

    std::vector<plat::GameObject*> crocPayButtons;
    plat::GameObject* crocPlayButton = nullptr;
    plat::GameObject* needsCrocPowerPanel = nullptr;

    void LoadEverything() override;
    void FirstLogin() override;
    void NeedsCrocPowerPanelAppear();

    const plat::MethodTable* Methods() const override;

protected:
    std::vector<plat::GameObject*> AreasOfExtension(int level) const override;
    void AfterCreation() override;
};
