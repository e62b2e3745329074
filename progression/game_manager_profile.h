#pragma once
// What the lion's and the crocodile's game managers share beyond the core: the unlock slots kept as
// lists, the first-run tutorial flags, the bear's buttons and the experience profile.
#include <vector>

#include "progression/game_manager_core.h"
#include "progression/guide_steps.h"

// The lion's and crocodile's bear button, bound by name in the scenes.
inline constexpr const char* kUnlockBearLevel = "UnlockBearLevel";

class GameManagerWithProfile : public GameManagerCore {
public:
    using GameManagerCore::GameManagerCore;

    bool childTutIsDone = false;

    // Unlock slots: paid progress (kept by the ledger), price and label of each slot.
    std::vector<int>& unlockAmounts = ledger.paid;
    std::vector<int> unlockCosts;
    std::vector<plat::Text*> unlockAmountTexts;

    // Areas that the map extensions switch on in both scenes.
    plat::GameObject* ostriches = nullptr;
    plat::GameObject* ostrichMeatUI = nullptr;
    plat::GameObject* huntermans = nullptr;
    plat::GameObject* preyDangers = nullptr;
    plat::GameObject* vultures = nullptr;
    plat::GameObject* ostrichGrowManager = nullptr;
    plat::GameObject* animalChooser = nullptr;
    plat::GameObject* buffalos = nullptr;
    plat::GameObject* buffaloMeatUI = nullptr;
    plat::GameObject* dangerFighter = nullptr;
    plat::GameObject* buffaloGrowManager = nullptr;

    // The other animals' buttons (the bear in both scenes).
    std::vector<plat::GameObject*> bearPayButtons;
    plat::GameObject* bearPlayButton = nullptr;

    // Experience profile. The lion's and crocodile's suffixed names are these fields.
    int profileLevel = 1;
    int xpAmount = 0;
    int currentMaxXP = 100;
    std::vector<int> allMaxXP;  // experience needed per level; entry 0 is level 1
    std::vector<plat::GameObject*> profileIcons;
    std::vector<plat::GameObject*> xpIcons;
    plat::Text* xpAmountText = nullptr;
    plat::Text* profileLevelText = nullptr;
    plat::Image* xpLine = nullptr;

    void FirstProfileLogin();
    void LoadProfile();
    void AddFiveToXP();
    void SaveProfileLevel();
    void SaveXPamount();
    void EnableXPicons(int n);

    // Power in steps of two (named AddFiveToPowerAmount in these scenes).
    void AddFiveToPowerAmount();

    // Unlock slots.
    void UpdatePowerLossForTribeHouse();
    void SaveUnlockAmount(int n);
    bool CheckDangerFighterUnlock() const;
    bool CheckTribeHouseUnlock() const;

    static const plat::MethodTable& Table();

    // The scene's first-run guide: the one the guides' rig placed, else the first that answers.
    plat::Component* Guide() const override;
    plat::Component* guideArrow = nullptr;

protected:
    plat::GameObject* ExtensionObject(ExtensionArea area) const override;
    void LoadSlots();
    void WriteFirstRunSlots();
    void ShowSlot(size_t i);
    int PlaceCost(int place) const override;
    void ShowPlaceAmount(int place) override;
    std::string PlaceProgressKey(int place) const override;
    void ShowBearBought();
    // The level's badge, the level label and the experience readout.
    void SetBadge(int level, bool on);
    void ShowLevel();
    void ShowExperience();
};
