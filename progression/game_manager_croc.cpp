#include "progression/game_manager_croc.h"

#include <array>

#include "platform/store.h"

void GameManagerCroc::LoadEverything() {
    LoadProfile();
    LoadPower();
    LoadSpecialCards();
    // The sub-scene keeps its own look: slots, prices, extensions and buttons stay as its data sets them.
    if (notInMainScene) return;
    LoadSlots();
    LoadBreedingLevel();
    LoadExtensionLevel();
    if (store().GetInt("DangerManagerIsEnabled") > 0) {
        dangerManagerIsEnabled = true;
        SetActive(dangerManager, true);
    }
    ShowBearBought();
    if (store().HasKey(kLionBoughtKey)) {
        SetActive(lionPayButtons, false);
        SetActive(lionPlayButton, true);
    }
}

void GameManagerCroc::FirstLogin() {
    FirstProfileLogin();
    WriteFirstRunPower();
    WriteFirstRunRoster();
    store().SetInt("GrowManagerIsUnlockedCroc", 0);
    WriteFirstRunBreedingLevel();
    WriteFirstRunGrownChildren();
    WriteFirstRunExtension();
    WriteFirstRunSlots();
    WriteFirstRunHugePreyFlags();
    store().SetInt("DangerManagerIsEnabled", 0);
    // The first scene of every install: its starting ticket stock comes from the scene.
    store().SetInt(kTicketsKey, ticketsCount);
    store().Flush();
}

void GameManagerCroc::LoadSpecialCards() {
    // The collected special cards are shown here once the cards are in the game.
}

std::vector<plat::GameObject*> GameManagerCroc::AreasOfExtension(int level) const {
    if (level == 1) {
        std::vector<plat::GameObject*> areas{ostriches, ostrichMeatUI, huntermans, preyDangers, vultures,
                                             ostrichGrowManager};
        // Only the scene with the guide offers the animal chooser here.
        if (arrowControllerFullCroc) areas.push_back(animalChooser);
        return areas;
    }
    return {buffalos, buffaloMeatUI, dangerFighter, tribes, buffaloGrowManager};
}

plat::Component* GameManagerCroc::PlaceComponent(int place) const {
    const std::array<plat::Component*, 10> slots{upgradeStoneManagerCroc, breedManagerCroc, extendShrineManagerCroc,
                                                 dangerFighterUnlockerCroc, tribeUnlockerCroc, snakeUnlockerCroc,
                                                 safariUnlockerCroc, dungeonUnlocker, villageUnlocker, monkeyUnlocker};
    return place >= 0 && static_cast<size_t>(place) < slots.size() ? slots[place] : nullptr;
}

void GameManagerCroc::UpdatePowerLossForSnake() { UpdatePowerLoss(PlaceIndex("SnakeIsland")); }
void GameManagerCroc::UpdatePowerLossForSafari() { UpdatePowerLoss(PlaceIndex("Safari")); }
void GameManagerCroc::UpdatePowerLossForDungeon() { UpdatePowerLoss(PlaceIndex("Dungeon")); }
void GameManagerCroc::UpdatePowerLossForVillage() { UpdatePowerLoss(PlaceIndex("Village")); }
void GameManagerCroc::UpdatePowerLossForMonkeyLand() { UpdatePowerLoss(PlaceIndex("MonkeyLand")); }
bool GameManagerCroc::CheckSnakeHouseUnlock() const { return PlaceIsPaid(PlaceIndex("SnakeIsland")); }
bool GameManagerCroc::CheckSafariUnlock() const { return PlaceIsPaid(PlaceIndex("Safari")); }
bool GameManagerCroc::CheckDungeonUnlock() const { return PlaceIsPaid(PlaceIndex("Dungeon")); }
bool GameManagerCroc::CheckVillageUnlock() const { return PlaceIsPaid(PlaceIndex("Village")); }
bool GameManagerCroc::CheckMonkeyLandUnlock() const { return PlaceIsPaid(PlaceIndex("MonkeyLand")); }

int GameManagerCroc::TheUnlockCost(int n) const { return PlaceCost(n) - PlaceAmount(n); }

void GameManagerCroc::NeedsLionPowerPanelAppear() { ShowMessage(needsLionPowerPanel, true); }

const plat::MethodTable* GameManagerCroc::Methods() const {
    static const plat::MethodTable table = plat::MethodTable(&GameManagerWithProfile::Table())
                                               .Add("NeedsLionPowerPanelAppear", &GameManagerCroc::NeedsLionPowerPanelAppear)
                                               .Add("ChooseLevelLevel", &GameManagerCroc::ChooseLevelLevel)
                                               .Add("UnlockBearLevel", &GameManagerCroc::UnlockBearLevel)
                                               .Add("UnlockLionLevel", &GameManagerCroc::UnlockLionLevel)
                                               .Add("UnlockBearLevelWithRewardIsClicked", &GameManagerCroc::UnlockBearLevelWithRewardIsClicked)
                                               .Add("UnlockBearLevelWithReward", &GameManagerCroc::UnlockBearLevelWithReward)
                                               .Add("NeedsLionPowerPanelInButton", &GameManagerCroc::NeedsLionPowerPanelInButton);
    return &table;
}
