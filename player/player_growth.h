#pragma once
// The player animal's stat growth: speed, strength, health and energy raised one level at a time by
// the upgrade shop, which has taken the payment already, and the live stats put together from the
// bought ones and rage's boost. What is stored is the bought value: the boost never reaches the save.
#include <vector>

#include "platform/ui.h"
#include "player/player_energy.h"
#include "player/player_movement.h"
#include "player/player_vitals.h"
#include "player/player_vitals_traits.h"

class Growth : public PlayerPart {
public:
    Growth(plat::Component& host, const Animal& animal, const PlayerLinks& links, Movement& movement, Vitals& health,
           Energy& energy);

    // The hit receiver's operation that takes its place for the body's size.
    static constexpr const char* kSetMinHeight = "SetMinHeight";

    const VitalsTraits& vitals;

    int healthLevel = 1;
    int energyLevel = 1;
    int speedLevel = 1;
    int maxSpeedLevel;
    // The health and energy caps; 0: the length of the table of maxima.
    int maxHealthLevel = 0;
    int maxEnergyLevel = 0;
    std::vector<int> maxHealthOrEnergyCosts{120, 140, 160, 185, 210, 240, 280, 320, 370, 420};

    // The live stats: the bought ones with rage's boost added.
    int playerDamage = 50;
    int damageParticleMinIdex = 0;  // the damage-number window: four entries from here
    int damageParticleIndex = 0;
    int damageParticleMaxIndex = 3;
    float playerScale = 1;

    // The bought stats: what upgrades change and the save holds.
    struct RageBoost {
        bool active = false;
        float scale = 0;
        float health = 0;
        int damage = 0;
        // Where the damage-number window goes when the raging damage is above 250: to this first
        // entry, or (negative) it stays. At 250 or less it moves one window (four entries) on.
        int topWindow = -1;
    };
    RageBoost rageBoost;
    float baseScale = 1;
    float baseMaxHealth = 120;
    int baseDamage = 50;
    int baseDamageMinIdex = 0;

    // Scene data.
    plat::Text* healthLevelText = nullptr;
    plat::Text* energyLevelText = nullptr;
    plat::Text* speedLevelText = nullptr;
    std::vector<plat::GameObject*> healthPayButtons;
    std::vector<plat::GameObject*> energyPayButtons;
    std::vector<plat::GameObject*> speedPayButtons;
    // The mission bar (MissionLevel), or the bear's milestone bar (UpgradeMilestones).
    plat::Component* taskbarManager = nullptr;
    // The crocodile's hit receiver, told to take its place when the body grows (kSetMinHeight).
    plat::Component* hitReceiver = nullptr;

    int HealthLevelCap() const;
    int EnergyLevelCap() const;
    // "Lvl. " and the level, or "Lvl. Max" (and the buy buttons off) when the level reaches the cap.
    static void ShowLevel(plat::Text* label, std::vector<plat::GameObject*>& buttons, int level, int cap);

    // The saved levels (with the top speed they give), damage, damage-number window and body scale;
    // or a first run's, written.
    void Load();
    void WriteFirstRun();
    // What the creation call loaded (or wrote on a first run) is what was bought.
    void KeepBoughtStats();
    // Puts the live scale, maximum health, damage and damage-number window together from the bought
    // ones and rage's boost, and shows the health number.
    void ApplyStats();

    void UpgradeSpeed();
    void UpgradeStrength();
    void UpdateNewDamage();
    void UpgradeHealth();
    void SaveMaxHealth();
    void UpgradeEnergy();
    void SaveMaxEnergy();

private:
    // Raises the health or energy maximum by one level; false at the top.
    bool RaiseMaximum(float& base, int& level, int cap);
    // The bear's milestone line counts an upgrade.
    void RaiseMilestoneLine();

    Movement& movement_;
    Vitals& health_;
    Energy& energy_;
};
