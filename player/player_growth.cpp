// The player animal's stat growth: speed, strength, health and energy raised one level at a time by
// the upgrade shop, which has taken the payment already. What is stored is the bought value: rage's
// boost sits on top of it and never reaches the save.
#include "platform/game.h"
#include "platform/store.h"
#include "player/player_controller_core.h"
#include "player/player_controller_croc.h"

namespace {

void Call(plat::Component* target, const char* step) {
    if (target && step) target->CallByName(step);
}

}  // namespace

void PlayerControllerCore::KeepBoughtStats() {
    // What the creation call loaded (or wrote on a first run) is what was bought.
    baseMaxSpeed = maxSpeed;
    baseScale = playerScale;
    baseMaxHealth = maxHealth;
    baseDamage = playerDamage;
    baseDamageMinIdex = damageParticleMinIdex;
}

void PlayerControllerCore::ApplySpeed() { maxSpeed = baseMaxSpeed * exhaustionFactor; }

void PlayerControllerCore::ApplyStats() {
    const bool raging = rageBoost.active;
    playerScale = baseScale + (raging ? rageBoost.scale : 0.0f);
    transform().SetLocalScale(plat::Vec3(1.0f) * playerScale);
    maxHealth = baseMaxHealth + (raging ? rageBoost.health : 0.0f);
    playerDamage = baseDamage + (raging ? rageBoost.damage : 0);

    int first = baseDamageMinIdex;
    if (raging) {
        if (playerDamage <= 250)
            first += 4;
        else if (rageBoost.topWindow >= 0)
            first = rageBoost.topWindow;
    }
    if (first != damageParticleMinIdex) {
        damageParticleMinIdex = damageParticleIndex = first;
        damageParticleMaxIndex = first + 3;
    }
    ShowHealthNumber();
}

void PlayerControllerCore::UpgradeSpeed() {
    speedLevel += 1;
    baseMaxSpeed += upgradeSpeedAmount;
    ApplySpeed();
    ShowLevel(speedLevelText, speedPayButtons, speedLevel, maxSpeedLevel);
    // The shop flushes after its own steps.
    store().SetInt(Key("SpeedLevel"), speedLevel);
}

void PlayerControllerCore::UpgradeStrength() {
    baseScale += vitals.strengthScaleStep;
    UpdateNewDamage();  // puts the new scale on the body too
    if (vitals.upgradesRaiseMilestoneLine) Call(taskbarManager, "IncreaseLine");
    if (vitals.strengthMovesReceiver)
        if (auto* croc = dynamic_cast<PlayerControllerCroc*>(this))
            Call(croc->recieverSensor, PlayerControllerCroc::kSetMinHeight);
    store().SetFloat(Key("PlayerScale"), baseScale);
    store().Flush();
}

void PlayerControllerCore::UpdateNewDamage() {
    baseDamage += vitals.strengthDamageStep;
    baseDamageMinIdex += 4;
    ApplyStats();
    damageParticleIndex = damageParticleMinIdex;
    store().SetInt(Key("PlayerDamage"), baseDamage);
    store().SetInt(Key("DamageParticleMinIdex"), baseDamageMinIdex);
}

bool PlayerControllerCore::RaiseMaximum(float& base, int& level, int cap) {
    if (level >= cap || level < 0) return false;
    if (vitals.maximaFromTable) {
        if (level >= static_cast<int>(maxHealthOrEnergyCosts.size())) return false;
        base = static_cast<float>(maxHealthOrEnergyCosts[level]);  // the next level's maximum
    } else {
        base += vitals.maximumStep;
    }
    level += 1;
    return true;
}

void PlayerControllerCore::UpgradeHealth() {
    if (!RaiseMaximum(baseMaxHealth, healthLevel, HealthLevelCap())) return;
    ApplyStats();
    ShowLevel(healthLevelText, healthPayButtons, healthLevel, HealthLevelCap());
    ShowHealthNumber();
    if (vitals.upgradesRaiseMilestoneLine) Call(taskbarManager, "IncreaseLine");
    SaveMaxHealth();
    if (healthLevel == 3) Call(taskbarManager, vitals.healthHooks.atLevel3);
    if (healthLevel == 2) Call(taskbarManager, vitals.healthHooks.atLevel2);
}

void PlayerControllerCore::SaveMaxHealth() {
    store().SetInt(Key("HealthLevel"), healthLevel);
    store().SetFloat(Key("MaxHealth"), baseMaxHealth);
    store().Flush();
}

void PlayerControllerCore::UpgradeEnergy() {
    if (!RaiseMaximum(maxEnergy, energyLevel, EnergyLevelCap())) return;
    ShowLevel(energyLevelText, energyPayButtons, energyLevel, EnergyLevelCap());
    ShowEnergy();
    SaveMaxEnergy();
}

void PlayerControllerCore::SaveMaxEnergy() {
    store().SetInt(Key("EnergyLevel"), energyLevel);
    store().SetFloat(Key("MaxEnergy"), maxEnergy);
    store().Flush();
}

const plat::MethodTable& PlayerControllerCore::VitalsTable() {
    static const plat::MethodTable table = [] {
        using C = PlayerControllerCore;
        plat::MethodTable t;
        t.Add("PlayerLoseHealth", &C::PlayerLoseHealth)
            .Add("IncreaseHealth", &C::IncreaseHealth)
            .Add("ReviveButtonIsClicked", &C::ReviveButtonIsClicked)
            .Add("LoseDeathCost", &C::LoseDeathCost)
            .Add("ResetPlayerController", &C::ResetPlayerController)
            .Add("ShowRevivePanelWithDelay", &C::ShowRevivePanelWithDelay)
            .Add("Revive", &C::Revive)
            .Add("FullEnergyWithRewardIsClicked", &C::FullEnergyWithRewardIsClicked)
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
