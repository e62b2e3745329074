/*
 * Holds energy as a fraction of maxEnergy and moves it by per-frame drains and refills. Both
 * drains end in AfterDrain, which opens the low-energy panel, refreshes the number and exhausts
 * the animal. Drinking and swimming refill through RefillEnergy, which lifts exhaustion and
 * reports a full bar so that the calling routine can stop. Movement's HeCanRun gates Exhaust and
 * RestoreRunning, so neither is repeated on every frame. LoadMaximum or WriteFirstRun sets the
 * maximum that the drains divide by.
 */
#include "player/player_energy.h"

#include <algorithm>
#include <cmath>

#include "platform/physics.h"
#include "platform/scene.h"
#include "player/player_vitals_ui.h"

using vitals::SetActive;
using vitals::SetFill;

Energy::Energy(plat::Component& host, const Animal& animal, const PlayerLinks& links, Movement& movement)
    : PlayerPart(host, animal, links),
      cunsumingEnergySpeed(animal.vitals.cunsumingEnergySpeed),
      gettingEnergySpeed(animal.vitals.gettingEnergySpeed),
      movement_(movement),
      vitals_(animal.vitals),
      walkedThroughDelay(animal.player.thirdDelay) {}

void Energy::ShowEnergy() {
    // Rounding up keeps the number at 1 or more while any energy is left: 0.004 of 120 is 0.48
    // points and shows 1.
    energyNumberInBar = static_cast<int>(std::ceil(energyAmount * maxEnergy));
    if (energyNumberText) energyNumberText->SetText(std::to_string(energyNumberInBar));
}

void Energy::LoadMaximum() {
    maxEnergy = ReadStat("MaxEnergy", 120, 1, kMaxStat);
    energyNumberInBar = ShownPoints(energyAmount, maxEnergy);
    if (energyNumberText) energyNumberText->SetText(std::to_string(energyNumberInBar));
}

void Energy::WriteFirstRun() {
    energyAmount = 1;
    maxEnergy = 120;
    if (energyNumberText) energyNumberText->SetText("120");
    host_.store().SetFloat(Key("MaxEnergy"), 120);
}

// ---- Drain and exhaustion ----

void Energy::DrainEnergy(float dt, bool offer) {
    // The speed is in points, so dividing by the maximum gives a fraction: at 6 points per second,
    // one second costs 0.05 of a 120-point bar, and a larger maximum lasts longer.
    energyAmount -= dt * cunsumingEnergySpeed / maxEnergy;
    SetFill(energyLineImage, energyAmount);
    AfterDrain(offer);
}

void Energy::ConsumeEnergy(float dt) {
    if (!movement_.HeCanRun) return;
    energyAmount = std::max(energyAmount - dt * cunsumingEnergySpeed / maxEnergy, 0.0f);
    SetFill(energyLineImage, energyAmount);
    AfterDrain(true);
}

void Energy::AfterDrain(bool offer) {
    if (energyAmount < 0.25f) {
        // The flag makes the panel open once per low spell, so `offer` counts only on the drain
        // that opens it.
        if (!energyCanvasIsShowing) {
            energyCanvasIsShowing = true;
            SetActive(energyCanvas, true);
            if (offer) SetActive(fullEnergyCanvas, true);
        }
        SetFill(energyRingImage, energyAmount);
    }
    ShowEnergy();
    // Running stops once exhausted, so the running drain ends just below this.
    if (movement_.HeCanRun && energyAmount < 0.05f) Exhaust();
}

void Energy::Exhaust() {
    movement_.Tire(true);
    SetActive(lowEnergyParticle, true);
    if (energyBarAnimator) energyBarAnimator->SetBool("LowEnergy", true);
}

void Energy::RestoreRunning() {
    movement_.Tire(false);
    SetActive(lowEnergyParticle, false);
    if (energyBarAnimator) energyBarAnimator->SetBool("LowEnergy", false);
}

// ---- Refills ----

bool Energy::RefillEnergy(float amount) {
    // Close to full counts as full: the amount is dropped, the bar is set to exactly 1, and false
    // ends the caller's loop before its own ShowEnergy, hence the call here.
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
    if (!movement_.HeCanRun && energyAmount > 0.05f) RestoreRunning();
    return true;
}

plat::Routine Energy::DrinkWater(plat::Handle<plat::GameObject> waterCollider) {
    plat::GameObject* water = waterCollider.get();
    if (!water) co_return;
    pondFactor = water->name().find("Pond") != std::string::npos ? 2.0f : 1.0f;
    // Kept so that a death, which cuts the drink short, can switch the water on again.
    drinkingWater = waterCollider;
    if (energyAmount >= 0.95f) {
        ReArmWater(waterCollider);
        co_return;
    }
    if (movement_.moving) {
        // Walked through: the water is armed again once the animal is out of it.
        co_await walkedThroughDelay;
        ReArmWater(waterCollider);
        co_return;
    }

    if (plat::Animator* animator = links_.animator) animator->SetBool("Drink", true);
    movement_.HoldSpineStill();
    SetActive(energyCanvas, true);
    SetFill(energyRingImage, energyAmount);
    co_await firstSipDelay;

    // Moving ends the drink with the energy reached so far.
    while (!movement_.moving) {
        if (!RefillEnergy(static_cast<float>(host_.time().deltaTime) * gettingEnergySpeed * pondFactor)) break;
        if (plat::Animator* animator = links_.animator) animator->SetBool("Drink", true);
        ShowEnergy();
        co_await plat::WaitFrame{};
    }

    // Reached when the bar is full or the animal has moved, even during the first-sip wait.
    // Clearing the flag below lets the next drain reopen the panel if energy is still under 0.25.
    ReArmWater(waterCollider);
    host_.StartRoutine(movement_.TurnOnSpineAnimator());
    if (plat::Animator* animator = links_.animator) animator->SetBool("Drink", false);
    SetActive(energyCanvas, false);
    energyCanvasIsShowing = false;
}

// The flag is taken by reference so that each resumed frame reads its current value; it has to
// outlive the routine.
plat::Routine Energy::RefillWhileSwimming(const bool& swimming) {
    if (energyAmount >= 0.95f) co_return;
    while (swimming) {
        if (!RefillEnergy(static_cast<float>(host_.time().deltaTime) * gettingEnergySpeed)) co_return;
        ShowEnergy();
        co_await plat::WaitFrame{};
    }
}

void Energy::ReArmWater(plat::Handle<plat::GameObject> water) {
    if (plat::GameObject* w = water.get())
        if (auto* trigger = w->GetComponent<plat::Collider>()) trigger->SetEnabled(true);
    // Only the matching handle is forgotten: when a walked-through wait ends after a newer drink
    // has begun elsewhere, that drink's water stays remembered for a death.
    if (drinkingWater == water) drinkingWater.reset();
}

void Energy::MakeEnergyFull() {
    energyAmount = 1;
    SetFill(energyLineImage, 1);
    SetFill(energyRingImage, 1);
    SetActive(energyCanvas, false);
    SetActive(fullEnergyCanvas, false);
    energyCanvasIsShowing = false;
    ShowEnergy();
    if (!movement_.HeCanRun) RestoreRunning();
}

void Energy::EnergyFull() {
    energyAmount = 1;
    SetFill(energyLineImage, 1);
    ShowEnergy();
    SetActive(energyCanvas, false);
    energyCanvasIsShowing = false;
    if (!movement_.HeCanRun) RestoreRunning();
}
