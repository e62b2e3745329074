/*
 * The pond's unlock sequence: the unlocked state is saved first, then the model rises and the
 * water comes on about six seconds after the start, while OpenLook sets the finished look in one
 * step without the animation.
 */
#include "progression/pond_manager.h"

#include "platform/store.h"
#include "platform/tween.h"
#include "progression/game_manager_core.h"

void PondManager::Awake() {
    thisCollider = GetComponent<plat::Collider>();
    UnlockPlaceCore::Awake();
}

void PondManager::OpenLook() {
    if (pondModel) pondModel->SetLocalPosition(plat::Vec3(0));
    if (waterCollider) waterCollider->SetEnabled(true);
}

// The routine runs on the manager because it switches this object off before its last step, which
// turns the water on.
void PondManager::Open(GameManagerCore& manager) { manager.StartRoutine(PlaceGetsUnlocked()); }

plat::Routine PondManager::PlaceGetsUnlocked() {
    if (waterCollider) waterCollider->SetEnabled(false);
    if (fountainParticle) fountainParticle->Play();
    isUnlocked = true;
    if (fillingCanvas) fillingCanvas->SetActive(false);
    // Stored before the waits, so quitting during the animation does not lose the unlock.
    store().SetInt(FlagKey(), 1);
    store().Flush();
    if (gameManager) gameManager->MakeAppearSound();
    co_await oneSecondDelay;
    if (pondModel) plat::Tweens::LocalMoveY(*pondModel, 0, kRiseSeconds);
    // Covers the 4 s rise and leaves one second before the water is enabled.
    co_await fiveSecondDelay;
    gameObject().SetActive(false);
    if (waterCollider) waterCollider->SetEnabled(true);
}

const plat::MethodTable* PondManager::Methods() const {
    static const plat::MethodTable table = [] {
        plat::MethodTable t(&UnlockPlaceCore::Table());
        t.AddRoutine("PlaceGetsUnlocked", &PondManager::PlaceGetsUnlocked);
        return t;
    }();
    return &table;
}
