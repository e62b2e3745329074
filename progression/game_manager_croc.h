#pragma once
// The crocodile's game manager, in the main scene and again in the sub-scene behind the portal.
#include <vector>

#include "progression/game_manager_profile.h"

class ArrowControllerFullCroc;
class TaskbarManagerCroc;

// The achievement of a huge prey's first kill (counted from 0), as a killed huge prey asks for it.
inline constexpr const char* kEnableAchievement = "EnableAchievement";

// Buttons bound by name in the crocodile's scenes.
inline constexpr const char* kBreedWithTicketIsClicked = "BreedWithTicketIsClicked";
inline constexpr const char* kExtendWithTicketIsClicked = "ExtendWithTicketIsClicked";
inline constexpr const char* kDisableExtendPanel = "DisableExtendPanel";
inline constexpr const char* kChooseLevelLevel = "ChooseLevelLevel";
inline constexpr const char* kUnlockLionLevel = "UnlockLionLevel";
inline constexpr const char* kUnlockBearLevelWithRewardIsClicked = "UnlockBearLevelWithRewardIsClicked";

// The achievement icons that a huge prey's first kill switches on, counted from 0.
class Achievements {
public:
    virtual void EnableAchievement(int index) = 0;

protected:
    ~Achievements() = default;
};

class GameManagerCroc : public GameManagerWithProfile, public Achievements {
public:
    GameManagerCroc() : GameManagerWithProfile(kCroc) {}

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

    // The unlock places, in slot order.
    plat::Component* upgradeStoneManagerCroc = nullptr;
    plat::Component* breedManagerCroc = nullptr;
    plat::Component* extendShrineManagerCroc = nullptr;
    plat::Component* dangerFighterUnlockerCroc = nullptr;
    plat::Component* tribeUnlockerCroc = nullptr;
    plat::Component* snakeUnlockerCroc = nullptr;
    plat::Component* safariUnlockerCroc = nullptr;
    plat::Component* dungeonUnlocker = nullptr;
    plat::Component* villageUnlocker = nullptr;
    plat::Component* monkeyUnlocker = nullptr;
    UnlockPayer*& playerSecondSensorCroc = playerSecondSensor;

    std::vector<plat::GameObject*> lionPayButtons;
    plat::GameObject* lionPlayButton = nullptr;
    plat::GameObject* animalChoserHandTut = nullptr;
    plat::GameObject* needsLionPowerPanel = nullptr;
    // The panel with the store review button, shown after the first map extension.
    plat::GameObject* rateUsPanel = nullptr;

    // The family under the crocodile's names.
    plat::Template& crocChild = child;
    plat::Template& grownCrocChild = grownChild;
    PlayerControllerCore*& playerControllerCroc = playerController;
    std::vector<plat::Handle<ChildControllerCore>>& childControllersCroc = childControllers;

    // The special cards collected as pickups, one trophy icon per huge prey (its number - 1) and the
    // ring of ten water splashes.
    std::vector<plat::GameObject*> specialCards;
    std::vector<plat::GameObject*> achivements;
    std::vector<plat::ParticleSystem*> waterExplosions;
    int waterIndex = 0;

    void LoadEverything() override;
    void FirstLogin() override;
    // Restores the special cards the player has collected.
    void LoadSpecialCards();
    void EnableSpecialCard(int index);
    void EnableAchievement(int index) override;
    // A splash at t's ground position, from the next effect of the ring.
    void ExplodeWaterMain(plat::GameObject* t);
    void CrocChildGrows(ChildControllerCore* grown = nullptr) { ChildGrows(grown); }
    void BreedWithTicketIsClicked() { BreedWithTicket(); }
    void NeedsLionPowerPanelAppear();

    // The animal chooser's buttons.
    void ChooseLevelLevel(int levelNumber) { ChooseLevel(levelNumber); }
    void UnlockBearLevel();
    void UnlockLionLevel();
    void UnlockBearLevelWithRewardIsClicked();
    void UnlockBearLevelWithReward();
    void NeedsLionPowerPanelInButton();

    // Map extensions: the crocodile's names of the shared purchases, and the offer closed shortly
    // after a press.
    void ExtendWithTicketIsClicked() { ExtendWithTicket(); }
    void DisableExtendPanel();
    plat::Routine DisablePanelIE();

    // The five closed areas.
    void UpdatePowerLossForSnake();
    void UpdatePowerLossForSafari();
    void UpdatePowerLossForDungeon();
    void UpdatePowerLossForVillage();
    void UpdatePowerLossForMonkeyLand();
    bool CheckSnakeHouseUnlock() const;
    bool CheckSafariUnlock() const;
    bool CheckDungeonUnlock() const;
    bool CheckVillageUnlock() const;
    bool CheckMonkeyLandUnlock() const;
    // What is left to pay of slot n's price.
    int TheUnlockCost(int n) const;

    const plat::MethodTable* Methods() const override;

protected:
    plat::GameObject* ExtensionObject(ExtensionArea area) const override;
    TaskbarManagerCore* MissionBar() const override;
    plat::Component* PlaceComponent(int place) const override;
    void GrowthGuideStep() override;
    void AfterGrowthStored() override;
    void OpenMeatPlaceOnLoad() override;
    void Hatched() override;
    void HatchedMission() override;
    void BirthCompletedAtLoad() override;
};
