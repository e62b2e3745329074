#include "progression/game_manager_bear.h"

#include <array>
#include <string>

#include "family/den_meat_stock.h"
#include "platform/store.h"

void GameManagerBear::LoadPlace(int place) {
    SetPlaceAmount(place, store().GetInt(PlaceProgressKey(place)));
    ShowPlaceAmount(place);
}

void GameManagerBear::WriteFirstRunPlace(int place) {
    SetPlaceAmount(place, 0);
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

const GameManagerBear::Counter* GameManagerBear::CounterOf(int place) {
    using G = GameManagerBear;
    static const std::array<Counter, 4> counters{{
        {kBearStone, &G::upgradeStoneAmountBear, &G::upgradeStoneCost, &G::upgradeStoneAmountText,
         &G::upgradeStoneManagerBear},
        {kBearBreed, &G::breedAmountBear, &G::breedCost, &G::breedAmountText, &G::breedManagerBear},
        {kBearShrine, &G::shrineAmountBear, &G::shrineCost, &G::shrineAmountText, &G::extendShrineManagerBear},
        {kBearDangerFighter, &G::dangerFighterAmountBear, &G::dangerFighterCost, &G::dangerFighterAmountText,
         &G::dangerFighterUnlockerBear},
    }};
    return place >= 0 && static_cast<size_t>(place) < counters.size() ? &counters[place] : nullptr;
}

int GameManagerBear::PlaceAmount(int place) const {
    const Counter* c = CounterOf(place);
    return c ? this->*(c->amount) : 0;
}

void GameManagerBear::SetPlaceAmount(int place, int amount) {
    if (const Counter* c = CounterOf(place)) this->*(c->amount) = amount;
}

int GameManagerBear::PlaceCost(int place) const {
    const Counter* c = CounterOf(place);
    return c ? this->*(c->cost) : 0;
}

void GameManagerBear::ShowPlaceAmount(int place) {
    if (const Counter* c = CounterOf(place))
        ShowText(this->*(c->text), std::to_string(this->*(c->amount)) + c->place.labelSuffix);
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

std::vector<plat::GameObject*> GameManagerBear::AreasOfExtension(int level) const {
    if (level == 1) return {secondPreyGroup, meatType2UI, huntermans, preyDangers, vultures, secondPreyGrowManager};
    return {thirdPreyGroup, meatType3UI, dangerFighter, animalChooser, tribes, thirdPreyGrowManager};
}

void GameManagerBear::ApplyLastExtension() { SetActive(extendMapButton, false); }
