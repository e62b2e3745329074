/*
 * Shows the open shrine through Show, for both a load and a paid opening. The opening argument
 * adds the unlock effect and changes some conditions, while the rules choose which groups of
 * controls take part. With a profile, Show also ends the tutorial.
 */
#include "progression/unlock_shrine.h"

#include "platform/store.h"
#include "progression/game_manager_core.h"
#include "progression/unlock_payment.h"

ExtendShrineCore::ExtendShrineCore(const GameManagerTraits& scene, const ShrineRules& r)
    : UnlockPlaceCore(scene), rules(r) {}

void ExtendShrineCore::Show(bool opening) {
    // At load the zone glows only while map extensions are left to buy.
    const bool extensionsLeft = opening || !gameManager || gameManager->extendShrineLevel <= 2;
    if (opening) SetActive(unlockParticle, true);
    if (extensionsLeft) SetActive(zoneParticle, true);
    if (rules.extensionButtons && extensionsLeft) SetActive(extendMapButton, true);
    SetActive(realModel, true);
    SetActive(transModel, false);
    if (rules.profile) {
        SetActive(xpContainer, true);
        SetActive(noXPcontainer, false);
        EndTutorial(opening);
    }
    SetActive(dangerManager, true);
    if (rules.rage) SetActive(rageManager, true);
    if (opening ? rules.breedSensorWhenOpening : rules.breedSensorAtLoad) SetActive(breedSensor, true);
    SetActive(shopButton, true);
    if (rules.extensionButtons) SetActive(upgradeButton, true);
    if (rules.profile) SetActive(taskbarContainer, true);
}

void ExtendShrineCore::EndTutorial(bool opening) {
    // Under this rule a missing manager counts as no tutorial, so the guide objects stay as they
    // are.
    if (rules.guideOnlyInTutorial && !(gameManager && gameManager->tutorial)) return;
    if (gameManager) gameManager->tutorial = false;
    SetActive(stepTexts, false);
    SetActive(tutArrow, false);
    if (opening && arrowController) arrowController->gameObject().SetActive(false);
}

ExtendShrineManagerBear::ExtendShrineManagerBear() : BearNamed(kBearManager, kBearShrineRules) { placeName = "Shrine"; }

void ExtendShrineManagerBear::FlagMissing() {
    // Writing 0 creates the key, so the next load finds it and leaves the place locked without
    // coming here again.
    store().SetInt(FlagKey(), 0);
    store().Flush();
}

const plat::MethodTable* ExtendShrineManagerBear::Methods() const {
    static const plat::MethodTable table =
        plat::MethodTable(&Table()).Add("ShrineGetsUnlocked", &ExtendShrineManagerBear::ShrineGetsUnlocked);
    return &table;
}
