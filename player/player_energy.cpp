// The player animal's stamina: the lion and the bear spend energy while they run, the crocodile all
// the time it is on land. Low energy shows a panel with a rewarded refill offer; exhausted energy
// halves the top speed and forbids running until the animal drinks, swims, takes the refill, or is
// revived or reset.
#include <algorithm>
#include <cmath>

#include "platform/game.h"
#include "player/player_controller_core.h"
#include "player/player_vitals_ui.h"
#include "player/player_controller_croc.h"
#include "progression/game_manager_profile.h"
#include "publisher/ads_manager.h"

using vitals::SetActive;
using vitals::SetFill;

void PlayerControllerCore::ShowEnergy() {
    energyNumberInBar = static_cast<int>(std::ceil(energyAmount * maxEnergy));
    if (energyNumberText) energyNumberText->SetText(std::to_string(energyNumberInBar));
}

bool PlayerControllerCore::InTutorial() const {
    auto* gm = dynamic_cast<GameManagerWithProfile*>(gameManager);
    return gm && gm->tutorial;
}

// ---- Drain and exhaustion ----

void PlayerControllerCore::DrainEnergy(float dt) {
    energyAmount -= dt * cunsumingEnergySpeed / maxEnergy;
    SetFill(energyLineImage, energyAmount);
    AfterDrain(vitals.offerDuringTutorial || !InTutorial());
}

void PlayerControllerCore::AfterDrain(bool offer) {
    if (energyAmount < 0.25f) {
        if (!energyCanvasIsShowing) {
            energyCanvasIsShowing = true;
            SetActive(energyCanvas, true);
            if (offer) SetActive(fullEnergyCanvas, true);
        }
        SetFill(energyRingImage, energyAmount);
    }
    ShowEnergy();
    // Running stops once exhausted, so the running drain ends just below this.
    if (HeCanRun && energyAmount < 0.05f) Exhaust();
}

void PlayerControllerCore::Exhaust() {
    HeCanRun = false;
    // Half the bought speed: a speed bought meanwhile is kept whole when running comes back.
    exhaustionFactor = 0.5f;
    ApplySpeed();
    slowFactor = 0.4f;
    SetActive(lowEnergyParticle, true);
    if (energyBarAnimator) energyBarAnimator->SetBool("LowEnergy", true);
}

void PlayerControllerCore::RestoreRunning() {
    HeCanRun = true;
    exhaustionFactor = 1;
    ApplySpeed();
    slowFactor = 1;
    SetActive(lowEnergyParticle, false);
    if (energyBarAnimator) energyBarAnimator->SetBool("LowEnergy", false);
}

// ---- Refills ----

bool PlayerControllerCore::RefillEnergy(float amount) {
    if (energyAmount > 0.97f) {
        energyAmount = 1;
        SetFill(energyLineImage, 1);
        SetFill(energyRingImage, 1);
        SetActive(energyCanvas, false);
        energyCanvasIsShowing = false;
        SetActive(fullEnergyCanvas, false);
        ShowEnergy();
        return false;
    }
    energyAmount += amount;
    SetFill(energyLineImage, energyAmount);
    SetFill(energyRingImage, energyAmount);
    if (!HeCanRun && energyAmount > 0.05f) RestoreRunning();
    return true;
}

plat::Routine PlayerControllerCore::DrinkWater(plat::Handle<plat::GameObject> waterCollider) {
    plat::GameObject* water = waterCollider.get();
    if (!water) co_return;
    pondFactor = water->name().find("Pond") != std::string::npos ? 2.0f : 1.0f;
    // Kept so that a death, which cuts the drink short, can switch the water on again.
    drinkingWater = waterCollider;
    if (energyAmount >= 0.95f) {
        ReArmWater(waterCollider);
        co_return;
    }
    if (moving) {
        // Walked through: the water is armed again once the animal is out of it.
        co_await thirdDelay;
        ReArmWater(waterCollider);
        co_return;
    }

    if (animator) animator->SetBool("Drink", true);
    if (traits.drivesSpine && spineAnimator) {
        spineAnimator->returnToPoseSpeed = 1;
        spineAnimator->slitherAmount = 0;
    }
    SetActive(energyCanvas, true);
    SetFill(energyRingImage, energyAmount);
    co_await oneSecondDelay;

    // Moving ends the drink with the energy reached so far.
    while (!moving) {
        if (!RefillEnergy(static_cast<float>(time().deltaTime) * gettingEnergySpeed * pondFactor)) break;
        if (animator) animator->SetBool("Drink", true);
        ShowEnergy();
        co_await plat::WaitFrame{};
    }

    ReArmWater(waterCollider);
    StartRoutine(TurnOnSpineAnimator());
    if (animator) animator->SetBool("Drink", false);
    SetActive(energyCanvas, false);
    energyCanvasIsShowing = false;
}

void PlayerControllerCore::ReArmWater(plat::Handle<plat::GameObject> water) {
    if (plat::GameObject* w = water.get())
        if (auto* trigger = w->GetComponent<plat::Collider>()) trigger->SetEnabled(true);
    if (drinkingWater == water) drinkingWater.reset();
}

void PlayerControllerCore::FullEnergyWithRewardIsClicked() {
    Quorvel::AdsManager::ShowRewarded(*this, [this] { MakeEnergyFull(); });
}

void PlayerControllerCore::MakeEnergyFull() {
    energyAmount = 1;
    SetFill(energyLineImage, 1);
    SetFill(energyRingImage, 1);
    SetActive(energyCanvas, false);
    SetActive(fullEnergyCanvas, false);
    energyCanvasIsShowing = false;
    ShowEnergy();
    if (!HeCanRun) RestoreRunning();
}

void PlayerControllerCore::EnergyFull() {
    // What a revive and a reset give: full energy, the low-energy panel put away, running again.
    energyAmount = 1;
    SetFill(energyLineImage, 1);
    ShowEnergy();
    SetActive(energyCanvas, false);
    energyCanvasIsShowing = false;
    if (!HeCanRun) RestoreRunning();
}

// ---- The crocodile: on land and in the water ----

void PlayerControllerCroc::BeforeFitting() {
    if (!swimming) ConsumeEnergy();
}

void PlayerControllerCroc::ConsumeEnergy() {
    if (!HeCanRun) return;
    const float dt = static_cast<float>(time().deltaTime);
    energyAmount = std::max(energyAmount - dt * cunsumingEnergySpeed / maxEnergy, 0.0f);
    SetFill(energyLineImage, energyAmount);
    AfterDrain(true);
}

plat::Routine PlayerControllerCroc::DrinkWater() {
    if (energyAmount >= 0.95f) co_return;
    // Ends where it is when the crocodile leaves the water.
    while (swimming) {
        if (!RefillEnergy(static_cast<float>(time().deltaTime) * gettingEnergySpeed)) co_return;
        ShowEnergy();
        co_await plat::WaitFrame{};
    }
}
