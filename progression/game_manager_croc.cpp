/*
 * Loads the crocodile's save or writes its first-run values, then supplies the steps that the
 * shared managers call when a cub grows, an egg hatches, the map is extended or a place opens.
 * Profile, power and special cards are restored in both crocodile scenes; slots, breeding,
 * extensions and the animal buttons only in the main one. The family steps share two stored flags,
 * one for the den's meat place and one for the roaming dangers, which the load reads back. Unlock
 * places go by slot index, so the order in PlaceComponent has to agree with the scene's place
 * table.
 */
#include "progression/game_manager_croc.h"

#include <array>

#include "family/den_meat_stock.h"
#include "platform/effects.h"
#include "platform/log.h"
#include "platform/store.h"
#include "progression/taskbar_manager.h"
#include "progression/unlock_place.h"

namespace {

// The card's position in specialCards is appended, giving specialcard0, specialcard1 and so on.
// Reordering that list in the scene would therefore give players different cards from the ones
// they collected.
constexpr const char* kSpecialCardKey = "specialcard";
constexpr const char* kDangerManagerKey = "DangerManagerIsEnabled";
constexpr const char* kMeatPlaceKey = "GrowManagerIsUnlockedCroc";
constexpr int kWaterSplashes = 10;

}  // namespace

void GameManagerCroc::LoadEverything() {
    LoadProfile();
    LoadPower();
    LoadSpecialCards();
    // The sub-scene keeps its own look: slots, prices, extensions and buttons stay as its data sets them.
    if (notInMainScene) return;
    LoadSlots();
    LoadBreedingLevel();
    LoadExtensionLevel();
    if (store().GetInt(kDangerManagerKey) > 0) {
        dangerManagerIsEnabled = true;
        SetActive(dangerManager, true);
    }
    ShowBearBought();
    // The key's presence alone counts as bought, whatever value it holds.
    if (store().HasKey(kLionBoughtKey)) {
        SetActive(lionPayButtons, false);
        SetActive(lionPlayButton, true);
    }
}

// Special cards get no first-run value here: LoadSpecialCards tests only whether a key exists, so
// even a stored 0 would show the card.
void GameManagerCroc::FirstLogin() {
    FirstProfileLogin();
    WriteFirstRunPower();
    WriteFirstRunRoster();
    // The meat place's readers test for a value above 0, so 0 means still closed.
    store().SetInt(kMeatPlaceKey, 0);
    WriteFirstRunBreedingLevel();
    WriteFirstRunGrownChildren();
    WriteFirstRunExtension();
    WriteFirstRunSlots();
    WriteFirstRunHugePreyFlags();
    store().SetInt(kDangerManagerKey, 0);
    // The first scene of every install: its starting ticket stock comes from the scene.
    store().SetInt(kTicketsKey, ticketsCount);
    store().Flush();
}

void GameManagerCroc::LoadSpecialCards() {
    for (size_t i = 0; i < specialCards.size(); ++i)
        if (store().HasKey(kSpecialCardKey + std::to_string(i))) SetActive(specialCards[i], true);
}

void GameManagerCroc::EnableSpecialCard(int index) {
    // An index outside the list is logged and nothing is stored, so no key is written for a card
    // this scene lacks.
    if (index < 0 || static_cast<size_t>(index) >= specialCards.size()) {
        log().Warning("No special card " + std::to_string(index));
        return;
    }
    SetActive(specialCards[static_cast<size_t>(index)], true);
    // A collected card is earned: written through at once.
    store().SetInt(kSpecialCardKey + std::to_string(index), 1);
    store().Flush();
}

// Only switches the icon on; unlike EnableSpecialCard it stores nothing.
void GameManagerCroc::EnableAchievement(int index) {
    if (index < 0 || static_cast<size_t>(index) >= achivements.size()) {
        log().Warning("No trophy icon " + std::to_string(index));
        return;
    }
    SetActive(achivements[static_cast<size_t>(index)], true);
}

void GameManagerCroc::ExplodeWaterMain(plat::GameObject* t) {
    const int index = waterIndex;
    // The ring advances before any check, so a null target or an empty slot still uses up its
    // turn. From 8 the next index is 9, and from 9 it is 0.
    waterIndex = waterIndex >= kWaterSplashes - 1 ? 0 : waterIndex + 1;
    if (!t) return;
    plat::ParticleSystem* splash =
        index < static_cast<int>(waterExplosions.size()) ? waterExplosions[static_cast<size_t>(index)] : nullptr;
    if (!splash) {
        log().Warning("No water splash " + std::to_string(index));
        return;
    }
    const plat::Vec3 at = t->transform().position();
    // Only x and z come from the target; the effect keeps its own height.
    splash->transform().SetPosition(plat::Vec3(at.x, splash->transform().position().y, at.z));
    splash->Play();
}

// ---- The family ----

void GameManagerCroc::GrowthGuideStep() {
    if (childTutIsDone) return;
    // Set before the tutorial check, so the first growth uses up this step even when no guide is
    // running.
    childTutIsDone = true;
    if (!tutorial) return;
    if (GuideSteps* guide = GuideStepsOf(Guide())) guide->TargetIsShrine();
}

