/*
 * Gives the paid stone its glow and its real material; opening it adds the burst and the guide's
 * next target to that same look.
 */
#include "progression/unlock_stone.h"

#include "progression/guide_steps.h"
#include "progression/unlock_payment.h"

void UpgradeStoneCore::OpenLook() {
    SetActive(zoneParticle, true);
    // Without both a renderer and a material the stone keeps its current look.
    if (stoneRenderer && realMaterial) stoneRenderer->SetMaterial(realMaterial);
}

void UpgradeStoneCore::OpeningSteps() {
    SetActive(unlockParticle, true);
    OpenLook();
    if (GuideSteps* guide = GuideStepsOf(arrowController)) guide->TargetIsUpgradeZone();
}

UpgradeStoneManagerBear::UpgradeStoneManagerBear() : BearNamed(kBearManager) { placeName = "Stone"; }

const plat::MethodTable* UpgradeStoneManagerBear::Methods() const {
    static const plat::MethodTable table =
        plat::MethodTable(&Table()).Add("StoneGetsUnlocked", &UpgradeStoneManagerBear::StoneGetsUnlocked);
    return &table;
}
