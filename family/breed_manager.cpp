/*
 * Switches the breeding place to its open look, with the burst only in OpeningSteps, and gives the
 * bear's version its locked default and a BreedGetsUnlocked that can be called by name.
 */
#include "family/breed_manager.h"

#include "platform/store.h"
#include "progression/unlock_payment.h"

void BreedManagerCore::OpenLook() {
    SetActive(zoneParticle, true);
    SetActive(realModel, true);
    SetActive(transModel, false);
}

void BreedManagerCore::OpeningSteps() {
    SetActive(unlockParticle, true);
    OpenLook();
}

BreedManagerBear::BreedManagerBear() : BearNamed(kBearManager) { placeName = "Breed"; }

void BreedManagerBear::FlagMissing() {
    store().SetInt(FlagKey(), 0);
    store().Flush();
}

const plat::MethodTable* BreedManagerBear::Methods() const {
    // Starts from the entries of Table(), so they stay callable beside the new one.
    static const plat::MethodTable table =
        plat::MethodTable(&Table()).Add("BreedGetsUnlocked", &BreedManagerBear::BreedGetsUnlocked);
    return &table;
}
