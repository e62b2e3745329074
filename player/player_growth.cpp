/*
 * Loads, raises and saves the player's levels and stats, keeping what was bought apart from what
 * is in force. Load or WriteFirstRun fills the live values, KeepBoughtStats copies them as the
 * base, and ApplyStats then derives scale, maximum health, damage and the damage-number window
 * from that base plus an active rage boost. Strength and health upgrades therefore change the
 * base, apply it and save the base, so the boost stays out of the store. Speed and energy upgrades
 * go straight to Movement and Energy.
 */
#include "player/player_growth.h"

#include "platform/null_safe.h"
#include "platform/store.h"
#include "player/player_second_sensor_links.h"
#include "progression/amounts.h"
#include "progression/taskbar_manager_bear.h"

namespace {

using plat::Call;
using plat::ShowText;

}  // namespace

Growth::Growth(plat::Component& host, const Animal& animal, const PlayerLinks& links, Movement& movement,
               Vitals& health, Energy& energy)
    : PlayerPart(host, animal, links),
      vitals(animal.vitals),
      maxSpeedLevel(animal.player.maxSpeedLevel),
      movement_(movement),
      health_(health),
      energy_(energy) {}

int Growth::HealthLevelCap() const {
    return maxHealthLevel > 0 ? maxHealthLevel : static_cast<int>(maxHealthOrEnergyCosts.size());
}

int Growth::EnergyLevelCap() const {
    return maxEnergyLevel > 0 ? maxEnergyLevel : static_cast<int>(maxHealthOrEnergyCosts.size());
}

void Growth::ShowLevel(plat::Text* label, std::vector<plat::GameObject*>& buttons, int level, int cap) {
    // A cap of 10 shows "Lvl. 9" at level 9, and "Lvl. Max" with the buttons gone from level 10
    // on.
    if (level > cap - 1) {
        ShowText(label, "Lvl. Max");
        for (auto* b : buttons)
            if (b) b->SetActive(false);
    } else {
        ShowText(label, "Lvl. " + std::to_string(level));
    }
}

void Growth::Load() {
    healthLevel = ReadLevel("HealthLevel", 1, HealthLevelCap());
    ShowLevel(healthLevelText, healthPayButtons, healthLevel, HealthLevelCap());
    energyLevel = ReadLevel("EnergyLevel", 1, EnergyLevelCap());
    ShowLevel(energyLevelText, energyPayButtons, energyLevel, EnergyLevelCap());

    speedLevel = ReadLevel("SpeedLevel", 1, maxSpeedLevel);
    // Level 1 adds nothing; from 5.3 with 0.25 per level, level 3 gives 5.8. This adds to the
    // current speed, so a second Load would count the levels twice.
    movement_.maxSpeed += movement_.upgradeSpeedAmount * static_cast<float>(speedLevel - 1);
    ShowLevel(speedLevelText, speedPayButtons, speedLevel, maxSpeedLevel);

    playerDamage = ReadLevel("PlayerDamage", 0, kMaxAmount);
    // The damage numbers' window: any start lies in the pool, which is used round; held where its
    // arithmetic cannot overflow.
    damageParticleMinIdex = damageParticleIndex = ReadLevel("DamageParticleMinIdex", -kMaxAmount, kMaxAmount);
    damageParticleMaxIndex = damageParticleMinIdex + 3;

    playerScale = ReadStat("PlayerScale", traits_.firstRunScale, 0.01f, 100);
    host_.transform().SetLocalScale(plat::Vec3(1.0f) * playerScale);
}

void Growth::WriteFirstRun() {
    plat::KeyValueStore& s = host_.store();
    healthLevel = 1;
    s.SetInt(Key("HealthLevel"), 1);
    energyLevel = 1;
    s.SetInt(Key("EnergyLevel"), 1);
    speedLevel = 1;
    s.SetInt(Key("SpeedLevel"), 1);
    damageParticleMinIdex = 0;
    playerDamage = 50;
    s.SetInt(Key("PlayerDamage"), 50);
    s.SetInt(Key("DamageParticleMinIdex"), 0);
    damageParticleIndex = 0;
    damageParticleMaxIndex = 3;
    playerScale = traits_.firstRunScale;
    host_.transform().SetLocalScale(plat::Vec3(1.0f) * playerScale);
    s.SetFloat(Key("PlayerScale"), playerScale);
}

// Has to run while no rage boost is in the live values, or the boost would become part of the
// base.
void Growth::KeepBoughtStats() {
    movement_.KeepBoughtSpeed();
    baseScale = playerScale;
    baseMaxHealth = health_.maxHealth;
    baseDamage = playerDamage;
    baseDamageMinIdex = damageParticleMinIdex;
}

