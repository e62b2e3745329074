// The controller's side of its parts: a hit and a heal, death, the revive paid by a rewarded ad and
// the reset after a death (which reach every part), the rewarded energy refill, the eating posture,
// and the names the parts' operations are called by.
#include "platform/game.h"
#include "player/cam_cam.h"
#include "player/player_controller_core.h"
#include "player/player_second_sensor_core.h"
#include "player/player_vitals_ui.h"
#include "progression/game_manager_core.h"
#include "publisher/ads_manager.h"

using vitals::SetActive;

bool PlayerControllerCore::InTutorial() const { return gameManager && gameManager->tutorial; }

// ---- Hits and healing ----

void PlayerControllerCore::PlayerLoseHealth(float amount) {
    if (!GameRunning()) return;
    if (health.TakeHit(amount)) PlayerDies();
    health.AfterHit();
}

void PlayerControllerCore::IncreaseHealth() {
    if (GameRunning()) health.Heal();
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
        playerSecondSensor->ResetEating();
        playerSecondSensor->gameObject().SetActive(false);
    }
    energy.ReArmWater();
    if (vitals.deathEndsFight) isFighting = false;
    if (animator) animator->SetTrigger("Dead");
    if (_collider && vitals.colliderOffAfterDead) _collider->SetEnabled(false);
    Invoke(kShowRevivePanelWithDelay, 2);
}

void PlayerControllerCore::ReviveButtonIsClicked() {
    Quorvel::AdsManager::ShowRewarded(*this, [this] { Revive(); });
}

// ---- Revive and reset ----

void PlayerControllerCore::BackOnYourFeet() {
    if (traits.drivesSpine) noSpine = false;
    // Every animal can move again, whatever froze it when it died (a meal that never finished).
    stopMoving = false;
    MoveForward = true;
}

void PlayerControllerCore::SensesOn() {
    if (playerSecondSensor) {
        playerSecondSensor->gameObject().SetActive(true);
        playerSecondSensor->EnableSecondCollider();
    }
    if (_collider) _collider->SetEnabled(true);
}

void PlayerControllerCore::Revive() {
    health.fillReviveRing.Stop();
    if (gameManager) gameManager->gameIsRunning = true;
    SetActive(joystickCanvas, true);
    health.PanelsAway();
    BackOnYourFeet();
    if (vitals.liftsOutOfWater) {
        const plat::Vec3 p = transform().position();
        if (p.y < 0) {
            transform().SetPosition(plat::Vec3(p.x, 1, p.z));
            PositionWritten();
        }
    }
    SensesOn();
    health.FullHealth();
    energy.EnergyFull();
    if (animator) animator->Rebind();
    if (playerSecondSensor) playerSecondSensor->CheckHasMeat();
}

void PlayerControllerCore::ResetPlayerController() {
    SensesOn();
    BackOnYourFeet();
    health.FullHealth();
    energy.EnergyFull();
    if (animator) animator->Rebind();
    // Back to the start point, and the camera to where it began.
    transform().SetLocalPosition(plat::Vec3(0.0f));
    PositionWritten();
    if (camCam) camCam->transform().SetPosition(cameraFirstPos);
    SetActive(resetPanel, false);
    if (playerSecondSensor) playerSecondSensor->CheckHasMeat();
}

void PlayerControllerCore::PositionWritten() {
    // The mover integrates from its held position; it goes on from where the animal was put.
    holdJumpPosition = transform().position();
}

// ---- Energy ----

void PlayerControllerCore::FullEnergyWithRewardIsClicked() {
    Quorvel::AdsManager::ShowRewarded(*this, [this] { MakeEnergyFull(); });
}

// ---- Eating posture ----

void PlayerControllerCore::GrabMeat() {
    if (traits.drivesSpine) {
        noSpine = true;
        movement.HoldSpineStill();
    }
    if (animator) animator->SetBool("IsEating", true);
    StopMovement();
}

void PlayerControllerCore::MeatIsGrabbed() {
    if (traits.drivesSpine) noSpine = false;
    if (animator) animator->SetBool("IsEating", false);
    StartMovement();
}

// ---- Names ----

const plat::MethodTable& PlayerControllerCore::VitalsTable() {
    static const plat::MethodTable table = [] {
        using C = PlayerControllerCore;
        plat::MethodTable t;
        t.Add("PlayerLoseHealth", &C::PlayerLoseHealth)
            .Add("IncreaseHealth", &C::IncreaseHealth)
            .Add(kReviveButtonIsClicked, &C::ReviveButtonIsClicked)
            .Add(kLoseDeathCost, &C::LoseDeathCost)
            .Add("ResetPlayerController", &C::ResetPlayerController)
            .Add(kShowRevivePanelWithDelay, &C::ShowRevivePanelWithDelay)
            .Add("Revive", &C::Revive)
            .Add(kFullEnergyWithRewardIsClicked, &C::FullEnergyWithRewardIsClicked)
            .Add("MakeEnergyFull", &C::MakeEnergyFull)
            .Add("UpgradeSpeed", &C::UpgradeSpeed)
            .Add("UpgradeStrength", &C::UpgradeStrength)
            .Add("UpgradeHealth", &C::UpgradeHealth)
            .Add("UpgradeEnergy", &C::UpgradeEnergy)
            .AddRoutine("BlinkWhite", &C::BlinkWhite)
            .AddRoutine("UpdateHealthbar", &C::UpdateHealthbar)
            .AddRoutine("FillReviveRing", &C::FillReviveRing)
            .AddRoutine("DrinkWater", &C::DrinkWater);
        return t;
    }();
    return table;
}

void PlayerControllerCore::AddCombatMethods(plat::MethodTable& t) {
    using P = PlayerControllerCore;
    t.Add("HitDangerTarget", &P::HitDangerTarget)
        .Add("HitEnemy", &P::HitEnemy)
        .Add("HitVultureTarget", &P::HitVultureTarget)
        .Add(kRageButtonIsClicked, &P::RageButtonIsClicked)
        .Add("PlayerIsInRage", &P::PlayerIsInRage)
        .Add("KeepNormalSituation", &P::KeepNormalSituation)
        .Add(kBackToNormalSituation, &P::BackToNormalSituation)
        .Add("GrabMeat", &P::GrabMeat)
        .Add("MeatIsGrabbed", &P::MeatIsGrabbed)
        .Add("MakeAttack1Sound", &P::MakeAttack1Sound)
        .Add("MakeAttack2Sound", &P::MakeAttack2Sound)
        .AddRoutine("Attack", &P::Attack);
}
