#include "progression/game_manager_bear.h"

#include <string>

#include "platform/store.h"

void GameManagerBear::LoadPlace(const BearPlace& place, int& amount, plat::Text* text) {
    amount = store().GetInt(place.key);
    ShowText(text, std::to_string(amount) + place.labelSuffix);
}

void GameManagerBear::WriteFirstRunPlace(const BearPlace& place, int& amount, plat::Text* text) {
    amount = 0;
    store().SetInt(place.key, 0);
    ShowText(text, std::string("0") + place.labelSuffix);
}

void GameManagerBear::LoadEverything() {
    LoadPower();
    LoadPlace(kBearStone, upgradeStoneAmountBear, upgradeStoneAmountText);
    LoadPlace(kBearBreed, breedAmountBear, breedAmountText);
    SetChilds();
    LoadBreedingLevel();
    LoadPlace(kBearShrine, shrineAmountBear, shrineAmountText);
    LoadExtensionLevel();
    LoadPlace(kBearDangerFighter, dangerFighterAmountBear, dangerFighterAmountText);
}

void GameManagerBear::FirstLogin() {
    WriteFirstRunPower();
    WriteFirstRunRoster();
    WriteFirstRunBreedingLevel();
    WriteFirstRunGrownChildren();
    WriteFirstRunPlace(kBearStone, upgradeStoneAmountBear, upgradeStoneAmountText);
    WriteFirstRunPlace(kBearBreed, breedAmountBear, breedAmountText);
    WriteFirstRunPlace(kBearShrine, shrineAmountBear, shrineAmountText);
    WriteFirstRunExtension();
    WriteFirstRunPlace(kBearDangerFighter, dangerFighterAmountBear, dangerFighterAmountText);
    WriteFirstRunHugePreyFlags();
    store().SetInt(kCrocBoughtKey, 0);
    store().Flush();
}

void GameManagerBear::SetChilds() {
    // The family roster is restored here once cubs and grown children are in the game.
}

std::vector<plat::GameObject*> GameManagerBear::AreasOfExtension(int level) const {
    if (level == 1) return {secondPreyGroup, meatType2UI, huntermans, preyDangers, vultures, secondPreyGrowManager};
    return {thirdPreyGroup, meatType3UI, dangerFighter, animalChooser, tribes, thirdPreyGrowManager};
}

void GameManagerBear::ApplyLastExtension() { SetActive(extendMapButton, false); }
