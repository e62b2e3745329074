#pragma once
// What the lion's and the crocodile's body sensors share beyond the core: their three meat kinds are
// zebra, ostrich and buffalo, with the operations named after them, and their guides' delivery step.
#include <vector>

#include "player/player_second_sensor_core.h"

class SavannaSensorCore : public PlayerSecondSensorCore {
public:
    using PlayerSecondSensorCore::PlayerSecondSensorCore;

    bool meatAndHoleTutisDone = false;  // set by the guide once its den steps are over

    // Scene data under the kinds' names.
    plat::Template& zebraMeat = meatTemplates[0];
    plat::Template& ostrichMeat = meatTemplates[1];
    plat::Template& buffaloMeat = meatTemplates[2];
    plat::GameObject*& multipleZebraMeatCon = multipleMeatCons[0];
    plat::GameObject*& multipleOstrichMeatCon = multipleMeatCons[1];
    plat::GameObject*& multipleBuffaloMeatCon = multipleMeatCons[2];
    plat::Text*& meatCountTextZebra = meatCountTexts[0];
    plat::Text*& meatCountTextOstrich = meatCountTexts[1];
    plat::Text*& meatCountTextBuffalo = meatCountTexts[2];

    // The grow places.
    std::vector<plat::Transform*>& zerbaMeatForGrow = meatForGrow[0];
    std::vector<plat::Transform*>& ostrichMeatForGrow = meatForGrow[1];
    std::vector<plat::Transform*>& buffaloMeatForGrow = meatForGrow[2];
    int& zebraMeatCollectingIndex = meatCollectingIndices[0];
    int& ostrichMeatCollectingIndex = meatCollectingIndices[1];
    int& buffaloMeatCollectingIndex = meatCollectingIndices[2];
    bool& givingZebraMeat = givingMeat[0];
    bool& givingOstrichMeat = givingMeat[1];
    bool& givingBuffaloMeat = givingMeat[2];

    void GiveZebraMeatForGrow(plat::Transform* target) { GiveMeatForGrow(0, target); }
    void GiveOstrichMeatForGrow(plat::Transform* target) { GiveMeatForGrow(1, target); }
    void GiveBuffaloMeatForGrow(plat::Transform* target) { GiveMeatForGrow(2, target); }
    void StopGivingZebraMeat() { StopGivingMeat(0); }
    void StopGivingOstrichMeat() { StopGivingMeat(1); }
    void StopGivingBuffaloMeat() { StopGivingMeat(2); }
    void ChangeZebraMeatAmount(int n) { ChangeMeatAmount(0, n); }
    void ChangeOstrichMeatAmount(int n) { ChangeMeatAmount(1, n); }
    void ChangeBuffaloMeatAmount(int n) { ChangeMeatAmount(2, n); }
    plat::Routine DecreaseZebraMeatAmountForGrow(plat::Transform* target) { return GrowIcons(0, target); }
    plat::Routine DecreaseOstrichMeatAmountForGrow(plat::Transform* target) { return GrowIcons(1, target); }
    plat::Routine DecreaseBuffaloMeatAmountForGrow(plat::Transform* target) { return GrowIcons(2, target); }

    plat::Routine StartFillingZebra(plat::Collider* other) { return StartFilling(0, other); }
    plat::Routine StartFillingOstrich(plat::Collider* other) { return StartFilling(1, other); }
    plat::Routine StartFillingBuffalo(plat::Collider* other) { return StartFilling(2, other); }
    void SaveMeatCountZebra() { SaveMeatCount(0); }
    void SaveMeatCountOstrich() { SaveMeatCount(1); }
    void SaveMeatCountBuffalo() { SaveMeatCount(2); }
    void MultipleZberaMeatWithRewardIsClicked() { MultipleMeatWithRewardIsClicked(0); }
    void MultipleOstrichMeatWithRewardIsClicked() { MultipleMeatWithRewardIsClicked(1); }
    void MultipleBuffaloMeatWithRewardIsClicked() { MultipleMeatWithRewardIsClicked(2); }
    void AddMultipleZebraMeat() { AddMultipleMeat(0); }
    void AddMultipleOstrichMeat() { AddMultipleMeat(1); }
    void AddMultipleBuffaloMeat() { AddMultipleMeat(2); }

    static const plat::MethodTable& Table();

protected:
    // The guide's den steps before a delivery, from the zebra count before it: one zebra meat sends
    // the player on (upgradeStep), none back to the prey.
    void DenGuideSteps(int zebraCountBefore, void (HuntGuideFlags::*upgradeStep)());
};
