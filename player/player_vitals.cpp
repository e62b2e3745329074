// The player animal's health: hits and healing with the trailing red bar, death, the revive offer
// paid by a rewarded ad, and the reset after a death.
#include "player/player_vitals.h"

#include <algorithm>
#include <cmath>

#include "platform/game.h"
#include "platform/store.h"
#include "player/player_vitals_ui.h"
#include "player/red_trail.h"

using vitals::SetActive;
using vitals::SetFill;

void Vitals::LoadHealth(float stored) {
    // Exactly 0.05 is kept, while 0.04 becomes 1. Both values get the same number, so the red bar
    // starts level with the health.
    healthAmount = currentHealthAmount = stored < 0.05f ? 1 : stored;
    SetFill(redLine, currentHealthAmount);
}

void Vitals::LoadMaximum() {
    maxHealth = ReadStat("MaxHealth", 120, 1, kMaxStat);
    // The bar and number are made from healthAmount, so LoadHealth has to run before this for them
    // to show the stored health.
    SetFill(healthLineImage, healthAmount);
    healthNumberInBar = ShownPoints(healthAmount, maxHealth);
    if (healthNumberText) healthNumberText->SetText(std::to_string(healthNumberInBar));
}

void Vitals::WriteFirstRun() {
    healthAmount = 1;
    maxHealth = 120;
    if (healthNumberText) healthNumberText->SetText("120");
    // Unlike SaveHealth, this leaves both writes to a later flush.
    host_.store().SetFloat(Key("Health"), 1);
    host_.store().SetFloat(Key("MaxHealth"), 120);
}

void Vitals::SaveHealth() {
    host_.store().SetFloat(Key("Health"), healthAmount);
    host_.store().Flush();
}

void Vitals::ShowHealthNumber() {
    // Rounding up keeps a started point visible: 0.501 of 120 is 60.12 and shows 61.
    healthNumberInBar = static_cast<int>(std::ceil(maxHealth * healthAmount));
    if (healthNumberText) healthNumberText->SetText(std::to_string(healthNumberInBar));
}

// ---- Hits and healing ----

bool Vitals::TakeHit(float amount) {
    // Points become a fraction of the maximum: 30 points take 0.25 from a maximum of 120, but only
    // 0.125 from 240.
    healthAmount -= amount / maxHealth;
    SetFill(healthLineImage, healthAmount);
    if (heartAnimator) heartAnimator->SetTrigger("Shake");
    // The bar shows the health clamped to 0..1; below a tenth of it the animal dies.
    if (plat::Clamp01(healthAmount) >= 0.1f) return false;
    // With a maximum of 120, a hit of 20 at health 0.25 leaves about 0.083, which is under the
    // limit and becomes 0 here.
    healthAmount = 0;
    return true;
}

void Vitals::AfterHit() {
    ShowHealthNumber();
    host_.StartRoutine(BlinkWhite());
    SaveHealth();
    // The red bar's own value is left alone by the hit, which gives this drain its starting point.
    // If a drain is already running, the new routine ends at once.
    host_.StartRoutine(UpdateHealthbar());
}

plat::Routine Vitals::BlinkWhite() {
    if (modelRederer) modelRederer->SetMaterial(shineMaterial);
    co_await plat::WaitSeconds(0.15);
    if (modelRederer) modelRederer->SetMaterial(normalMaterial);
}

plat::Routine Vitals::UpdateHealthbar() {
    return vitals::DrainRedTrail(&host_, &isUpdating, &currentHealthAmount, &healthAmount, redLine, 1.5);
}

void Vitals::Heal() {
    // maxHealth is a float, so the division keeps its fraction: at 120 a heal adds about 0.083,
    // and 0.95 stops at 1.
    healthAmount = std::min(healthAmount + 10 / maxHealth, 1.0f);
    ShowHealthNumber();
    SetFill(healthLineImage, healthAmount);
    // The trail jumps to the health instead of draining; a drain still under way finds nothing
    // left to remove and finishes.
    currentHealthAmount = healthAmount;
    SetFill(redLine, currentHealthAmount);
    SaveHealth();
    if (healParticle) healParticle->Play();
}

void Vitals::FullHealth() {
    healthAmount = 1;
    SetFill(healthLineImage, 1);
    currentHealthAmount = 1;
    SetFill(redLine, 1);
    ShowHealthNumber();
    SaveHealth();
}

// ---- Death panels ----

void Vitals::ShowRevivePanelWithDelay() {
    SetActive(revivePanel, true);
    // The handle is kept so that LoseDeathCost can cut the countdown short.
    fillReviveRing = host_.StartRoutine(FillReviveRing());
}

plat::Routine Vitals::FillReviveRing() {
    // The amount is a member and still holds the last countdown's value, so each run starts it
    // again from 0.
    reviveRingAmount = 0;
    SetFill(reviveRing, 0);
    while (reviveRingAmount < 1) {
        reviveRingAmount += static_cast<float>(host_.time().deltaTime) * 0.15f;
        SetFill(reviveRing, reviveRingAmount);
        co_await plat::WaitFrame{};
    }
    SetActive(revivePanel, false);
    SetActive(resetPanel, true);
}

void Vitals::LoseDeathCost() {
    // Stopped before the panels are switched, or the countdown would go on and switch them again
    // when the ring is full.
    fillReviveRing.Stop();
    SetActive(revivePanel, false);
    SetActive(resetPanel, true);
}

void Vitals::PanelsAway() {
    SetActive(reviveParticle, true);
    SetActive(revivePanel, false);
    // The reset panel may have come up while the ad played; a revived animal owes nothing.
    SetActive(resetPanel, false);
}
