// The player animal's health: hits and healing with the trailing red bar, death, the revive offer
// paid by a rewarded ad, and the reset after a death.
#include <algorithm>

#include "platform/game.h"
#include "platform/store.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "player/player_vitals_ui.h"
#include "player/red_trail.h"
#include "progression/game_manager_core.h"
#include "publisher/ads_manager.h"

using vitals::SetActive;
using vitals::SetFill;

void PlayerControllerCore::SaveHealth() {
    store().SetFloat(Key("Health"), healthAmount);
    store().Flush();
}

// ---- Hits and healing ----

void PlayerControllerCore::PlayerLoseHealth(float amount) {
    if (!GameRunning()) return;
    healthAmount -= amount / maxHealth;
    SetFill(healthLineImage, healthAmount);
    if (heartAnimator) heartAnimator->SetTrigger("Shake");
    // The bar shows the health clamped to 0..1; below a tenth of it the animal dies.
    if (plat::Clamp01(healthAmount) < 0.1f) {
        healthAmount = 0;
        PlayerDies();
    }
    ShowHealthNumber();
    // Also on the killing hit, so that a death stores 0.
    StartRoutine(BlinkWhite());
    SaveHealth();
    StartRoutine(UpdateHealthbar());
}

plat::Routine PlayerControllerCore::BlinkWhite() {
    if (modelRederer) modelRederer->SetMaterial(shineMaterial);
    co_await plat::WaitSeconds(0.15);
    if (modelRederer) modelRederer->SetMaterial(normalMaterial);
}

plat::Routine PlayerControllerCore::UpdateHealthbar() {
    return vitals::DrainRedTrail(this, &isUpdating, &currentHealthAmount, &healthAmount, redLine, 1.5);
}

void PlayerControllerCore::IncreaseHealth() {
    if (!GameRunning()) return;
    healthAmount = std::min(healthAmount + 10 / maxHealth, 1.0f);
    ShowHealthNumber();
    SetFill(healthLineImage, healthAmount);
    currentHealthAmount = healthAmount;
    SetFill(redLine, currentHealthAmount);
    SaveHealth();
    if (healParticle) healParticle->Play();
}

// ---- Death ----

void PlayerControllerCore::PlayerDies() {
    // Every enemy lets go and the physics step stands still while the game is not running.
    if (gameManager) gameManager->gameIsRunning = false;
    SetActive(joystickCanvas, false);
    if (_collider && !vitals.colliderOffAfterDead) _collider->SetEnabled(false);
    // Switching the body sensor off ends its meals, fight counts, drinks and collections. A drink
    // cut short this way leaves its water trigger off, so it is switched on again here.
    if (playerSecondSensor) {
        playerSecondSensor->CallByName("ResetEating");
        playerSecondSensor->gameObject().SetActive(false);
    }
    ReArmWater(drinkingWater);
    if (vitals.deathEndsFight) isFighting = false;
    if (animator) animator->SetTrigger("Dead");
    if (_collider && vitals.colliderOffAfterDead) _collider->SetEnabled(false);
    Invoke("ShowRevivePanelWithDelay", 2);
}

void PlayerControllerCore::ShowRevivePanelWithDelay() {
    SetActive(revivePanel, true);
    fillReviveRing = StartRoutine(FillReviveRing());
}

plat::Routine PlayerControllerCore::FillReviveRing() {
    reviveRingAmount = 0;
    SetFill(reviveRing, 0);
    while (reviveRingAmount < 1) {
        reviveRingAmount += static_cast<float>(time().deltaTime) * 0.15f;
        SetFill(reviveRing, reviveRingAmount);
        co_await plat::WaitFrame{};
    }
    SetActive(revivePanel, false);
    SetActive(resetPanel, true);
}

void PlayerControllerCore::LoseDeathCost() {
    fillReviveRing.Stop();
    SetActive(revivePanel, false);
    SetActive(resetPanel, true);
}

void PlayerControllerCore::ReviveButtonIsClicked() {
    Quorvel::AdsManager::ShowRewarded(*this, [this] { Revive(); });
}

// ---- Revive and reset ----

void PlayerControllerCore::FullHealth() {
    healthAmount = 1;
    SetFill(healthLineImage, 1);
    currentHealthAmount = 1;
    SetFill(redLine, 1);
    ShowHealthNumber();
    SaveHealth();
}

void PlayerControllerCore::BackOnYourFeet() {
    if (traits.drivesSpine) noSpine = false;
    // Every animal can move again, whatever froze it when it died (a meal that never finished).
    stopMoving = false;
    MoveForward = true;
}

void PlayerControllerCore::SensesOn() {
    if (playerSecondSensor) {
        playerSecondSensor->gameObject().SetActive(true);
        playerSecondSensor->CallByName("EnableSecondCollider");
    }
    if (_collider) _collider->SetEnabled(true);
}

void PlayerControllerCore::Revive() {
    fillReviveRing.Stop();
    if (gameManager) gameManager->gameIsRunning = true;
    SetActive(joystickCanvas, true);
    SetActive(reviveParticle, true);
    SetActive(revivePanel, false);
    // The reset panel may have come up while the ad played; a revived animal owes nothing.
    SetActive(resetPanel, false);
    BackOnYourFeet();
    if (vitals.liftsOutOfWater) {
        const plat::Vec3 p = transform().position();
        if (p.y < 0) {
            transform().SetPosition(plat::Vec3(p.x, 1, p.z));
            PositionWritten();
        }
    }
    SensesOn();
    FullHealth();
    EnergyFull();
    if (animator) animator->Rebind();
    if (playerSecondSensor) playerSecondSensor->CallByName("CheckHasMeat");
}

void PlayerControllerCore::ResetPlayerController() {
    SensesOn();
    BackOnYourFeet();
    FullHealth();
    EnergyFull();
    if (animator) animator->Rebind();
    // Back to the start point, and the camera to where it began.
    transform().SetLocalPosition(plat::Vec3(0.0f));
    PositionWritten();
    if (camCam) camCam->transform().SetPosition(cameraFirstPos);
    SetActive(resetPanel, false);
    if (playerSecondSensor) playerSecondSensor->CallByName("CheckHasMeat");
}

void PlayerControllerCore::PositionWritten() {
    // The mover integrates from its held position; it goes on from where the animal was put.
    holdJumpPosition = transform().position();
}
