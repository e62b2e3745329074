#pragma once
// What the lion's and the crocodile's body sensors share beyond the core: their three meat kinds are
// zebra, ostrich and buffalo, with the operations named after them, and their guides' delivery step.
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
    void DenGuideSteps(int zebraCountBefore, const char* upgradeStep);
};
