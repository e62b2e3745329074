/*
 * Gives the savanna animals their guide steps around a den delivery and their method names. The
 * animal passes in its own upgrade step, and its method table extends the one built here, which
 * itself extends the core sensor's.
 */
#include "player/player_second_sensor_savanna.h"

#include "player/hunt_traits.h"
#include "player/meat_offer_names.h"

void SavannaSensorCore::DenGuideSteps(int zebraCountBefore, void (HuntGuideFlags::*upgradeStep)()) {
    if (!Tutorial() || meatAndHoleTutisDone) return;
    HuntGuideFlags* guide = GuideFlags();
    if (!guide) return;
    // The count is the one before the delivery: 0 sends the player back to the prey, 1 leads on to
    // the upgrade step, and 2 or more asks for nothing.
    if (zebraCountBefore == 1)
        (guide->*upgradeStep)();
    else if (zebraCountBefore == 0)
        guide->TargetIsPrey();
}

const plat::MethodTable& SavannaSensorCore::Table() {
    static const plat::MethodTable table = [] {
        using S = SavannaSensorCore;
        plat::MethodTable t(&PlayerSecondSensorCore::Table());
        // The name arrays are indexed by kind, so their order has to stay zebra, ostrich, buffalo
        // to match the methods.
        t.Add(kSavannaHunt.offerMethods[0], &S::MultipleZberaMeatWithRewardIsClicked)
            .Add(kSavannaHunt.offerMethods[1], &S::MultipleOstrichMeatWithRewardIsClicked)
            .Add(kSavannaHunt.offerMethods[2], &S::MultipleBuffaloMeatWithRewardIsClicked)
            .Add("AddMultipleZebraMeat", &S::AddMultipleZebraMeat)
            .Add("AddMultipleOstrichMeat", &S::AddMultipleOstrichMeat)
            .Add("AddMultipleBuffaloMeat", &S::AddMultipleBuffaloMeat)
            .Add("StopGivingZebraMeat", &S::StopGivingZebraMeat)
            .Add("StopGivingOstrichMeat", &S::StopGivingOstrichMeat)
            .Add("StopGivingBuffaloMeat", &S::StopGivingBuffaloMeat)
            .Add(kSavannaMeatChanges[0], &S::ChangeZebraMeatAmount)
            .Add(kSavannaMeatChanges[1], &S::ChangeOstrichMeatAmount)
            .Add(kSavannaMeatChanges[2], &S::ChangeBuffaloMeatAmount);
        return t;
    }();
    return table;
}
