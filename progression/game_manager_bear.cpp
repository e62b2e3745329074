/*
 * One static table ties a place index to its price, label and component, and the place overrides
 * look everything up there. Loading and first run go through the same indices, filling the ledger
 * and then the labels. Separately, a saved change of power leads through PowerSaved to
 * CheckIfPowerIsEnoughToExtend, which may start the ShowExtensionPanel routine. That routine and
 * ResetShowExtensionPanelTime share the showDelta countdown.
 */
#include "progression/game_manager_bear.h"

#include <array>
#include <string>

#include "family/den_meat_stock.h"
#include "platform/store.h"
#include "player/player_second_sensor_bear.h"
#include "progression/amounts.h"

void GameManagerBear::LoadPlace(int place) {
    ledger.paid[place] = ReadAmount(store(), log(), PlaceProgressKey(place));
    ShowPlaceAmount(place);
}

// The 0 has to be stored, not just set in the ledger: ScenePlayedBefore takes the presence of a
// place's key as a sign of an earlier run.
void GameManagerBear::WriteFirstRunPlace(int place) {
    ledger.paid[place] = 0;
    store().SetInt(PlaceProgressKey(place), 0);
    ShowPlaceAmount(place);
}

void GameManagerBear::LoadEverything() {
    LoadPower();
    LoadPlace(kStone);
    LoadPlace(kBreed);
    SetChilds();
    LoadBreedingLevel();
    LoadPlace(kShrine);
    LoadExtensionLevel();
    LoadPlace(kDangerFighter);
}

void GameManagerBear::FirstLogin() {
    WriteFirstRunPower();
    WriteFirstRunRoster();
    WriteFirstRunBreedingLevel();
    WriteFirstRunGrownChildren();
    WriteFirstRunPlace(kStone);
    WriteFirstRunPlace(kBreed);
    WriteFirstRunPlace(kShrine);
    WriteFirstRunExtension();
    WriteFirstRunPlace(kDangerFighter);
    WriteFirstRunHugePreyFlags();
    store().SetInt(kCrocBoughtKey, 0);
    store().Flush();
}

// The rows hold member pointers, not values, so one static table serves any instance and reads its
// current fields. Rows must stay in the order of kStone to kDangerFighter, because the index picks
// the row. An index out of range gives null, which the callers check.
const GameManagerBear::Counter* GameManagerBear::CounterOf(int place) {
    using G = GameManagerBear;
    static const std::array<Counter, 4> counters{{
        {kBearStone, &G::upgradeStoneCost, &G::upgradeStoneAmountText, &G::upgradeStoneManagerBear},
        {kBearBreed, &G::breedCost, &G::breedAmountText, &G::breedManagerBear},
        {kBearShrine, &G::shrineCost, &G::shrineAmountText, &G::extendShrineManagerBear},
        {kBearDangerFighter, &G::dangerFighterCost, &G::dangerFighterAmountText, &G::dangerFighterUnlockerBear},
    }};
    return place >= 0 && static_cast<size_t>(place) < counters.size() ? &counters[place] : nullptr;
}

int GameManagerBear::PlaceCost(int place) const {
    const Counter* c = CounterOf(place);
    return c ? this->*(c->cost) : 0;
}

void GameManagerBear::ShowPlaceAmount(int place) {
    if (const Counter* c = CounterOf(place))
        ShowText(this->*(c->text), std::to_string(PlaceAmount(place)) + c->place.labelSuffix);
}

std::string GameManagerBear::PlaceProgressKey(int place) const {
    const Counter* c = CounterOf(place);
    return c ? c->place.key : "";
}

plat::Component* GameManagerBear::PlaceComponent(int place) const {
    const Counter* c = CounterOf(place);
    return c ? this->*(c->component) : nullptr;
}

void GameManagerBear::OpenMeatPlaceOnLoad() {
    if (meatPlaceManager) meatPlaceManager->MeetPlaceGetsUnlocked();
}

