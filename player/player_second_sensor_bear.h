/*
 * Gives the bear's names to storage and operations that the shared sensor keeps by meat index. The
 * references read and write the base's own members, so both names show the same value, and the
 * numbered methods pass index 0, 1 or 2 on. The overrides supply the controller, manager and
 * method table and add the bear's steps around loading, water and delivery. motherTutBear is the
 * state that loading, Start and delivery share.
 */
#pragma once
// The bear's body sensor (the bear scene): fish and two kinds of meat, the mate's first shot after the
// first fish, drinking only while not fishing, and the fish it carries in its mouth.
#include "player/player_second_sensor_core.h"

class GameManagerBear;
class PlayerControllerBear;

class PlayerSecondSensorBear : public PlayerSecondSensorCore {
public:
    PlayerSecondSensorBear() : PlayerSecondSensorCore(kBear) {}

    // The base is built before these references bind, so meatCounts already exists here. Index 0
    // is the fish, the kind that BeforeDelivery and Delivered test.
    int& meatCountType1Bear = meatCounts[0];
    int& meatCountType2Bear = meatCounts[1];
    int& meatCountType3Bear = meatCounts[2];
    int& capacityLevelBear = capacityLevel;
    int& strengthLevelBear = strengthLevel;
    int& addingMeatAbear = addingMeat[0];
    int& addingMeatBbear = addingMeat[1];
    // Turned on by StateLoaded or FollowMother and not turned off by this class; while it is
    // false, OffersAfterDelivery answers no.
    bool motherTutBear = false;

    // Found at creation.
    GameManagerBear* gameManagerBear = nullptr;

    // Scene data.
    PlayerControllerBear* playerControllerBear = nullptr;
    plat::GameObject* mother = nullptr;
    plat::GameObject* familyDangers = nullptr;  // the dangers that attack the mate before she sleeps
    // A reference to the base's pointer, not a copy of it: scene data set through either name
    // reaches both.
    plat::Transform*& playerMouth = mouth;
    plat::Template& meatType1 = meatTemplates[0];
    plat::Template& meatType2 = meatTemplates[1];
    plat::Template& meatType3 = meatTemplates[2];
    plat::GameObject*& multipleMeatType1Con = multipleMeatCons[0];
    plat::GameObject*& multipleMeatType2Con = multipleMeatCons[1];
    plat::GameObject*& multipleMeatType3Con = multipleMeatCons[2];
    plat::Text*& meatCountType1Text = meatCountTexts[0];
    plat::Text*& meatCountType2Text = meatCountTexts[1];
    plat::Text*& meatCountType3Text = meatCountTexts[2];
    DenMeatStock*& meatType1Catcher = meatCatchers[0];
    DenMeatStock*& meatType2Catcher = meatCatchers[1];
    DenMeatStock*& meatType3Catcher = meatCatchers[2];

    // The grow places.
    std::vector<plat::Transform*>& meatType1ForGrow = meatForGrow[0];
    std::vector<plat::Transform*>& meatType2ForGrow = meatForGrow[1];
    std::vector<plat::Transform*>& meatType3ForGrow = meatForGrow[2];
    int& meatType1CollectingIndex = meatCollectingIndices[0];
    int& meatType2CollectingIndex = meatCollectingIndices[1];
    int& meatType3CollectingIndex = meatCollectingIndices[2];
    bool& givingMeatType1 = givingMeat[0];
    bool& givingMeatType2 = givingMeat[1];
    bool& givingMeatType3 = givingMeat[2];

    void Start() override;

    // The digit in a name is one above the kind it passes: MeatType1 is kind 0, MeatType3 is kind
    // 2.
    void GiveMeatType1ForGrow(plat::Transform* target) { GiveMeatForGrow(0, target); }
    void GiveMeatType2ForGrow(plat::Transform* target) { GiveMeatForGrow(1, target); }
    void GiveMeatType3ForGrow(plat::Transform* target) { GiveMeatForGrow(2, target); }
    void StopGivingMeatType1() { StopGivingMeat(0); }
    void StopGivingMeatType2() { StopGivingMeat(1); }
    void StopGivingMeatType3() { StopGivingMeat(2); }
    void ChangeMeatType1Amount(int n) { ChangeMeatAmount(0, n); }
    void ChangeMeatAmountType2(int n) { ChangeMeatAmount(1, n); }
    void ChangeMeatAmountType3(int n) { ChangeMeatAmount(2, n); }
    // These hand back the base's routine as it is and do no waiting of their own.
    plat::Routine DecreaseMeatType1AmountForGrow(plat::Transform* target) { return GrowIcons(0, target); }
    plat::Routine DecreaseMeatAmountType2ForGrow(plat::Transform* target) { return GrowIcons(1, target); }
    plat::Routine DecreaseMeatAmountType3ForGrow(plat::Transform* target) { return GrowIcons(2, target); }

    plat::Routine StartFillingForMeatType1(plat::Collider* other) { return StartFilling(0, other); }
    plat::Routine StartFillingForMeatType2(plat::Collider* other) { return StartFilling(1, other); }
    plat::Routine StartFillingForMeatType3(plat::Collider* other) { return StartFilling(2, other); }
    void SaveMeatType1Count() { SaveMeatCount(0); }
    void SaveMeatCountType2() { SaveMeatCount(1); }
    void SaveMeatCountType3() { SaveMeatCount(2); }
    // Methods() binds this group under the names in kBearHunt.offerMethods, so reordering that
    // list would send an offer to the wrong kind.
    void MultipleMeatType1WithRewardIsClicked() { MultipleMeatWithRewardIsClicked(0); }
    void MultipleMeatType2WithRewardIsClicked() { MultipleMeatWithRewardIsClicked(1); }
    void MultipleMeatType3WithRewardIsClicked() { MultipleMeatWithRewardIsClicked(2); }
    // Bound in Methods() by literal name, so a call by name depends on the string there, not on
    // this identifier.
    void AddMultipleMeatType1() { AddMultipleMeat(0); }
    void AddMultipleMeatType2() { AddMultipleMeat(1); }
    void AddMultipleMeatType3() { AddMultipleMeat(2); }
    // The bear carries a grabbed fish as its meat.
    void SetMeatInsForFish(plat::GameObject* theFish) override;

    PlayerControllerCore* Controller() const override;
    const plat::MethodTable* Methods() const override;

protected:
    // Keeps the bear-typed pointer in gameManagerBear and returns the same object to the base.
    GameManagerCore* FindManager() override;
    void StateLoaded(bool firstRun) override;
    void WaterEntered(plat::Collider& water) override;
    void BeforeDelivery(int firstKindCount) override;
    bool OffersAfterDelivery() const override { return motherTutBear; }
    void Delivered(int kind) override;
    void MultipliedMeat(int kind) override;

private:
    // Does not test motherTutBear itself; a caller must, as Start and BeforeDelivery do, or the
    // shot runs again.
    void FollowMother();
};