void GameManagerCroc::AfterGrowthStored() {
    // The first grown crocodile starts the roaming dangers for good.
    if (dangerManagerIsEnabled) return;
    // Key and flag are set together: the flag makes later growths return early, and LoadEverything
    // sets it again from the key in the main scene.
    store().SetInt(kDangerManagerKey, 1);
    dangerManagerIsEnabled = true;
    SetActive(dangerManager, true);
}

void GameManagerCroc::OpenMeatPlaceOnLoad() {
    if (store().GetInt(kMeatPlaceKey) > 0 && meatPlaceManager) meatPlaceManager->MeetPlaceGetsUnlocked();
}

void GameManagerCroc::Hatched() {
    // A stored value above 0 means an earlier hatching has already opened the place, so later eggs
    // leave it alone.
    if (store().GetInt(kMeatPlaceKey) > 0) return;
    store().SetInt(kMeatPlaceKey, 1);
    if (meatPlaceManager) meatPlaceManager->MeetPlaceGetsUnlocked();
}

void GameManagerCroc::HatchedMission() {
    if (!tutorial) AdvanceMission(taskbarManagerCroc, 13);
}

// Stores the flag without opening the place; an OpenMeatPlaceOnLoad that runs afterwards reads it
// and does the opening.
void GameManagerCroc::BirthCompletedAtLoad() { store().SetInt(kMeatPlaceKey, 1); }

plat::GameObject* GameManagerCroc::ExtensionObject(ExtensionArea area) const {
    switch (area) {
        // Only the scene with the guide offers the animal chooser.
        case ExtensionArea::AnimalChooser: return arrowControllerFullCroc ? animalChooser : nullptr;
        case ExtensionArea::Tribes: return tribes;
        case ExtensionArea::RateUsPanel: return rateUsPanel;
        default: return GameManagerWithProfile::ExtensionObject(area);
    }
}

TaskbarManagerCore* GameManagerCroc::MissionBar() const {
    // The sub-scene reports no mission bar even if one is assigned, so callers have to accept
    // null.
    if (notInMainScene || !taskbarManagerCroc) return nullptr;
    return taskbarManagerCroc;
}

void GameManagerCroc::DisableExtendPanel() { StartRoutine(DisablePanelIE()); }

plat::Routine GameManagerCroc::DisablePanelIE() {
    // The panel stays active for 0.05 seconds after the press, while DisableExtendPanel itself
    // does not wait.
    co_await plat::WaitSeconds(0.05);
    SetActive(extensionPanel, false);
}

plat::Component* GameManagerCroc::PlaceComponent(int place) const {
    // Built anew on each call, so it reflects the components assigned at that moment. An index
    // such as -1 or 10 gives null.
    const std::array<plat::Component*, 10> slots{upgradeStoneManagerCroc, breedManagerCroc,
                                                 extendShrineManagerCroc, dangerFighterUnlockerCroc,
                                                 tribeUnlockerCroc,       snakeUnlockerCroc,
                                                 safariUnlockerCroc,      dungeonUnlocker,
                                                 villageUnlocker,         monkeyUnlocker};
    return place >= 0 && static_cast<size_t>(place) < slots.size() ? slots[place] : nullptr;
}

// Each call pays one unit into the place. The name is looked up in the scene's place table, so the
// two spellings must match.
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

// With a price of 500 and 120 already paid, 380 is left. A place the ledger does not hold counts
// as 0 paid.
int GameManagerCroc::TheUnlockCost(int n) const { return PlaceCost(n) - PlaceAmount(n); }

void GameManagerCroc::NeedsLionPowerPanelAppear() { ShowMessage(needsLionPowerPanel, true); }

const plat::MethodTable* GameManagerCroc::Methods() const {
    // Built once, on the first call, and chained to the profile manager's table so that inherited
    // names still resolve. The strings are what callers look up, so renaming a method must leave
    // its string unchanged.
    static const plat::MethodTable table =
        plat::MethodTable(&GameManagerWithProfile::Table())
            .Add("NeedsLionPowerPanelAppear", &GameManagerCroc::NeedsLionPowerPanelAppear)
            .Add(kChooseLevelLevel, &GameManagerCroc::ChooseLevelLevel)
            .Add(kUnlockBearLevel, &GameManagerCroc::UnlockBearLevel)
            .Add(kUnlockLionLevel, &GameManagerCroc::UnlockLionLevel)
            .Add(kUnlockBearLevelWithRewardIsClicked, &GameManagerCroc::UnlockBearLevelWithRewardIsClicked)
            .Add("UnlockBearLevelWithReward", &GameManagerCroc::UnlockBearLevelWithReward)
            .Add("NeedsLionPowerPanelInButton", &GameManagerCroc::NeedsLionPowerPanelInButton)
            .Add(kBreedWithTicketIsClicked, &GameManagerCroc::BreedWithTicketIsClicked)
            .Add("EnableSpecialCard", &GameManagerCroc::EnableSpecialCard)
            .Add(kEnableAchievement, &GameManagerCroc::EnableAchievement)
            .Add("ExplodeWaterMain", &GameManagerCroc::ExplodeWaterMain)
            .Add(kExtendWithTicketIsClicked, &GameManagerCroc::ExtendWithTicketIsClicked)
            .Add(kDisableExtendPanel, &GameManagerCroc::DisableExtendPanel)
            .AddRoutine("UpgradeExtendShrineCroc", &GameManagerCore::UpgradeExtendShrine)
            .AddRoutine("DisablePanelIE", &GameManagerCroc::DisablePanelIE);
    return &table;
}
