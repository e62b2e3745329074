#include "progression/game_manager_croc.h"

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

void GameManagerCroc::NeedsLionPowerPanelAppear() { ShowMessage(needsLionPowerPanel, true); }

const plat::MethodTable* GameManagerCroc::Methods() const {
    static const plat::MethodTable table = plat::MethodTable(&GameManagerWithProfile::Table())
                                               .Add("NeedsLionPowerPanelAppear", &GameManagerCroc::NeedsLionPowerPanelAppear);
    return &table;
}