void Growth::ApplyStats() {
    const bool raging = rageBoost.active;
    playerScale = baseScale + (raging ? rageBoost.scale : 0.0f);
    host_.transform().SetLocalScale(plat::Vec3(1.0f) * playerScale);
    health_.maxHealth = baseMaxHealth + (raging ? rageBoost.health : 0.0f);
    playerDamage = baseDamage + (raging ? rageBoost.damage : 0);

    int first = baseDamageMinIdex;
    // During a rage the window starts 4 higher while the total damage is at most 250, so a base
    // start of 0 becomes 4; above that it jumps to topWindow, unless that is negative.
    if (raging) {
        if (playerDamage <= 250)
            first += 4;
        else if (rageBoost.topWindow >= 0)
            first = rageBoost.topWindow;
    }
    // An unchanged window keeps its running index, so repeated calls do not restart the round.
    if (first != damageParticleMinIdex) {
        damageParticleMinIdex = damageParticleIndex = first;
        damageParticleMaxIndex = first + 3;
    }
    health_.ShowHealthNumber();
}

void Growth::UpgradeSpeed() {
    speedLevel += 1;
    movement_.RaiseTopSpeed();
    ShowLevel(speedLevelText, speedPayButtons, speedLevel, maxSpeedLevel);
    // The shop flushes after its own steps.
    host_.store().SetInt(Key("SpeedLevel"), speedLevel);
}

void Growth::UpgradeStrength() {
    baseScale += vitals.strengthScaleStep;
    UpdateNewDamage();  // puts the new scale on the body too
    RaiseMilestoneLine();
    // The receiver is told after the new scale is on the body, since its place depends on the
    // body's size.
    if (vitals.strengthMovesReceiver) Call(hitReceiver, kSetMinHeight);
    host_.store().SetFloat(Key("PlayerScale"), baseScale);
    // Also flushes the damage and window start that UpdateNewDamage set without a flush.
    host_.store().Flush();
}

void Growth::UpdateNewDamage() {
    baseDamage += vitals.strengthDamageStep;
    baseDamageMinIdex += 4;
    ApplyStats();
    // Set here as well because ApplyStats leaves the index alone when the window stays put, as it
    // can at topWindow during a rage.
    damageParticleIndex = damageParticleMinIdex;
    host_.store().SetInt(Key("PlayerDamage"), baseDamage);
    host_.store().SetInt(Key("DamageParticleMinIdex"), baseDamageMinIdex);
}

bool Growth::RaiseMaximum(float& base, int& level, int cap) {
    if (level >= cap || level < 0) return false;
    if (vitals.maximaFromTable) {
        // The cap can be set higher than the table is long, so the index is checked on its own; on
        // false neither the base nor the level has changed.
        if (level >= static_cast<int>(maxHealthOrEnergyCosts.size())) return false;
        base = static_cast<float>(maxHealthOrEnergyCosts[level]);  // the next level's maximum
    } else {
        base += vitals.maximumStep;
    }
    level += 1;
    return true;
}

void Growth::UpgradeHealth() {
    if (!RaiseMaximum(baseMaxHealth, healthLevel, HealthLevelCap())) return;
    ApplyStats();
    ShowLevel(healthLevelText, healthPayButtons, healthLevel, HealthLevelCap());
    health_.ShowHealthNumber();
    RaiseMilestoneLine();
    SaveMaxHealth();
    MissionLevel* missions = MissionLevelOf(taskbarManager);
    if (healthLevel == 3 && missions && vitals.healthHooks.atLevel3)
        missions->ProgressInTask(vitals.healthHooks.atLevel3);
    if (healthLevel == 2 && missions && vitals.healthHooks.atLevel2)
        missions->ProgressInTask(vitals.healthHooks.atLevel2);
}

void Growth::RaiseMilestoneLine() {
    if (!vitals.upgradesRaiseMilestoneLine) return;
    if (auto* line = dynamic_cast<UpgradeMilestones*>(taskbarManager)) line->IncreaseLine();
}

void Growth::SaveMaxHealth() {
    host_.store().SetInt(Key("HealthLevel"), healthLevel);
    host_.store().SetFloat(Key("MaxHealth"), baseMaxHealth);
    host_.store().Flush();
}

void Growth::UpgradeEnergy() {
    // ApplyStats does not derive this maximum, so it is raised in place. The fraction stays the
    // same: half of 120 shows 60, and at a maximum of 140 it shows 70.
    if (!RaiseMaximum(energy_.maxEnergy, energyLevel, EnergyLevelCap())) return;
    ShowLevel(energyLevelText, energyPayButtons, energyLevel, EnergyLevelCap());
    energy_.ShowEnergy();
    SaveMaxEnergy();
}

void Growth::SaveMaxEnergy() {
    host_.store().SetInt(Key("EnergyLevel"), energyLevel);
    host_.store().SetFloat(Key("MaxEnergy"), energy_.maxEnergy);
    host_.store().Flush();
}
