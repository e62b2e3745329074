/*
 * Supplies the steps and objects that the shared managers ask for through virtual calls.
 * GameManagerCore::Awake runs either LoadEverything or FirstLogin and then AfterCreation, which
 * sets the animal chooser's buttons from the save. Later calls turn a place index or a map area
 * into this scene's own component or object.
 */
#include "progression/game_manager.h"

#include <array>

#include "platform/store.h"
#include "progression/taskbar_manager.h"

void GameManager::LoadEverything() {
    LoadProfile();
    LoadPower();
    LoadSlots();
    LoadBreedingLevel();
    LoadExtensionLevel();
}

void GameManager::FirstLogin() {
    tutorial = true;
    FirstProfileLogin();
    WriteFirstRunPower();
    WriteFirstRunRoster();
    WriteFirstRunBreedingLevel();
    WriteFirstRunGrownChildren();
    WriteFirstRunExtension();
    WriteFirstRunSlots();
    WriteFirstRunHugePreyFlags();
    // The first-run writes are flushed together, after the last of them.
    store().Flush();
}

void GameManager::AfterCreation() {
    ShowBearBought();
    // A crocodile bought here stays bought; the bear scene's first run stores 0 for one not bought.
    if (store().GetInt(kCrocBoughtKey) > 0) {
        SetActive(crocPayButtons, false);
        SetActive(crocPlayButton, true);
    }
}

// The flag is set even when no guide is found, so this step is taken at most once for as long as
// the flag stays set.
void GameManager::GrowthGuideStep() {
    if (childTutIsDone) return;
    childTutIsDone = true;
    if (GuideSteps* guide = GuideStepsOf(Guide())) guide->TargetIsShrine();
}

plat::GameObject* GameManager::ExtensionObject(ExtensionArea area) const {
    return area == ExtensionArea::Pond ? pond : GameManagerWithProfile::ExtensionObject(area);
}

TaskbarManagerCore* GameManager::MissionBar() const { return taskbarManager; }

// OpenPlace uses the same index for traits.places, so the order here must match that table. An
// index outside the six gives null, which OpenPlace takes as nothing to open.
plat::Component* GameManager::PlaceComponent(int place) const {
    const std::array<plat::Component*, 6> slots{upgradeStoneManager, breedManager,          extendShrineManager,
                                                pondManager,         dangerFighterUnlocker, tribeUnlocker};
    return place >= 0 && static_cast<size_t>(place) < slots.size() ? slots[place] : nullptr;
}

void GameManager::UpdatePowerLossForPond() { UpdatePowerLoss(PlaceIndex("Pond")); }

void GameManager::NeedsCrocPowerPanelAppear() { ShowMessage(needsCrocPowerPanel, true); }

// The parent table is passed in so that operations of the base managers can still be found by
// name. The table is built on the first call and then shared.
const plat::MethodTable* GameManager::Methods() const {
    static const plat::MethodTable table =
        plat::MethodTable(&GameManagerWithProfile::Table())
            .Add("NeedsCrocPowerPanelAppear", &GameManager::NeedsCrocPowerPanelAppear)
            .Add(kUnlockCrocLevel, &GameManager::UnlockCrocLevel)
            .Add(kUnlockBearLevel, &GameManager::UnlockBearLevel)
            .Add(kUnlockCrocLevelWithRewardIsClicked, &GameManager::UnlockCrocLevelWithRewardIsClicked)
            .Add("UnlockCrocLevelWithReward", &GameManager::UnlockCrocLevelWithReward)
            .Add("NeedsCrocPowerPanelInButton", &GameManager::NeedsCrocPowerPanelInButton);
    return &table;
}