plat::GameObject* GameManagerBear::ExtensionObject(ExtensionArea area) const {
    switch (area) {
        case ExtensionArea::SecondPreyGroup: return secondPreyGroup;
        case ExtensionArea::MeatType2UI: return meatType2UI;
        case ExtensionArea::Huntermans: return huntermans;
        case ExtensionArea::PreyDangers: return preyDangers;
        case ExtensionArea::Vultures: return vultures;
        case ExtensionArea::SecondPreyGrowManager: return secondPreyGrowManager;
        case ExtensionArea::ThirdPreyGroup: return thirdPreyGroup;
        case ExtensionArea::MeatType3UI: return meatType3UI;
        case ExtensionArea::DangerFighter: return dangerFighter;
        case ExtensionArea::AnimalChooser: return animalChooser;
        case ExtensionArea::Tribes: return tribes;
        case ExtensionArea::ThirdPreyGrowManager: return thirdPreyGrowManager;
        // Areas without a field in this class are left to the core manager.
        default: return GameManagerCore::ExtensionObject(area);
    }
}

// Level 3 is the last extension, so nothing remains for the button to buy. A save already at level
// 3 reaches the same result through ApplyLastExtension.
void GameManagerBear::BeforeExtension(int level) {
    if (level == 3) SetActive(extendMapButton, false);
}

void GameManagerBear::Awake() {
    // Found before the core's Awake so that the pointer is already set while the loading steps run
    // there; without it CheckIfPowerIsEnoughToExtend returns at once.
    bodySensor_ = FindObjectOfType<PlayerSecondSensorBear>();
    GameManagerCore::Awake();
}

// The current level indexes both the flags and the prices of the next extension: at level 1 it
// tests warningForLevel3IsDone and extensionCosts[1]. At level 3 there is nothing left to offer.
// Power equal to the price is enough.
void GameManagerBear::CheckIfPowerIsEnoughToExtend() {
    if (!bodySensor_ || !bodySensor_->motherTutBear) return;
    const int level = extendShrineLevel;
    if (level < 0 || level > 2) return;
    bool* offered[3] = {&warningForLevel2IsDone, &warningForLevel3IsDone, &warningForLevel4IsDone};
    if (*offered[level] || powerAmount < traits.extensionCosts[level]) return;
    *offered[level] = true;
    // The flag is already set by now, so further power changes during the wait don't start a
    // second routine for the same level.
    StartRoutine(ShowExtensionPanel());
}

// The distance is tested only when the countdown runs out. A bear farther than 15 from the den at
// that moment gets another full 5 s, so one that arrives 2 s later still waits about 3 s more. The
// routine goes on until it has shown the panel; with no sensor it shows it at the first expiry.
plat::Routine GameManagerBear::ShowExtensionPanel() {
    constexpr float kNearDen = 15;
    showDelta = 5;
    while (true) {
        showDelta -= static_cast<float>(time().deltaTime);
        if (showDelta < 0) {
            if (bodySensor_ && bodySensor_->DisToHaven() > kNearDen) {
                showDelta = 5;
            } else {
                SetActive(extensionPanel, true);
                SetActive(shrineHandTut, true);
                co_return;
            }
        }
        // Hands control back until the next frame; without it the loop would run down the whole
        // countdown within one frame.
        co_await plat::WaitFrame{};
    }
}

// Matters only while the routine is waiting, since ShowExtensionPanel sets the countdown to 5
// itself when it starts.
void GameManagerBear::ResetShowExtensionPanelTime() { showDelta = 5; }

const plat::MethodTable* GameManagerBear::Methods() const {
    static const plat::MethodTable table =
        plat::MethodTable(&GameManagerCore::Table())
            .Add("CheckIfPowerIsEnoughToExtend", &GameManagerBear::CheckIfPowerIsEnoughToExtend)
            .Add("ResetShowExtensionPanelTime", &GameManagerBear::ResetShowExtensionPanelTime)
            .AddRoutine("ShowExtensionPanel", &GameManagerBear::ShowExtensionPanel);
    return &table;
}

void GameManagerBear::ApplyLastExtension() { SetActive(extendMapButton, false); }
