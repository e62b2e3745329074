/*
 * Swaps the marker stone's look for the allied fighter; a paid opening adds the particle, while a
 * silent load runs OpenLook alone.
 */
#include "progression/unlock_fighter.h"

#include "progression/unlock_payment.h"

void DangerFighterCore::OpenLook() {
    if (stoneRenderer) stoneRenderer->SetEnabled(false);
    SetActive(dangerFighterCon, true);
}

void DangerFighterCore::OpeningSteps() {
    SetActive(unlockParticle, true);
    OpenLook();
}

DangerFighterUnlockerBear::DangerFighterUnlockerBear() : BearNamed(kBearManager) { placeName = "DangerFighter"; }

const plat::MethodTable* DangerFighterUnlockerBear::Methods() const {
    // Built on the base table, so PlaceGetsUnlocked stays callable by name too.
    static const plat::MethodTable table =
        plat::MethodTable(&Table()).Add("DangerFighterGetsUnlocked",
                                        &DangerFighterUnlockerBear::DangerFighterGetsUnlocked);
    return &table;
}
